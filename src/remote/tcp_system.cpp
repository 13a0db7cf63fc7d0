#include "remote/tcp_system.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace lunqar {

namespace {

// One end of a connection as the socket diagnostics name it.
struct Ende {
    int familie = 0;
    unsigned char adresse[16] = {};
    quint16 port = 0;   // network byte order
};

bool ende(const sockaddr_storage& a, Ende& e)
{
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        e.familie = AF_INET;
        std::memcpy(e.adresse, &v4->sin_addr, 4);
        e.port = v4->sin_port;
        return true;
    }
    if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        e.familie = AF_INET6;
        std::memcpy(e.adresse, &v6->sin6_addr, 16);
        e.port = v6->sin6_port;
        return true;
    }
    return false;
}

// An IPv4 address carried in an IPv6 socket (::ffff:a.b.c.d) as IPv4: the
// client's socket may be a plain IPv4 one.
Ende alsV4(const Ende& e)
{
    Ende v4 = e;
    v4.familie = AF_INET;
    std::memset(v4.adresse, 0, sizeof v4.adresse);
    std::memcpy(v4.adresse, e.adresse + 12, 4);
    return v4;
}

bool v4InV6(const Ende& e)
{
    static const unsigned char vorsatz[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return e.familie == AF_INET6 && std::memcmp(e.adresse, vorsatz, 12) == 0;
}

// The bytes waiting unread in the receive queue of the socket from `von` to
// `an` on this computer; -1 when there is none here (a client elsewhere).
qint64 empfangsSchlange(const Ende& von, const Ende& an)
{
    const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
        return -1;
    struct {
        nlmsghdr kopf;
        inet_diag_req_v2 anfrage;
    } nachricht{};
    nachricht.kopf.nlmsg_len = sizeof nachricht;
    nachricht.kopf.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    nachricht.kopf.nlmsg_flags = NLM_F_REQUEST;
    inet_diag_req_v2& r = nachricht.anfrage;
    r.sdiag_family = quint8(von.familie);
    r.sdiag_protocol = IPPROTO_TCP;
    r.idiag_states = ~0u;
    r.id.idiag_sport = von.port;
    r.id.idiag_dport = an.port;
    std::memcpy(r.id.idiag_src, von.adresse, von.familie == AF_INET ? 4 : 16);
    std::memcpy(r.id.idiag_dst, an.adresse, an.familie == AF_INET ? 4 : 16);
    r.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    r.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kern{};
    kern.nl_family = AF_NETLINK;
    qint64 ergebnis = -1;
    // The system answers while it takes the request: the reply is there
    // when sendto returns, and the user interface never waits for it.
    if (::sendto(nl, &nachricht, sizeof nachricht, 0, reinterpret_cast<sockaddr*>(&kern), sizeof kern) >= 0) {
        alignas(nlmsghdr) char puffer[1024];
        const ssize_t n = ::recv(nl, puffer, sizeof puffer, MSG_DONTWAIT);
        const auto* h = reinterpret_cast<const nlmsghdr*>(puffer);
        if (n >= ssize_t(NLMSG_LENGTH(sizeof(inet_diag_msg))) && NLMSG_OK(h, size_t(n))
            && h->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            if (m->id.idiag_sport == von.port && m->id.idiag_dport == an.port)
                ergebnis = m->idiag_rqueue;
        }
    }
    ::close(nl);
    return ergebnis;
}

} // namespace

qint64 tcpNichtGenommen(qintptr deskriptor)
{
    const int fd = int(deskriptor);
    if (fd < 0)
        return 0;
    int sendeSchlange = 0;
    if (::ioctl(fd, SIOCOUTQ, &sendeSchlange) != 0 || sendeSchlange < 0)
        sendeSchlange = 0;
    sockaddr_storage hier{};
    sockaddr_storage dort{};
    socklen_t lh = sizeof hier;
    socklen_t ld = sizeof dort;
    Ende wir;
    Ende client;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&hier), &lh) != 0
        || ::getpeername(fd, reinterpret_cast<sockaddr*>(&dort), &ld) != 0 || !ende(hier, wir)
        || !ende(dort, client))
        return sendeSchlange;
    // The client's socket on this computer runs from its end to ours.
    qint64 beimClient = -1;
    if (v4InV6(client) && v4InV6(wir))
        beimClient = empfangsSchlange(alsV4(client), alsV4(wir));
    if (beimClient < 0)
        beimClient = empfangsSchlange(client, wir);
    return sendeSchlange + (beimClient > 0 ? beimClient : 0);
}

bool tcpVomClientGeschlossen(qintptr deskriptor)
{
    const int fd = int(deskriptor);
    if (fd < 0)
        return true;
    tcp_info info{};
    socklen_t laenge = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &laenge) != 0)
        return true;
    return info.tcpi_state != TCP_ESTABLISHED;
}

} // namespace lunqar
