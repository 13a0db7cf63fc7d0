#pragma once
// The one file dialog of the program (through the message service, so tests
// can answer it) and the path helpers that prepare it.
#include <QString>

namespace lunqar {

// Splits a path into drive ("C:" or empty), folder (without its trailing
// separator, except the root "\" or "/" alone) and file name (at most 128
// characters). Both "\" and "/" separate folders. Without a drive in the path
// the drive of the current folder is taken (empty where there are no drives).
void PfadZerlegen(const QString& pfad, QString& laufwerk, QString& ordner, QString& datei);

// The character after the first "." of the text; "" when the "." is last;
// "?" when there is none.
QString ErsteEndung(const QString& text);

// Asks for a file to open (oeffnen) or a name to save under. The dialog is
// shown again until the chosen name ends in "." followed by the extension of
// the filter's first "(*.X)" pattern (exact case; "?" any one character). Cancel or failure give the empty text.
// An empty filter becomes "*.*" (any name), an empty title "Dateiauswahl".
QString DateiAuswahl(const QString& pfad, const QString& filter, const QString& titel, bool oeffnen);

} // namespace lunqar
