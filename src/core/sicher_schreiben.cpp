#include "core/sicher_schreiben.h"

#include "core/datei_fehler.h"
#include "core/dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <set>
#include <tuple>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace {

SchreibHaken& haken()
{
    static SchreibHaken h;
    return h;
}

UmbenennHaken& umbenennHaken()
{
    static UmbenennHaken h;
    return h;
}

AufraeumHaken& aufraeumHaken()
{
    static AufraeumHaken h;
    return h;
}

int resteAlter_ = 0;

// The run-time error numbers the file boxes have always named.
constexpr int FehlerPfadNichtGefunden = 76;
constexpr int FehlerPfadZugriff = 75;
constexpr int FehlerGeraet = 57;

int nummerBeimOeffnen(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QFileInfo ordner(info.absolutePath());
    if (!ordner.exists() || !ordner.isDir())
        return FehlerPfadNichtGefunden;
    if (!ordner.isWritable() || (info.exists() && !info.isWritable()))
        return FehlerKeineBerechtigung;
    return FehlerPfadZugriff;
}

// A name beside the target that nothing else uses: the target's name, a
// mark and six random letters. A target whose name is near the longest the
// folder takes (laengste bytes) lends only as much of its name as leaves room
// for the rest, cut on a character's boundary: a name the user may give must
// not fail for the name of its temporary file.
QByteArray freierName(const QByteArray& name, const char* marke, long laengste)
{
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype zusatz = qsizetype(qstrlen(marke)) + 6;
    qsizetype teil = name.size();
    if (laengste > 0 && teil + zusatz > laengste) {
        teil = std::max<qsizetype>(0, qsizetype(laengste) - zusatz);
        while (teil > 0 && (uchar(name[teil]) & 0xC0) == 0x80) // inside a UTF-8 character
            --teil;
    }
    QByteArray n = name.left(teil) + marke;
    for (int i = 0; i < 6; ++i)
        n += zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))];
    return n;
}

// One file of a call: where it goes, what has been done with it.
struct Ziel {
    QString pfad;          // the target as the caller named it (a link resolved)
    QString ordnerPfad;    // its folder, for the names in a message
    int ordner = -1;       // the target's folder, held open
    long laengste = 255;   // the longest name the folder takes
    QByteArray name;       // the target's name inside the folder
    QByteArray temp;       // the new content, complete, beside the target
    QByteArray alt;        // a second name of the old content (empty: there was none)
    bool ersetzt = false;  // the new content is in place
};

// Writes all of `daten` to a new file `name` in the folder; 0 or the
// system's error number and the step it came from, with `kurz` set when the
// disk took fewer bytes, and `geblieben` when the file could not be removed
// again after a failure. `modus` (the old file's mode) is kept whatever the
// process's mask; 0 gives a new file's usual mode.
int neueDatei(int ordner, const QByteArray& name, const QByteArray& daten, mode_t modus, bool& kurz,
              DateiSchritt& schritt, bool& geblieben)
{
    kurz = false;
    geblieben = false;
    schritt = DateiSchritt::Schreiben;
    const int fd = ::openat(ordner, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus ? modus : 0666);
    if (fd < 0)
        return errno;
    if (modus)
        ::fchmod(fd, modus);
    const qint64 erlaubt =
        haken() ? std::clamp<qint64>(haken()(daten.size()), 0, daten.size()) : daten.size();
    qint64 fertig = 0;
    int fehler = 0;
    while (fertig < erlaubt) {
        const ssize_t n = ::write(fd, daten.constData() + fertig, size_t(erlaubt - fertig));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fehler = errno;
            break;
        }
        fertig += n;
    }
    if (fehler == 0 && fertig < daten.size())
        kurz = true;
    // On the disk before it replaces anything.
    if (fehler == 0 && !kurz && ::fsync(fd) != 0) {
        fehler = errno;
        schritt = DateiSchritt::Synchronisieren;
    }
    if (::close(fd) != 0 && fehler == 0 && !kurz)
        fehler = errno;
    if ((fehler != 0 || kurz) && ::unlinkat(ordner, name.constData(), 0) != 0 && errno != ENOENT)
        geblieben = true;
    return fehler;
}

// Keeps the old content of a target under a second name: a second link to
// it, or, where the file system has none, a copy. `geblieben`: the name of a
// copy that failed and could not be removed again.
int altBehalten(Ziel& z, const struct stat& alt, DateiSchritt& schritt, QByteArray& geblieben)
{
    schritt = DateiSchritt::Unbestimmt;
    for (int versuch = 0; versuch < 8; ++versuch) {
        const QByteArray name = freierName(z.name, ".~alt", z.laengste);
        if (::linkat(z.ordner, z.name.constData(), z.ordner, name.constData(), 0) == 0) {
            z.alt = name;
            return 0;
        }
        if (errno == EEXIST)
            continue;
        // No second link here: a copy.
        const int fd = ::openat(z.ordner, z.name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        QFile quelle;
        QByteArray inhalt;
        if (quelle.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            inhalt = quelle.readAll();
        const bool gelesen = quelle.error() == QFileDevice::NoError && inhalt.size() == alt.st_size;
        if (!quelle.isOpen())
            ::close(fd);
        if (!gelesen)
            return EIO;
        bool kurz = false;
        const SchreibHaken h = std::exchange(haken(), SchreibHaken{});
        bool liegtNoch = false;
        const int fehler = neueDatei(z.ordner, name, inhalt, alt.st_mode & 07777, kurz, schritt, liegtNoch);
        haken() = h;
        if (liegtNoch)
            geblieben = name;
        if (fehler == EEXIST)
            continue;
        if (fehler != 0)
            return fehler;
        z.alt = name;
        return 0;
    }
    return EEXIST;
}

qint64 nanosekunden(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether `rest` is a name SicherSchreiben gives beside the target `name`:
// the target's whole name, ".~neu" or ".~alt", six letters or digits.
bool istRest(const QByteArray& rest, const QByteArray& name)
{
    if (rest.size() != name.size() + 11 || !rest.startsWith(name))
        return false;
    const QByteArray marke = rest.mid(name.size(), 5);
    if (marke != ".~neu" && marke != ".~alt")
        return false;
    for (qsizetype i = name.size() + 5; i < rest.size(); ++i) {
        const char c = rest[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The kept copies a box named that could keep no name of their own (a
// folder that refused the link and the rename too): a later save of this
// program leaves them, whatever their age. Known by device, inode and
// status change time, so a file that takes the inode of one the user
// removed is not taken for it.
using KopieKennung = std::tuple<dev_t, ino_t, qint64>;

std::set<KopieKennung>& benannteKopien()
{
    static std::set<KopieKennung> k;
    return k;
}

KopieKennung kennung(const struct stat& st)
{
    return {st.st_dev, st.st_ino, nanosekunden(st.st_ctim)};
}

// Removes beside the target `name` in the folder what earlier saves of it
// left: a "~neu" that never took its place (a program killed in the
// middle), a "~alt" that could not be removed after the rename. Every one
// when `alle`; else only those whose status last changed a minute before
// the target's (a link keeps the old file's modification time, not its
// status change time), since another program may be in the middle of its
// own save of the file. A name so long that its leftovers borrow only part
// of it leaves them: they could be another file's.
void resteEntfernen(int ordner, const QByteArray& name, long laengste, bool alle)
{
    if (laengste > 0 && name.size() + 11 > laengste)
        return;
    struct stat ziel {};
    if (::fstatat(ordner, name.constData(), &ziel, 0) != 0)
        return;
    const int fd = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // a folder one may write but not list
    DIR* liste = ::fdopendir(fd);
    if (!liste) {
        ::close(fd);
        return;
    }
    const qint64 grenze =
        nanosekunden(ziel.st_ctim) - qint64(resteAlter_ > 0 ? resteAlter_ : 60) * 1000000000;
    std::vector<QByteArray> weg;
    while (const dirent* e = ::readdir(liste)) {
        const QByteArray rest(e->d_name);
        if (!istRest(rest, name))
            continue;
        struct stat st {};
        if (::fstatat(ordner, rest.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (benannteKopien().count(kennung(st)) != 0)
            continue;
        if (alle || nanosekunden(st.st_ctim) < grenze)
            weg.push_back(rest);
    }
    ::closedir(liste);
    for (const QByteArray& rest : weg)
        ::unlinkat(ordner, rest.constData(), 0);
}

// Whether the folder named pfad is still the one held open: 0 when it is,
// -1 when the name leads elsewhere or nowhere, else the system's error of
// the look-up (a disk error, a permission taken away meanwhile), which the
// box names as it is.
int gleicherOrdner(const QString& pfad, int ordner)
{
    struct stat jetzt {};
    struct stat gehalten {};
    if (::stat(QFile::encodeName(pfad).constData(), &jetzt) != 0)
        return errno == ENOENT || errno == ENOTDIR ? -1 : errno;
    if (::fstat(ordner, &gehalten) != 0)
        return errno;
    return jetzt.st_dev == gehalten.st_dev && jetzt.st_ino == gehalten.st_ino ? 0 : -1;
}

} // namespace

bool DiskVoll(int e)
{
    return e == ENOSPC || e == EDQUOT;
}

void SetzeSchreibHaken(SchreibHaken h)
{
    haken() = std::move(h);
}

void SetzeUmbenennHaken(UmbenennHaken h)
{
    umbenennHaken() = std::move(h);
}

void SetzeAufraeumHaken(AufraeumHaken h)
{
    aufraeumHaken() = std::move(h);
}

void SetzeSchreibResteAlter(int sekunden)
{
    resteAlter_ = sekunden;
}

void SchreibResteEntfernen(const QString& pfad, bool alle)
{
    // They lie where the writes go: beside a linked file's target.
    const QFileInfo link(pfad);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : pfad);
    const int ordner = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner < 0)
        return;
    const long l = ::fpathconf(ordner, _PC_NAME_MAX);
    resteEntfernen(ordner, QFile::encodeName(info.fileName()), l > 0 ? l : 255, alle);
    ::close(ordner);
}

QString SchreibFehler::meldung() const
{
    const QString zeile = QStringLiteral("\r\n");
    auto namen = [](const QStringList& l) {
        QStringList n;
        for (const QString& p : l)
            n << QDir::toNativeSeparators(p);
        return n.join(QStringLiteral("\r\n"));
    };
    // The file the user saved; below it the companion where the step failed
    // at that one.
    const QString genannt = datei.isEmpty() ? pfad : datei;
    QString m = genannt.isEmpty() ? beschreibung : DicFormat(8001, {QDir::toNativeSeparators(genannt), beschreibung});
    if (!datei.isEmpty() && !pfad.isEmpty())
        m += zeile + DicLabelAbstand(DicText(8744), 1) + QDir::toNativeSeparators(pfad);
    for (qsizetype i = 0; i < nichtZurueck.size(); ++i) {
        m += zeile + DicLabelAbstand(DicText(1186), 1) + QDir::toNativeSeparators(nichtZurueck[i]);
        const QString kopie = i < behalten.size() ? behalten[i] : QString();
        if (!kopie.isEmpty())
            m += zeile + DicLabelAbstand(DicText(1187), 1) + QDir::toNativeSeparators(kopie);
    }
    if (!uebrig.isEmpty())
        m += zeile + DicText(1188) + zeile + namen(uebrig);
    return m;
}

bool SicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler)
{
    return SicherSchreiben(QList<SchreibZiel>{{pfad, daten}}, fehler);
}

bool SicherSchreiben(const QList<SchreibZiel>& ziele, SchreibFehler* fehler)
{
    // Index: the target at fault. The user saved the last of the list; a
    // companion before it is named below it.
    qsizetype index = 0;
    auto melde = [&](const QString& pfad, int nummer, const QString& text, int dateiFehler) {
        if (fehler) {
            fehler->voll = false;
            fehler->zielFehlt = false;
            fehler->nummer = nummer;
            fehler->beschreibung = text;
            fehler->pfad = pfad;
            fehler->datei = index + 1 < ziele.size() ? ziele.back().pfad : QString();
            fehler->dateiFehler = dateiFehler;
        }
        return false;
    };
    for (const SchreibZiel& z : ziele) {
        if (z.pfad.isEmpty())
            return melde(z.pfad, FehlerPfadNichtGefunden, DicText(8047), QFileDevice::OpenError);
        if (QFileInfo(z.pfad).isDir())
            return melde(z.pfad, FehlerPfadZugriff,
                         DicFormat(8048, {QDir::toNativeSeparators(z.pfad)}), QFileDevice::OpenError);
        ++index;
    }
    index = 0;

    std::vector<Ziel> arbeit;
    arbeit.reserve(size_t(ziele.size()));
    // What could not be put back or removed, for the message of a failure.
    QStringList nichtZurueck, behalten, uebrig;
    auto imOrdner = [](const Ziel& z, const QByteArray& name) {
        return QDir(z.ordnerPfad).filePath(QFile::decodeName(name));
    };
    auto darf = [&](const Ziel& z, const QByteArray& name) {
        return !aufraeumHaken() || aufraeumHaken()(imOrdner(z, name));
    };
    auto weg = [&](const Ziel& z, const QByteArray& name) {
        if (darf(z, name) && (::unlinkat(z.ordner, name.constData(), 0) == 0 || errno == ENOENT))
            return;
        uebrig << imOrdner(z, name);
    };
    // The old content of a target that could not be put back, for the box:
    // a name of its own beside the target (".~kopie"), which no later save
    // takes for a leftover of its own ("~alt"), as a second link (the
    // "~alt" name then goes, or is named as left over) or by renaming.
    // Where the folder takes neither, the "~alt" name stays and this
    // program's later saves leave it.
    auto kopieBenennen = [&](Ziel& z) {
        for (int versuch = 0; versuch < 8; ++versuch) {
            const QByteArray kopie = freierName(z.name, ".~kopie", z.laengste);
            if (!darf(z, kopie))
                break;
            if (::linkat(z.ordner, z.alt.constData(), z.ordner, kopie.constData(), 0) == 0) {
                weg(z, z.alt);
                z.alt.clear();
                return kopie;
            }
            if (errno == EEXIST)
                continue;
            if (::renameat(z.ordner, z.alt.constData(), z.ordner, kopie.constData()) == 0) {
                z.alt.clear();
                return kopie;
            }
            if (errno != EEXIST)
                break;
        }
        struct stat st {};
        if (::fstatat(z.ordner, z.alt.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            benannteKopien().insert(kennung(st));
        const QByteArray alt = std::exchange(z.alt, QByteArray());
        return alt;
    };
    // Everything this call left beside the targets goes again; what was put
    // in place goes back to the old content (or away, where there was none).
    auto aufraeumen = [&](bool zurueck) {
        for (auto it = arbeit.rbegin(); it != arbeit.rend(); ++it) {
            Ziel& z = *it;
            if (z.ordner < 0)
                continue;
            if (zurueck && z.ersetzt) {
                if (!z.alt.isEmpty()) {
                    if (darf(z, z.name) && ::renameat(z.ordner, z.alt.constData(), z.ordner, z.name.constData()) == 0) {
                        z.alt.clear();
                    } else {
                        // The old content stays, under a name the box gives
                        // the user and no later save removes.
                        nichtZurueck << z.pfad;
                        behalten << imOrdner(z, kopieBenennen(z));
                    }
                } else if (!darf(z, z.name) || (::unlinkat(z.ordner, z.name.constData(), 0) != 0 && errno != ENOENT)) {
                    nichtZurueck << z.pfad;
                    behalten << QString();
                }
            }
            if (!z.ersetzt && !z.temp.isEmpty())
                weg(z, z.temp);
            // A second name that could not be put back stays: the old content
            // is not thrown away.
            if (!z.alt.isEmpty() && (!zurueck || !z.ersetzt))
                weg(z, z.alt);
            ::close(z.ordner);
            z.ordner = -1;
        }
        if (fehler) {
            fehler->nichtZurueck = nichtZurueck;
            fehler->behalten = behalten;
            fehler->uebrig = uebrig;
        }
    };

    // 1. Every file complete and on the disk beside its target; the old
    //    content of every target kept under a second name.
    for (const SchreibZiel& s : ziele) {
        index = qsizetype(arbeit.size());
        Ziel z;
        const QFileInfo info(s.pfad);
        z.pfad = info.isSymLink() ? info.symLinkTarget() : s.pfad;
        const QFileInfo ziel(z.pfad);
        z.name = QFile::encodeName(ziel.fileName());
        // The folder is held open: the files are put in place, and if need be
        // put back, in the folder they were written to, even when it is
        // renamed or removed meanwhile.
        z.ordnerPfad = ziel.absolutePath();
        const QByteArray ordnerPfad = QFile::encodeName(z.ordnerPfad);
        z.ordner = ::open(ordnerPfad.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (z.ordner < 0 && errno == EACCES) // a folder one may write but not list
            z.ordner = ::open(ordnerPfad.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (z.ordner < 0) {
            const int e = errno;
            aufraeumen(false);
            return melde(s.pfad, nummerBeimOeffnen(z.pfad), DateiFehlerText(e), QFileDevice::OpenError);
        }
        if (const long l = ::fpathconf(z.ordner, _PC_NAME_MAX); l > 0)
            z.laengste = l;
        arbeit.push_back(z);
        Ziel& w = arbeit.back();
        // A name longer than the folder takes is refused as the system
        // refuses it, before anything is written beside it.
        if (w.name.size() > w.laengste) {
            aufraeumen(false);
            return melde(s.pfad, nummerBeimOeffnen(w.pfad), DateiFehlerText(ENAMETOOLONG), QFileDevice::OpenError);
        }
        struct stat alt {};
        const bool daGewesen = ::fstatat(w.ordner, w.name.constData(), &alt, 0) == 0 && S_ISREG(alt.st_mode);
        const mode_t modus = daGewesen ? (alt.st_mode & 07777) : 0;
        int e = EEXIST;
        bool kurz = false;
        bool geblieben = false;
        DateiSchritt schritt = DateiSchritt::Schreiben;
        for (int versuch = 0; versuch < 8 && e == EEXIST; ++versuch) {
            w.temp = freierName(w.name, ".~neu", w.laengste);
            e = neueDatei(w.ordner, w.temp, s.daten, modus, kurz, schritt, geblieben);
        }
        if (e != 0 || kurz) {
            if (geblieben)
                uebrig << imOrdner(w, w.temp);
            w.temp.clear();
            aufraeumen(false);
            if (kurz || DiskVoll(e)) {
                melde(s.pfad, FehlerDiskVoll, DateiFehlerText(kurz ? ENOSPC : e), QFileDevice::WriteError);
                if (fehler)
                    fehler->voll = true;
                return false;
            }
            if (e == EIO)
                return melde(s.pfad, FehlerDiskVoll, DateiFehlerText(e), QFileDevice::WriteError);
            return melde(s.pfad, nummerBeimOeffnen(w.pfad), DateiFehlerText(e, schritt), QFileDevice::OpenError);
        }
        if (daGewesen) {
            QByteArray kopieGeblieben;
            if (const int e2 = altBehalten(w, alt, schritt, kopieGeblieben)) {
                if (!kopieGeblieben.isEmpty())
                    uebrig << imOrdner(w, kopieGeblieben);
                aufraeumen(false);
                melde(s.pfad, FehlerGeraet, DateiFehlerText(e2, schritt), QFileDevice::WriteError);
                if (fehler)
                    fehler->zielFehlt = e2 == ENOENT;
                return false;
            }
        }
    }

    // 2. In place, in the order given (the companion first). A failure on
    //    the way, or a folder that is no longer where it was named, puts every
    //    target back as it was.
    for (size_t i = 0; i < arbeit.size(); ++i) {
        Ziel& z = arbeit[i];
        index = qsizetype(i);
        const bool erlaubt = !umbenennHaken() || umbenennHaken()(int(i), z.pfad);
        if (!erlaubt || ::renameat(z.ordner, z.temp.constData(), z.ordner, z.name.constData()) != 0) {
            const int e = erlaubt ? errno : EACCES;
            aufraeumen(true);
            return melde(z.pfad, FehlerGeraet, DateiFehlerText(e, DateiSchritt::Umbenennen), QFileDevice::RenameError);
        }
        z.ersetzt = true;
    }
    for (size_t i = 0; i < arbeit.size(); ++i) {
        const Ziel& z = arbeit[i];
        index = qsizetype(i);
        const int e = gleicherOrdner(QFileInfo(z.pfad).absolutePath(), z.ordner);
        if (e == 0)
            continue;
        aufraeumen(true);
        if (e < 0)
            return melde(z.pfad, FehlerPfadNichtGefunden, DicFormat(8050, {QDir::toNativeSeparators(z.pfad)}),
                         QFileDevice::RenameError);
        // The folder could not be looked at: whether it is still where the
        // user named it is not known, so the save does not count.
        const int nummer = e == EIO ? FehlerDiskVoll
                           : e == EACCES || e == EPERM ? FehlerKeineBerechtigung
                                                       : FehlerPfadZugriff;
        return melde(z.pfad, nummer, DateiFehlerText(e), QFileDevice::RenameError);
    }
    // What this call could not remove stays until a later save of the
    // target; what earlier ones left goes now.
    for (const Ziel& z : arbeit)
        resteEntfernen(z.ordner, z.name, z.laengste, false);
    aufraeumen(false);
    return true;
}

} // namespace lunqar
