#include "core/schriften.h"

#include "core/codepage.h"

namespace lunqar {

QStringList CjkSchriften()
{
    const QString zh = QStringLiteral("WenQuanYi Micro Hei");
    const QString ja = QStringLiteral("IPAGothic");
    if (AnsiCodePageAktuell() == AnsiCodePage::Japanisch932)
        return {ja, zh};
    return {zh, ja};
}

QStringList ErsatzSchriften(const QString& gesicht)
{
    QStringList folge;
    // MS Sans Serif runs about as wide as Arial; DejaVu Sans is a quarter
    // wider and cut the dates of the print dialogs that are set in it.
    if (gesicht.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || gesicht.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        folge << QStringLiteral("Liberation Sans");
    folge << QStringLiteral("DejaVu Sans") << CjkSchriften();
    return folge;
}

} // namespace lunqar
