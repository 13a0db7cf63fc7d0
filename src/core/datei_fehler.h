#pragma once
// What a box says of a file the system refused (errno): the common causes in
// the dictionary's words, in the dialogue language, so a box never mixes the
// dictionary's "folder" with the system's "directory" or speaks the system's
// language beside the dialogue's; any other cause in the system's own words.
// Every box that names a system error of a file takes its text from here:
// the safe writer (`SchreibFehler::meldung()`), the loaders (`LeseFehlerText`),
// the settings store and the working line store.
#include <QString>

namespace lunqar {

// The error e of a file operation for the user: not found (ENOENT), a part
// of the path no folder (ENOTDIR), no permission (EACCES, EPERM), a read-only
// drive (EROFS), disk full (ENOSPC), quota exceeded (EDQUOT), name or path
// too long (ENAMETOOLONG), file too large (EFBIG), a read or write error of
// the disk (EIO), a network drive out of reach, a drive that does not do
// what was asked (EOPNOTSUPP, ENOSYS: an fsync, a rename or a second link
// some network and FUSE mounts refuse), no lock to be had (ENOLCK), a
// symbolic link not followed (ELOOP); else the system's text.
QString DateiFehlerText(int e);

// The steps of a save a drive may refuse as one it does not do.
enum class DateiSchritt {
    Unbestimmt,       // none named: what DateiFehlerText(e) says
    Schreiben,        // making the file beside its target and writing it
    Synchronisieren,  // flushing it to the disk (fsync)
    Umbenennen,       // renaming it into place
};
// The error e of a step of a save: a step the drive does not do (EOPNOTSUPP,
// ENOSYS) is named, so the box says which; every other cause as
// DateiFehlerText says.
QString DateiFehlerText(int e, DateiSchritt schritt);

// The error e of a lock asked for on a file: a drive that gives no file
// locks where the drive refuses the lock itself (ENOLCK, EOPNOTSUPP,
// ENOSYS), else what DateiFehlerText says. Only a lock is told so: the same
// errors of a write, a sync or a rename are not about locks.
QString SperrFehlerText(int e);

} // namespace lunqar
