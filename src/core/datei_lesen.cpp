#include "core/datei_lesen.h"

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
    d.fehlerText = qt_error_string(fehler);
    return d;
}

} // namespace

DateiInhalt DateiLesen(const QString& pfad, qint64 grenze)
{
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
    } else {
        d.laenge = st.st_size;
        QFile f;
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            d = unlesbar(EIO);
        } else {
            d.bytes = f.read(std::max<qint64>(grenze, 0));
            if (f.error() != QFileDevice::NoError) {
                d = unlesbar(EIO);
                d.fehlerText = f.errorString();
            } else {
                d.befund = LeseBefund::Gelesen;
            }
        }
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
    case LeseBefund::Unlesbar:
        return DicFormat(8001, {pfad, d.fehlerText});
    }
    return QString();
}

} // namespace lunqar
