#pragma once
// What the parts of the straightness window share (not for other files).
#include "core/app_state.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace lunqar::ui::geradheit {

inline const QString Info = QStringLiteral("LunqarInfo");
inline const QString MessInfo = QStringLiteral("MessInfo_G");
inline const QString Toleranz = QStringLiteral("Toleranz_G");
inline const QString DruckInfo = QStringLiteral("DruckInfo_G");

inline SharedRecords& rec()
{
    return app().records;
}

inline int rundeGerade(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

} // namespace lunqar::ui::geradheit
