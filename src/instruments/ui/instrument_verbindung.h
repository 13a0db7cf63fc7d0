#pragma once
// The instruments of one measuring window: the receiver, the distance meter
// and the transmitter's power control, each on a serial control of its own.
// Built once for every window (straightness, parallelism, position, ...):
//
//   - online (the ports opened, with their messages) or simulation;
//   - the receiver transactions of the window, each one instrument
//     transaction of the window (MessFenster::Transaktion), counted;
//   - the window's poll, which never holds up a request of the user;
//   - a failed transaction of each device: said at once in the intensity
//     label and by the device's icon until the device answers again; the
//     measurement ended; the port closed and opened again only when the
//     device has stopped answering (its reply book owes nothing and nothing
//     came), with the message when it cannot be;
//   - the communication LED, the status icon and the intensity label;
//   - the two diagnostic lines below the status bar and the status query;
//   - the intensity check of every reading with the bounded power loop.
//
// The displays are the standard status bar (statusLeisteAnlegen()), or labels
// the window laid out itself; the window reaches them through anzeigen(). It
// tells where its settings are through an Anschluss.
#include "core/messcode.h"
#include "core/records_g.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QWidget;

namespace lunqar::ui {

class MessFenster;

class InstrumentVerbindung : public QObject {
    Q_OBJECT
public:
    // Waits in seconds. The instruments need them; the tests shorten them.
    struct Pausen {
        double nachMP = 1.0;        // after a stored MP, before the beeps and the step
        double fehler = 1.0;        // around reconnecting a device
        double leistung = 3.0;      // after a power-control reconnection
        double distoStart = 0.5;    // between the distance meter's start commands
        double tasteLeitung = 1.0;  // after a held key line when going online
    };
    static Pausen& pausen();

    // The labels the component writes; any may be null. The status bar and
    // the mounting picture are the window's to fill.
    struct Anzeigen {
        QLabel* led = nullptr;       // lblLedKomm
        QLabel* info = nullptr;      // imgInfo: the status icon
        QLabel* kamera = nullptr;    // lblKamera: filter, or "Simulation only"
        QLabel* status = nullptr;    // lblStatus: the intensity
        std::array<QLabel*, 2> diagnose{};  // lblMSCommInput(0), (1)
        QFrame* leiste = nullptr;    // SSPanel1: the status bar holding them
        QLabel* montage = nullptr;   // ImgMontage: the mounting picture
    };

    // Where the window keeps what the devices need; read at every use.
    struct Geraete {
        int kameraPort = 1;
        QString kameraBaud;          // settings text
        QString kameraId;            // two characters
        bool distoAn = false;
        int distoPort = 1;
        QString distoBaud;
    };
    // What Geraete holds from a header: the receiver's port record
    // (KameraPort, KameraPort_O) and, when given, the distance meter's, on
    // or off as the window reads it.
    template <typename Port>
    static Geraete geraete(const Port& kamera, const DistoPort* disto = nullptr, bool distoAn = false)
    {
        Geraete g;
        g.kameraPort = kamera.PortNr;
        g.kameraBaud = kamera.BaudRate.text();
        g.kameraId = kamera.KameraID.voll();
        if (disto) {
            g.distoAn = distoAn;
            g.distoPort = disto->DistoPortNr;
            g.distoBaud = disto->DistoBaudRate.text();
        }
        return g;
    }

    struct Anschluss {
        std::function<Geraete()> geraete;
        std::function<QString()> filter;         // measuring-time code of a command (one character, core/messcode.h)
        std::function<void()> messungBeenden;    // before a device is reconnected
        std::function<void()> distoAus;          // the distance meter could not be opened
        std::function<QString()> zweiteZeile;    // second diagnostic line at every reply; empty keeps it
        int titelNr = 0;                         // dictionary number of the window's name
        // The receiver channel record every exchange of this window fills;
        // null: the shared instrumente().KameraKanal.
        EmpfaengerAntwort* kanal = nullptr;
        // The window drives the receiver alone (remote control): going online
        // opens no other device, and the laser power is never regulated.
        bool nurEmpfaenger = false;
        // When set, replaces the message and the switch to simulation when
        // onlineGehen() cannot open the receiver; gets the error number.
        std::function<void(int fehler)> kameraOeffnenFehlgeschlagen;
        // When set, replaces the message when kameraFehler() cannot open the
        // receiver again (the remote control tells its client instead).
        std::function<void()> kameraNichtErreichbar;
        // The status bar (Anzeigen::leiste) shows and hides the diagnostic
        // lines on a double-click; true: on a single click.
        bool diagnoseAufEinfachKlick = false;
    };

    InstrumentVerbindung(MessFenster& fenster, Anzeigen anzeigen, Anschluss anschluss);
    // Whatever way the window goes, its ports go with it.
    ~InstrumentVerbindung() override;

    // --- link --------------------------------------------------------------
    // Opens the receiver, then the power control when "LaserPowerControl" is
    // on, then the distance meter when it is on. True when online; when a
    // device cannot be opened, the message is shown and the window is in
    // simulation (false).
    bool onlineGehen();
    void simulationGehen();
    bool istOnline() const { return online_; }
    const Anzeigen& anzeigen() const { return anz_; }
    int onlineFlag() const { return online_ ? -1 : 0; }
    // The key line was held when the receiver went online (the window drops
    // its request and waits for it to be released).
    bool tasteLeitungGehalten();
    void kameraSchliessen();
    void alleSchliessen();
    // The ports handed over to another window: the window's five timers
    // stopped, every port closed, online or simulation remembered (only at
    // the first of repeated calls).
    void freigeben();
    // Back from freigeben(): online again the window's way (online) when it
    // was online, else back into simulation; nothing when nothing was handed
    // over.
    void wiederAufnehmen(const std::function<void()>& online);

    // --- transactions --------------------------------------------------------
    // "<id><filter>--<letter>": filter empty takes the window's.
    QString befehl(const QString& buchstabe, const QString& filter = {}) const;
    // One receiver transaction; true with a checked reply in instrumente().KameraKanal.
    // A key the reply before told too (L, R, J, M) is the same press, held
    // down: the reply tells "K" in its place.
    bool kamera(const QString& buchstabe, double timeout, const QString& filter = {});
    // The reply time-outs of the code the window's commands carry (its
    // header's).
    Antwortzeiten antwortzeiten() const;
    // A distance reading ("g") into instrumente().DistoKanal.
    bool distanzLesen();
    // The channel record of the window's receiver exchanges.
    EmpfaengerAntwort& kanal() const;
    int transaktionen() const { return transaktionen_; }

    // The window's poll ("T") at its polling tick, what it came to:
    enum class Abfrage {
        Antwort,   // answered: the reply is in kanal()
        Anfrage,   // a request of the user waits: no poll went, the window serves it now
        Gehalten,  // the receiver may still owe replies: no poll went (the poll timer runs on)
        Fehler,    // no reply: the failure is handled (kameraFehler())
    };
    // A request of the user (a key, a menu command, the key line, the
    // multi-point frame's take) is served whatever the polls do: with
    // `anfrage` no poll goes before it. After a failed transaction whose
    // port still owes replies, the window sends that receiver no poll of its
    // own until a reply came or its book owes nothing (asked again at every
    // tick); the device that then brought nothing is recovered.
    Abfrage abfragen(bool anfrage);

    // --- failures and recovery ------------------------------------------------
    // A transaction of the device failed: the failure shows at once (the
    // intensity label names the device, its icon stays) until one of its
    // transactions succeeds. The measurement ends and polling goes on. The
    // port is closed and opened again (the recovery, with its pauses and the
    // message when it cannot be) only when the device stopped answering: the
    // system took its port away, or its reply book owes nothing (under the
    // instruments' promise no reply to a command sent can still come) and
    // nothing came from it since the failed transaction began. A port with
    // bytes unread or one that may still answer keeps its port and its
    // replies, which the reply unit takes in the next transaction; while it
    // owes them the window's poll waits (abfragen()), and the book is asked
    // again at every tick.
    enum class Geraet { Empfaenger, Distanz, Leistung };
    void kameraFehler();
    void distoFehler();
    void levelFehler();
    // A failure of the device is shown, and none of its transactions
    // succeeded since.
    bool ausgefallen(Geraet g) const { return ausfall_[std::size_t(g)]; }
    // After a failed transaction the device may still answer: the window
    // waits for its replies before it polls or recovers it.
    bool haeltAus(Geraet g) const { return aussteht_[std::size_t(g)] >= 0; }
    // Recoveries that closed a port (tests).
    int erholungen() const { return erholungen_; }

    // --- LED, status icon ----------------------------------------------------
    // The LED's blink at the polls changes its colour at most this often (s).
    static constexpr double LedTakt = 0.5;
    void ledSetzen(quint32 farbe);
    void ledBlinken();
    void setInfoIcon(const QString& key);
    QString infoIcon() const { return infoIcon_; }
    // A reading taken while the receiver's key line is held: RTS tells the
    // receiver so (the line's next change drops it again).
    void tasteQuittieren();
    // The receiver's state in a reply: battery low or simulating, as icon.
    void zustandZeigen(const EmpfaengerAntwort& r);
    // Tick of the window's tmrInfoToggle (connected by the constructor): a
    // new icon is shown for one period.
    void infoToggleTick();

    // --- intensity -----------------------------------------------------------
    struct Pruefung {
        bool gueltig = false;        // the reading may be used
        quint32 wertFarbe = 0;       // colour of the value panels
    };
    // Checks a reading's intensity (regulating the power first when power
    // control is on), writes the intensity label, shows icons.
    // anfrageOffen: a measurement was asked for. regeln false judges the
    // reading as it is, without the power loop (whose fresh reading would
    // replace r).
    Pruefung pruefeIntensitaet(EmpfaengerAntwort& r, bool anfrageOffen, bool regeln = true);
    // The intensity label in the current language: the last reading's
    // intensity, or "Intens." (text 8202) before the first. For the window's
    // captions, also after a change of language.
    void intensitaetBeschriften();

    // --- diagnostic lines ----------------------------------------------------
    // The two lines below a window's status bar, laid out in eltern at the
    // design top `oben` (twips), framed and hidden until a double-click on
    // the status bar shows them.
    static std::array<QLabel*, 2> diagnoseZeilenAnlegen(QWidget* eltern, double oben);
    // The status bar SSPanel1 of a measuring window (design 0, 8400, 12730 x
    // 740 twips in eltern): LED, status icon (hidden), mounting picture,
    // receiver label and the red intensity label, with the two diagnostic
    // lines below it (design top 9240).
    static Anzeigen statusLeisteAnlegen(QWidget* eltern);
    // Also a double-click (or click) on the status bar.
    void diagnoseUmschalten();
    void diagnoseZeile();
    // Double-click on the second line: the receiver's status "S", through
    // the window's queue (MessFenster::zurueckgestellt): never inside
    // another exchange, and the measuring tick that ran before runs after it.
    void statusAbfrage();

    const SerialPortControl& kameraPort() const { return kamera_; }
    const SerialPortControl& distoPort() const { return disto_; }
    const SerialPortControl& levelPort() const { return level_; }
    SerialPortControl& kameraPort() { return kamera_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

signals:
    // Online or simulation was chosen (the window sets its menu marks).
    void modusGeaendert(bool online);
    // The receiver's key line went to held while watched.
    void tasteLeitung();

private:
    struct Erholung;
    // Recovers the device when it still brought nothing since `seit`
    // (jetzt()) after the first pause.
    void erholen(const Erholung& e, double seit);
    Erholung erholung(Geraet g);
    // Shows the failure, ends the measurement and lets polling go on; the
    // recovery after it only when the device stopped answering.
    void fehlschlag(Geraet g);
    // The device stopped answering: its port was taken away, or nothing
    // came from it since `seit` (jetzt()) and its book owes nothing.
    bool verstummt(Geraet g, double seit);
    // Whether the device's book owes a reply, with what came on its port
    // read into its channel record first.
    bool schuldet(Geraet g);
    // For every device that may still owe replies after a failure: one
    // that brought something answers, one whose book owes nothing more is
    // recovered. True while the receiver's poll is to wait, or when a
    // recovery ran.
    bool ausstehendePruefen();
    void ausfallZeigen(Geraet g);
    void ausfallEnde(Geraet g);
    // The intensity label: the standing failure last shown, else the
    // intensity.
    void statusZeigen();
    SerialPortControl& port(Geraet g);
    const SerialPortControl& port(Geraet g) const;
    // The window opened the device's port: its silence counts from now.
    void geoeffnet(Geraet g);
    // A transaction of the device begins.
    void transaktionBeginnt(Geraet g);
    void statusAbfrageJetzt();
    bool levelOeffnen();
    QString titel(int nr) const;

    MessFenster& fenster_;
    Anzeigen anz_;
    Anschluss an_;
    SerialPortControl kamera_;
    SerialPortControl disto_;
    SerialPortControl level_;
    bool online_ = true;
    bool freigegeben_ = false;
    bool warOnline_ = true;
    int transaktionen_ = 0;
    QString tasteZuletzt_;   // the key the receiver's last reply told, as it told it
    bool infoNeu_ = false;
    QString infoIcon_;
    int intensitaet_ = -1;   // shown in the intensity label; -1 before a reading
    quint32 intensitaetFarbe_ = 0xFF0000;
    std::array<bool, 3> ausfall_{};
    // Per device (jetzt()): its last transaction began, or the window opened its port.
    std::array<double, 3> beginn_{-1, -1, -1};
    // Per device (jetzt()): a failed transaction left its book owing
    // replies then; -1: none outstanding.
    std::array<double, 3> aussteht_{-1, -1, -1};
    bool pollGehalten_ = false;   // the last poll did not go (kamera() false, no failure)
    Geraet zuletztAusgefallen_ = Geraet::Empfaenger;
    int erholungen_ = 0;
    quint32 ledFarbe_ = 0;
    double ledZuletzt_ = -1.0;
};

// The lines of the message when a receiver port cannot be opened: the port
// and why (a port that does not exist, one in use, any other error with the
// advice to check its settings), lines joined with crlf.
QString PortFehlerZeilen(const QString& port, int fehler, const QString& crlf);

} // namespace lunqar::ui
