/*
 * Opens a pseudo-terminal pair, sets the far end raw and the near end non-blocking, so a test can
 * write replies by hand and drain what the program wrote. Bytes the wait timer reads while looking
 * for a command end are kept in m_gelesen, so empfangen still returns them. auflegen stops the
 * timer and closes both ends, and the destructor calls it.
 */
#include "rohes_terminal.h"

#include <QThread>
#include <memory>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace lunqar::test {

RohesTerminal::RohesTerminal()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    // On any failure m_master is -1, so ok() reports false and senden and lesen do nothing.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_master = -1;
        return;
    }
    m_pfad = QString::fromLocal8Bit(ptsname(m_master));
    // Keep the far end open ourselves so the terminal lives between openings.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(m_slave, &t);
    // Raw mode passes bytes through unchanged, with no echo or line editing.
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
    // Non-blocking, so lesen's loop ends when read has nothing left instead of waiting.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

RohesTerminal::~RohesTerminal()
{
    auflegen();
}

void RohesTerminal::senden(const QByteArray& bytes)
{
    if (m_master >= 0) {
        const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size()));
        (void)n;
    }
}

void RohesTerminal::nachBefehlSenden(const QByteArray& ende, const QByteArray& antwort)
{
    nachBefehlenSenden(ende, {antwort});
}

void RohesTerminal::nachBefehlenSenden(const QByteArray& ende, const QList<QByteArray>& antworten)
{
    // Replacing m_wache destroys any earlier timer, dropping the replies it still held.
    m_wache = std::make_unique<QTimer>();
    m_wache->setInterval(2);
    m_befehle.clear();
    auto offen = std::make_shared<QList<QByteArray>>(antworten);
    QObject::connect(m_wache.get(), &QTimer::timeout, [this, ende, offen] {
        const QByteArray neu = lesen();
        m_gelesen += neu;
        m_befehle += neu;
        // Each ende found removes the command up to and including it and sends the next reply;
        // with ende "\r", buffer "a\rb\r" and two replies, both go out in one tick. Bytes after
        // the last ende wait for the next tick.
        for (qsizetype e = m_befehle.indexOf(ende); e >= 0 && !offen->isEmpty(); e = m_befehle.indexOf(ende)) {
            m_befehle.remove(0, e + ende.size());
            senden(offen->takeFirst());
        }
        if (offen->isEmpty())
            m_wache->stop();
    });
    m_wache->start();
}

QByteArray RohesTerminal::empfangen()
{
    // Joins what the timer already read with fresh bytes, so nothing read while waiting is lost.
    QByteArray alles = m_gelesen + lesen();
    m_gelesen.clear();
    return alles;
}

QByteArray RohesTerminal::lesen()
{
    QByteArray neu;
    char buf[256];
    for (;;) {
        const ssize_t n = m_master >= 0 ? ::read(m_master, buf, sizeof buf) : -1;
        if (n <= 0)
            break;
        neu.append(buf, int(n));
    }
    return neu;
}

void RohesTerminal::auflegen()
{
    if (m_wache)
        m_wache->stop();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_master = m_slave = -1;
}

} // namespace lunqar::test
