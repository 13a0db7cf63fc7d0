#pragma once
// Below Qt: descriptors counted without opening one, and a blocking
// connection the system completes while the program's event loop does not
// run, for the tests at the descriptor limit.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

namespace lunqar::test {

// Open descriptors below `bis`.
inline int offeneDeskriptoren(int bis)
{
    int n = 0;
    for (int fd = 0; fd < bis; ++fd)
        n += ::fcntl(fd, F_GETFD) != -1;
    return n;
}

// A blocking connection to 127.0.0.1, -1 when none.
inline int rohVerbinden(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace lunqar::test
