/*
 * Makes two network namespaces joined by a veth pair, configures each by running the `ip` tool
 * inside it, and lets callers run code with the calling thread switched into either one. The
 * constructor opens its own namespace, makes the two new ones, then runs a fixed chain of `ip`
 * commands. The first failing step ends setup and leaves its reason in m_grund. Open descriptors
 * keep the namespaces alive until destruction.
 */
#include "netzpaar.h"

#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace lunqar::test {

int Netzpaar::neuerNamensraum()
{
    // In a thread of its own, which leaves it again: only the descriptor
    // keeps it.
    int fd = -1;
    std::thread t([&fd] {
        if (::unshare(CLONE_NEWNET) == 0)
            fd = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    });
    t.join();
    return fd;
}

Netzpaar::Netzpaar()
{
    m_eigener = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    m_ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                 QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (m_ip.isEmpty()) {
        m_grund = QStringLiteral("no ip tool");
        return;
    }
    m_server = neuerNamensraum();
    m_client = neuerNamensraum();
    if (m_eigener < 0 || m_server < 0 || m_client < 0) {
        m_grund = QStringLiteral("no right to make network namespaces");
        return;
    }
    // Names the client namespace through this process's descriptor, so `ip` running in the server
    // namespace can move lqb there.
    const QString peer = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_client);
    // The && chain stops at the first failure. The veth pair must exist before lqa and lqb get
    // addresses or are brought up.
    m_bereit = ip(m_server, {"link", "set", "lo", "up"})
        && ip(m_server, {"link", "add", "lqa", "type", "veth", "peer", "name", "lqb", "netns", peer})
        && ip(m_server, {"addr", "add", "10.77.0.1/24", "dev", "lqa"}) && ip(m_server, {"link", "set", "lqa", "up"})
        && ip(m_client, {"link", "set", "lo", "up"}) && ip(m_client, {"addr", "add", "10.77.0.2/24", "dev", "lqb"})
        && ip(m_client, {"link", "set", "lqb", "up"});
}

Netzpaar::~Netzpaar()
{
    // The namespaces and their link go with the last descriptor.
    for (int fd : {m_server, m_client, m_eigener})
        if (fd >= 0)
            ::close(fd);
}

bool Netzpaar::ip(int namensraum, const QStringList& argumente)
{
    QProcess p;
    p.setProgram(m_ip);
    p.setArguments(argumente);
    // Never in this computer's own namespace.
    p.setChildProcessModifier([namensraum] {
        if (::setns(namensraum, CLONE_NEWNET) != 0)
            ::_exit(126);
    });
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // A timeout after 10 s, a crash, a nonzero exit or the setns failure (exit 126) all count as
    // failure.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_grund = QStringLiteral("ip %1: %2").arg(argumente.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

bool Netzpaar::im(int namensraum, const std::function<void()>& f) const
{
    // When setup failed, f never runs.
    if (!m_bereit || ::setns(namensraum, CLONE_NEWNET) != 0)
        return false;
    f();
    // If switching back fails, the thread stays in the other namespace.
    return ::setns(m_eigener, CLONE_NEWNET) == 0;
}

} // namespace lunqar::test
