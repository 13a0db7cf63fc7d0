#pragma once
// What the system knows of a client's connection and Qt does not tell at
// once: how many reply bytes the client has not taken yet, and whether it
// has closed its side. Qt hears of both only through the event loop (a
// socket that can take more, the end of the stream read), which comes late
// for a client that reads slowly, never for replies that all fit the
// system's buffers, and after a new connection of a client that closed and
// connected again at once.
#include <QtGlobal>

namespace lunqar {

// Reply bytes handed to the system that the client's program has not read:
// those in this side's send queue (not yet acknowledged by the client's
// system) and, for a client on this computer, those in its receive queue.
// A client on another computer is seen only as far as its system has
// acknowledged. 0 when the descriptor is no connected TCP socket.
qint64 tcpNichtGenommen(qintptr deskriptor);

// True when the client has closed its side or reset the connection, or the
// descriptor is no connection (any state but "established"), whether or not
// Qt has read the end of the stream yet.
bool tcpVomClientGeschlossen(qintptr deskriptor);

} // namespace lunqar
