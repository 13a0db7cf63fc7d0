#pragma once
// Loading a straightness file for a user: the file commands of the windows
// (the straightness window and the main window's "*.G" row, the QVS mode,
// the import into the parallelism window, the statistics window's open
// command) load through here. The loader itself never asks; an older version
// is converted here after the question (text 6010 after the version) was
// answered Yes. Any other answer leaves everything as it was, without a
// further message.
#include "core/records_g.h"

#include <QString>

namespace lunqar::ui {

bool g_DateiOeffnen(const QString& pfad, DateiSatz_G& datei, MessKopf_G& liveKopf,
                    const char* prozedur = "g_DateiLaden");
// On the program's records: GerDatei, a conversion marks GerKopf modified.
bool g_DateiOeffnen(const QString& pfad);

} // namespace lunqar::ui
