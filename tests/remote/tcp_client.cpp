/*
 * Test helpers for the remote-control tests: event-loop waits that check a condition every 5 ms
 * until it holds or a deadline passes, a QTcpSocket client that gathers every received byte in
 * m_daten, and a client on a blocking descriptor driven by its own writer and reader threads. The
 * two FadenClient threads share the descriptor and the atomic fields; beenden stops and joins
 * them. A thread blocked in recv or send only returns once the socket is shut down, which is why
 * the destructor and zuruecksetzen shut it down before beenden joins.
 */
#include "tcp_client.h"

#include "common/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lunqar::test {

bool warteBis(const std::function<bool()>& bedingung, int ms)
{
    return warten(bedingung, ms);
}

void ruhigLassen(int ms)
{
    QEventLoop schleife;
    // The timer is parented to the loop; with ms 0 the loop still runs until the zero timer fires,
    // so events already pending are handled.
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

bool warteImLoop(const std::function<bool()>& bedingung, int ms)
{
    QEventLoop schleife;
    QDeadlineTimer ende(frist(ms));
    QTimer blick;
    blick.setInterval(5);
    QObject::connect(&blick, &QTimer::timeout, &schleife, [&] {
        if (bedingung() || ende.hasExpired())
            schleife.quit();
    });
    blick.start();
    // Checked before exec so a condition already true never enters the loop, and checked again
    // afterwards so a deadline that passes just as it becomes true still returns true.
    if (!bedingung())
        schleife.exec();
    return bedingung();
}

bool warteMitFortschritt(const std::function<bool()>& bedingung, const std::function<qint64()>& stand, int ms)
{
    QEventLoop schleife;
    const int frist_ = frist(ms);
    QDeadlineTimer ende(frist_);
    qint64 zuletzt = stand();
    QTimer blick;
    blick.setInterval(5);
    QObject::connect(&blick, &QTimer::timeout, &schleife, [&] {
        if (bedingung()) {
            schleife.quit();
            return;
        }
        const qint64 jetzt = stand();
        if (jetzt != zuletzt) {
            zuletzt = jetzt;
            // Each change of `stand` re-arms the full deadline: with frist 30000, progress at 29 s
            // gives another 30 s from then.
            ende.setRemainingTime(frist_);
        } else if (ende.hasExpired()) {
            schleife.quit();
        }
    });
    blick.start();
    if (!bedingung())
        schleife.exec();
    return bedingung();
}

bool TcpClient::verbinden(quint16 port, int ms)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // On false the socket may still be connecting; it is not aborted.
    return warteBis([this] { return verbunden(); }, ms);
}

void TcpClient::schreiben(const QByteArray& daten)
{
    m_socket.write(daten);
    // Flushing hands the bytes to the system now instead of at the event loop's next pass.
    m_socket.flush();
}

QByteArray& TcpClient::empfangen()
{
    if (m_socket.bytesAvailable() > 0)
        m_daten += m_socket.readAll();
    // Returns the gathered buffer by reference, so callers see all bytes so far, not only the
    // newest.
    return m_daten;
}

bool TcpClient::warteAufBytes(qsizetype n, int ms)
{
    return warteBis([this, n] { return empfangen().size() >= n; }, ms);
}

bool TcpClient::warteAufText(const QByteArray& text, int ms)
{
    return warteBis([this, &text] { return empfangen().contains(text); }, ms);
}

bool TcpClient::warteAufTrennung(int ms)
{
    return warteBis([this] {
        // Drains the socket first, so bytes that came just before the close are kept in m_daten.
        empfangen();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }, ms);
}

FadenClient::FadenClient(quint16 port, const QHostAddress& adresse, int empfangsPuffer)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Before connecting: the window scale is agreed on then.
    if (m_fd >= 0 && empfangsPuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &empfangsPuffer, sizeof empfangsPuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(adresse.toIPv4Address());
    // On a failed connect m_eigenerPort stays 0 and schreiben and lesen do nothing.
    m_verbunden = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    sockaddr_in eigen{};
    socklen_t l = sizeof eigen;
    if (m_verbunden && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&eigen), &l) == 0)
        m_eigenerPort = ntohs(eigen.sin_port);
}

FadenClient::~FadenClient()
{
    // Wakes a reader blocked in recv (it then returns 0) and a writer blocked in send, so the
    // joins in beenden can end.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
    beenden();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FadenClient::beenden()
{
    m_aufhoeren = true;
    // A zero pause ends the reader's pause loop after its current 10 ms step.
    m_pauseMs = 0;
    if (m_schreiber.joinable())
        m_schreiber.join();
    if (m_leser.joinable())
        m_leser.join();
}

void FadenClient::schreiben(const QByteArray& daten, bool dannSchliessen)
{
    if (!m_verbunden)
        return;
    // After the write before.
    if (m_schreiber.joinable())
        m_schreiber.join();
    // The thread captures `daten` by value, so the caller's buffer may go at once.
    m_geschrieben = -2;
    m_schreiber = std::thread([this, daten, dannSchliessen] {
        // One write; the system takes it in pieces as the server reads.
        const qint64 n = ::send(m_fd, daten.constData(), size_t(daten.size()), MSG_NOSIGNAL);
        // The side is closed only after a complete send; a short or failed send (-1) leaves it
        // open.
        if (dannSchliessen && n == daten.size())
            ::shutdown(m_fd, SHUT_WR);
        m_geschrieben = n;
    });
}

void FadenClient::lesen(qint64 stueck, int pauseMs)
{
    m_stueck = stueck;
    m_pauseMs = pauseMs;
    // The pace is updated even when the thread already runs; only the first call starts it.
    if (!m_verbunden || m_leser.joinable())
        return;
    m_leser = std::thread([this] {
        QByteArray puffer(64 * 1024, Qt::Uninitialized);
        while (!m_aufhoeren) {
            const qint64 frei = m_grenze - m_empfangen;
            // At the limit set by lesenBis the thread checks every 10 ms until the limit is raised
            // or it is told to stop.
            if (frei <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            const qint64 stueck = std::min({qint64(m_stueck), qint64(puffer.size()), frei});
            const ssize_t n = ::recv(m_fd, puffer.data(), size_t(stueck), 0);
            if (n <= 0) {
                // 0 is the server's orderly close; a negative result is a reset or error, so
                // m_streamEnde stays false.
                m_streamEnde = n == 0;
                break;
            }
            const qint64 schon = m_empfangen;
            const char* daten = puffer.constData();
            // The pattern is indexed by the total offset so it carries on across reads: with "ab"
            // and 3 bytes already received, byte 0 is compared with 'b'.
            if (!m_muster.isEmpty())
                for (qsizetype i = 0; i < qsizetype(n); ++i)
                    if (daten[i] != m_muster.at((schon + i) % m_muster.size()))
                        ++m_falsch;
            if (schon < 64 * 1024) {
                const std::lock_guard<std::mutex> sperre(m_anfangSperre);
                // Only the first 64 KiB are kept: with 65000 already received and n 1000, 536
                // bytes are appended.
                m_anfang.append(daten, qsizetype(std::min<qint64>(n, 64 * 1024 - schon)));
            }
            m_empfangen += n;
            // The pause in short steps, so a new pace takes effect at once.
            for (int ms = 0; ms < m_pauseMs; ms += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Set on every exit, whether by stream end, reset or m_aufhoeren.
        m_ende = true;
    });
}

bool FadenClient::endeAngekommen() const
{
    tcp_info info{};
    socklen_t laenge = sizeof info;
    // FIN_WAIT2 follows the peer's acknowledgement of this side's FIN; TIME_WAIT also follows the
    // peer's own FIN.
    return m_fd >= 0 && ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &laenge) == 0
        && (info.tcpi_state == TCP_FIN_WAIT2 || info.tcpi_state == TCP_TIME_WAIT);
}

QByteArray FadenClient::anfang() const
{
    const std::lock_guard<std::mutex> sperre(m_anfangSperre);
    return m_anfang;
}

void FadenClient::zuruecksetzen()
{
    if (m_fd < 0)
        return;
    // Linger on with zero time makes close send a reset instead of a FIN.
    const linger sofort{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
    // Ends the reading thread's wait without a word to the server; the
    // close then resets.
    ::shutdown(m_fd, SHUT_RD);
    beenden();
    ::close(m_fd);
    // So the destructor skips its shutdown and close.
    m_fd = -1;
}

} // namespace lunqar::test
