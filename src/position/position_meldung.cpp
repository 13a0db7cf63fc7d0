#include "position/position_meldung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"

namespace lunqar::position_detail {

QString fehlerTitel(const QString& prozedur, int nummer)
{
    const QString zahl = nummer >= 0 ? QStringLiteral(" %1").arg(nummer) : QString::number(nummer);
    return DicText(1100) + QStringLiteral(" (") + prozedur + QStringLiteral("): ") + zahl;
}

void fehlerMelden(const QString& prozedur, int nummer, int textNr, const QString& beschreibung)
{
    AppState& a = app();
    a.MsgTitel = fehlerTitel(prozedur, nummer);
    a.MsgText = DicText(textNr) + QStringLiteral("\r\n") + beschreibung;
    Warnung(a.MsgTitel, a.MsgText);
}

} // namespace lunqar::position_detail
