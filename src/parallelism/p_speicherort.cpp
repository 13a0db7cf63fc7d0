// Where the working line stores lie, the lock each running program holds on
// its own, and the removal of the stores of programs that were killed.
#include "parallelism/p_linienspeicher.h"

#include "core/datei_fehler.h"
#include "core/dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString speicherName(qint64 pid) { return QStringLiteral("LUNQAR.%1.TMP").arg(pid); }
QString sperrName(qint64 pid) { return QStringLiteral("LUNQAR.%1.lock").arg(pid); }

QByteArray lokal(const QString& pfad) { return QFile::encodeName(pfad); }

// --- the lock --------------------------------------------------------------
//
// A lock file held with flock: the system lets it go when its program ends,
// killed or not, so a lock that can be taken has no running program. Between
// creating the file and locking it, another start may take the free lock,
// remove the file and let go; the lock taken afterwards would hold a file
// that no longer is at the path, and protect nothing. So a lock counts only
// when, once it is held, the file at the path is still the one locked; and
// no start removes anything unless it holds such a lock.

int sperrDateiOeffnen(const QString& pfad)
{
    return ::open(lokal(pfad).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Whether fd is still the file at pfad.
bool nochAmPfad(int fd, const QString& pfad)
{
    struct stat offen {};
    struct stat amPfad {};
    return ::fstat(fd, &offen) == 0 && ::lstat(lokal(pfad).constData(), &amPfad) == 0
           && offen.st_dev == amPfad.st_dev && offen.st_ino == amPfad.st_ino;
}

enum class Sperre { Gehalten, Belegt, Verschoben, Fehler };

// Locks fd without waiting.
Sperre sperren(int fd, const QString& pfad, int& fehler)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        fehler = errno;
        return fehler == EWOULDBLOCK ? Sperre::Belegt : Sperre::Fehler;
    }
    return nochAmPfad(fd, pfad) ? Sperre::Gehalten : Sperre::Verschoben;
}

std::function<void()>& sperrLueckenHaken()
{
    static std::function<void()> h;
    return h;
}

// The lock of this program: the open file, or -1 and the system's error.
// Another start holds a free lock file for a moment only (to remove it and
// the store beside it); the lock is tried again meanwhile, a file taken away
// is made again. Still held after that (EWOULDBLOCK), it is a running
// program's: one with the same process id that this program cannot see, in
// another pid namespace or on another computer sharing the folder.
int eigeneSperreNehmen(const QString& pfad, int& fehler)
{
    int fd = sperrDateiOeffnen(pfad);
    if (fd < 0) {
        fehler = errno;
        return -1;
    }
    if (sperrLueckenHaken())
        sperrLueckenHaken()();
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const Sperre s = sperren(fd, pfad, fehler);
        if (s == Sperre::Gehalten)
            return fd;
        ::close(fd);
        if (s == Sperre::Fehler)
            return -1;
        if (uhr.elapsed() > 5000) {
            fehler = EWOULDBLOCK;
            return -1;
        }
        ::usleep(10000);
        fd = sperrDateiOeffnen(pfad);
        if (fd < 0) {
            fehler = errno;
            return -1;
        }
    }
}

// --- the folder --------------------------------------------------------------

// A folder in which no one else can put another folder in place of ours: the
// user's or the system's, writable by others only with the sticky bit.
bool elternSicher(const QString& eltern)
{
    struct stat s {};
    if (eltern.isEmpty() || ::stat(lokal(eltern).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return false;
    if (s.st_uid != ::geteuid() && s.st_uid != 0)
        return false;
    return (s.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (s.st_mode & S_ISVTX) != 0;
}

// Makes a missing folder and the missing ones above it, the user's alone
// whatever the umask: one others may write to would be refused as a parent.
bool ordnerMachen(const QString& pfad)
{
    if (QFileInfo(pfad).isDir())
        return true;
    const QString oben = QFileInfo(pfad).absolutePath();
    if (oben == pfad || !ordnerMachen(oben))
        return false;
    return ::mkdir(lokal(pfad).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(pfad).isDir());
}

bool imOrdner(const QString& pfad, const QString& ordner)
{
    return !ordner.isEmpty() && (pfad == ordner || pfad.startsWith(ordner + QLatin1Char('/')));
}

// The folder of the stores: made here (the user's alone from the start), or
// one that is the user's alone already. One of the user's that others may
// read but not change (made so by an older version) is closed to them; one
// that others may change, or that is a link, is not taken: what lies in it
// may be anyone's.
bool eigenerOrdner(const QString& ordner, const QString& programm)
{
    const QString eltern = QFileInfo(ordner).absolutePath();
    if (!elternSicher(eltern))
        return false;
    const QString kanonisch = QDir(QFileInfo(eltern).canonicalFilePath()).filePath(QFileInfo(ordner).fileName());
    if (imOrdner(kanonisch, QFileInfo(programm).canonicalFilePath()))
        return false;
    if (::mkdir(lokal(ordner).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat s {};
    if (::lstat(lokal(ordner).constData(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::geteuid())
        return false;
    if ((s.st_mode & 077) != 0) {
        if ((s.st_mode & (S_IWGRP | S_IWOTH)) != 0 || ::chmod(lokal(ordner).constData(), 0700) != 0)
            return false;
    }
    return ::access(lokal(ordner).constData(), W_OK | X_OK) == 0;
}

// The store of this program, its lock held until the program ends.
struct EigenerSpeicher {
    SpeicherOrt ort;
    QString pfad;          // empty: no line is kept
    int sperre = -1;
    int sperrFehler = 0;   // why the lock could not be taken (the system's error)

    EigenerSpeicher()
    {
        ort = p_SpeicherOrt();
        if (ort.ordner.isEmpty())
            return;
        const qint64 pid = QCoreApplication::applicationPid();
        const QDir dir(ort.ordner);
        p_VerwaisteSpeicherEntfernen(ort.ordner);
        sperre = eigeneSperreNehmen(dir.filePath(sperrName(pid)), sperrFehler);
        if (sperre < 0) {
            // Unlocked, a store could be removed by any start, or be
            // another's: none is kept.
            return;
        }
        pfad = dir.filePath(speicherName(pid));
        // Nothing of a killed program that had this process id before is
        // taken for lines.
        QFile::remove(pfad);
    }
    ~EigenerSpeicher()
    {
        if (sperre < 0)
            return;
        QFile::remove(pfad);
        QFile::remove(QDir(ort.ordner).filePath(sperrName(QCoreApplication::applicationPid())));
        ::close(sperre);
    }
};

EigenerSpeicher& eigenerSpeicher()
{
    static EigenerSpeicher s;
    return s;
}

} // namespace

void p_SetzeSperrLueckenHaken(std::function<void()> haken)
{
    sperrLueckenHaken() = std::move(haken);
}

SpeicherOrt p_SpeicherOrtWaehlen(const QString& laufzeit, const QString& cache, const QString& temp,
                                 const QString& programm)
{
    SpeicherOrt ort;
    // The runtime folder itself is the session's (made at log-in): never
    // made here, only the program's folder in it.
    if (!laufzeit.isEmpty()) {
        const QString ordner = QDir(laufzeit).filePath(QStringLiteral("lunqar"));
        ort.versucht << ordner;
        if (eigenerOrdner(ordner, programm)) {
            ort.ordner = ordner;
            return ort;
        }
    }
    ort.ausweich = true;
    if (!cache.isEmpty()) {
        ort.versucht << cache;
        // The user's cache folder may not be made yet.
        const QString eltern = QFileInfo(cache).absolutePath();
        if (ordnerMachen(eltern)) {
            if (eigenerOrdner(cache, programm)) {
                ort.ordner = cache;
                return ort;
            }
        }
    }
    if (!temp.isEmpty()) {
        const QString eigen = QDir(temp).filePath(QStringLiteral("lunqar-%1").arg(::geteuid()));
        ort.versucht << eigen;
        if (eigenerOrdner(eigen, programm)) {
            ort.ordner = eigen;
            return ort;
        }
    }
    return ort;
}

SpeicherOrt p_SpeicherOrt()
{
    return p_SpeicherOrtWaehlen(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::tempPath(),
                                QCoreApplication::applicationDirPath());
}

int p_VerwaisteSpeicherEntfernen(const QString& ordner)
{
    const QDir dir(ordner);
    QSet<qint64> pids;
    static const QRegularExpression name(QStringLiteral("^LUNQAR\\.(\\d+)\\.(TMP|lock)$"));
    for (const QString& datei : dir.entryList({QStringLiteral("LUNQAR.*")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = name.match(datei);
        if (m.hasMatch())
            pids.insert(m.captured(1).toLongLong());
    }
    int entfernt = 0;
    const qint64 eigene = QCoreApplication::applicationPid();
    for (const qint64 pid : pids) {
        if (pid == eigene)
            continue;
        const QString sperrPfad = dir.filePath(sperrName(pid));
        const int fd = sperrDateiOeffnen(sperrPfad);
        if (fd < 0)
            continue;
        int fehler = 0;
        // Held: its program runs. Taken away meanwhile: another start
        // removed it, and a program may have made it again since.
        if (sperren(fd, sperrPfad, fehler) == Sperre::Gehalten) {
            if (QFile::remove(dir.filePath(speicherName(pid))))
                ++entfernt;
            // Removed while still held: a program starting with this process
            // id finds its own file taken away and makes it again.
            QFile::remove(sperrPfad);
        }
        ::close(fd);
    }
    return entfernt;
}

QString p_StandardSpeicherPfad()
{
    // A store of its own for a process that names one (the test processes
    // run side by side).
    const QString eigener = qEnvironmentVariable("LUNQAR_LINE_STORE");
    if (!eigener.isEmpty())
        return eigener;
    return eigenerSpeicher().pfad;
}

QString p_SpeicherHinweis()
{
    if (!qEnvironmentVariable("LUNQAR_LINE_STORE").isEmpty())
        return QString();
    const EigenerSpeicher& s = eigenerSpeicher();
    const auto ordner = [](const QStringList& liste) {
        QStringList n;
        for (const QString& o : liste)
            n << QDir::toNativeSeparators(o);
        return n.join(kCrLf);
    };
    if (s.ort.ordner.isEmpty())
        return DicText(8640) + kCrLf + ordner(s.ort.versucht) + kCrLf + kCrLf + DicText(8641);
    if (s.sperre < 0)
        return p_SperrHinweis(QDir(s.ort.ordner).filePath(sperrName(QCoreApplication::applicationPid())),
                              s.sperrFehler);
    return s.ort.ausweich ? DicText(1185) + kCrLf + QDir::toNativeSeparators(s.ort.ordner) : QString();
}

QString p_SperrHinweis(const QString& sperrPfad, int fehler)
{
    const QString sperre = QDir::toNativeSeparators(sperrPfad);
    // Held past every other start's clean-up: by a running program with
    // this process id in another pid namespace (a container, a sandbox) or
    // on another computer that shares the folder.
    if (fehler == EWOULDBLOCK)
        return DicText(8760) + kCrLf + sperre + kCrLf + kCrLf + DicText(8641);
    return DicText(8642) + kCrLf + sperre + kCrLf + SperrFehlerText(fehler) + kCrLf + kCrLf + DicText(8641);
}

} // namespace lunqar
