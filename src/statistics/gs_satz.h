#pragma once
// The statistics set: up to 21 straightness measurements of one geometry,
// evaluated together MP by MP, and the operations that compute on it.
//
// The set carries its own header and its own load buffer. It never shares
// them with the straightness window, so an open measurement there keeps its
// path, texts and geometry while files are added here. A copy of the set is a
// complete snapshot (the protocol prints from one).
//
// Every gs_ operation takes the header and the records it works on as
// arguments; MP positions and reference MPs always come from the header given.
// Deviations and ranges are in mm, or in mil (mm / 0.0254) when massArt is 1
// (imperial); positions, Distanz, MPAbstand and ProEinheit stay in mm.
// LeerWert marks a missing reading and is never turned into a number.
#include "core/records_g.h"
#include "core/shared_records.h"

#include <span>
#include <vector>

namespace lunqar {

struct StatSatz {
    MessKopf_G Kopf;       // header of the set (texts, geometry, display switches)
    DateiSatz_G Datei;     // buffer a straightness file is loaded into
    // Axis records 0..21: record k (1..21) is the k-th file added; the record
    // with index StatDateiAnz is the current one (range state, tolerance and
    // results of the set).
    std::vector<AchsDaten_G> StatAchsX = std::vector<AchsDaten_G>(MaxStatDateien + 1);
    std::vector<AchsDaten_G> StatAchsY = std::vector<AchsDaten_G>(MaxStatDateien + 1);
    Integer StatDateiAnz = 0;  // files in the set, 0..21
    Integer StatAnzMPs = 0;    // AnzMPs of the first file; 0 for an empty set
    double StatDistanz = 0.0;  // Distanz of the first file
    // Deviation columns (file 0..21, MP 0..251): (k, 0) the MP count of file
    // k, (k, i) the deviation of MP i from the file's own least-squares line.
    std::vector<MPFeld> StatX = std::vector<MPFeld>(MaxStatDateien + 1, MPFeld{});
    std::vector<MPFeld> StatY = std::vector<MPFeld>(MaxStatDateien + 1, MPFeld{});

    int dateiAnz() const;  // StatDateiAnz held to 0..21
    AchsDaten_G& aktX() { return StatAchsX[static_cast<std::size_t>(dateiAnz())]; }
    AchsDaten_G& aktY() { return StatAchsY[static_cast<std::size_t>(dateiAnz())]; }
    const AchsDaten_G& aktX() const { return StatAchsX[static_cast<std::size_t>(dateiAnz())]; }
    const AchsDaten_G& aktY() const { return StatAchsY[static_cast<std::size_t>(dateiAnz())]; }
};

// Default Distanz taken for a stored one that is not above 0 (or not a number).
inline constexpr double StatStandardDistanz = 1000.0;

// Holds the MP geometry of a header to what the arrays and the spacing need:
// AnzMPs to 2..251, a Distanz that is not a finite number above 0 becomes
// 1000.0. True when nothing had to be changed.
bool gs_GeometrieHalten(MessKopf_G& kopf);

// Empties the file records 1..StatDateiAnz of both axes (Werte(0) = AnzMPs,
// the rest LeerWert), sets MPAbstand = Distanz / (AnzMPs - 1), the equidistant
// positions, REF1 1, REF2 AnzMPs, AktMP 1, and switches s, R, t and SigmaMP
// off (Gitter and x keep their state). The geometry is held first
// (gs_GeometrieHalten), so the spacing never divides by zero.
void gs_StatReset(MessKopf_G& kopf, std::span<AchsDaten_G> achsX, std::span<AchsDaten_G> achsY, int dateiAnz);
void gs_StatReset(StatSatz& satz);

// The straight line through the readings at REF1 and REF2 of the header, at
// the position of MP mp. 0 when a reference reading is missing, when an MP
// lies outside the arrays or when both references share one position.
double gs_RefLinienWert(int mp, const AchsDaten_G& achse, const MessKopf_G& kopf);

// out(0) = Werte(0); out(i) the deviation of MP i for the evaluation kind:
// 1 (ISO) from the least-squares line over the header's positions, 2 from the
// line through REF1 and REF2, every other kind the raw reading.
void gs_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& out, const MessKopf_G& kopf,
                            int massArt);

// Column k of the set: (k, 0) = Werte(0), (k, i) the deviation from the file's
// own least-squares line whatever the header's kind. k outside 0..21 does
// nothing.
void gs_StatSpalteBerechnen(const AchsDaten_G& achse, std::span<MPFeld> satz, int k, const MessKopf_G& kopf,
                            int massArt);

// Diagram half-range of one axis record in the shown unit. HAND (and any mode
// other than AUTO and TOL) returns HandBereich unchanged. AUTO and TOL start
// at 0.002 mm (imperial 0.005 mm, in mil) and take the largest absolute
// deviation for the header's kind; TOL then takes half the total tolerance
// when the whole tolerance exceeds the range found.
void gs_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r, int massArt);

// Local straightness over the reference length ProEinheit across files 1..n
// of the set: the largest range within any window of b + 1 MPs, b =
// Int(ProEinheit / abstand + 0.5). ok -1 when evaluated (LokalMax,
// LokalLaenge = b * abstand, LokalStartMP); 0 with LokalStartMP 32767 and the
// other results kept when the window does not fit into every file, a value is
// missing, or the spacing gives no window (0, negative, not a number).
void gs_TeilstreckeAuswerten(std::span<const MPFeld> satz, double abstand, StatBlock_G& toleranz, Integer& ok,
                             int n);

// What the check of the set finds after a file was added (dictionary text of
// the box title).
enum class StatBefund {
    Gut,
    FalscheMessart,   // the file was not evaluated ISO: the set is dropped (3101)
    AndereGeometrie,  // another AnzMPs or Distanz, or numbers no diagram can show: dropped (3100)
    XLuecke,          // an X reading is missing in a file of the set: kept, warned (3100 / 3103)
};

// The arithmetic part of the check: the kind of the header, the geometry of
// the first file (which it records into StatAnzMPs and StatDistanz) against
// the later ones, and the X readings of every file. Readings, positions or a
// Distanz that are not finite, or beyond 1 km, count as another geometry.
StatBefund gs_SatzPruefen(StatSatz& satz);

// Takes the file in the load buffer over as file n (1..21): readings, range
// block (LetzterBereich 0) and statistics block of both axes, and the whole
// header of the file, DateiStatus 1.
void gs_DateiUebernehmen(StatSatz& satz, int n);

} // namespace lunqar
