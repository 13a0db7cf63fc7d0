#include "core/datei_lesen.h"

#include "core/datei_fehler.h"
#include "core/dictionary.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace {

DateiInhalt unlesbar(int fehler)
{
    DateiInhalt d;
    d.befund = LeseBefund::Unlesbar;
    d.fehlerNr = fehler;
    d.fehlerText = DateiFehlerText(fehler);
    return d;
}

// Up to grenze bytes from fd's start, or the system's error. The buffer
// starts at the length the file had (and one byte more, to see it grow).
int lesen(int fd, qint64 grenze, qint64 laenge, QByteArray& bytes)
{
    grenze = std::max<qint64>(grenze, 0);
    bytes.resize(std::min(grenze, std::max<qint64>(laenge, 0) + 1));
    qint64 fertig = 0;
    while (fertig < grenze) {
        if (fertig == bytes.size())
            bytes.resize(std::min(grenze, 2 * fertig + 4096));
        const ssize_t n = ::read(fd, bytes.data() + fertig, size_t(bytes.size() - fertig));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        fertig += n;
    }
    bytes.truncate(fertig);
    return 0;
}

} // namespace

DateiInhalt DateiLesen(const QString& pfad, qint64 grenze, qint64 hoechstens, qint64 mindestens)
{
    if (hoechstens < 0)
        hoechstens = grenze;
    // O_NONBLOCK: the open of a FIFO returns at once instead of waiting for
    // a writer; what the descriptor is, is asked of the descriptor itself,
    // so nothing can be put at the path between the check and the read.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int fehler = errno;
        if (fehler == ENOENT || fehler == ENOTDIR) {
            DateiInhalt d;
            d.befund = LeseBefund::Fehlt;
            return d;
        }
        return unlesbar(fehler);
    }
    DateiInhalt d;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        d = unlesbar(errno);
    } else if (!S_ISREG(st.st_mode)) {
        d.befund = LeseBefund::KeineDatei;
    } else if (st.st_size > hoechstens) {
        d.befund = LeseBefund::ZuGross;
        d.laenge = st.st_size;
    } else if (st.st_size < mindestens) {
        d.befund = LeseBefund::ZuKurz;
        d.laenge = st.st_size;
    } else if (const int fehler = lesen(fd, grenze, st.st_size, d.bytes)) {
        d = unlesbar(fehler);
    } else if (d.bytes.size() > hoechstens) {
        // Grown past it since it was opened.
        d.bytes.clear();
        d.befund = LeseBefund::ZuGross;
        d.laenge = st.st_size;
    } else if (d.bytes.size() < std::min(mindestens, grenze)) {
        // Cut since it was opened.
        d.befund = LeseBefund::ZuKurz;
        d.laenge = d.bytes.size();
        d.bytes.clear();
    } else {
        d.befund = LeseBefund::Gelesen;
        d.laenge = st.st_size;
    }
    ::close(fd);
    return d;
}

QString LeseFehlerText(const QString& pfad, const DateiInhalt& d)
{
    switch (d.befund) {
    case LeseBefund::Gelesen:
        return QString();
    case LeseBefund::Fehlt:
        return DicFormat(8288, {pfad});
    case LeseBefund::KeineDatei:
        return DicFormat(8052, {pfad});
    case LeseBefund::ZuGross:
        return DicFormat(8001, {pfad, DicText(8723)});
    case LeseBefund::ZuKurz:
        return DicFormat(8001, {pfad, d.laenge == 0 ? DicText(8725) : DicText(8724)});
    case LeseBefund::Unlesbar:
        return DicFormat(8001, {pfad, d.fehlerText});
    }
    return QString();
}

int LeseFehlerNummer(const DateiInhalt& d)
{
    // The run-time errors the program has always quoted: file not found,
    // path/file access error; a file refused for what it holds quotes none.
    switch (d.befund) {
    case LeseBefund::Fehlt:
    case LeseBefund::KeineDatei:
        return 53;
    case LeseBefund::Unlesbar:
        return 75;
    case LeseBefund::Gelesen:
    case LeseBefund::ZuGross:
    case LeseBefund::ZuKurz:
        return 0;
    }
    return 0;
}

} // namespace lunqar
