#pragma once
// Multi-segment measuring of a long line without widgets: S segments of n
// MPs, neighbours sharing o MPs, make a line of N = S·n − (S−1)·o MPs; MP j
// of segment k lies on line MP (k−1)·(n−o)+j. Here: reading the four
// settings, the start's check, the segment records, copying a complete
// segment into the segment-by-MP matrix, joining the segments into one line,
// the segment file's name, the lines of the segment list, and the model of
// the progress grid (numbers, captions, colours, places), which the window
// only paints.
#include "core/records_g.h"
#include "straightness/g_datei.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace lunqar {

// The matrices hold segments 1..16 of line MPs 1..251 (row and column 0 unused).
inline constexpr int QvsMaxSegmente = 16;
// The palette has colours for the passed boxes of segments 1..14 (entry s+1).
inline constexpr int QvsMaxFarben = 15;
// Lines up to this many MPs are drawn box by box.
inline constexpr int QvsMaxGitterMPs = 101;

using QvsMatrix = std::array<MPFeld, QvsMaxSegmente + 1>;

// Entry k (1..15) of the standard 16-colour palette as 0xRRGGBB; 0 for any other k.
std::uint32_t qvsFarbe(int k);

// The four settings of section MessInfo_G as stored (texts), with their defaults.
struct QvsEinstellungen {
    QString an = QStringLiteral("0");          // QVS_ON: "-1" shows the mode's key
    QString segmente = QStringLiteral("1");    // AnzSegment, S
    QString punkte = QStringLiteral("1");      // AnzMP_Segment, n
    QString ueberlappung = QStringLiteral("2");// AnzMP_Ueberlappung, o
};
QvsEinstellungen g_QVSEinstellungenLesen();

// A count as stored: a number, its fractions dropped downwards ("2.7" gives
// 2, "-0.5" gives -1), held to ±1,000,000,000 (far outside the range of
// every count, which the check then names with the number as stored). False
// for a text that is no number (also the empty text).
bool g_QVSZahl(const QString& text, int& wert);

struct QvsGeometrie {
    int S = 0;   // segments
    int n = 0;   // MPs per segment
    int o = 0;   // MPs two neighbours share
    int N = 0;   // MPs of the whole line
};

// What keeps segments from fitting their line, the first found in this order.
enum class QvsPlanFehler {
    Keiner,
    Segmente,       // S outside 1..16
    Punkte,         // n outside 1..251
    Ueberlappung,   // o outside 0..n
    Linie,          // N outside 1..251
    Summe,          // S·n − (S−1)·o is not N
};
QvsPlanFehler qvsPlanPruefen(const QvsGeometrie& g);
// The segments fit the line: S in 1..16, n in 1..251, o in 0..n, N in 1..251
// and S·n − (S−1)·o = N. Every index the mode forms then stays within the
// matrices (segment ≤ 16, column ≤ 251).
bool PruefeQVSGeometrie(const QvsGeometrie& g);
// The start's reading and check: the three count texts and the line's N.
// False (g partly filled) for a text that is no 16-bit number or a geometry
// that does not fit; *grund (when given) then says which count is no number
// or out of its range, or which numbers do not add up to the line.
bool g_QVSStartPruefen(const QvsEinstellungen& e, int N, QvsGeometrie& g, QString* grund = nullptr);

// Line MP of MP j of segment k.
inline int g_QVSSpalte(int k, int j, int n, int o)
{
    return (k <= 1 ? 0 : (k - 1) * (n - o)) + j;
}

// The records of the mode: the segment being measured and the matrices of
// every segment measured so far.
struct QvsDaten {
    AchsDaten_G SegX;       // Werte(0) = N, 1..n the readings (mm), LeerWert = none
    AchsDaten_G SegY;
    MessKopf_G SegKopf;     // only its MPBlock and FirmaPfad.Pfad are used
    MPFeld SegDisto{};      // distance readings of the segment's MPs, (0) = N
    QvsMatrix SegWerteX{};  // row k, column c: line MP c as measured in segment k
    QvsMatrix SegWerteY{};
};

// Resets the segment record for a new segment of the line of N MPs: every
// reading and distance empty, spacing SegKopf.Distanz / AnzMPs, positions
// equidistant from 0, current MP 1.
void g_QVSMessungInit(QvsDaten& d, int N);

// Every MP 1..SegKopf.AnzMPs holds an X and a Y reading.
bool g_QVSSegmentVollstaendig(const QvsDaten& d);

// The segment's positions from its distance readings, measured from its MP 1
// (SegKopf.Z only; nothing of the line changes).
void g_QVSPosAusDistanz(QvsDaten& d);

// The distance meter may add one more MP to segment k (of n MPs sharing o)
// while its columns stay within the line arrays.
bool g_QVSSegmentDarfWachsen(int k, int n, int o, int anzMPs);

// Copies the readings 1..anzahl of a segment axis into row k of the matrix,
// at the segment's columns (k−1)·(n−o)+j. Columns beyond 251 and rows
// outside 1..16 are never written.
void g_QVSSegmentKopieren(const AchsDaten_G& seg, int anzahl, QvsMatrix& m, int k, int n, int o);

// Joins the S segments of one axis into R.Werte(1..N): segment 1 as
// measured; each following segment corrected by the straight line through
// the differences (line joined so far minus segment) at the first and the
// last shared MP, extended over its remaining MPs. One shared MP corrects by
// its offset alone; none appends the segment as measured. The shared MPs
// keep the line's values. Row 1 of m becomes the joined line; R.Werte(0) and
// the columns beyond N stay as they were. False, R untouched, for a geometry
// the matrices cannot hold.
bool g_QVSSegmenteVerbinden(QvsMatrix& m, int S, int o, int n, AchsDaten_G& R);

// The file of segment k: the base name without its last two characters,
// "_SE", k, ".G" (the base D:\Messung\Welle.G gives D:\Messung\Welle_SE3.G).
QString g_QVSSegmentDateiName(const QString& basis, int k);

// Writes the file of the segment being measured (safely, as every
// straightness file): the line's header and the ranges and statistics of x
// and y, with the segment's readings in place of the line's (Werte(0) = N,
// 1..n the readings, the rest empty). With textExport the text export of the
// segment follows under pfad & "$". False after the error box.
bool g_QVS_DateiSpeichern(QString& pfad, const QvsDaten& d, const AchsDaten_G& x, const AchsDaten_G& y,
                          const MessKopf_G& kopf, DateiSatz_G& datei, bool textExport, int massArt);

// One line of the segment list: "MP:  " and the MP with a blank before it,
// X and Y "0.0000" (mm) each after "  |   " (after "  |  " when negative),
// then "  |  " and the position "0"; "?.???" when X or Y is missing.
QString g_QVSListenZeile(int mp, double x, double y, double z);
// The lines of MPs 1..aktMP (positions of SegKopf).
QStringList g_QVSListe(const QvsDaten& d, int aktMP);

// Colours of the progress grid: 0xRRGGBB, and the system's window background.
namespace QvsGitterFarbe {
constexpr std::uint32_t Rot = 0xFF0000;
constexpr std::uint32_t Gruen = 0x00FF00;
constexpr std::uint32_t Weiss = 0xFFFFFF;
constexpr std::uint32_t Fenster = 0x80000005;   // the system's window background
} // namespace QvsGitterFarbe

// One box of the grid.
struct QvsKasten {
    int zeile = 0;     // 0 the line row, r segment r
    int spalte = 0;    // 0 the heads and "ML", else the line MP
    QString text;
    std::uint32_t farbe = QvsGitterFarbe::Fenster;
    bool sichtbar = false;
};

// The progress grid of the mode: box 0 "ML" and boxes 1..N (the line) in
// row 0; for segment r its head h(r) = N + 1 + (n+1)·(r−1) ("S" and r) and
// boxes h(r)+j, j = 1..n, under the line MPs they cover. The box of the MP
// being measured is red, the boxes passed take palette entry s+1.
class QvsFortschritt {
public:
    // Builds the grid (box 1 of segment 1 red).
    void aufbauen(int S, int n, int o, int N);
    // Marks MP m of segment s as current. False when it could not be shown
    // (a line longer than 101 MPs: nothing marked; a segment beyond the
    // palette or a box outside the grid: the red box set as far as it could
    // be): the window then shows its message.
    bool markieren(int s, int m);
    void loeschen();
    // The boxes the last marking coloured (-1: none), so that only they are
    // painted again.
    const std::array<int, 2>& geaendert() const { return geaendert_; }

    const std::vector<QvsKasten>& kaesten() const { return kaesten_; }
    int kopf(int r) const { return N_ + 1 + (n_ + 1) * (r - 1); }
    int anzahl() const { return int(kaesten_.size()); }
    int N() const { return N_; }
    int S() const { return S_; }

    // Box factor F by the line's MP count, and the places in twips of the
    // frame's inside (screen factors applied by the caller's layout).
    static double faktor(int N);
    QRectF platz(int nummer) const;
    // The rectangle around every box of the grid (twips of the frame's
    // inside); empty without a grid.
    QRectF umriss() const;
    static constexpr double ZeilenHoehe = 180.0;
    double schriftPunkte() const { return 9.0 * faktor(N_); }

private:
    std::vector<QvsKasten> kaesten_;
    std::array<int, 2> geaendert_{-1, -1};
    int S_ = 0, n_ = 0, o_ = 0, N_ = 0;
};

} // namespace lunqar
