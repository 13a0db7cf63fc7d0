#pragma once
// The base of every measuring window (straightness, parallelism, position,
// environment, live display, remote control): what they all do alike.
//
//   - The five timers, owned by the window and stopped while it is created:
//     tmrPolling 31 ms, tmrJ 15 ms and tmrMj 15 ms (the measuring ticks; at
//     most one of them runs), tmrKeyPressed 1400 ms (the key latch) and
//     tmrInfoToggle (the status icon; 1500 ms unless the window sets another).
//     Their ticks call pollingTick(), justageTick(), adaptTick() and
//     tasteLoslassen(); the status icon's is the instrument connection's.
//     The latch drops a request only when the measuring ticks had their
//     chance to take it over: not while a tick is in its exchange or overdue
//     (a long measuring time, a loaded machine); the latch looks again one
//     period later. A failed device takes nothing over: the request lapses
//     once its recovery begins (Ausfall).
//     A measuring tick never runs inside the window's own exchange: one that
//     falls due meanwhile comes again one period later.
//   - Closing in two steps: a close request (after schliessenBestaetigt()) is
//     only marked; the next measuring tick that calls schliessenFaellig()
//     closes the window, its timers and every port (instrumenteFreigeben()).
//     While the question about unsaved changes is open no measuring tick
//     runs: nothing is measured or stored behind it.
//     A window destroyed any other way closes its ports in its destructor.
//   - One instrument transaction at a time: a Transaktion held while the
//     window talks to a device or waits between two exchanges. Commands that
//     would close or reconfigure a port run through zurueckgestellt(), which
//     runs them at once when idle and after the transaction otherwise.
//   - The one-time set-up (ersteEinrichtung()): once, from the event loop
//     after the first show, never inside the show itself: it goes online and
//     waits for devices.
//   - Registration as the open window of its kind (offenesFenster()), shown
//     in the main window's work area by imHauptfensterZeigen().
//   - Shortcuts that work whenever the window is the active one, wherever
//     the focus is (kurzbefehl()); a shortcut whose command is disabled
//     beeps. A key held down is one press until it is let go, however the
//     system repeats it (core/ui/eingaben.h): its repeats take nothing, on
//     a shortcut as on a button of the window that has the focus.
#include "core/offene_fenster.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>

class QAction;
class QMenuBar;
class QTimer;

namespace lunqar::ui {

class MainWindow;
class TwipsKlient;

class MessFenster : public QWidget, public OffenesFenster {
    Q_OBJECT
public:
    enum class Uhr { Polling, Justage, Adapt, TasteGehalten, InfoWechsel };

    // art: the kind of measurement (MessArt) the window registers as.
    MessFenster(int art, QWidget* parent = nullptr);
    ~MessFenster() override;

    // The open window of that kind as the class asked for, or nullptr.
    template <typename F>
    static F* offen(int art)
    {
        return dynamic_cast<F*>(offenesFenster(art));
    }

    // Adds the window to the main window's work area, maximised, and shows it.
    static void imHauptfensterZeigen(MainWindow& haupt, MessFenster* fenster);

    // The settings dialog of a kind of measurement (MessArt), shown modally
    // by the settings command M_EinrichtInfo of that kind's windows. The
    // settings layer attaches it; until then the command stays disabled.
    using EinstellDialog = std::function<void(QWidget* eltern)>;
    static EinstellDialog& einstellungsDialog(int art);

    // The print dialog of a kind of measurement (MessArt), shown modally by
    // the print command of that kind's windows; dateiTitel: the file name the
    // measurement was loaded from or saved to (empty for none). The printing
    // layer prints every kind, so it sits above the windows and attaches the
    // dialogs when the program starts; until then the command does nothing.
    using DruckDialog = std::function<void(QWidget* eltern, const QString& dateiTitel)>;
    static DruckDialog& druckDialog(int art);

    int art() const { return art_; }
    QTimer* timer(Uhr u) const { return uhren_[size_t(u)]; }
    // By object name (tmrPolling, tmrJ, tmrMj, tmrKeyPressed, tmrInfoToggle).
    QTimer* timer(const QString& name) const;
    // True while one of the three measuring ticks is running.
    bool messTickAktiv() const;

    bool schliessenAngefordert() const { return schliessenAngefordert_; }
    // The one-time set-up after the first show has begun.
    bool einrichtungBegonnen() const { return einrichtungBegonnen_; }

    // --- one transaction at a time --------------------------------------------
    class Transaktion {
    public:
        explicit Transaktion(MessFenster& f) : f_(&f) { ++f.transaktionen_; }
        Transaktion(Transaktion&& o) noexcept : f_(std::exchange(o.f_, nullptr)) {}
        Transaktion(const Transaktion&) = delete;
        Transaktion& operator=(const Transaktion&) = delete;
        Transaktion& operator=(Transaktion&&) = delete;
        ~Transaktion();

    private:
        QPointer<MessFenster> f_;
    };
    [[nodiscard]] Transaktion transaktion() { return Transaktion(*this); }
    // Held while a device that failed is recovered (the port closed and
    // opened again, the pauses around it): no tick can take a key request up
    // meanwhile, so the key latch lets it lapse on time (see latchAbgelaufen).
    class Ausfall {
    public:
        explicit Ausfall(MessFenster& f);
        ~Ausfall();
        Ausfall(const Ausfall&) = delete;
        Ausfall& operator=(const Ausfall&) = delete;

    private:
        QPointer<MessFenster> f_;
    };
    bool transaktionLaeuft() const { return transaktionen_ > 0; }
    // Runs befehl now when no transaction waits, else once it has ended.
    void zurueckgestellt(std::function<void()> befehl);
    // Commands waiting for the running transaction.
    int zurueckgestellteBefehle() const { return int(warteschlange_.size()); }

    // --- measuring keys ----------------------------------------------------------
    // A measuring key pressed (a toolbar key, its menu command or shortcut,
    // the key line): anfrage leaves the request the next measuring tick
    // carries out. While a measurement runs or a request waits for its tick
    // (misst()), the press is not taken: a beep, and nothing is kept for
    // later. Three quick presses give one measurement.
    // The single-measurement key (einzel) of an adaptive point is the
    // exception: while the point runs (messungBeginnt(true)) each new press
    // is counted (adaptEnde()), and a press while the request that starts
    // one waits (adaptivAngefragt()) withdraws it. Three quick presses
    // start, end and start again: one point.
    void messTaste(std::function<void()> anfrage, bool einzel = false);
    // A single or adaptive measurement (or a point of the multi-point frame)
    // begins: its measuring keys take nothing until it has ended; those of
    // an adaptive point that its key ends (durchTasteBeendet) are counted.
    void messungBeginnt(bool durchTasteBeendet = false);
    // What new presses of its key asked of the running adaptive point: an
    // odd count its end, an even one its end and a new point.
    enum class AdaptEnde { Keines, Beenden, BeendenUndNeu };
    AdaptEnde adaptEnde() const;
    // The running point begins again (a longer time accepted in its
    // adaptation-error dialog): what was pressed before the user chose to
    // go on asks nothing of it.
    void adaptNeuBegonnen() { nachdruecke_ = 0; }
    // For the tick of such a point, before its reading: when presses asked
    // for its end, beenden ends it (the window's end of a measurement,
    // nothing stored) and, when the last press asked for a new point, neu
    // leaves its request. True when the point has ended.
    bool adaptEndeAusfuehren(const std::function<void()>& beenden, const std::function<void()>& neu);
    // The measurement has ended. The input the window system held while its
    // exchanges waited is delivered first, while the keys are as they were
    // during the measurement (disabled, a beep for a measuring key that
    // reaches the window): a press made while it ran is not taken; the
    // caller gives the keys back afterwards. Nothing when none began.
    // Then messungGeendet() tells what waited for that delivery.
    void messungEndet();
    bool messungLaeuft() const { return messungLaeuft_; }
    // The receiver's key in a reply, as the window is to act on it. A
    // receiver keeps its keys until it is asked: a measuring key (M, J) in a
    // reply during a measurement, or in the status replies after it until
    // one without a measuring key, was pressed while it ran and is not taken
    // (a beep; "K" comes back). An M during an adaptive point that its key
    // ends is a new press of that key (counted as messTaste() counts it);
    // once such a press has ended the point, what the receiver reports after
    // it is pressed anew.
    QString empfaengerTaste(const QString& taste);
    // The receiver was not asked after the last measurement (the window's
    // polling was off since): what it reports when it is asked again may
    // have been pressed after that measurement, and is taken.
    void empfaengerWiederGefragt() { nachMessung_ = false; }

    // --- OffenesFenster --------------------------------------------------------
    void nachVorn() override;

signals:
    // A measurement has ended and the input held meanwhile has been
    // delivered (messungEndet): a control its result opens may take input now.
    void messungGeendet();
    // The window has closed (second step), its ports are closed.
    void geschlossen();
    // A close request has been answered: true when the window is going (it
    // closes with its next tick), false when it stays open.
    void schliessenBeantwortet(bool angenommen);

protected:
    // Ticks of four of the five timers.
    virtual void pollingTick() {}
    virtual void justageTick() {}
    virtual void adaptTick() {}
    virtual void tasteLoslassen() {}

    // The window's one-time set-up: a new document or the one taken over,
    // online with its devices. Called once, from the event loop after the
    // first show (showEvent() plans it).
    virtual void ersteEinrichtung() {}

    // The window's frame: a menu bar above a client area designed as
    // breite x hoehe twips (named "client"), the window sized to both.
    TwipsKlient* rahmenAnlegen(double breite, double hoehe, QMenuBar*& menue, int minBreite = 640,
                                     int minHoehe = 480);

    // M_EinrichtInfo: the settings dialog of the window's kind over the
    // window, once no transaction runs; danach runs when it has closed and
    // takes over what the dialog changed. False when no dialog is attached.
    bool einstellungenZeigen(std::function<void()> danach);

    // A measurement runs or a request waits for its tick: measuring keys
    // pressed meanwhile are not taken (messTaste()).
    virtual bool misst() const { return false; }
    // The request that waits for its tick starts an adaptive point that its
    // key ends: a new press of the single-measurement key withdraws it
    // (tasteLoslassen()).
    virtual bool adaptivAngefragt() const { return false; }

    // The first step's question (unsaved changes): false keeps the window open.
    virtual bool schliessenBestaetigt() { return true; }
    // After the first step has been answered (either way).
    virtual void nachSchliessAnfrage() {}
    // Called by a measuring tick after it has stopped its timer: true when a
    // close was requested, in which case the window is being closed and the
    // tick must do nothing more.
    bool schliessenFaellig();
    // Marks a close without asking (the tests, the remote control).
    void schliessenAnfordern();

    // The shortcut k for the action: it works whenever this window is the
    // active one, whichever of its controls (or none) has the focus, and
    // takes precedence over the main window's own shortcuts then.
    void kurzbefehl(QAction* a, const QKeySequence& k);

    // The window's caption routine: every text from the dictionary in the
    // current language. Each window's own setCaptions() overrides it; a
    // language change runs it again while the window is open (changeEvent),
    // then gives the menus their accelerators again.
    virtual void setCaptions() {}
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zweiterSchritt();
    bool istAktiv() const;
    void warteschlangeAbarbeiten();
    void latchAbgelaufen();
    void messTick(void (MessFenster::*tick)());

    int art_;
    std::array<QTimer*, 5> uhren_{};
    bool schliessenAngefordert_ = false;
    bool einrichtungGeplant_ = false;
    bool einrichtungBegonnen_ = false;
    bool zweiterSchritt_ = false;
    bool abgemeldet_ = false;
    int transaktionen_ = 0;
    int ausfaelle_ = 0;
    bool latchUeberfaellig_ = false;
    QList<std::function<void()>> warteschlange_;
    QList<std::pair<QPointer<QAction>, QKeySequence>> kurzbefehle_;
    int verschluckteTaste_ = 0;
    bool messungLaeuft_ = false;
    bool durchTasteBeendet_ = false;   // the running adaptive point ends with a new press of its key
    int nachdruecke_ = 0;              // new presses of that key while it runs
    int endeNachDruecken_ = 0;         // and when it ended
    bool entleeren_ = false;     // the input held during a measurement is being delivered
    bool nachMessung_ = false;   // the receiver may still tell keys pressed during the last measurement
    bool frageOffen_ = false;   // the close question is open
    QString beschriftetIn_;   // dictionary column of the captions shown
};

} // namespace lunqar::ui
