#pragma once
// Loading a straightness file for a user: the file commands of the windows
// (the straightness window and the main window's "*.G" row, the QVS mode,
// the import into the parallelism window, the statistics window's open
// command) load through here. The loader itself never asks; an older version
// is converted here after the question (text 8728, naming the version) was
// answered Yes. Any other answer leaves everything as it was, without a
// further message.
#include "straightness/g_arbeit.h"

#include <QString>

namespace lunqar::ui {

// Into the file record of the context; a conversion marks its header
// modified (axes and distance readings may be null).
bool g_DateiOeffnen(const GerArbeit& arbeit, const QString& pfad, const char* prozedur = "g_DateiLaden");
// On the program's records (gerArbeit()): GerDatei, a conversion marks
// GerKopf modified.
bool g_DateiOeffnen(const QString& pfad);

} // namespace lunqar::ui
