#include "settings/ui/einstellungs_dialog.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace lunqar::ui {

EinstellungsDialog::EinstellungsDialog(double basisBreite, double basisHoehe, QWidget* parent)
    : QDialog(parent), basisBreite_(basisBreite), basisHoehe_(basisHoehe)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The design font (8 points) times the vertical screen factor.
    QFont schrift = font();
    schrift.setPointSizeF(8.0 * FaktorY());
    setFont(schrift);
    setFixedSize(qRound(basisBreite_ * FaktorX() / 15.0), qRound(basisHoehe_ * FaktorY() / 15.0));
}

EinstellungsDialog::~EinstellungsDialog() = default;

void EinstellungsDialog::platzieren(QWidget* w, double l, double t, double b, double h, bool festeHoehe)
{
    int hoehe = festeHoehe ? qRound(h / 15.0) : PixelY(h);
    if (festeHoehe)
        hoehe = qMax(hoehe, w->fontMetrics().height() + 6);
    w->setGeometry(PixelX(l), PixelY(t), PixelX(b), hoehe);
}

void EinstellungsDialog::allgemeineTexteAnlegen(QWidget* seite, const std::vector<std::pair<int, const char*>>& felder,
                                                double oben, double schritt)
{
    double t = oben;
    for (auto [index, name] : felder) {
        beschriftung(seite, QString::fromLatin1(name), 240, t + 30, 1900, 255);
        feldAnlegen(index, seite, 2300, t, 5000);
        t += schritt;
    }
    feld(felder.front().first)->setEnabled(false);   // the company name is shown only
    beschriftung(seite, QStringLiteral("LblCheckAscii"), 240, t + 60, 1900, 255);
    pruefkastenAnlegen(QStringLiteral("CheckAsciiDatei"), seite, 2300, t + 60, 300);
}

std::vector<std::pair<QString, int>> EinstellungsDialog::filterEintraege()
{
    std::vector<std::pair<QString, int>> e;
    for (int i = 0; i <= 4; ++i)
        e.push_back({FilterText(QString::number(i)), i});
    return e;
}

std::vector<std::pair<QString, int>> EinstellungsDialog::montageEintraege()
{
    std::vector<std::pair<QString, int>> e;
    for (int i = 0; i <= 3; ++i)
        e.push_back({BefestigungText(i), i});
    return e;
}

std::vector<std::pair<QString, int>> EinstellungsDialog::baudEintraege(const std::vector<int>& indizes)
{
    std::vector<std::pair<QString, int>> e;
    for (int i : indizes)
        e.push_back({BaudText(i), i});
    return e;
}

void EinstellungsDialog::beschriften(const char* name, const QString& text, const QString& tipp)
{
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
    if (!w)
        return;
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !text.isEmpty())
        b->setText(text);
    if (!tipp.isEmpty())
        w->setToolTip(tipp);
}

void EinstellungsDialog::allgemeineTexteBeschriften()
{
    const auto dp = [](int n) { return DicText(n) + QLatin1Char(':'); };
    beschriften("lblFirmaname", dp(DicNr(3005)));
    beschriften("lblBezeichnung", dp(DicNr(3044)));
    beschriften("lblPfad", dp(DicNr(3007)));
    beschriften("lblBediener", dp(DicNr(3008)));
    beschriften("lblKommentar", dp(DicNr(3009)));
    beschriften("LblCheckAscii", DicText(3019), DicText(3036));
    beschriften("CheckAsciiDatei", {}, DicText(3036));
}

void EinstellungsDialog::befehleBeschriften()
{
    befehl(Uebernehmen)->setText(DicText(3096));
    befehl(Abbrechen)->setText(DicText(3053));
    befehl(Ok)->setText(DicText(3054));
}

void EinstellungsDialog::tabLeiste(double l, double t, double b, double h)
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabOpt"));
    platzieren(tabs_, l, t, b, h);
}

QWidget* EinstellungsDialog::seiteAnlegen(const QString& key)
{
    auto* s = new QWidget;
    s->setObjectName(key);
    tabs_->addTab(s, key);
    seiten_.insert(key, s);
    return s;
}

void EinstellungsDialog::befehleAnlegen(double oben, double linksOk, double linksAbbrechen, double linksUebernehmen)
{
    const std::pair<int, double> knoepfe[] = {{Uebernehmen, linksUebernehmen}, {Abbrechen, linksAbbrechen},
                                              {Ok, linksOk}};
    for (auto [i, links] : knoepfe) {
        auto* k = new QPushButton(this);
        k->setObjectName(QStringLiteral("Commands(%1)").arg(i));
        k->setAutoDefault(false);
        platzieren(k, links, oben, 1300, 450);
        connect(k, &QPushButton::clicked, this, [this, i] { befehlGeklickt(i); });
        befehle_.insert(i, k);
    }
    befehle_[Uebernehmen]->setEnabled(false);
}

QPushButton* EinstellungsDialog::rechnenAnlegen(QWidget* eltern, double l, double t, double b, double h)
{
    auto* k = new QPushButton(eltern);
    k->setObjectName(QStringLiteral("Commands(3)"));
    k->setAutoDefault(false);
    k->setEnabled(false);
    platzieren(k, l, t, b, h);
    connect(k, &QPushButton::clicked, this, [this] { befehlGeklickt(Rechnen); });
    befehle_.insert(Rechnen, k);
    return k;
}

QGroupBox* EinstellungsDialog::rahmen(QWidget* eltern, const QString& name, double l, double t, double b, double h)
{
    auto* g = new QGroupBox(eltern);
    g->setObjectName(name);
    platzieren(g, l, t, b, h);
    return g;
}

QLabel* EinstellungsDialog::beschriftung(QWidget* eltern, const QString& name, double l, double t, double b,
                                         double h, const QString& text)
{
    auto* w = new QLabel(text, eltern);
    w->setObjectName(name);
    platzieren(w, l, t, b, h);
    return w;
}

QLineEdit* EinstellungsDialog::feldAnlegen(int index, QWidget* eltern, double l, double t, double b, double h)
{
    auto* e = new QLineEdit(eltern);
    e->setObjectName(QStringLiteral("TextEinstellung(%1)").arg(index));
    platzieren(e, l, t, b, h, true);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, index] {
        if (abgelehnt_ == index)
            abgelehnt_ = -1;
    });
    felder_.insert(index, e);
    return e;
}

QComboBox* EinstellungsDialog::listeAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                            const std::vector<std::pair<QString, int>>& eintraege)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(name);
    for (const auto& [text, code] : eintraege)
        c->addItem(text, code);
    platzieren(c, l, t, b, 315, true);
    c->installEventFilter(this);
    listen_.insert(name, c);
    return c;
}

QCheckBox* EinstellungsDialog::pruefkastenAnlegen(const QString& name, QWidget* eltern, double l, double t,
                                                  double b, double h, const QString& text)
{
    auto* c = new QCheckBox(text, eltern);
    c->setObjectName(name);
    platzieren(c, l, t, b, h);
    connect(c, &QCheckBox::clicked, this, [this, name](bool an) {
        knoepfeFreigeben();
        geklickt(name, an);
    });
    schalter_.insert(name, c);
    return c;
}

QRadioButton* EinstellungsDialog::optionAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                                double h, const QString& text)
{
    auto* r = new QRadioButton(text, eltern);
    r->setObjectName(name);
    platzieren(r, l, t, b, h);
    connect(r, &QRadioButton::clicked, this, [this, name](bool an) {
        knoepfeFreigeben();
        geklickt(name, an);
    });
    schalter_.insert(name, r);
    return r;
}

QLabel* EinstellungsDialog::montageBildAnlegen(QWidget* eltern, double l, double t, double b, double h)
{
    montageBild_ = beschriftung(eltern, QStringLiteral("ImgMontage"), l, t, b, h);
    montageBild_->setAlignment(Qt::AlignCenter);
    if (QComboBox* c = liste(QStringLiteral("cmbKameraBefestigung")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { montageZeigen(); });
    return montageBild_;
}

void EinstellungsDialog::montageZeigen()
{
    const QComboBox* c = liste(QStringLiteral("cmbKameraBefestigung"));
    montageKey_ = MontageIcon(c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0);
    if (montageBild_)
        montageBild_->setPixmap(iconPixmap(montageKey_, qMax(8, qMin(montageBild_->width(), montageBild_->height()) - 2)));
}

void EinstellungsDialog::listeSetzen(const QString& name, int code)
{
    QComboBox* c = liste(name);
    if (!c)
        return;
    const int i = c->findData(code);
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? c->count() - 1 : -1));
}

int EinstellungsDialog::listenCode(const QString& name) const
{
    const QComboBox* c = liste(name);
    return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

void EinstellungsDialog::werteSetzen(const DialogWerte& w)
{
    for (auto it = w.text.begin(); it != w.text.end(); ++it)
        if (QLineEdit* e = feld(it.key()))
            e->setText(it.value());
    for (auto it = w.liste.begin(); it != w.liste.end(); ++it)
        listeSetzen(it.key(), it.value());
    for (auto it = w.schalter.begin(); it != w.schalter.end(); ++it)
        if (QAbstractButton* s = schalter(it.key())) {
            // Option buttons of one group exclude each other only when on.
            if (auto* r = qobject_cast<QRadioButton*>(s); r && !it.value()) {
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(true);
            } else {
                s->setChecked(it.value());
            }
        }
    // Remember what each box shows now as loaded, and what it writes back
    // while untouched.
    for (auto it = w.text.begin(); it != w.text.end(); ++it) {
        geladen_.geladen[it.key()] = feld(it.key()) ? feld(it.key())->text() : it.value();
        geladen_.quelle[it.key()] = w.quelle.value(it.key(), it.value());
    }
    montageZeigen();
}

DialogWerte EinstellungsDialog::werte() const
{
    DialogWerte w = geladen_;
    for (auto it = felder_.begin(); it != felder_.end(); ++it)
        w.text[it.key()] = it.value()->text();
    for (auto it = listen_.begin(); it != listen_.end(); ++it)
        w.liste[it.key()] = listenCode(it.key());
    for (auto it = schalter_.begin(); it != schalter_.end(); ++it)
        w.schalter[it.key()] = it.value()->isChecked();
    return w;
}

void EinstellungsDialog::feldBetreten(int)
{
    knoepfeFreigeben();
}

void EinstellungsDialog::knoepfeFreigeben()
{
    for (int i : {Uebernehmen, Abbrechen, Ok})
        if (QPushButton* k = befehl(i))
            k->setEnabled(true);
}

bool EinstellungsDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (auto* c = qobject_cast<QComboBox*>(o); c && listen_.values().contains(c)) {
            knoepfeFreigeben();
        } else if (auto* t = qobject_cast<QLineEdit*>(o)) {
            const int index = felder_.key(t, -1);
            if (index >= 0) {
                feldBetreten(index);
                // The caret at the end of the text, nothing selected.
                QTimer::singleShot(0, t, [t] { t->end(false); });
            }
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (auto* t = qobject_cast<QLineEdit*>(o)) {
            const int index = felder_.key(t, -1);
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            const bool nachAbbrechen = QApplication::focusWidget() == befehl(Abbrechen) && befehl(Abbrechen);
            if (index >= 0 && !pruefungLaeuft_ && !schliesst_ && !nachAbbrechen
                && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && isVisible())
                verlassenPruefen(index);
        }
    }
    return QDialog::eventFilter(o, e);
}

void EinstellungsDialog::verlassenPruefen(int index)
{
    // A box left as it was loaded is not checked: a stored value such as the
    // port "99" of a transmitter not found is kept, not refused at every turn.
    const bool unberuehrt = feld(index)->text() == geladen_.geladen.value(index);
    pruefungLaeuft_ = true;
    const bool ok = unberuehrt || feldPruefen(index, true);
    if (!ok) {
        abgelehnt_ = index;
        // Still marked as checking: the box that loses the focus now is not
        // checked, so two rejected boxes never hand the focus to and fro.
        feld(index)->setFocus(Qt::OtherFocusReason);
    } else if (abgelehnt_ == index) {
        abgelehnt_ = -1;
    }
    pruefungLaeuft_ = false;
    feldVerlassen(index, ok);
}

bool EinstellungsDialog::geaenderteFelderPruefen()
{
    // The rejection of the box that has the focus was shown when the click
    // took the focus away; it is not shown a second time.
    if (abgelehnt_ >= 0 && feld(abgelehnt_) && feld(abgelehnt_)->hasFocus())
        return false;
    const DialogWerte w = werte();
    for (auto it = felder_.begin(); it != felder_.end(); ++it) {
        const int index = it.key();
        if (!hatPruefung(index) || w.unberuehrt(index))
            continue;
        pruefungLaeuft_ = true;
        const bool ok = feldPruefen(index, false);
        pruefungLaeuft_ = false;
        if (!ok) {
            for (QWidget* s = it.value(); s; s = s->parentWidget())
                if (const int t = tabs_ ? tabs_->indexOf(s) : -1; t >= 0) {
                    tabs_->setCurrentIndex(t);
                    break;
                }
            abgelehnt_ = index;
            it.value()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void EinstellungsDialog::druecken(int befehl)
{
    befehlGeklickt(befehl);
}

void EinstellungsDialog::befehlGeklickt(int i)
{
    switch (i) {
    case Uebernehmen:
        if (!geaenderteFelderPruefen())
            return;
        speichern();
        befehl(Uebernehmen)->setEnabled(false);
        befehl(Ok)->setFocus(Qt::OtherFocusReason);
        break;
    case Abbrechen:
        schliesst_ = true;
        reject();
        break;
    case Ok:
        if (!geaenderteFelderPruefen())
            return;
        speichern();
        schliesst_ = true;
        accept();
        break;
    case Rechnen:
        rechnen();
        break;
    default:
        break;
    }
}

void EinstellungsDialog::closeEvent(QCloseEvent* e)
{
    schliesst_ = true;
    QDialog::closeEvent(e);
}

void EinstellungsDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        schliesst_ = true;
        reject();
        return;
    }
    // Enter in a box does not press a button: the entry is checked when the
    // box is left.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace lunqar::ui
