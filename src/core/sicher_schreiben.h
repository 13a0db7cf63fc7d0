#pragma once
// Writing a file without ever destroying what was there: the bytes go to a
// temporary file beside the target, which replaces the target only after the
// whole content was written and flushed. A failure (disk full, no permission,
// missing folder) leaves the old file as it was and removes the temporary one.
#include <QByteArray>
#include <QString>
#include <functional>

namespace lunqar {

struct SchreibFehler {
    int nummer = 0;         // the classic run-time error number shown in the box title
    QString beschreibung;   // what the system reported
};

bool SicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler = nullptr);

// Test hook: when set, it is asked how many of the bytes the disk takes; fewer
// than all make the write fail part-way, as a full disk does. Never set in
// the program.
using SchreibHaken = std::function<qint64(qint64 laenge)>;
void SetzeSchreibHaken(SchreibHaken haken);

// " 75": a number as the classic Str writes it (a blank before 0 and above).
QString StrZahl(int n);

} // namespace lunqar
