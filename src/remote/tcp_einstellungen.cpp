/*
 * Reads the remote-control settings from their stored text and checks each. Every numeric reader
 * converts with StrToDbl, refuses non-finite values and rounds into a range through instr::runden,
 * reporting failure instead of wrapping. tcpEinstellungenLesen reads the TCP port and address,
 * puts the TcpVorgabe default in place of any invalid value and adds one worded message for each
 * value it replaced.
 */
#include "remote/tcp_einstellungen.h"

#include "core/einstellungen.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "instruments/werte.h"

#include <QNetworkInterface>
#include <cmath>

namespace lunqar {

namespace {
}

bool tcpPortLesen(const QString& text, quint16& port)
{
    // Read as the stored value has always been read ("80.6" is 81).
    const double v = StrToDbl(text);
    // NaN and infinity are refused before rounding.
    if (!std::isfinite(v))
        return false;
    // Empty when the rounded value lies outside PortMin..PortMax (70000, 0), so the quint16 cast
    // below never wraps.
    const auto ganz = instr::runden(v, TcpVorgabe::PortMin, TcpVorgabe::PortMax);
    if (!ganz)
        return false;
    port = quint16(*ganz);
    return true;
}

bool tcpAdresseLesen(const QString& text, QHostAddress& adresse)
{
    const QString t = text.trimmed();
    QHostAddress a;
    if (t.isEmpty() || !a.setAddress(t))
        return false;
    // The any-address is accepted without the interface check, since no interface carries it.
    if (a == QHostAddress(QHostAddress::AnyIPv4)) {
        adresse = a;
        return true;
    }
    if (a.isLoopback()) {
        adresse = a;
        return true;
    }
    // TolerantConversion lets an IPv4 address match its IPv4-mapped IPv6 form in the interface
    // list.
    const QList<QHostAddress> eigene = QNetworkInterface::allAddresses();
    for (const QHostAddress& e : eigene) {
        if (e.isEqual(a, QHostAddress::TolerantConversion)) {
            adresse = a;
            return true;
        }
    }
    // On false the output is left untouched; the caller puts the default in.
    return false;
}

int kameraPortLesen(const QString& text)
{
    const double v = StrToDbl(text);
    if (!std::isfinite(v))
        return 0;
    const auto ganz = instr::runden(v, 1, 16);
    // Out of range or unreadable gives 0.
    return ganz ? int(*ganz) : 0;
}

bool normIntensitaetLesen(const QString& text, int& prozent)
{
    const double v = StrToDbl(text);
    const auto ganz = std::isfinite(v) ? instr::runden(v, 0, 100) : std::nullopt;
    if (!ganz) {
        // Failure still sets a defined value, 0.
        prozent = 0;
        return false;
    }
    prozent = int(*ganz);
    return true;
}

TcpFensterEinstellungen tcpEinstellungenLesen()
{
    TcpFensterEinstellungen e;
    const QString portText = einstellungText(E::TCP_Port);
    if (!tcpPortLesen(portText, e.port)) {
        e.port = TcpVorgabe::Port;
        // The message names the setting key and repeats the stored text as read, so the user sees
        // what was rejected.
        e.meldungen << DicFormat(8256, {DicText(7801), QStringLiteral("TCP_Port"), portText});
    }
    const QString adrText = einstellungText(E::TCP_Adresse);
    if (!tcpAdresseLesen(adrText, e.adresse)) {
        e.adresse = QHostAddress(QString::fromLatin1(TcpVorgabe::Adresse));
        e.meldungen << DicFormat(8256, {DicText(7802), QStringLiteral("TCP_Adresse"), adrText});
    }
    return e;
}

} // namespace lunqar
