/*
 * Collects the receiver's readings after start() and turns them into one centre in mitte(), by the
 * rule of its MehrpunktArt: a circle fit through KreisApprox, the mean of the points, or the fit
 * with the mean as fallback. The centre then passes a range check and is converted to raw counts.
 * The text functions build the frame's captions, prompts and list lines from the count and the
 * points taken so far.
 */
#include "core/mehrpunkt.h"

#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/studentt.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

Mehrpunkt::Mehrpunkt(MehrpunktArt art) : art_(art) {}

std::array<int, 2> Mehrpunkt::anzahlen() const
{
    return art_ == MehrpunktArt::Geradheit ? std::array<int, 2>{3, 18} : std::array<int, 2>{3, 4};
}

void Mehrpunkt::waehleAnzahl(bool ersteBox)
{
    // Index 0 is 3 for both kinds; index 1 is 18 for straightness and 4 for parallelism.
    anzahl_ = anzahlen()[ersteBox ? 0 : 1];
}

bool Mehrpunkt::setzeAnzahl(int n)
{
    const auto a = anzahlen();
    if (n != a[0] && n != a[1])
        return false;
    anzahl_ = n;
    return true;
}

void Mehrpunkt::start()
{
    gemessen_ = 0;
    x_.fill(0);
    y_.fill(0);
}

bool Mehrpunkt::punkt(double x, double y)
{
    // The MaxPunkte check keeps the index inside x_ and y_ whatever anzahl_ holds.
    if (voll() || gemessen_ >= MaxPunkte)
        return false;
    x_[static_cast<std::size_t>(gemessen_)] = x;
    y_[static_cast<std::size_t>(gemessen_)] = y;
    ++gemessen_;
    return true;
}

namespace {

double streuung(const std::array<double, Mehrpunkt::MaxPunkte>& w)
{
    // Largest gap between any two of the first three values: 0.001, 0.004 and 0.002 give 0.003,
    // below MehrpunktStreuungMin, so the mean is taken.
    return std::max({std::fabs(w[0] - w[1]), std::fabs(w[0] - w[2]), std::fabs(w[1] - w[2])});
}

} // namespace

MehrpunktMitte Mehrpunkt::mitte(double messBereich) const
{
    using E = MehrpunktMitte::Ergebnis;
    MehrpunktMitte m;
    // With too few points the result keeps its defaults: KeinKreis and raw counts of 250000.
    if (!voll() || anzahl_ < 3)
        return m;
    const auto mittelwert = [&] {
        double sx = 0, sy = 0;
        for (int i = 0; i < anzahl_; ++i) {
            sx += x_[static_cast<std::size_t>(i)];
            sy += y_[static_cast<std::size_t>(i)];
        }
        m.x = sx / anzahl_;
        m.y = sy / anzahl_;
        m.ergebnis = E::Mittel;
    };
    const auto kreis = [&] {
        double xc = 0, yc = 0;
        KreisApprox(gemessen_, x_, y_, xc, yc, m.kreisCode);
        m.x = xc;
        m.y = yc;
        m.ergebnis = m.kreisCode == KreisCode::Ok ? E::Kreis : E::KeinKreis;
    };
    // Straightness never ends as KeinKreis once full, because a failed fit falls back to the mean.
    if (art_ == MehrpunktArt::Geradheit) {
        kreis();
        if (m.ergebnis != E::Kreis)
            mittelwert();
    } else {
        // Readings that hardly move in one axis describe no circle the fit
        // could find reliably; their mean is the better centre. NaN spreads
        // fall to the fit, which reports them.
        if (!(streuung(x_) < MehrpunktStreuungMin) && !(streuung(y_) < MehrpunktStreuungMin))
            kreis();
        else
            mittelwert();
        if (m.ergebnis == E::KeinKreis)
            return m;
    }
    // With messBereich 10 a coordinate of exactly 20 passes and 20.01 is refused; NaN or infinity
    // is refused too.
    const double grenze = 2.0 * messBereich;
    if (!std::isfinite(m.x) || !std::isfinite(m.y) || std::fabs(m.x) > grenze || std::fabs(m.y) > grenze) {
        m.ergebnis = E::Ausserhalb;
        return m;
    }
    m.rohX = MehrpunktRoh(m.x);
    m.rohY = MehrpunktRoh(m.y);
    return m;
}

QString Mehrpunkt::titel(int aktMP)
{
    return DicFormat(8010, {QString::number(aktMP)});
}

QString Mehrpunkt::anzahlText() const
{
    // Integer division: 3 points give 120, 18 give 20, 4 give 90.
    const QString winkel = QString::number(360 / anzahl_);
    return DicFormat(art_ == MehrpunktArt::Geradheit ? DicNr(8011) : DicNr(8012), {QString::number(anzahl_), winkel});
}

QString Mehrpunkt::fortschrittText() const
{
    // Angle reached in whole degrees: 2 of 3 points give 240.
    return DicFormat(8013, {QString::number(gemessen_ * 360 / anzahl_)});
}

// "3: 0.0123": a point's number and its value, alike in every language; the
// label pattern of the dictionary would set a full-width colon between two
// numbers in Chinese and Japanese.
QString Mehrpunkt::listenZeile(int k, double wertMm, bool imperial)
{
    return QString::number(k + 1) + QStringLiteral(": ") + wertText(wertMm, imperial);
}

QString Mehrpunkt::wertText(double mm, bool imperial)
{
    return imperial ? Format(mm / 0.0254, QStringLiteral("0.00")) : Format(mm, QStringLiteral("0.0000"));
}

QString Mehrpunkt::mitteLabelX(bool mittel) const
{
    if (mittel)
        return QStringLiteral("X/:");
    return art_ == MehrpunktArt::Geradheit ? QStringLiteral("Xm:") : QStringLiteral("Xc:");
}

QString Mehrpunkt::mitteLabelY(bool mittel) const
{
    if (mittel)
        return QStringLiteral("Y/:");
    return art_ == MehrpunktArt::Geradheit ? QStringLiteral("Ym:") : QStringLiteral("Yc:");
}

QString Mehrpunkt::bereichTitel()
{
    return DicText(8026);
}

QString Mehrpunkt::bereichText()
{
    return DicText(8014);
}

double MehrpunktRoh(double mm)
{
    // Ten thousand counts per mm around 250000; a result that is not finite maps to 250000, and
    // the clamp keeps floor and fmod on a bounded value.
    double v = mm * 10000.0 + 250000.0;
    if (!std::isfinite(v))
        return 250000.0;
    v = std::clamp(v, -1e12, 1e12);
    const double unten = std::floor(v);
    const double rest = v - unten;
    if (rest > 0.5)
        return unten + 1;
    if (rest < 0.5)
        return unten;
    // Exact halves go to the even count: 250000.5 gives 250000, 250001.5 gives 250002.
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1;
}

void AchsenZurueckDrehen(int montage, double& x, double& y)
{
    // Mounting 1 is undone by a turn of 3, 2 by 2 and 3 by 1; any other mounting leaves x and y as
    // they are.
    if (montage >= 1 && montage <= 3)
        AchsenDrehen(4 - montage, x, y);
}

} // namespace lunqar
