#include "core/einstellungen.h"
#include "core/ui/befehlstabelle.h"

#include "core/app_state.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/offene_fenster.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "core/ui/messfenster.h"
#include "core/utilities.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <utility>

namespace lunqar::ui {

namespace {

// Which header a command marks new (DateiStatus 0) or loaded (1).
enum Kopf { KeinKopf, KopfG, KopfP, KopfO };

void kopfStatus(int kopf, Integer status)
{
    SharedRecords& r = app().records;
    switch (kopf) {
    case KopfG: r.GerKopf.DateiStand.DateiStatus = status; break;
    case KopfP: r.ParKopf.DateiStand.DateiStatus = status; break;
    case KopfO: r.PosKopf.DateiStand.DateiStatus = status; break;
    default: break;
    }
}

struct DateiArt {
    char buchstabe;
    FensterZeile zeile;
    int art;
    int kopf;
    const char* menue;        // M_DateiOeffnen item of this kind
};

const DateiArt kDateiArten[] = {
    {'G', FensterZeile::Geradheit, MessArt::Geradheit, KopfG, "M_DateiOeffnen(0)"},
    {'P', FensterZeile::Parallelitaet, MessArt::Parallelitaet, KopfP, "M_DateiOeffnen(1)"},
    {'R', FensterZeile::Rechtwinkligkeit, MessArt::Rechtwinkligkeit, KopfP, "M_DateiOeffnen(3)"},
    {'O', FensterZeile::Position, MessArt::Position, KopfO, "M_DateiOeffnen(4)"},
};

const DateiArt* dateiArt(QChar b)
{
    for (const DateiArt& d : kDateiArten)
        if (b == QLatin1Char(d.buchstabe))
            return &d;
    return nullptr;
}

struct EinstellEintrag {
    EinstellZeile zeile;
    const char* menue;
    int art;                  // -1: AktMessArt unchanged
};

const EinstellEintrag kEinstellungen[] = {
    {EinstellZeile::H, "M_File_H", -1},
    {EinstellZeile::G, "M_File_G", MessArt::Geradheit},
    {EinstellZeile::P, "M_File_P", MessArt::Parallelitaet},
    {EinstellZeile::R, "M_File_R", MessArt::Rechtwinkligkeit},
    {EinstellZeile::O, "M_File_O", MessArt::Position},
    {EinstellZeile::T, "M_File_T", MessArt::Tcp},
};

QString messOrdner()
{
    return MessDateiOrdner(einstellungText(E::PfadMessFile));
}

void unbekannteDateiArt()
{
    meldungen().beep();
    app().MsgTitel = DicText(6000);
    app().MsgText = DicText(8043) + QStringLiteral("\r\n") + DicLabelWert(6002, QStringLiteral("*.G, *.P, *.R, *.O "));
    meldungen().msgBox(app().MsgText, MsgStil::Question | MsgStil::OkOnly, app().MsgTitel);
}

void zeigerZurueck()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Puts a window into the work area, maximised; the frame and the window go
// when the window is closed.
QMdiSubWindow* imBereichZeigen(MainWindow& haupt, QWidget* w)
{
    QMdiSubWindow* rahmen = haupt.mdiArea()->addSubWindow(w);
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    return rahmen;
}

// Closes the frame once its window has closed or hidden itself (a window
// that closes with close() only hides inside its frame).
class RahmenWaechter : public QObject {
public:
    RahmenWaechter(QMdiSubWindow* rahmen, QWidget* w, std::function<void()> ersteMalung)
        : QObject(rahmen), rahmen_(rahmen), w_(w), ersteMalung_(std::move(ersteMalung))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != w_)
            return false;
        if (e->type() == QEvent::Paint && ersteMalung_) {
            auto f = std::move(ersteMalung_);
            ersteMalung_ = nullptr;
            QTimer::singleShot(0, this, f);
        } else if (e->type() == QEvent::Close || e->type() == QEvent::Hide) {
            // close(), or a dialog's done() that only hides it.
            QPointer<QWidget> r = rahmen_;
            QPointer<QWidget> w = w_;
            QTimer::singleShot(0, r, [r, w] {
                if (r && w && !w->isVisible() && r->isVisible())
                    r->close();
            });
        }
        return false;
    }

private:
    // Held as a widget: the frame may be asked while it is being destroyed,
    // when it no longer is a QMdiSubWindow.
    QPointer<QWidget> rahmen_;
    QPointer<QWidget> w_;
    std::function<void()> ersteMalung_;
};

} // namespace

namespace {

struct Zeile {
    FensterZeile zeile;
    const char* menue;        // menu item or nullptr
    const char* knopf;        // toolbar key
    int kopf;                 // header marked new
    int art;                  // AktMessArt
    bool modal;
    bool instrumente;         // drives the instruments: the straightness window hands its ports over
};

// F7 marks the position header new: the environment analysis decides by it
// between a new analysis and the position file buffer. "StartTCP" resets
// none: the remote-control window starts its own position document. The
// statistics window marks its own header new. None of them touches the
// straightness header, which belongs to the straightness window alone.
const Zeile kZeilen[FensterZeilen] = {
    {FensterZeile::Geradheit, "M_Geradheit", "Geradheit", KopfG, MessArt::Geradheit, false, false},
    {FensterZeile::Parallelitaet, "M_Parallelität", "Parallelität", KopfP, MessArt::Parallelitaet, true, true},
    {FensterZeile::Rechtwinkligkeit, "M_Rechtwinkligkeit", "Rechtwinkligkeit", KopfP, MessArt::Rechtwinkligkeit, true, true},
    {FensterZeile::Position, "M_Position", "Position", KopfO, MessArt::Position, true, true},
    {FensterZeile::Num3D, nullptr, "3D_NUM", KopfO, MessArt::Position, true, true},
    {FensterZeile::Statistik, nullptr, "GeradheitStatistik", KeinKopf, MessArt::Geradheit, true, false},
    {FensterZeile::Umgebung, "M_UmgebungsAnalyse", "UmgebungsAnalyse", KopfO, MessArt::Geradheit, true, true},
    {FensterZeile::Tcp, nullptr, "StartTCP", KeinKopf, MessArt::Tcp, true, true},
};

const Zeile& zeile(FensterZeile z)
{
    return kZeilen[int(z)];
}

} // namespace

Befehlstabelle::Befehlstabelle(MainWindow& haupt)
    : QObject(&haupt)
    , haupt_(haupt)
{
    for (const Zeile& z : kZeilen) {
        for (const char* n : {z.menue, z.knopf}) {
            if (!n)
                continue;
            if (QAction* a = haupt_.befehl(QString::fromUtf8(n)))
                connect(a, &QAction::triggered, this, [this, z] { neueMessung(z.zeile); });
        }
    }
    for (int i : {0, 1, 3, 4})
        if (QAction* a = haupt_.befehl(QStringLiteral("M_DateiOeffnen(%1)").arg(i)))
            connect(a, &QAction::triggered, this, [this, i] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                MessDateiOeffnen(oeffnenFilter(i));
                QApplication::restoreOverrideCursor();
            });
    if (QAction* a = haupt_.befehl(QStringLiteral("DateiOeffnen")))
        connect(a, &QAction::triggered, this, [this] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            MessDateiOeffnen(oeffnenFilter(-1));
            QApplication::restoreOverrideCursor();
        });
    for (const EinstellEintrag& e : kEinstellungen)
        if (QAction* a = haupt_.befehl(QString::fromUtf8(e.menue)))
            connect(a, &QAction::triggered, this, [this, e] { einstellung(e.zeile); });
    befehleFreigeben();
}

Befehlstabelle::~Befehlstabelle() = default;

bool Befehlstabelle::angehaengt(FensterZeile z) const
{
    return bool(fabrik_[int(z)]);
}

// ---------------------------------------------------------------------------
// Attaching

void Befehlstabelle::fensterAnhaengen(FensterZeile z, Fabrik fabrik)
{
    fabrik_[int(z)] = std::move(fabrik);
    befehleFreigeben();
}

void Befehlstabelle::laderAnhaengen(QChar buchstabe, Lader lader, AnOffenesFenster anOffenesFenster)
{
    const QChar b = buchstabe.toUpper();
    lader_.insert(b, std::move(lader));
    if (anOffenesFenster)
        anFenster_.insert(b, std::move(anOffenesFenster));
    befehleFreigeben();
}

void Befehlstabelle::einstellungAnhaengen(EinstellZeile z, Dialog dialog)
{
    dialog_[int(z)] = std::move(dialog);
    befehleFreigeben();
}

void Befehlstabelle::beendenFrageAnhaengen(BeendenFrage frage)
{
    beendenFragen_.push_back(std::move(frage));
}

void Befehlstabelle::befehleFreigeben()
{
    auto setzen = [this](const char* n, bool an) {
        if (!n)
            return;
        QAction* a = haupt_.befehl(QString::fromUtf8(n));
        if (!a)
            return;
        if (modal_)
            vorherAktiv_[a] = an;   // applied when the modal window closes
        else
            a->setEnabled(an);
    };
    for (const Zeile& z : kZeilen) {
        setzen(z.menue, angehaengt(z.zeile));
        setzen(z.knopf, angehaengt(z.zeile));
    }
    bool irgendeine = false;
    for (const DateiArt& d : kDateiArten) {
        const QChar b = QLatin1Char(d.buchstabe);
        const bool an = angehaengt(d.zeile) && lader_.contains(b);
        irgendeine = irgendeine || an;
        setzen(d.menue, an);
    }
    setzen("DateiOeffnen", irgendeine);
    for (const EinstellEintrag& e : kEinstellungen)
        setzen(e.menue, bool(dialog_[int(e.zeile)]));
}

// ---------------------------------------------------------------------------
// The straightness window meanwhile

void Befehlstabelle::geradheitBeschaeftigt()
{
    Warnung(DicText(8020), DicText(6090));
    if (OffenesFenster* g = offenesFenster(MessArt::Geradheit))
        g->nachVorn();
}

bool Befehlstabelle::geradheitFreigeben()
{
    OffenesFenster* g = offenesFenster(MessArt::Geradheit);
    if (!g)
        return true;
    if (!g->untaetig()) {
        geradheitBeschaeftigt();
        return false;
    }
    g->instrumenteFreigeben();
    freigegeben_ = g;
    return true;
}

// ---------------------------------------------------------------------------
// Showing

QWidget* Befehlstabelle::zeigen(FensterZeile z, int art)
{
    const Zeile& r = zeile(z);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app().AktMessArt = art;
    QWidget* w = fabrik_[int(z)]();
    if (!w) {
        zeigerZurueck();
        wiederOnline();
        return nullptr;
    }
    QMdiSubWindow* rahmen = imBereichZeigen(haupt_, w);
    // A window deleted without closing (its owner's end) takes its frame
    // along, so the main window never stays blocked by an empty frame.
    // The window is also destroyed as the frame's child while the frame
    // itself goes: the frame is then only a QWidget, so it is held as one.
    connect(w, &QObject::destroyed, rahmen, [r = QPointer<QWidget>(rahmen)] {
        QTimer::singleShot(0, r, [r] {
            if (r)
                r->close();
        });
    });
    if (!r.modal) {
        modeless_ = w;
        rahmen->showMaximized();
        // A modeless window returns from showing at once.
        QApplication::restoreOverrideCursor();
        return w;
    }
    modal_ = rahmen;
    // Its only frame key is the close box: restored or minimised, a window
    // without a maximise key could not come back to the whole work area.
    rahmen->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    sperren(true);
    // The pointer goes back to the default at the window's first paint, and
    // again when it closes.
    new RahmenWaechter(rahmen, w, [] { zeigerZurueck(); });
    connect(rahmen, &QObject::destroyed, this, &Befehlstabelle::modalZu);
    rahmen->showMaximized();
    return w;
}

void Befehlstabelle::sperren(bool an)
{
    QList<QAction*> alle;
    for (const QString& n : haupt_.befehlsNamen())
        if (QAction* a = haupt_.befehl(n))
            alle << a;
    if (an) {
        vorherAktiv_.clear();
        for (QAction* a : alle) {
            vorherAktiv_.insert(a, a->isEnabled());
            a->setEnabled(false);
        }
    } else {
        for (auto it = vorherAktiv_.cbegin(); it != vorherAktiv_.cend(); ++it)
            it.key()->setEnabled(it.value());
        vorherAktiv_.clear();
    }
    // The menus, not the bar: the close box of the maximised modal window
    // sits in the bar's corner and must stay usable. The menus themselves,
    // so that the bar greyed and restored meanwhile (the start-up search)
    // leaves them as they are.
    for (QAction* m : haupt_.menuBar()->actions())
        if (QMenu* menu = m->menu())
            menu->setEnabled(!an);
    haupt_.werkzeugleiste()->setEnabled(!an && haupt_.erstAktivierungErledigt());
    if (an)
        maximiert_.clear();
    for (QMdiSubWindow* s : haupt_.mdiArea()->subWindowList()) {
        if (s == modal_)
            continue;
        // The modal window, shown maximised, restores the one maximised
        // before: it comes back as it was when the modal window has gone.
        if (an && s->isMaximized())
            maximiert_.append(s);
        s->setEnabled(!an);
    }
    if (!an) {
        for (const QPointer<QMdiSubWindow>& s : std::as_const(maximiert_)) {
            if (!s)
                continue;
            s->showMaximized();
            haupt_.mdiArea()->setActiveSubWindow(s);
        }
        maximiert_.clear();
    }
}

void Befehlstabelle::wiederOnline()
{
    OffenesFenster* g = freigegeben_;
    freigegeben_ = nullptr;
    if (!g)
        return;
    // A window of the same kind that registered while the modal one was open
    // has left the register again; the straightness window is still open.
    if (!offenesFenster(MessArt::Geradheit))
        fensterAnmelden(MessArt::Geradheit, g);
    g->instrumenteWiederOnline();
}

void Befehlstabelle::modalZu()
{
    modal_ = nullptr;
    sperren(false);
    zeigerZurueck();
    wiederOnline();
    // The program was to end once the modal window had gone: the rest of
    // the end as from any other window (the other windows' questions).
    if (std::exchange(beendenNachModal_, false))
        QTimer::singleShot(0, &haupt_, [h = &haupt_] { h->close(); });
}

QWidget* Befehlstabelle::offenesModeless() const
{
    // A window that has closed but whose frame goes only with the next turn
    // of the event loop is no longer open: it has left the register.
    if (modeless_ && offenesFenster(MessArt::Geradheit) == dynamic_cast<OffenesFenster*>(modeless_.data()))
        return modeless_;
    return nullptr;
}

QWidget* Befehlstabelle::modalesFenster() const
{
    return modal_ ? modal_->widget() : nullptr;
}

// ---------------------------------------------------------------------------
// The commands

QWidget* Befehlstabelle::neueMessung(FensterZeile z)
{
    if (!angehaengt(z) || modal_)
        return nullptr;
    const Zeile& r = zeile(z);
    if (QWidget* offen = r.modal ? nullptr : offenesModeless()) {
        // The straightness window is open already: to the front.
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(offen->parentWidget()))
            haupt_.mdiArea()->setActiveSubWindow(rahmen);
        offen->activateWindow();
        return offen;
    }
    if (r.instrumente && !geradheitFreigeben())
        return nullptr;
    kopfStatus(r.kopf, 0);
    return zeigen(z, r.art);
}

QString Befehlstabelle::oeffnenFilter(int index)
{
    const QString g = DicText(501) + QStringLiteral("(*.G)|*.G");
    const QString p = DicText(502) + QStringLiteral("(*.P)|*.P");
    const QString r = DicText(503) + QStringLiteral("(*.R)|*.R");
    const QString o = DicText(505) + QStringLiteral("(*.O)|*.O");
    const QString s = QStringLiteral("|");
    switch (index) {
    case 0: return g + s + p + s + r + s + o;
    case 1: return p + s + r + s + o + s + g;
    case 3: return r + s + o + s + g + s + p;
    case 4: return o + s + g + s + p + s + r + s;
    default: return DicText(500) + QStringLiteral("(*.?)|*.?|") + g + s + p + s + r + s + o;
    }
}

void Befehlstabelle::MessDateiOeffnen(const QString& filter)
{
    const QString pfad = DateiAuswahl(messOrdner(), filter, DicText(2044), true);
    if (pfad.isEmpty())
        return;
    dateiOeffnen(pfad);
}

bool Befehlstabelle::dateiOeffnen(QString pfad)
{
    pfad = OhneEndBlanks(pfad);
    const QChar letzter = pfad.isEmpty() ? QChar() : pfad.back().toUpper();
    const DateiArt* d = dateiArt(letzter);
    if (!d || !angehaengt(d->zeile) || !lader_.contains(letzter) || modal_) {
        unbekannteDateiArt();
        return false;
    }
    const Zeile& r = zeile(d->zeile);
    if (!r.modal && offenesModeless()) {
        // One owner: the open straightness window opens the file with its own
        // command, and only while it is idle.
        OffenesFenster* g = offenesFenster(d->art);
        if (g && !g->untaetig()) {
            geradheitBeschaeftigt();
            return false;
        }
        if (const auto an = anFenster_.constFind(letzter); an != anFenster_.constEnd()) {
            if (g)
                g->nachVorn();
            an.value()(pfad);
            return true;
        }
    }
    if (r.modal) {
        OffenesFenster* g = offenesFenster(MessArt::Geradheit);
        if (g && !g->untaetig()) {
            geradheitBeschaeftigt();
            return false;
        }
    }
    // The loader names the letter's kind in its messages; AktMessArt changes
    // only when the file is shown.
    QString geladen = pfad;
    if (!lader_.value(letzter)(geladen, d->art))
        return false;
    kopfStatus(d->kopf, 1);
    if (d->kopf == KopfO)
        app().records.PosKopf.FirmaPfad.Pfad = pfad;
    if (r.modal && !geradheitFreigeben())
        return false;
    zeigen(d->zeile, d->art);
    return true;
}

void Befehlstabelle::einstellung(EinstellZeile z)
{
    const Dialog& d = dialog_[int(z)];
    if (!d || modal_)
        return;
    const EinstellEintrag& e = kEinstellungen[int(z)];
    if (z == EinstellZeile::G) {
        // The dialog also edits the open measurement: not while it is measured.
        OffenesFenster* g = offenesFenster(MessArt::Geradheit);
        if (g && !g->untaetig()) {
            geradheitBeschaeftigt();
            return;
        }
    }
    if (e.art >= 0)
        app().AktMessArt = e.art;
    d(&haupt_);
}

bool Befehlstabelle::beendenErlaubt()
{
    if (modal_) {
        // The modal window decides with its own question. A measuring window
        // that agrees closes only with its next tick (two steps), perhaps
        // after the exchange running now: the program ends once it has gone,
        // unless its question is answered Cancel.
        if (auto* f = qobject_cast<MessFenster*>(modal_->widget())) {
            beendenNachModal_ = true;
            connect(f, &MessFenster::schliessenBeantwortet, this,
                    [this](bool angenommen) { beendenNachModal_ = beendenNachModal_ && angenommen; },
                    Qt::SingleShotConnection);
        }
        modal_->close();
        if (modal_ && modal_->isVisible())
            return false;
        beendenNachModal_ = false;
    }
    for (const BeendenFrage& f : beendenFragen_)
        if (f && !f())
            return false;
    for (int art = 0; art <= MessArt::Tcp; ++art)
        if (OffenesFenster* o = offenesFenster(art))
            o->instrumenteFreigeben();
    return true;
}

} // namespace lunqar::ui
