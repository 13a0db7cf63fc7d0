#pragma once
// Start-up search for the ports of the receiver, the power-control channel and
// the distance meter. Each search tries the stored port first, then walks
// ports 1..16, stores what it finds in the general settings (a row whose
// value it finds again keeps its bytes) and returns -1 when the instrument
// was found, else 0. Every port is closed afterwards.
#include "instruments/serial_port.h"

#include <functional>

namespace lunqar {

class PortSuche {
public:
    // The main window's own serial controls.
    SerialPortControl MSCommKamera;
    SerialPortControl MSCommLevel;
    SerialPortControl MSCommDisto;

    // Progress display of the search running (range, then values).
    std::function<void(int minimum, int maximum)> bereich;
    std::function<void(int wert)> fortschritt;

    int ScanKameraRS();
    int ScanLevelRS();
    int ScanDistoRS();

    // True after ScanKameraRS found the receiver.
    bool kameraGefunden() const { return m_kameraGefunden; }

    // Ends the search running (the main window closed meanwhile): the probe
    // under way finishes, its port is closed, and every search returns 0
    // from then on without probing.
    void abbrechen() { m_abbruch = true; }
    // A new search: a former end no longer holds.
    void neueSuche() { m_abbruch = false; }
    bool abgebrochen() const { return m_abbruch; }

private:
    void setzeBereich(int lo, int hi);
    void setzeWert(int w);
    bool weiterSuchen(int wert);
    void serienPruefung();
    int scanKamera();
    int scanLevel();
    int scanDisto();
    bool m_kameraGefunden = false;
    bool m_abbruch = false;
};

// The power-loop factor from the found transmitter: Param2 / NormInt_Laser when
// the serial numbers match. A nominal intensity of 0 or a text that is not a
// number gives LeerWert (the power loop then stays off), never a division by 0.
double laserFaktorBerechnen(qint16 param2, const QString& normIntLaser);

constexpr double InstrLeerWert = 32767.0;

} // namespace lunqar
