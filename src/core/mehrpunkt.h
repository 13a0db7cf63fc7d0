#pragma once
// Multi-point centre determination, shared by the straightness and the
// parallelism windows: the receiver is read in 3, 4 or 18 positions, turned
// about the beam by the same angle between the readings, and the centre of
// the circle the readings describe becomes the reading of the measuring point.
// That removes the receiver's centring error.
//
// Pure code: the window collects the points (in the receiver's own axes,
// unturned, mm), shows the texts this gives and stores the centre (as raw
// receiver counts, so that the ordinary store turns it by the mounting once).
#include <QString>

#include <array>

namespace lunqar {

// Whose rule decides count, centre and texts.
enum class MehrpunktArt {
    Geradheit,  // 3 or 18 points; circle fit, the mean when the fit fails
    Parallel,   // 3 or 4 points; the mean when the first three lie close, else the fit
};

// The spread (mm) below which the parallelism rule takes the mean.
inline constexpr double MehrpunktStreuungMin = 0.005;

struct MehrpunktMitte {
    enum class Ergebnis {
        Kreis,        // centre of the fitted circle
        Mittel,       // mean of the points ("X/:", "Y/:")
        KeinKreis,    // the fit found no circle and the rule has no fallback: no result
        Ausserhalb,   // centre beyond twice the half measuring range (or not a number): refused
    };
    Ergebnis ergebnis = Ergebnis::KeinKreis;
    double x = 0, y = 0;        // centre in mm, receiver axes
    int kreisCode = 0;          // code of the circle fit (0 when none was run)
    double rohX = 250000, rohY = 250000;  // the centre as raw counts (whole, halves to even)

    // A centre the user may accept.
    bool brauchbar() const { return ergebnis == Ergebnis::Kreis || ergebnis == Ergebnis::Mittel; }
    // Shown: a centre that is accepted or refused for its range.
    bool angezeigt() const { return ergebnis != Ergebnis::KeinKreis; }
    bool mittel() const { return ergebnis == Ergebnis::Mittel; }
};

class Mehrpunkt {
public:
    static constexpr int MaxPunkte = 360;

    explicit Mehrpunkt(MehrpunktArt art = MehrpunktArt::Geradheit);

    MehrpunktArt art() const { return art_; }
    // The two counts offered: {3, 18} or {3, 4}.
    std::array<int, 2> anzahlen() const;
    // First box (3 points) or second box (18 or 4 points).
    void waehleAnzahl(bool ersteBox);
    // Sets a count; anything but the two offered is refused (false, count unchanged).
    bool setzeAnzahl(int n);
    int anzahl() const { return anzahl_; }
    bool ersteBox() const { return anzahl_ == 3; }

    // A new determination: no points, no centre.
    void start();
    int gemessen() const { return gemessen_; }
    bool voll() const { return gemessen_ >= anzahl_; }
    // Takes the next point (mm, unturned). Refused (false) when all are taken.
    bool punkt(double x, double y);

    // The centre by this window's rule, with the range check against
    // 2 x messBereich (a coordinate of exactly that passes). Only meaningful
    // when voll(); with fewer points the result is KeinKreis.
    MehrpunktMitte mitte(double messBereich) const;

    // Texts of the frame.
    // Caption: text 8010 with the MP, one text in every language
    // ("Multi-point measurement (centre)  /  MP: #7", "多点测量（中心）：测点 #7").
    static QString titel(int aktMP);
    // Count label: "3 points / 120°-steps" (straightness), "4 points: 90°-steps" (parallelism).
    QString anzahlText() const;
    // Prompt: text 8013 with the angle reached, "Position 120° / 360° Measure now!".
    QString fortschrittText() const;
    // Prompt once the centre is shown.
    static QString fertigText() { return QStringLiteral(" --- "); }
    // List line of point k (0-based): "<k+1>: <value>".
    static QString listenZeile(int k, double wertMm, bool imperial);
    // A value in mm as "0.0000", or imperial in mil (mm / 0.0254) as "0.00".
    static QString wertText(double mm, bool imperial);
    // Labels of the centre: fitted "Xm:"/"Ym:" (parallelism "Xc:"/"Yc:"), mean "X/:"/"Y/:".
    QString mitteLabelX(bool mittel) const;
    QString mitteLabelY(bool mittel) const;
    // The range message: title "LUNQAR-<T2100>", text 8014 "Centre outside the measuring range (Xc / Yc)".
    static QString bereichTitel();
    static QString bereichText();

private:
    MehrpunktArt art_;
    int anzahl_ = 3;
    int gemessen_ = 0;
    std::array<double, MaxPunkte> x_{};
    std::array<double, MaxPunkte> y_{};
};

// mm in receiver axes to raw counts (250000 + 10000 per mm), whole counts,
// halves to the even count; bounded to what the receiver channel can hold.
double MehrpunktRoh(double mm);
// Undoes the mounting turn (AchsenDrehen): a value that was turned by the
// mounting goes back to the receiver's own axes.
void AchsenZurueckDrehen(int montage, double& x, double& y);

} // namespace lunqar
