#pragma once
// The two text outputs of the position measurement: the text export beside a
// saved position file (header texts and every point with time, X, Y and Z,
// TAB-separated, for spreadsheets) and the dynamic data file holding the
// current point relative to the zero point, which another program polls.
#include "core/app_state.h"
#include "position/pos_arbeit.h"

#include <QString>

namespace lunqar {

// The whole export text, CR LF line ends, ending with one empty line.
QString o_AsciiText(const PosArbeit& arbeit);
// Writes the export (normally the position file's path & "$"). Written beside
// the target and renamed over it, not at all where the dictionary could not
// give its labels. True when written; false after the error box, which says
// that the measurement itself is saved.
bool o_AsciiDateiSpeichern(const QString& pfad, const PosArbeit& arbeit);

// The dynamic data file's text: "X" TAB x, "Y" TAB y, an empty line.
QString o_DynaText(const PosArbeit& arbeit);

// The texts a new measurement takes from the settings: company, name,
// operator, comment and the text-export switch; no date, status 0 (not yet
// a file). The document path is the window's.
void o_KopfTexteLesen(MessKopf_O& k);

// Folder and file name joined with exactly one separator.
QString o_PfadVerbinden(const QString& ordner, const QString& name);

// The dynamic data file of one window. Each update replaces the file whole
// (written beside it, then renamed), so a reader never sees half a file. A
// failing write is reported once; the next success re-arms the report.
class DynaDatei {
public:
    // `name` comes back as the full path used. True when written.
    bool schreiben(QString& name, const QString& ordner, const PosArbeit& arbeit);
    bool fehlerGemeldet() const { return m_fehlerGemeldet; }

private:
    bool m_fehlerGemeldet = false;
};

// The program's form: posArbeit(), the measurement folder of the
// setting PfadMessFile, one report per run of failures.
bool o_WriteDynaFile(QString& name);

} // namespace lunqar
