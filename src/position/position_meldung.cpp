/*
 * Fills the shared message title and text in the application state, then shows them as a warning
 * box for the position file procedures.
 */
#include "position/position_meldung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"

namespace lunqar::position_detail {

void fehlerMelden(const QString& prozedur, int nummer, int textNr, const QString& beschreibung)
{
    AppState& a = app();
    a.MsgTitel = FehlerTitel(prozedur, nummer);
    a.MsgText = DicText(textNr) + QStringLiteral("\r\n") + beschreibung;
    Warnung(a.MsgTitel, a.MsgText);
}

} // namespace lunqar::position_detail
