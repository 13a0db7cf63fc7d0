#pragma once
// The poll tick of the windows on the position series (the position window
// and the environment analysis): every 31 ms the receiver's key and status.
#include "position/position_zyklus.h"

#include <QString>
#include <functional>

namespace lunqar::ui {

class InstrumentVerbindung;
class MessFenster;

struct PollAnschluss {
    std::function<bool()> schliessenFaellig;         // the window's second close step
    std::function<void(const QString&)> taste;       // a toolbar key by its name (MPL, MPR)
    std::function<void(OStart)> starten;             // what the request asks for, in the tick's transaction
    std::function<void(const QString&)> infoIcon;   // a status icon
};

// LED, timers (the poll stopped, the measuring tick stopped, the icon toggle
// running), the close, then within one transaction the "T" exchange (a
// failure recovered with the receiver's reconnection), the reply's key (icon,
// key latch, the previous or next point, the poll re-armed) and the start the
// key state asks for.
void positionPollTick(MessFenster& f, InstrumentVerbindung& v, QString& tastenstatus, const PollAnschluss& a);

} // namespace lunqar::ui
