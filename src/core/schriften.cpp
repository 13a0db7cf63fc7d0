#include "core/schriften.h"

namespace lunqar {

const QStringList& CjkSchriften()
{
    static const QStringList s = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Droid Sans Fallback")};
    return s;
}

QStringList SchriftMitCjk(const QString& familie)
{
    QStringList l{familie};
    for (const QString& s : CjkSchriften())
        if (s.compare(familie, Qt::CaseInsensitive) != 0)
            l << s;
    return l;
}

} // namespace lunqar
