#pragma once
// The text export of a straightness measurement (the file name with "$"
// appended): labelled header lines and a table of deviations per MP, fields
// separated by TAB, lines ended by CR LF, one more CR LF at the end, one byte
// a character in Windows-1252.
#include "core/records_g.h"
#include "straightness/g_arbeit.h"

#include <QByteArray>
#include <QString>

namespace lunqar {

// The records of the multi-segment mode; while it is active the table shows
// the raw values and positions of the joined line from these instead.
struct GSegmente {
    const AchsDaten_G& x;
    const AchsDaten_G& y;
    const MessKopf_G& kopf;
};

// The opening block of a straightness export, up to the line that heads the
// readings: version, file info, number of MPs, length, measuring time.
// `toleranzen` (lines ended by CR LF) follows the length line; the
// statistics export, which writes the same block, has none.
QString g_AsciiDateiInfo(const MessKopf_G& kopf, bool imperial, const QString& toleranzen = {});

// The whole text as written (in Windows-1252), the final empty line included.
QByteArray g_AsciiText(const AchsDaten_G& x, const AchsDaten_G& y, const MessKopf_G& kopf, int massArt,
                       const GSegmente* segmente = nullptr);

// Writes the text export to pfad (replacing a file there only after a complete
// write; not at all where the dictionary could not give its labels). False
// after the error box, which says that the measurement itself is saved.
// Of the context it reads the header, both axes and the unit system.
bool g_AsciiDateiSpeichern(const GerArbeit& arbeit, const QString& pfad, const GSegmente* segmente = nullptr);

} // namespace lunqar
