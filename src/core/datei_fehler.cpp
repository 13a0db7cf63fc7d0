#include "core/datei_fehler.h"

#include "core/dictionary.h"

#include <cerrno>

namespace lunqar {

QString DateiFehlerText(int e)
{
    switch (e) {
    case ENOENT: return DicText(8714);
    case ENOTDIR: return DicText(8715);
    case EACCES:
    case EPERM: return DicText(8716);
    case EROFS: return DicText(8717);
    case ENOSPC: return DicText(8049);
    case EDQUOT: return DicText(8718);
    case ENAMETOOLONG: return DicText(8719);
    case EFBIG: return DicText(8720);
    case EIO: return DicText(8721);
    // A share whose server or network is gone (SMB, NFS).
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ENOTCONN:
    case ETIMEDOUT: return DicText(8722);
    // An operation the drive does not do (some NFS, FUSE and SMB mounts).
    case EOPNOTSUPP:
    case ENOSYS: return DicText(8730);
    // No lock to be had: only a lock asks for one.
    case ENOLCK: return DicText(8726);
    // A loop of links, or a link where only a file itself is opened.
    case ELOOP: return DicText(8727);
    default: return qt_error_string(e);
    }
}

QString DateiFehlerText(int e, DateiSchritt schritt)
{
    if (e != EOPNOTSUPP && e != ENOSYS)
        return DateiFehlerText(e);
    switch (schritt) {
    case DateiSchritt::Schreiben: return DicText(8741);
    case DateiSchritt::Synchronisieren: return DicText(8742);
    case DateiSchritt::Umbenennen: return DicText(8743);
    case DateiSchritt::Unbestimmt: break;
    }
    return DateiFehlerText(e);
}

QString SperrFehlerText(int e)
{
    switch (e) {
    // A share that gives no lock on a file (some NFS, FUSE and SMB mounts).
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS: return DicText(8726);
    default: return DateiFehlerText(e);
    }
}

} // namespace lunqar
