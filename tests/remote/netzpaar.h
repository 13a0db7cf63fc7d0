#pragma once
// A real link between two computers, made on this one: two network
// namespaces of their own joined by a virtual Ethernet pair. The server
// listens in one, the client connects from the other; neither sees the
// other's sockets, as on two computers. Needs the right to make network
// namespaces and links (root with CAP_SYS_ADMIN and CAP_NET_ADMIN) and the
// `ip` tool; bereit() says whether they were made (grund() why not).
#include <QHostAddress>
#include <QString>
#include <functional>

namespace lunqar::test {

class Netzpaar {
public:
    Netzpaar();
    ~Netzpaar();
    Netzpaar(const Netzpaar&) = delete;
    Netzpaar& operator=(const Netzpaar&) = delete;

    bool bereit() const { return m_bereit; }
    const QString& grund() const { return m_grund; }
    static QHostAddress serverAdresse() { return QHostAddress(QStringLiteral("10.77.0.1")); }

    // Runs `f` with the calling thread in the server's or the client's
    // namespace: the sockets it makes stay there. False when it could not.
    bool imServer(const std::function<void()>& f) const { return im(m_server, f); }
    bool imClient(const std::function<void()>& f) const { return im(m_client, f); }

private:
    static int neuerNamensraum();
    bool ip(int namensraum, const QStringList& argumente);
    bool im(int namensraum, const std::function<void()>& f) const;

    int m_eigener = -1;
    int m_server = -1;
    int m_client = -1;
    QString m_ip;
    bool m_bereit = false;
    QString m_grund;
};

} // namespace lunqar::test
