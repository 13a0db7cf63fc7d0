#pragma once
// Writing a text export (the "$" file beside a saved measurement, the
// statistics set's export, the live file of a position series): its bytes
// are made first and written through SicherSchreiben, whole or not at all.
#include "core/sicher_schreiben.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace lunqar {

// Makes the export's bytes with `text` and writes them to pfad. Where the
// dictionary gave a placeholder ("[#n]") for a label while the text was made
// (it could not be read, or lacks the row), nothing is written: fehler says
// so (number 0, the export named) and the old export stays as it was. A
// caller that made part of the text before passes DicLueckenAnzahl() as it
// was when it began (seit); -1 counts from the call.
bool TextExportSchreiben(const QString& pfad, const std::function<QByteArray()>& text,
                         SchreibFehler* fehler = nullptr, qint64 seit = -1);

// The box text of an export that was not written beside a measurement that
// was saved: the export named, the measurement itself saved (text 8745),
// then why.
QString ExportNichtGeschrieben(const QString& pfad, const QString& grund);

} // namespace lunqar
