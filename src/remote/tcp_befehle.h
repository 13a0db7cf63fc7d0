#pragma once
// The remote-control commands and replies as they go on the wire, the offsets
// line, and the log form of a received text.
#include "remote/tcp_rahmen.h"

#include <QByteArray>
#include <QString>

namespace lunqar {

enum class TcpBefehl { Start, Offsets, Stop, Unbekannt };

namespace TcpText {
inline constexpr char Start[] = "zorvek_start";
inline constexpr char Offsets[] = "zorvek_offsets";
inline constexpr char Stop[] = "zorvek_stop";
inline constexpr char Erfolg[] = "zorvek_succeed";
inline constexpr char Fehlschlag[] = "zorvek_failed";
inline constexpr char Anfrage[] = "request>";
inline constexpr char Antwort[] = "reply>";
} // namespace TcpText

// Exact, case-sensitive comparison of the whole line; a cut-off line is
// never a command.
TcpBefehl befehlErkennen(const TcpZeile& zeile);

// The text of a request line as the log shows it: printable ASCII as it is,
// every other byte as <hh> (two hexadecimal digits), so a LF or NUL the peer
// sent stays visible and a line never breaks the log; "..." marks a line that
// was cut off.
QString logText(const TcpZeile& zeile);

// The offsets of a receiver reading in the unit system (0 metric mm, else mil)
// turned by the mounting code: X = (RohX - 250000) / 10000 mm, Y the other way
// round (the receiver counts Y downwards).
void offsetsBerechnen(double rohX, double rohY, int massArt, int montage, double& x, double& y);

// "X Y", each with four decimals and always "." as the decimal point: a peer
// parses these bytes, so they must not depend on the regional settings.
QByteArray offsetsZeile(double x, double y);
// One value with four decimals and "." (half away from zero, "-" only when
// the rounded value is not zero).
QByteArray zahlPunkt(double wert);

} // namespace lunqar
