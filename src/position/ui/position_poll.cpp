/*
 * Runs the poll tick shared by the position-series windows; the window's own actions come in
 * through the PollAnschluss callbacks. It stops the poll and measuring timers, keeps the icon
 * toggle running and returns if the close is due. Then, in one transaction, it sends "T" with a
 * 0.5 timeout. o_PollTaste turns the reply into icon, latch, point step and poll re-arm, and
 * o_PollStart picks the start.
 */
#include "position/ui/position_poll.h"

#include "core/ui/messfenster.h"
#include "instruments/ui/instrument_verbindung.h"

#include <QTimer>

namespace lunqar::ui {

void positionPollTick(MessFenster& f, InstrumentVerbindung& v, QString& tastenstatus, const PollAnschluss& a)
{
    QTimer* polling = f.timer(MessFenster::Uhr::Polling);
    polling->stop();
    v.ledBlinken();
    f.timer(MessFenster::Uhr::Justage)->stop();
    if (!f.timer(MessFenster::Uhr::InfoWechsel)->isActive())
        f.timer(MessFenster::Uhr::InfoWechsel)->start();
    if (a.schliessenFaellig())
        return;
    const auto t = f.transaktion();
    if (!v.kamera(QStringLiteral("T"), 0.5)) {
        a.infoIcon(QStringLiteral("ICONFUNK"));
        v.kameraFehler();
        return;
    }
    const EmpfaengerAntwort& r = v.kanal();
    const OPollErgebnis e = o_PollTaste(r.Taste, r.Zustand, tastenstatus);
    if (!e.icon.isEmpty())
        a.infoIcon(e.icon);
    if (e.latchNeu) {
        f.timer(MessFenster::Uhr::TasteGehalten)->stop();
        f.timer(MessFenster::Uhr::TasteGehalten)->start();
    }
    if (e.schritt != 0)
        a.taste(e.schritt < 0 ? QStringLiteral("MPL") : QStringLiteral("MPR"));
    if (e.pollingWieder)
        polling->start();
    a.starten(o_PollStart(tastenstatus));
}

} // namespace lunqar::ui
