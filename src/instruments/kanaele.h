#pragma once
// Channel records of the three instruments and the state the instrument
// layer shares with the measuring windows.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace lunqar {

// The link part of every channel record: the last frame taken, the bytes
// received since, the error counters and the port.
struct KanalVerbindung {
    QString RahmenText;                       // last frame taken from the input, check char included
    QByteArray Puffer;                        // bytes received since the last frame was taken
    qint32 AnzCOM = 0;                        // port and conversion errors
    qint32 ErsterFehler = 0;                  // number of the first of those errors
    qint32 ICA = 0;                           // input count at the last read
    qint32 ICM = 0;                           // largest input count
    qint16 KanalID = 0;
    qint16 KanalPort = 0;
    QString KanalSettings;
};

// The counters and the buffer back to a fresh link.
void KanalZuruecksetzen(KanalVerbindung& r);

// What the last reply of the receiver or the distance meter said: the fields
// both channel records have.
struct MessAntwort : KanalVerbindung {
    QString Detektor = QStringLiteral(" ");   // reply char 1: "1" = 2.1 mm detector, else 7.1 mm
    QString Status2 = QStringLiteral(" ");    // reply char 2
    QString Taste = QStringLiteral(" ");      // reply char 3: last receiver key (L, R, J, M, K)
    QString Zustand = QStringLiteral(" ");    // reply char 4; "9" while waiting/after a bad frame, "S" simulated
    qint16 Intensitaet = 0;                   // percent, chars 27-28 of m/j
    QString AntwortTyp = QStringLiteral(" "); // reply char 5: m, j, s, L, R, T or "?"
    double RohX = 0;                          // raw X, 250000 = centre, 10000 counts = 1 mm
    double RohY = 0;
    double Wert3 = 0;                         // third value (distance meter: the distance)
    qint32 AnzBCC = 0;                        // frames with a bad check character
};

// Receiver channel record.
struct EmpfaengerAntwort : MessAntwort {
    // Half measuring range in mm by the detector character of the last good
    // reply ("1": 2.1, else 7.1), set after every transaction; 0 before the first.
    double MessBereich = 0;
    // Status (s) reply.
    qint32 SenderSerie = 0;                   // transmitter serial number
    qint32 Status76 = 0;                      // six digits: held in 32 bits so that it always fits
    qint16 Temperatur = 0;                    // tenths of a degree Celsius
    qint16 Batterie = 0;                      // percent
    QString StatusText;
};

// Distance meter channel; Wert3 is the last distance, RahmenText the eight
// distance characters of the last distance reply.
struct DistoAntwort : MessAntwort {};

// Power-control channel of the transmitter.
struct LevelStatus : KanalVerbindung {
    qint16 XAStatus = 0;
    double XAWert = 0;
    qint32 AnzCK = 0;          // frames with a bad check sum
    QString PNText1;
    QString PNText2;
    qint16 Param1 = 0;
    qint32 Param0 = 0;         // transmitter serial number
    qint16 XA3 = 0;
    qint16 XA4 = 0;
    double XAAnalog1 = 0;
    double XAAnalog2 = 0;
    qint16 XA7 = 0;
    qint16 Param2 = 0;         // laser power parameter
    qint16 Param3 = 0;
    qint16 Param4 = 0;
    qint16 Param7 = 0;
    QString Zustand = QStringLiteral(" ");
};

// Colours are 0xRRGGBB.
constexpr quint32 LedGruen = 0x00FF00;
constexpr quint32 LedRot = 0xFF0000;
constexpr quint32 LedGrau = 0xC0C0C0;

// The instrument layer's share of the program state: one instance for the run.
// LaserFaktor (set once by the start-up search) and LaserLeistung live in the
// application state (core/app_state.h, app()), beside the other globals the
// windows read.
double antwortFaktorAusUmgebung();

struct InstrumentZustand {
    EmpfaengerAntwort KameraKanal;
    DistoAntwort DistoKanal;
    LevelStatus LevelKanal;
    qint16 CheckModus = 0;        // 0: check modulo 223, -1: modulo 95
    quint32 LedFarbe = LedGruen;  // colour the measuring windows blink their link LED with

    // The distance meter's pause after closing its port (seconds), which the
    // device needs before it is opened again; tests shorten it.
    double distoPauseSchliessen = 0.1;
    // Time the meter may take to measure before the caller's time-out starts
    // (seconds). Its reply ends the wait, so only a silent meter waits it out.
    double distoMessZeit = 1.4;
    // Factor on every reply time-out: 1 unless LUNQAR_REPLY_TIME_FACTOR says
    // more. The tests raise it, so that a reply made late by a machine loaded
    // with a parallel build is not taken for a silent instrument; what they
    // test is the protocol, not the speed.
    double antwortFaktor = antwortFaktorAusUmgebung();
};

InstrumentZustand& instrumente();

// Error numbers the serial layer and the protocol modules count.
namespace Fehler {
constexpr int Ueberlauf = 6;            // a value does not fit its field
constexpr int Typ = 13;                 // a text is not a number
constexpr int PortNummer = 8002;        // port number outside 1..16
constexpr int PortOffen = 8005;         // port already open elsewhere in this program
constexpr int Einstellungen = 8015;     // settings text not accepted
constexpr int NichtOffen = 8012;        // read or write on a closed port
constexpr int Verloren = 8020;          // device went away while open
constexpr int KeineAntwort = 8040;      // the wait ran out with nothing received
constexpr int Unvollstaendig = 8041;    // the wait ran out in the middle of a reply
constexpr int AustauschLaeuft = 8050;   // asked while another exchange waits on the port: refused
constexpr int KeinGeraet = 32000;       // no device for this port number / path does not exist
constexpr int Belegt = 32001;           // device exists but cannot be opened (busy, no permission)
} // namespace Fehler

} // namespace lunqar
