#pragma once
// A real TCP client on the loopback interface for the remote-control tests,
// and a wait that runs the event loop until a condition holds or a deadline.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <atomic>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace lunqar::test {

// Runs the event loop until the condition holds; false after the scaled deadline.
bool warteBis(const std::function<bool()>& bedingung, int ms = 30000);
// Runs the event loop for ms milliseconds: to see that nothing more arrives.
void ruhigLassen(int ms);
// As warteBis, with the event loop waking at once for every socket event
// (warteBis sleeps 10 ms between its looks): for a peer in another thread
// that makes thousands of round trips, or floods (the server reads one piece
// a pass).
bool warteImLoop(const std::function<bool()>& bedingung, int ms = 30000);
// As warteImLoop, for a condition whose time is the machine's (a flood
// answered in full): waits as long as `stand` keeps changing, and gives up
// only once it has stood still for the scaled deadline. A program that
// stalls fails; one that a loaded machine makes slow does not.
bool warteMitFortschritt(const std::function<bool()>& bedingung, const std::function<qint64()>& stand,
                         int ms = 30000);

class TcpClient {
public:
    bool verbinden(quint16 port, int ms = 5000);
    void schreiben(const QByteArray& daten);
    // Everything received so far (read from the socket).
    QByteArray& empfangen();
    // Waits until at least n bytes have come, or the deadline.
    bool warteAufBytes(qsizetype n, int ms = 5000);
    bool warteAufText(const QByteArray& text, int ms = 30000);
    bool warteAufTrennung(int ms = 5000);
    bool verbunden() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_daten;
};

// A client on a blocking socket with threads of its own, so it writes and
// reads whatever the server's event loop does: one thread writes what it is
// given in one call, another reads at the pace it is told. The socket is shut
// down and the threads joined when it goes.
class FadenClient {
public:
    // Connects to `adresse` (127.0.0.1 unless given); a receive buffer of
    // `empfangsPuffer` bytes (0: the system's) makes the window it offers
    // the server small, as a slow link's is.
    explicit FadenClient(quint16 port, const QHostAddress& adresse = QHostAddress(QHostAddress::LocalHost),
                         int empfangsPuffer = 0);
    ~FadenClient();
    FadenClient(const FadenClient&) = delete;
    FadenClient& operator=(const FadenClient&) = delete;

    bool verbunden() const { return m_verbunden; }
    // The client's own port: the server names it by "127.0.0.1:<port>".
    quint16 eigenerPort() const { return m_eigenerPort; }
    // Writes the bytes in one call, in a thread, once the write before is
    // done; with `dannSchliessen` it then closes its side (it still reads).
    void schreiben(const QByteArray& daten, bool dannSchliessen = false);
    // What the last write wrote (its side closed after it, when asked),
    // -2 while it runs.
    qint64 geschrieben() const { return m_geschrieben; }
    // The server's system has taken the end of this client's stream (after
    // every byte written before it), whether or not the server has closed
    // since.
    bool endeAngekommen() const;
    // Reads up to stueck bytes at a time with pauseMs between (0: as fast as
    // it can) until the server closes; starts the reading thread the first
    // time. Called again, it changes the pace.
    void lesen(qint64 stueck, int pauseMs);
    // Reads no further than `bytes` in all until told more (a client that
    // leaves its replies unread); at first without a limit.
    void lesenBis(qint64 bytes) { m_grenze = bytes; }
    // Replies must be this text repeated; falsch() counts the bytes that
    // differ.
    void erwarteMuster(const QByteArray& muster) { m_muster = muster; }
    qint64 empfangen() const { return m_empfangen; }
    // The first 64 KiB received, to compare replies by their text.
    QByteArray anfang() const;
    int falsch() const { return m_falsch; }
    // The reading has ended: the server closed (streamEnde()) or reset.
    bool ende() const { return m_ende; }
    bool streamEnde() const { return m_streamEnde; }
    // Resets the connection (no orderly close); what was given to
    // schreiben() must have been written.
    void zuruecksetzen();

private:
    void beenden();

    int m_fd = -1;
    bool m_verbunden = false;
    quint16 m_eigenerPort = 0;
    QByteArray m_muster;
    std::thread m_schreiber;
    std::thread m_leser;
    std::atomic<qint64> m_stueck{0};
    std::atomic<int> m_pauseMs{0};
    std::atomic<qint64> m_grenze{std::numeric_limits<qint64>::max()};
    std::atomic<qint64> m_empfangen{0};
    std::atomic<qint64> m_geschrieben{-2};
    std::atomic<int> m_falsch{0};
    std::atomic<bool> m_ende{false};
    std::atomic<bool> m_streamEnde{false};
    std::atomic<bool> m_aufhoeren{false};
    mutable std::mutex m_anfangSperre;
    QByteArray m_anfang;
};

} // namespace lunqar::test
