/*
 * Maps a measuring-time code "0" to "4" to its level, its export text, its reply time-outs and its
 * quick-adjustment character by table lookup on MesscodeStufe, and fills a header's missing code
 * from the settings.
 */
#include "core/messcode.h"

#include "core/einstellungen.h"

#include <array>

namespace lunqar {

bool IstMesscode(const QString& code)
{
    return code.size() == 1 && code.at(0) >= QLatin1Char('0') && code.at(0) <= QLatin1Char('4');
}

int MesscodeStufe(const QString& code)
{
    // "3" gives 3; the table lookups below rely on the range 0..4 this guarantees.
    return IstMesscode(code) ? code.at(0).unicode() - '0' : -1;
}

QString MesszeitText(const QString& code)
{
    static const std::array<const char*, 5> zeiten{"0.5s", "1s", "2s", "5s", "10s"};
    const int s = MesscodeStufe(code);
    return s < 0 ? QString() : QString::fromLatin1(zeiten[std::size_t(s)]);
}

Antwortzeiten AntwortzeitenFuer(const QString& code)
{
    static const std::array<Antwortzeiten, 5> zeiten{{{2, 2}, {3, 2}, {5, 3}, {10, 4}, {20, 5}}};
    const int s = MesscodeStufe(code);
    return s < 0 ? Antwortzeiten{} : zeiten[std::size_t(s)];
}

QString SchnellCode(const QString& code)
{
    const int s = MesscodeStufe(code);
    // Levels 0..2 map to "5".."7"; levels 3 and 4, and anything that is no code, share "7".
    return s >= 0 && s < 3 ? QString::number(s + 5) : QStringLiteral("7");
}

QString EinstellungsMesscode(const Einstellung& zeile, int art)
{
    return QString::number(einstellungGanz(zeile, art));
}

void MesscodeUebernehmen(FestText<1>& filter, const Einstellung& zeile, int art)
{
    if (!IstMesscode(filter))
        filter = EinstellungsMesscode(zeile, art);
}

} // namespace lunqar
