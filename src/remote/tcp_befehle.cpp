/*
 * Turns received request lines into commands and log text, and builds the offsets reply.
 * befehlErkennen compares the whole kept line against the TcpText constants; logText escapes every
 * non-printable byte; offsetsBerechnen scales raw receiver counts to mm or mil and then turns them
 * by the mounting code; offsetsZeile joins two values formatted by zahlPunkt.
 */
#include "remote/tcp_befehle.h"

#include "core/bereich.h"
#include "core/formate.h"

#include <QLocale>

namespace lunqar {

TcpBefehl befehlErkennen(const TcpZeile& zeile)
{
    // A cut-off line is refused first, whatever its kept bytes read.
    if (zeile.zuLang)
        return TcpBefehl::Unbekannt;
    if (zeile.text == TcpText::Start)
        return TcpBefehl::Start;
    if (zeile.text == TcpText::Offsets)
        return TcpBefehl::Offsets;
    if (zeile.text == TcpText::Stop)
        return TcpBefehl::Stop;
    return TcpBefehl::Unbekannt;
}

QString logText(const TcpZeile& zeile)
{
    static const char hex[] = "0123456789ABCDEF";
    QString s;
    s.reserve(zeile.text.size() * 2 + 3);
    for (const char c : zeile.text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            s.append(QLatin1Char(c));
        } else {
            s.append(QLatin1Char('<'));
            // High nibble, then low nibble: a LF byte (0x0A) logs as <0A>.
            s.append(QLatin1Char(hex[b >> 4]));
            s.append(QLatin1Char(hex[b & 15]));
            s.append(QLatin1Char('>'));
        }
    }
    if (zeile.zuLang)
        s.append(QStringLiteral("..."));
    return s;
}

void offsetsBerechnen(double rohX, double rohY, int massArt, int montage, double& x, double& y)
{
    // Example: rohX 262500 gives 12500 / 10000 = 1.25 mm, and rohY 262500 gives -1.25.
    x = (rohX - 250000.0) / 10000.0;
    y = -((rohY - 250000.0) / 10000.0);
    if (massArt != 0) {
        // Only for a non-zero unit system: 1.25 mm becomes about 49.2126 mil.
        x /= 0.0254;
        y /= 0.0254;
    }
    // The turn comes last, so it works on values already in the chosen unit.
    AchsenDrehen(montage, x, y);
}

QByteArray zahlPunkt(double wert)
{
    // The core pattern formatter rounds as every other number of the program;
    // only its regional decimal separator is put back to ".".
    QString s = Format(wert, QStringLiteral("0.0000"));
    // Only the regional separator is swapped: "1,2500" becomes "1.2500"; digits and rounding stay
    // as Format made them.
    const QString trenner = Regionaleinstellungen().decimalPoint();
    if (trenner != QLatin1String("."))
        s.replace(trenner, QStringLiteral("."));
    return s.toLatin1();
}

QByteArray offsetsZeile(double x, double y)
{
    return zahlPunkt(x) + ' ' + zahlPunkt(y);
}

} // namespace lunqar
