#pragma once
// Scaling of windows to the screen: every window is laid out in twips at its
// design size and scales itself when it loads with the factors the start-up
// computed (app().ScaleX / ScaleY: 1.5 on a 1280 x 1024 screen). These turn a
// design value in twips into pixels on this screen (15 twips a pixel).
#include "core/app_state.h"

#include <QFont>
#include <QtGlobal>

namespace lunqar::ui {

inline int PixelX(double twips)
{
    return qRound(twips * app().ScaleX / 15.0);
}

inline int PixelY(double twips)
{
    return qRound(twips * app().ScaleY / 15.0);
}

// Font of a design point size, scaled by ScaleY.
inline QFont SkalierteSchrift(const QString& familie, double punkte, bool fett = false)
{
    QFont f(familie);
    f.setPointSizeF(qMax(1.0, punkte * (app().ScaleY > 0 ? app().ScaleY : 1.0)));
    f.setBold(fett);
    return f;
}

} // namespace lunqar::ui
