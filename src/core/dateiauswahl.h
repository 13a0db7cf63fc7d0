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

// The path save-as proposes for a document at dokumentPfad: the document's
// own folder and name, so that Enter saves it where it was opened from. A
// document that names no file (empty, or a pattern such as "*.G") gets the
// kind's pattern `maske` in the folder it names, else in `messOrdner` (with
// its trailing separator); so does a name of another kind than `maske`.
QString SpeichernVorschlag(const QString& dokumentPfad, const QString& maske, const QString& messOrdner);

// Asks for a file to open (oeffnen) or a name to save under. The dialog is
// shown again until the chosen name ends in "." followed by the extension of
// the filter's first "(*.X)" pattern (exact case; "?" any one character), and
// while a name to save under holds a wildcard ("*" or "?", as the proposal
// "*.G" does): no file is saved under such a name. Cancel or failure give the empty text.
// An empty filter becomes "*.*" (any name), an empty title "Dateiauswahl".
QString DateiAuswahl(const QString& pfad, const QString& filter, const QString& titel, bool oeffnen);

} // namespace lunqar
