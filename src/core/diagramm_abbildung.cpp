#include "core/diagramm_abbildung.h"

#include "core/formate.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// Shortest general form of a scale value, with the regional decimal separator.
QString allgemein(double v)
{
    QLocale ort = Regionaleinstellungen();
    ort.setNumberOptions(QLocale::OmitGroupSeparator);
    return ort.toString(v, 'g', 15);
}

// A value of zero or more written plain: a leading blank, "." as the point,
// no zero before it, up to 15 significant digits.
QString schlicht(double v)
{
    QString t = QString::number(v, 'g', 15);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    return QLatin1Char(' ') + t;
}

} // namespace

QString SkalenText(int k, double d, SkalenForm form)
{
    const double wert = std::abs(k) * d;
    if (d == 0.2)
        return (k <= 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + Format(wert, QStringLiteral("0.0")) + ' ';
    return (k <= 0 ? QStringLiteral("+") : QStringLiteral("-"))
        + (form == SkalenForm::Schlicht ? schlicht(wert) : allgemein(wert)) + ' ';
}

int GitterSchritt(int n)
{
    return n <= 50 ? 1 : (n <= 100 ? 2 : 5);
}

int NummernSchritt(int n)
{
    if (n <= 20)
        return 1;
    if (n <= 50)
        return 2;
    return n <= 100 ? 5 : 10;
}

DiagrammAbbildung AbbildungBerechnen(double laenge, double r, double breite, double hoehe)
{
    DiagrammAbbildung a;
    // A line without length or a range of 0 would make the mapping collapse;
    // the ladder never gives 0 and a measurement always has a length, so this
    // only keeps a damaged header drawable.
    a.laenge = (std::isfinite(laenge) && laenge > 0) ? laenge : 1.0;
    a.r = (std::isfinite(r) && r > 0) ? r : 1.0;
    a.breite = std::max(1.0, breite);
    a.hoehe = std::max(1.0, hoehe);
    return a;
}

} // namespace lunqar
