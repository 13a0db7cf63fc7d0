/*
 * Keeps one client connection on its raw descriptor, made non-blocking, with two socket notifiers
 * that report readable and writable. Requests are read only when lesen() is called; a peek then
 * sets m_mehr. Replies go to m_aus while no place is open, otherwise into the deque chunk behind
 * the last open place. weitergeben() sends from m_ausAnfang and keeps the write notifier on while
 * bytes remain. A send or receive error calls wegDurch(), which marks the connection gone and
 * drops every waiting reply.
 */
#include "remote/tcp_verbindung.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lunqar {

TcpVerbindung::TcpVerbindung(qintptr deskriptor, QObject* parent) : QObject(parent), m_fd(int(deskriptor))
{
    // Non-blocking, so recv() and send() return EAGAIN instead of stopping the event loop; if
    // F_GETFL fails the flags stay as they are.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    sockaddr_storage peer{};
    socklen_t laenge = sizeof peer;
    // When getpeername() fails, the address stays null and the port stays 0.
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &laenge) == 0) {
        m_peerAdresse = QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
        if (peer.ss_family == AF_INET)
            m_peerPort = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            m_peerPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
    }
    m_lesen = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_lesen, &QSocketNotifier::activated, this, &TcpVerbindung::lesbar);
    m_schreiben = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Write, this);
    // Off until weitergeben() leaves bytes the system did not take; on an idle socket that can be
    // written it would fire on every loop pass.
    m_schreiben->setEnabled(false);
    connect(m_schreiben, &QSocketNotifier::activated, this, [this] {
        weitergeben();
        emit weitergegeben();
    });
}

TcpVerbindung::~TcpVerbindung()
{
    melderWeg();
    if (m_fd >= 0)
        ::close(m_fd);
}

void TcpVerbindung::melderWeg()
{
    // Before the descriptor is closed: its number may soon name another file.
    m_lesen->setEnabled(false);
    m_schreiben->setEnabled(false);
}

qint64 TcpVerbindung::lesen(char* ziel, qint64 n)
{
    // Cleared first, so each early return below reports no more bytes.
    m_mehr = false;
    if (m_fd < 0 || m_weg || m_streamEnde || n <= 0)
        return 0;
    qint64 gelesen = 0;
    while (gelesen < n) {
        const ssize_t r = ::recv(m_fd, ziel + gelesen, size_t(n - gelesen), 0);
        if (r > 0) {
            gelesen += qint64(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // recv() returning 0 is the end of the client's stream; EAGAIN only means nothing waits
        // now.
        if (r == 0)
            streamEndet();
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            wegDurch(errno);
        return gelesen;
    }
    // Full: whether more bytes wait, or only the end of the stream.
    for (;;) {
        char b = 0;
        const ssize_t r = ::recv(m_fd, &b, 1, MSG_PEEK);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            streamEndet();
        // An error is found by the next read.
        m_mehr = r > 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return gelesen;
    }
}

void TcpVerbindung::streamEndet()
{
    m_streamEnde = true;
    // A socket at the end of its stream stays readable, so the notifier would otherwise fire again
    // and again.
    m_lesen->setEnabled(false);
}

void TcpVerbindung::lesenMelden(bool an)
{
    m_lesen->setEnabled(an && m_fd >= 0 && !m_weg && !m_streamEnde);
}

void TcpVerbindung::ausAnhaengen(const QByteArray& daten)
{
    // What the system has taken goes from the front once it is half the
    // buffer, so the buffer holds about what waits.
    if (m_ausAnfang > 0 && m_ausAnfang * 2 >= m_aus.size()) {
        m_aus.remove(0, m_ausAnfang);
        m_ausAnfang = 0;
    }
    m_aus.append(daten);
}

void TcpVerbindung::anhaengen(const QByteArray& daten)
{
    if (m_weg || m_fd < 0)
        return;
    if (m_gehalten.empty()) {
        ausAnhaengen(daten);
        return;
    }
    // Held behind the last open place, so it cannot overtake that place's answer.
    m_gehalten.back().append(daten);
    m_gehaltenBytes += daten.size();
}

void TcpVerbindung::platzNehmen()
{
    if (m_weg || m_fd < 0)
        return;
    m_gehalten.emplace_back();
}

void TcpVerbindung::platzFuellen(const QByteArray& daten, bool ersten)
{
    if (m_gehalten.empty()) {
        anhaengen(daten);
        return;
    }
    // The first place's answer, then what waited behind it, become ready; chunks behind later
    // places stay held. A single open place is both first and last.
    if (ersten || m_gehalten.size() == 1) {
        const QByteArray dahinter = std::move(m_gehalten.front());
        m_gehalten.pop_front();
        m_gehaltenBytes -= dahinter.size();
        ausAnhaengen(daten);
        ausAnhaengen(dahinter);
        return;
    }
    // The last place: its answer and what waits behind it join what waits
    // behind the place before.
    const QByteArray dahinter = std::move(m_gehalten.back());
    m_gehalten.pop_back();
    m_gehalten.back().append(daten);
    m_gehalten.back().append(dahinter);
    // Only the answer is added to the count; the chunk behind was already counted.
    m_gehaltenBytes += daten.size();
}

void TcpVerbindung::plaetzeAufgeben()
{
    // Chunks go out in place order; answers that come later find no place and are appended.
    for (const QByteArray& dahinter : m_gehalten)
        ausAnhaengen(dahinter);
    m_gehalten.clear();
    m_gehaltenBytes = 0;
}

void TcpVerbindung::verwerfen()
{
    m_aus.clear();
    m_ausAnfang = 0;
    m_gehalten.clear();
    m_gehaltenBytes = 0;
}

void TcpVerbindung::weitergeben()
{
    while (m_fd >= 0 && !m_weg && bereit() > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE.
        const ssize_t r = ::send(m_fd, m_aus.constData() + m_ausAnfang, size_t(bereit()), MSG_NOSIGNAL);
        if (r > 0) {
            m_ausAnfang += qsizetype(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            wegDurch(errno);
        break;
    }
    if (bereit() == 0) {
        // Empty, with its room kept for the next replies.
        m_aus.resize(0);
        m_ausAnfang = 0;
    }
    m_schreiben->setEnabled(m_fd >= 0 && !m_weg && bereit() > 0);
}

void TcpVerbindung::nachsehen()
{
    weitergeben();
    if (m_fd < 0 || m_weg)
        return;
    int fehler = 0;
    socklen_t laenge = sizeof fehler;
    // SO_ERROR returns the pending error and clears it.
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &fehler, &laenge) == 0 && fehler != 0)
        wegDurch(fehler);
}

void TcpVerbindung::wegDurch(int fehlerNummer)
{
    m_weg = true;
    m_mehr = false;
    // A reset is the client's way to go; anything else is reported.
    if (fehlerNummer != ECONNRESET && fehlerNummer != EPIPE)
        m_fehler = qt_error_string(fehlerNummer);
    melderWeg();
    // Read before verwerfen() clears the buffers and the held count.
    m_verworfen = wartet() > 0;
    verwerfen();
}

void TcpVerbindung::schliessen()
{
    if (m_fd < 0)
        return;
    melderWeg();
    ::close(m_fd);
    m_fd = -1;
}

void TcpVerbindung::abbrechen()
{
    if (m_fd < 0)
        return;
    melderWeg();
    // Linger on with a zero timeout makes close() send a reset and drop unsent data.
    const linger sofort{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
    ::close(m_fd);
    m_fd = -1;
    verwerfen();
}

} // namespace lunqar
