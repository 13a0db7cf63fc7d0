#include "core/text_export.h"

#include "core/dictionary.h"

#include <QDir>
#include <QFileDevice>

namespace lunqar {

bool TextExportSchreiben(const QString& pfad, const std::function<QByteArray()>& text, SchreibFehler* fehler,
                         qint64 seit)
{
    // An export is read by programs that look for its labels: one with a
    // placeholder in their place is no export.
    const qint64 luecken = seit >= 0 ? seit : DicLueckenAnzahl();
    const QByteArray bytes = text();
    if (DicLueckenAnzahl() == luecken)
        return SicherSchreiben(pfad, bytes, fehler);
    if (fehler) {
        *fehler = SchreibFehler{};
        fehler->beschreibung = DicText(8747);
        fehler->pfad = pfad;
        fehler->dateiFehler = QFileDevice::WriteError;
    }
    return false;
}

QString ExportNichtGeschrieben(const QString& pfad, const QString& grund)
{
    return DicFormat(8745, {QDir::toNativeSeparators(pfad)}) + QStringLiteral("\r\n") + grund;
}

} // namespace lunqar
