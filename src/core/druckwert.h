#pragma once
// One right-aligned value with its unit in a column of a printed protocol.
// The printer is reached through a small interface so that the protocol
// modules can hand in their page painter and tests a recorder.
#include <QString>

namespace lunqar {

class DruckSpalte {
public:
    virtual ~DruckSpalte() = default;
    virtual double textBreite(const QString& text) const = 0;
    virtual double aktuellesX() const = 0;
    virtual void setzeX(double x) = 0;
    virtual double schriftGroesse() const = 0;
    virtual void setzeSchriftGroesse(double punkte) = 0;
    // Prints the text at the current position; with zeilenEnde the line ends.
    virtual void drucke(const QString& text, bool zeilenEnde) = 0;
};

// Prints the value formatted with the format so that it ends at the right
// edge of a column n digit widths wide, then the unit in 6 points and ends
// the line. LeerWert prints "?.?    " and leaves the line open (no unit).
void DruckWert(DruckSpalte& drucker, double wert, int n, const QString& format, const QString& einheit);

} // namespace lunqar
