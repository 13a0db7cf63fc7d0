#include "printing/ui/form_druck_info.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/ui/druck_ausgabe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lunqar::ui {

namespace {

// Design positions are in twips; the dialogs keep their design size.
int tw(int twips)
{
    return (twips + 7) / 15;
}

QRect twRect(int x, int y, int w, int h)
{
    return QRect(tw(x), tw(y), tw(w), tw(h));
}

bool an(Integer schalter)
{
    return schalter != 0;
}

Integer schalter(const QCheckBox* c)
{
    return c->isChecked() ? -1 : 0;
}

} // namespace

FormDruckInfo::FormDruckInfo(Art art, MessKopf_G& kopf, const QString& dateiTitel, std::function<void()> drucken,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , art_(art)
    , kopf_(kopf)
    , dateiTitel_(dateiTitel)
    , drucken_(std::move(drucken))
{
    const bool g = art == Art::Geradheit;
    setObjectName(g ? QStringLiteral("FormDruckInfoG") : QStringLiteral("FormDruckInfoGS"));
    setModal(true);
    setWindowTitle(DicText(3068) + QStringLiteral(": ") + (g ? DicText(501) : DicText(506)));
    QFont dialogSchrift(QStringLiteral("Arial"));
    dialogSchrift.setPointSizeF(9);
    setFont(dialogSchrift);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
    setFixedSize(g ? QSize(tw(7200), tw(3480)) : QSize(tw(7110), tw(3375)));

    auto* rahmen = new QFrame(this);
    rahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rahmen->setGeometry(rect());

    QFont labelSchrift(QStringLiteral("Arial"));
    labelSchrift.setPointSizeF(8.25);
    labelSchrift.setBold(true);
    QFont wertSchrift = dialogSchrift;
    if (!g) {
        wertSchrift = QFont(QStringLiteral("MS Sans Serif"));
        wertSchrift.setPointSizeF(8.25);
    }

    auto label = [&](const char* name, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, rahmen);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelSchrift);
        l->setGeometry(twRect(x, y, w, 255));
        return l;
    };
    label("lblBezeichnung", DicText(3044) + ':', 180, 360, 1200);
    label("lblMessart", DicText(3048) + ':', 180, 720, 1200);
    label("lblPfad", DicText(3050) + ':', 180, 1080, 1200);
    label("lblDatei", DicText(3055) + ':', 180, 1440, 1200);
    label("lblPrint", DicText(3051) + ':', 4080, 1440, 740);
    label("lblBediener", DicText(3008) + ':', 180, 1800, 1200);
    label("lblKommentar", DicText(3009) + ':', 180, 2160, 1200);
    label("lblDiagramm", DicText(3017) + ':', 180, 2520, 1200)
        ->setToolTip(DicText(3034) + ' ' + DicText(3017));
    label("lblTabelle", DicText(3018) + ':', 180, 2880, 1200)
        ->setToolTip(DicText(3034) + ' ' + DicText(3018));

    const int textY[3] = {320, 1760, 2120};
    for (int i = 0; i < 3; ++i) {
        text_[i] = new QLineEdit(rahmen);
        text_[i]->setObjectName(QStringLiteral("TextDateiInfo(%1)").arg(i));
        text_[i]->setFont(wertSchrift);
        text_[i]->setGeometry(twRect(1440, textY[i], 5500, 310));
        connect(text_[i], &QLineEdit::textChanged, this, [this] { geaendert_ = true; });
    }
    const QRect infoRect[4] = {twRect(1440, 680, 5500, 310), twRect(1440, 1040, 5500, 310),
                               twRect(1440, 1400, 2050, 310), twRect(4920, 1400, 2020, 310)};
    for (int i = 0; i < 4; ++i) {
        info_[i] = new QLabel(rahmen);
        info_[i]->setObjectName(QStringLiteral("lblDateiInfo(%1)").arg(i));
        info_[i]->setFont(wertSchrift);
        info_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        info_[i]->setGeometry(infoRect[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        diagramm_[i] = new QCheckBox(name, rahmen);
        diagramm_[i]->setObjectName(QStringLiteral("CheckDiagramm(%1)").arg(i));
        diagramm_[i]->setGeometry(twRect(i == 0 ? 1440 : 1920, 2520, 495, 255));
        tabelle_[i] = new QCheckBox(name, rahmen);
        tabelle_[i]->setObjectName(QStringLiteral("CheckTabelle(%1)").arg(i));
        tabelle_[i]->setGeometry(twRect(i == 0 ? 1440 : 1920, 2880, 495, 255));
        connect(diagramm_[i], &QCheckBox::clicked, this, [this] { geaendert_ = true; });
        connect(tabelle_[i], &QCheckBox::clicked, this, [this] { geaendert_ = true; });
    }
    const int knopfText[2] = {DicNr(3052), DicNr(3053)};
    for (int i = 0; i < 2; ++i) {
        knopf_[i] = new QPushButton(DicText(knopfText[i]), rahmen);
        knopf_[i]->setObjectName(QStringLiteral("CommandDruckAbbrechen(%1)").arg(i));
        knopf_[i]->setGeometry(twRect(i == 0 ? 3720 : 5400, 2760, 1575, 375));
        connect(knopf_[i], &QPushButton::clicked, this, [this, i] { knopfGedrueckt(i); });
    }
    knopf_[0]->setDefault(true);
}

void FormDruckInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (erstesMal_)
        erstesZeichnen();
}

void FormDruckInfo::erstesZeichnen()
{
    if (!erstesMal_)
        return;
    erstesMal_ = false;
    const MessKopf_G& k = kopf_;
    text_[0]->setText(k.MessTexte.Bezeichnung.text());
    info_[0]->setText(k.MessTexte.Messart.voll());
    if (art_ == Art::Geradheit)
        info_[1]->setText(dateiTitel_.isEmpty() ? QStringLiteral("*.G") : dateiTitel_);
    else
        info_[1]->setText(QStringLiteral("-.-"));
    info_[2]->setText(k.DateiStand.Datum.voll());
    info_[3]->setText(ZeitStempel());
    text_[1]->setText(k.MessTexte.Bediener.text());
    text_[2]->setText(k.MessTexte.Kommentar.text());
    diagramm_[0]->setChecked(an(k.DruckSchalter_G.XDiagramm));
    diagramm_[1]->setChecked(an(k.DruckSchalter_G.YDiagramm));
    tabelle_[0]->setChecked(an(k.DruckSchalter_G.XTabelle));
    tabelle_[1]->setChecked(an(k.DruckSchalter_G.YTabelle));
    geaendert_ = false;
}

void FormDruckInfo::knopfGedrueckt(int index)
{
    if (index != 0) {
        done(QDialog::Rejected);
        return;
    }
    erstesZeichnen();
    MessKopf_G& k = kopf_;
    k.MessTexte.Bezeichnung = text_[0]->text();
    k.MessTexte.Bediener = text_[1]->text();
    k.MessTexte.Kommentar = text_[2]->text();
    k.DruckSchalter_G.XDiagramm = schalter(diagramm_[0]);
    k.DruckSchalter_G.YDiagramm = schalter(diagramm_[1]);
    k.DruckSchalter_G.XTabelle = schalter(tabelle_[0]);
    k.DruckSchalter_G.YTabelle = schalter(tabelle_[1]);
    if (art_ == Art::Geradheit && geaendert_)
        k.DateiStand.Geaendert = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (drucken_)
        drucken_();
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
}

void FormDruckInfo::reject()
{
    knopfGedrueckt(1);
}

// ---------------------------------------------------------------------------

bool g_ProtokollDruckenAusgabe(QWidget* parent, const QString& dateiTitel)
{
    DruckAusgabe ausgabe(parent);
    return g_ProtokollDrucken(ausgabe, dateiTitel);
}

FormDruckInfoG::FormDruckInfoG(const QString& dateiTitel, QWidget* parent)
    : FormDruckInfo(Art::Geradheit, app().records.GerKopf, dateiTitel,
                    [this, dateiTitel] { g_ProtokollDruckenAusgabe(this, dateiTitel); }, parent)
{
}

void druckeGeradheit(QWidget* parent, const QString& dateiTitel)
{
    FormDruckInfoG dialog(dateiTitel, parent);
    dialog.exec();
}

bool gs_ProtokollDruckenAusgabe(QWidget* parent, const StatSatz& satz, const QStringList& dateien)
{
    DruckAusgabe ausgabe(parent);
    return gs_ProtokollDrucken(ausgabe, satz, dateien);
}

FormDruckInfoGS::FormDruckInfoGS(StatSatz& satz, const QStringList& dateien, QWidget* parent)
    : FormDruckInfo(Art::Statistik, satz.Kopf, QString(),
                    [this, &satz, dateien] { gs_ProtokollDruckenAusgabe(this, satz, dateien); }, parent)
{
}

void druckeStatistik(QWidget* parent, StatSatz& satz, const QStringList& dateien)
{
    FormDruckInfoGS dialog(satz, dateien, parent);
    dialog.exec();
}

} // namespace lunqar::ui
