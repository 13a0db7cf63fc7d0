/*
 * Probes the serial ports at start-up for the receiver, the power-control transmitter and the
 * distance meter. Each public ...RS method runs its scan under try/catch; on any exception it
 * closes that port, warns and returns 0. Each scan tries the stored port first, then walks the
 * ports through weiterSuchen, which drives the progress callbacks, yields to the event loop and
 * stops once abbrechen has been called. scanLevel skips the receiver's port only when scanKamera
 * has already found the receiver in the same object, so the receiver scan should run first.
 */
#include "instruments/port_suche.h"
#include "core/einstellungen.h"
#include "core/utilities.h"

#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_map.h"
#include "instruments/werte.h"

namespace lunqar {

using namespace instr;

namespace {
// Shows the dictionary text as an exclamation box, always with dictionary text 600 as its second
// text.
void warnung(int text)
{
    meldungen().msgBox(DicText(text), MsgStil::Exclamation, DicText(600));
}

const QString Kamera115200 = QStringLiteral("115200,N,8,1");
} // namespace

// Either progress callback may be unset; in that case nothing is shown.
void PortSuche::setzeBereich(int lo, int hi)
{
    if (bereich)
        bereich(lo, hi);
}

void PortSuche::setzeWert(int w)
{
    if (fortschritt)
        fortschritt(w);
}

// One step of a walk: shows the value, lets events run for 50 ms (abbrechen can be called during
// that time) and tells whether to continue.
bool PortSuche::weiterSuchen(int wert)
{
    setzeWert(wert);
    Warten(0.05, true);
    return !m_abbruch;
}

// Runs only when laser power control is enabled. A query "00--S" that gets no reply is not
// reported. A reply leads to warning 615 when the stored serial gives no rounded 32-bit value or
// differs from SenderSerie.
void PortSuche::serienPruefung()
{
    if (!IstWahr(einstellungText(E::LaserPowerControl)))
        return;
    EmpfaengerAntwort& k = instrumente().KameraKanal;
    if (KameraBefehl(MSCommKamera, QStringLiteral("00--S"), 0.2, k, -1) != -1)
        return;
    const auto soll = rundenInt32(strToDbl(einstellungText(E::LUNQAR_Serial)));
    if (!soll || qint32(*soll) != k.SenderSerie)
        warnung(DicNr(615));
}

int PortSuche::scanKamera()
{
    if (m_abbruch)
        return 0;
    // Cleared first, so a failed search does not leave an earlier success for scanLevel to rely
    // on.
    m_kameraGefunden = false;
    EmpfaengerAntwort& k = instrumente().KameraKanal;
    // The range 0..32 covers two rounds of 16 ports. The value is port + 16 * runde, so port 3 in
    // the second round shows 19.
    setzeBereich(0, 32);
    setzeWert(1);
    const int p = einstellungGanz(E::PortNr);
    const QString settings = BaudSettings(einstellungGanz(E::BaudRate));
    // The stored port is tried with the stored baud index, asking "00--J" with a 0.2 s timeout. On
    // success nothing is stored again.
    if (KameraOeffnen(MSCommKamera, p, settings, QStringLiteral("0"), k)
        && KameraBefehl(MSCommKamera, QStringLiteral("00--J"), 0.2, k, -1) == -1) {
        m_kameraGefunden = true;
        serienPruefung();
        KameraSchliessen(MSCommKamera);
        return -1;
    }
    KameraSchliessen(MSCommKamera);
    // The walk tries baud index 1 (19200) in round 0 and index 2 (115200) in round 1. Index 0 is
    // tried only on the stored port.
    const QString runden[2] = {BaudSettings(1), BaudSettings(2)};
    for (int runde = 0; runde < 2; ++runde) {
        for (int port = ErsterPort; port <= LetzterPort; ++port) {
            if (!weiterSuchen(port + 16 * runde))
                return 0;
            if (!KameraOeffnen(MSCommKamera, port, runden[runde], QStringLiteral("0"), k))
                continue;
            if (KameraBefehl(MSCommKamera, QStringLiteral("00--J"), 0.5, k, -1) == -1) {
                // The stored baud index matches the round: "1" for round 0 and "2" for round 1.
                einstellungenVermerken({{&E::BaudRate, runde == 0 ? QStringLiteral("1") : QStringLiteral("2")},
                                        {&E::PortNr, QString::number(port)}});
                m_kameraGefunden = true;
                // A transmitter that is not the registered one is reported
                // once; the receiver itself is found all the same.
                serienPruefung();
                KameraSchliessen(MSCommKamera);
                return -1;
            }
            KameraSchliessen(MSCommKamera);
        }
    }
    return 0;
}

int PortSuche::scanLevel()
{
    if (m_abbruch)
        return 0;
    LevelStatus& l = instrumente().LevelKanal;
    const QString id = QStringLiteral("1");
    setzeBereich(0, 16);
    setzeWert(1);
    bool gefunden = false;
    const int p = einstellungGanz(E::LevelPortNr);
    // The stored port always opens at 115200. If it fails to open, gefunden stays false and the
    // walk starts.
    if (LevelOeffnen(MSCommLevel, p, Kamera115200, id, l)) {
        // When the stored port opens but "GP0" gets no reply, the search ends with warning 613 and
        // no walk.
        if (LevelBefehl(MSCommLevel, QStringLiteral("GP0"), 1.0, l, -1, 0) != -1) {
            warnung(DicNr(613));
            LevelSchliessen(MSCommLevel);
            return 0;
        }
        // The transmitter counts as found only when "GP2" answers; otherwise the walk runs.
        gefunden = LevelBefehl(MSCommLevel, QStringLiteral("GP2"), 1.0, l, -1, 2) == -1;
    }
    if (!gefunden) {
        LevelSchliessen(MSCommLevel);
        // The receiver's port is left alone once the receiver is known to be there.
        const int kameraPort = m_kameraGefunden ? MSCommKamera.portNummer() : 0;
        for (int port = ErsterPort; port <= LetzterPort && !gefunden; ++port) {
            if (!weiterSuchen(port)) {
                LevelSchliessen(MSCommLevel);
                return 0;
            }
            if (port == kameraPort)
                continue;
            if (!LevelOeffnen(MSCommLevel, port, Kamera115200, id, l)) {
                LevelSchliessen(MSCommLevel);
                continue;
            }
            const int gp0 = LevelBefehl(MSCommLevel, QStringLiteral("GP0"), 1.0, l, -1, 0);
            // The GP0 result matters only on port 16, where a failure ends the search with warning
            // 613. On ports 1..15 the GP2 reply alone decides.
            if (port == LetzterPort && gp0 != -1) {
                warnung(DicNr(613));
                LevelSchliessen(MSCommLevel);
                return 0;
            }
            if (LevelBefehl(MSCommLevel, QStringLiteral("GP2"), 1.0, l, -1, 2) == -1) {
                // Stores the port together with baud index "2", the 115200 every probe uses.
                einstellungenVermerken({{&E::LevelPortNr, QString::number(port)}, {&E::LevelBaudRate, QStringLiteral("2")}});
                gefunden = true;
            } else {
                LevelSchliessen(MSCommLevel);
            }
        }
        if (!gefunden) {
            LevelSchliessen(MSCommLevel);
            return 0;
        }
    }
    // Set the power to the nominal intensity. The transmitter takes decimal
    // digits only: a stored text that is not a number is not sent.
    qint64 wert = l.Param2;
    // When Param4 is nonzero, Param2 from the channel record is sent. Otherwise the stored nominal
    // intensity is used.
    if (l.Param4 == 0) {
        const auto z = alsZahl(einstellungText(E::NormInt_Laser));
        const auto g = z ? rundenInt16(*z) : std::nullopt;
        // Returns -1 (found) without sending when the text gives no 16-bit value.
        if (!g) {
            LevelSchliessen(MSCommLevel);
            return -1;
        }
        wert = *g;
    }
    // Sends "SP4", a tab and the value, for example "SP4\t1200", then "SE". Short-circuit
    // evaluation means SE is not sent when SP4 fails.
    const bool gesetzt =
        LevelBefehl(MSCommLevel, QStringLiteral("SP4\t") + QString::number(wert), 1.0, l, -1, 4) == -1
        && LevelBefehl(MSCommLevel, QStringLiteral("SE"), 1.0, l, -1, 5) == -1;
    if (!gesetzt)
        warnung(DicNr(613));
    LevelSchliessen(MSCommLevel);
    // A transmitter that was found but could not be set returns 0.
    return gesetzt ? -1 : 0;
}

int PortSuche::scanDisto()
{
    if (m_abbruch)
        return 0;
    DistoAntwort d; // the search's own record; the measuring windows' channel is left alone
    const QString id = QStringLiteral("99");
    const QString o = QStringLiteral("o\r\n");
    const QString c = QStringLiteral("c\r\n");
    setzeBereich(0, 16);
    setzeWert(1);
    const int p = einstellungGanz(E::DistoPortNr);
    const QString settings = BaudSettings(einstellungGanz(E::DistoBaudRate));
    // Ends a successful probe: sends "c", waits 1 s, closes the port and always yields -1.
    auto gefunden = [&]() {
        DistoBefehl(MSCommDisto, c, 1.0, d, -1);
        Warten(1.0, true);
        DistoSchliessen(MSCommDisto);
        return -1;
    };
    // Each probe begins with a line end: the power-control search may have
    // left its frames on this line, and the meter would read them and the
    // "o" as one line it does not know.
    if (DistoOeffnen(MSCommDisto, p, settings, id, d)) {
        DistoZeileBeenden(MSCommDisto);
        Warten(0.5, true);
        if (DistoBefehl(MSCommDisto, o, 1.0, d, -1) == -1)
            return gefunden();
    }
    DistoSchliessen(MSCommDisto);
    // The walk keeps the stored baud settings and does not try other rates. The stored port is
    // probed again during the walk.
    for (int port = ErsterPort; port <= LetzterPort; ++port) {
        if (!weiterSuchen(port))
            return 0;
        if (!DistoOeffnen(MSCommDisto, port, settings, id, d))
            continue;
        DistoZeileBeenden(MSCommDisto);
        Warten(0.5, true);
        if (DistoBefehl(MSCommDisto, o, 1.0, d, -1) == -1) {
            // Only the port is stored; the baud index stays as it was.
            einstellungVermerken(E::DistoPortNr, QString::number(port));
            return gefunden();
        }
        DistoSchliessen(MSCommDisto);
    }
    return 0;
}

// A failure the search did not foresee (such as running out of memory) ends
// it with its message and leaves the port closed.
int PortSuche::ScanKameraRS()
{
    try {
        return scanKamera();
    } catch (...) {
        KameraSchliessen(MSCommKamera);
        warnung(DicNr(611));
        return 0;
    }
}

int PortSuche::ScanLevelRS()
{
    try {
        return scanLevel();
    } catch (...) {
        LevelSchliessen(MSCommLevel);
        warnung(DicNr(613));
        return 0;
    }
}

int PortSuche::ScanDistoRS()
{
    try {
        return scanDisto();
    } catch (...) {
        DistoSchliessen(MSCommDisto);
        warnung(DicNr(611));
        return 0;
    }
}

// A stored intensity that gives no 16-bit value, or gives 0, yields InstrLeerWert. For example
// param2 1200 with "600" gives 2.0.
double laserFaktorBerechnen(qint16 param2, const QString& normIntLaser)
{
    const auto g = rundenInt16(strToDbl(normIntLaser));
    if (!g || *g == 0)
        return InstrLeerWert;
    return double(param2) / double(*g);
}

} // namespace lunqar
