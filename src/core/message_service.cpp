/*
 * Holds the process-wide message service: the pointer set by setMeldungen, or a ScriptedMessages
 * created on first use, together with the scripted service's answers from its queues.
 */
#include "core/message_service.h"

namespace lunqar {

namespace {
ScriptedMessages& standardDienst()
{
    static ScriptedMessages s;
    return s;
}
MessageService* aktuell = nullptr;
} // namespace

MessageService& meldungen()
{
    return aktuell ? *aktuell : standardDienst();
}

void setMeldungen(MessageService* service)
{
    // Not owned: the caller keeps the service alive until it installs another one or nullptr.
    aktuell = service;
}

void Warnung(const QString& titel, const QString& text)
{
    meldungen().msgBox(text, MsgStil::Exclamation, titel);
}

int Frage(const QString& titel, const QString& text, int stil)
{
    return meldungen().msgBox(text, stil, titel);
}

int ScriptedMessages::msgBox(const QString& text, int stil, const QString& titel)
{
    // Bits 0x70 hold the icon and the low three bits the button set: style 48 counts a beep, while
    // 35 does not and, with an empty queue, answers Yes.
    if ((stil & 0x70) == MsgStil::Exclamation)
        ++beeps;
    boxes.push_back({titel, text, stil});
    if (!antworten.empty()) {
        const int a = antworten.front();
        antworten.pop_front();
        return a;
    }
    switch (stil & 7) {
    case MsgStil::YesNoCancel:
    case MsgStil::YesNo:
        return MsgAntwort::Yes;
    default:
        return MsgAntwort::Ok;
    }
}

void ScriptedMessages::beep()
{
    ++beeps;
}

std::optional<QString> ScriptedMessages::dateiDialog(const DateiDialogAnfrage& anfrage)
{
    dateiAnfragen.push_back(anfrage);
    // An empty queue answers like a cancelled dialog.
    if (dateiAntworten.empty())
        return std::nullopt;
    // Taken from the queue by value: gcc 12 cannot see that a moved-from
    // optional of a QString is initialised (-Wmaybe-uninitialized).
    const bool hat = dateiAntworten.front().has_value();
    const QString antwort = dateiAntworten.front().value_or(QString());
    dateiAntworten.pop_front();
    return hat ? std::optional<QString>(antwort) : std::nullopt;
}

} // namespace lunqar
