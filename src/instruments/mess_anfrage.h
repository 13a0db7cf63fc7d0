#pragma once
// The request a measuring window's cycle carries out at its next tick. Keys
// on the receiver, toolbar keys, menu shortcuts and the receiver's key line
// only set it. Its letter is what the receiver sends for its keys and what
// the traces show; the program works with the enum.
#include <QChar>
#include <QString>
#include <optional>

namespace lunqar {

enum class Anfrage {
    Keine,        // "K": nothing asked
    Einzel,       // "M": single measurement
    Praezision,   // "J": precision adjustment
    Schnell,      // "Q": quick adjustment
    Leitung       // "S": single measurement raised by the receiver's key line
};

inline QChar anfrageBuchstabe(Anfrage a)
{
    switch (a) {
    case Anfrage::Einzel: return QLatin1Char('M');
    case Anfrage::Praezision: return QLatin1Char('J');
    case Anfrage::Schnell: return QLatin1Char('Q');
    case Anfrage::Leitung: return QLatin1Char('S');
    case Anfrage::Keine: break;
    }
    return QLatin1Char('K');
}

// The request of a letter; none for a letter that is no request.
inline std::optional<Anfrage> anfrageAusBuchstabe(QChar c)
{
    switch (c.toLatin1()) {
    case 'K': return Anfrage::Keine;
    case 'M': return Anfrage::Einzel;
    case 'J': return Anfrage::Praezision;
    case 'Q': return Anfrage::Schnell;
    case 'S': return Anfrage::Leitung;
    default: return std::nullopt;
    }
}

} // namespace lunqar
