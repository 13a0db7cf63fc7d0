#pragma once
// The settings the remote-control window reads when it opens, each checked:
// a value edited by hand never crashes the window or wraps round into
// another port; it falls back to a safe value with a message.
#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace lunqar {

namespace TcpVorgabe {
inline constexpr quint16 Port = 9522;
inline constexpr int PortMin = 1;
inline constexpr int PortMax = 9999;
inline constexpr char Adresse[] = "127.0.0.1";
} // namespace TcpVorgabe

// TCP_Port as stored (StrToDbl, rounded): a whole number 1..9999; false for
// anything else (empty, "abc", "0", "70000"; "80.6" reads as 81).
bool tcpPortLesen(const QString& text, quint16& port);

// TCP_Adresse: "0.0.0.0" listens on every interface; otherwise the address
// must be one of this computer's (loopback included). False for anything
// else ("abc", another computer's address).
bool tcpAdresseLesen(const QString& text, QHostAddress& adresse);

// The receiver port number PortNr (StrToDbl, rounded): 1..16, else 0, which
// the serial layer refuses with its port-number error.
int kameraPortLesen(const QString& text);

// NormInt_Laser: a whole percentage 0..100; false for anything else, and
// the caller treats it as 0 so the next reading replaces it.
bool normIntensitaetLesen(const QString& text, int& prozent);

// What the window listens on and with which receiver it talks, read from
// the settings (section LunqarInfo) at its first paint.
struct TcpFensterEinstellungen {
    QHostAddress adresse;
    quint16 port = TcpVorgabe::Port;
    // One line per stored value that was not valid, already worded.
    QStringList meldungen;
};
TcpFensterEinstellungen tcpEinstellungenLesen();

} // namespace lunqar
