#include "core/settings_store.h"

#include "core/datei_lesen.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace SettingsStore {

QString path()
{
    const QString env = qEnvironmentVariable("LUNQAR_SETTINGS");
    if (!env.isEmpty())
        return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return base + "/lunqar/lunqar.ini";
}

namespace {

// The file as last read, kept so that reading the same bytes again needs no
// parse. Not guarded: the store is used from the GUI thread only.
struct Kopie {
    QString pfad;
    QByteArray bytes;
    IniDocument doc;
};

std::optional<Kopie>& kopie()
{
    static std::optional<Kopie> k;
    return k;
}

SettingsStore::Lesart letzteLesart_ = SettingsStore::Lesart::Unlesbar;

// How long a mount may show no file while another program renames its new
// one over it, as a save waits for it.
constexpr std::chrono::milliseconds kAugenblick{50};
// How often the start looks again for a missing file within kStartNachlesen.
constexpr std::chrono::milliseconds kStartTakt{5};

// Reads only a regular file within the size limit, without waiting for a
// FIFO's writer (core/datei_lesen.h).
DateiZustand lesen(const QString& p, QByteArray& bytes)
{
    // Read to the end, whatever the length said: the file may grow meanwhile.
    DateiInhalt d = DateiLesen(p, kGroesteEinstellungsDatei + 1, kGroesteEinstellungsDatei);
    bytes.clear();
    switch (d.befund) {
    case LeseBefund::Fehlt: return DateiZustand::Fehlt;
    case LeseBefund::KeineDatei: return DateiZustand::KeineDatei;
    case LeseBefund::ZuGross: return DateiZustand::ZuGross;
    case LeseBefund::Unlesbar: return DateiZustand::Unlesbar;
    case LeseBefund::ZuKurz: // no shortest length asked for: an empty file is read
    case LeseBefund::Gelesen: break;
    }
    bytes = std::move(d.bytes);
    return DateiZustand::Gelesen;
}

int schreibvorgaenge_ = 0;
// Read by tests from another thread while a write waits.
std::atomic<int> sperrVersuche_{0};
int sperrFrist_ = 0;
int startNachlesen_ = 0;
EinstellungsFehler letzterFehler_;

std::function<void()>& leseHaken()
{
    static std::function<void()> h;
    return h;
}

int sperrFrist()
{
    return sperrFrist_ > 0 ? sperrFrist_ : kSperrFrist;
}

// The file system gives no lock here: a mount without locks (ENOLCK), NFS on
// a descriptor not open for writing (EBADF), a FUSE or other mount that does
// not pass locks on (EOPNOTSUPP, ENOSYS, EINVAL).
bool keineSperreHier(int e)
{
    return e == ENOLCK || e == EOPNOTSUPP || e == ENOTSUP || e == ENOSYS || e == EINVAL || e == EBADF;
}

// Another holds it: EWOULDBLOCK, and EACCES, as the SMB client answers a lock
// another client holds.
bool belegt(int e)
{
    return e == EWOULDBLOCK || e == EAGAIN || e == EACCES;
}

// The settings lock, held from construction to destruction when stand() is
// Gehalten. An flock on a file of its own that stays in place: one that is
// removed and created again could be locked twice, once under each of its
// names.
class Sperre {
public:
    enum class Stand {
        Gehalten,
        OhneSperre,   // the file system gives no lock: go ahead without
        Belegt,       // another program held it longer than the wait, or at the one ask
        KeineDatei,   // a folder, a FIFO or a device at the lock's path
        Verweigert,   // the lock file cannot be opened (fehler())
        Misslungen,   // the lock file is open, the lock failed otherwise (fehler(): an I/O error)
    };

    // The lock file is made when missing. warten: while another program
    // holds it, asked for again for up to sperrFrist(); else asked once.
    Sperre(const QString& pfad, bool warten)
    {
        // Opened for reading and writing, as an exclusive lock on NFS needs;
        // only for reading where that is all this user may (a lock file
        // another user made). Without waiting: a FIFO is not waited on.
        const QByteArray p = QFile::encodeName(pfad);
        const int art = O_NONBLOCK | O_CLOEXEC | O_CREAT;
        fd_ = ::open(p.constData(), O_RDWR | art, 0666);
        if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd_ = ::open(p.constData(), O_RDONLY | art, 0666);
        if (fd_ < 0) {
            fehler_ = errno;
            stand_ = fehler_ == EISDIR ? Stand::KeineDatei : Stand::Verweigert;
            return;
        }
        struct stat st;
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            schliessen();
            stand_ = Stand::KeineDatei;
            return;
        }
        int e = EINTR;
        while (e == EINTR)
            e = versuchen();
        if (e == 0 || !belegt(e))
            return;
        if (!warten) {
            ende(Stand::Belegt);
            return;
        }
        abwarten();
    }
    ~Sperre() { schliessen(); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;
    Stand stand() const { return stand_; }
    int fehler() const { return fehler_; }

private:
    // Asks once; the stand is set unless another holds the lock (or the ask
    // was interrupted). The system's answer, 0 when held now.
    int versuchen()
    {
        ++sperrVersuche_;
        const int e = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (e == 0) {
            stand_ = Stand::Gehalten;
        } else if (keineSperreHier(e)) {
            ende(Stand::OhneSperre);
        } else if (!belegt(e) && e != EINTR) {
            // Any other answer (an I/O error): the lock cannot be had.
            fehler_ = e;
            ende(Stand::Misslungen);
        }
        return e;
    }
    // Asks again every few milliseconds while another program writes (it
    // holds the lock for the milliseconds of one write, and the lock goes
    // when that program ends), at most sperrFrist(): a program that holds it
    // longer (stopped, hung, a backup tool) must not freeze this one.
    void abwarten()
    {
        const int frist = sperrFrist();
        QElapsedTimer uhr;
        uhr.start();
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const int e = versuchen();
            if (e != EINTR && !belegt(e))
                return;
        } while (uhr.elapsed() < frist);
        ende(Stand::Belegt);
    }
    void ende(Stand s)
    {
        schliessen();
        stand_ = s;
    }
    void schliessen()
    {
        // Closing the last descriptor releases the lock.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    int fehler_ = 0;
    Stand stand_ = Stand::Verweigert;
};

EinstellungsFehler fehlerArt(EinstellungsFehler::Art art, const QString& pfad)
{
    EinstellungsFehler f;
    f.art = art;
    f.pfad = pfad;
    return f;
}

// Why a lock that is not held (and not refused by the file system) stops a
// write.
EinstellungsFehler sperrFehler(const Sperre& s, const QString& sperrDatei)
{
    EinstellungsFehler f;
    f.pfad = sperrDatei;
    f.systemFehler = s.fehler();
    switch (s.stand()) {
    case Sperre::Stand::Belegt:
        f.art = EinstellungsFehler::Art::SperreBelegt;
        break;
    case Sperre::Stand::KeineDatei:
        f.art = EinstellungsFehler::Art::SperreKeineDatei;
        break;
    case Sperre::Stand::Misslungen:
        f.art = EinstellungsFehler::Art::SperreMisslungen;
        break;
    default:
        // Not there and not to be made: the folder is closed to this user.
        // Any other cause (a full disk or quota, no descriptors left) is
        // named in the system's words.
        if (!QFileInfo::exists(sperrDatei)
            && (s.fehler() == EACCES || s.fehler() == EPERM || s.fehler() == EROFS)) {
            f.art = EinstellungsFehler::Art::OrdnerGesperrt;
            f.pfad = QFileInfo(sperrDatei).absolutePath();
        } else {
            f.art = EinstellungsFehler::Art::SperreVerweigert;
        }
        break;
    }
    return f;
}

// The file parsed as it is now; null when it is missing or cannot be read.
// The parse of the read before is reused only when the bytes are the same.
// zuletzt: a missing file reads as this program last read or wrote it (a
// read outside a write); *zustand still says it is missing.
const IniDocument* gelesen(DateiZustand* zustand = nullptr, bool zuletzt = true)
{
    std::optional<Kopie>& k = kopie();
    const QString p = SettingsStore::path();
    QByteArray bytes;
    const DateiZustand z = lesen(p, bytes);
    if (zustand)
        *zustand = z;
    if (z == DateiZustand::Fehlt && k && k->pfad != p)
        k.reset();
    if (z == DateiZustand::Fehlt && zuletzt && k) {
        // Some network and FUSE mounts show no file for a moment while
        // another program renames its new one over it, and a read must not
        // wait for that (a measuring window polls): the values read a moment
        // ago serve, never the defaults. Kept until the file is there again.
        letzteLesart_ = SettingsStore::Lesart::Zuletzt;
        return &k->doc;
    }
    if (z != DateiZustand::Gelesen) {
        // A file that is there and is not ours to read is not the one read
        // before; a missing one may be back in a moment.
        if (z != DateiZustand::Fehlt)
            k.reset();
        letzteLesart_ = SettingsStore::Lesart::Unlesbar;
        return nullptr;
    }
    if (k && k->pfad == p && k->bytes == bytes) {
        letzteLesart_ = SettingsStore::Lesart::GleicherInhalt;
    } else {
        k.emplace();
        k->pfad = p;
        k->doc = IniDocument::parse(bytes);
        k->bytes = std::move(bytes);
        letzteLesart_ = SettingsStore::Lesart::Geparst;
    }
    return &k->doc;
}

// Whether the folder of a missing settings file shows that a file may have
// been there a moment ago: it holds anything (the lock file, another
// program's new file, the file's own name where a mount lists it but does
// not open it). A first start finds no folder, or an empty one.
bool spurenEinerDatei(const QString& p)
{
    return !QDir(QFileInfo(p).absolutePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot);
}

} // namespace

IniDocument load(bool* lesbar)
{
    const IniDocument* doc = gelesen();
    if (lesbar)
        *lesbar = doc != nullptr;
    return doc ? *doc : IniDocument();
}

DateiZustand zustandBeimStart()
{
    kopie().reset();
    DateiZustand z = DateiZustand::Fehlt;
    auto schauen = [&z] {
        if (leseHaken())
            leseHaken()();
        gelesen(&z, false);
    };
    schauen();
    if (z != DateiZustand::Fehlt || !spurenEinerDatei(path()))
        return z;
    // Looked for again before the start asks whether to make one: a mount
    // that shows no file while another program renames its new one over it
    // shows it again within milliseconds.
    const int frist = startNachlesen_ > 0 ? startNachlesen_ : kStartNachlesen;
    QElapsedTimer uhr;
    uhr.start();
    do {
        std::this_thread::sleep_for(kStartTakt);
        schauen();
    } while (z == DateiZustand::Fehlt && uhr.elapsed() < frist);
    return z;
}

Lesart letzteLesart()
{
    return letzteLesart_;
}

int schreibvorgaenge()
{
    return schreibvorgaenge_;
}

int sperrVersuche()
{
    return sperrVersuche_;
}

QString sperrPfad()
{
    return path() + QStringLiteral(".lock");
}

bool aendern(const std::function<bool(IniDocument&)>& aenderung, Anlass anlass)
{
    letzterFehler_ = EinstellungsFehler();
    const QString p = path();
    auto fehler = [](EinstellungsFehler f) {
        letzterFehler_ = std::move(f);
        return false;
    };
    auto nichtUnsere = [&](DateiZustand z) {
        EinstellungsFehler f = fehlerArt(EinstellungsFehler::Art::DateiNichtUnsere, p);
        f.zustand = z;
        return fehler(f);
    };
    // Compared first, without the lock: a change the file holds already
    // costs neither lock nor write, so what the program stores at every
    // reading asks for the lock only when it changed.
    DateiZustand z = DateiZustand::Fehlt;
    if (const IniDocument* jetzt = gelesen(&z, false)) {
        IniDocument probe = *jetzt;
        if (!aenderung(probe))
            return true;
    } else if (z != DateiZustand::Fehlt) {
        return nichtUnsere(z);   // not ours to replace
    } else if (anlass == Anlass::Selbst) {
        // Never waited for: the next reading or search stores it again.
        return fehler(fehlerArt(EinstellungsFehler::Art::DateiFehlt, p));
    }
    // The lock file lies beside the settings file, so the folder comes
    // first; only the default tree makes it.
    const QString ordner = QFileInfo(p).absolutePath();
    if (anlass == Anlass::Anlegen) {
        if (!QDir().mkpath(ordner))
            return fehler(fehlerArt(EinstellungsFehler::Art::OrdnerGesperrt, ordner));
    } else if (!QFileInfo(ordner).isDir()) {
        return fehler(fehlerArt(EinstellungsFehler::Art::DateiFehlt, p));
    }
    const Sperre sperre(sperrPfad(), anlass != Anlass::Selbst);
    const bool gehalten = sperre.stand() == Sperre::Stand::Gehalten;
    if (!gehalten && sperre.stand() != Sperre::Stand::OhneSperre)
        return fehler(sperrFehler(sperre, sperrPfad()));
    // Read under the lock: what another program wrote a moment ago is in it.
    auto lesenJetzt = [&z] {
        if (leseHaken())
            leseHaken()();
        return gelesen(&z, false);
    };
    const IniDocument* gelesenesDoc = lesenJetzt();
    if (!gelesenesDoc && z == DateiZustand::Fehlt && anlass == Anlass::Benutzer) {
        // Another program (one on a mount without locks, or an outside tool
        // that takes none) renaming its new file over it, on a mount that
        // shows no file meanwhile: read again after a moment.
        std::this_thread::sleep_for(kAugenblick);
        gelesenesDoc = lesenJetzt();
    }
    if (!gelesenesDoc && z != DateiZustand::Fehlt)
        return nichtUnsere(z);
    // Only the default tree is made from nothing: a change written into an
    // empty document would replace every setting by its own rows.
    if (!gelesenesDoc && anlass != Anlass::Anlegen)
        return fehler(fehlerArt(EinstellungsFehler::Art::DateiFehlt, p));
    IniDocument doc = gelesenesDoc ? *gelesenesDoc : IniDocument();
    if (!aenderung(doc))
        return true;
    EinstellungsFehler f = fehlerArt(EinstellungsFehler::Art::Schreiben, p);
    QByteArray bytes = doc.toBytes();
    if (!SicherSchreiben(p, bytes, &f.schreib)) {
        // Gone between the read and the write, as another program renames
        // its new file over it: nothing is made of the change's rows.
        if (f.schreib.zielFehlt)
            return fehler(fehlerArt(EinstellungsFehler::Art::DateiFehlt, p));
        return fehler(f);
    }
    ++schreibvorgaenge_;
    // What a read gives after a write is the file as written, parsed again
    // (a name written with blanks reads back trimmed); kept as the file last
    // read, so the next read of the same bytes needs no parse.
    Kopie& k = kopie().emplace();
    k.pfad = p;
    k.doc = IniDocument::parse(bytes);
    k.bytes = std::move(bytes);
    // What writes of killed programs left beside the file: the save removed
    // those untouched for a minute, as every save does; under the lock no
    // other program can be in the middle of a write, so every one goes.
    if (gehalten)
        SchreibResteEntfernen(p, true);
    return true;
}

const EinstellungsFehler& letzterFehler()
{
    return letzterFehler_;
}

void SetzeSperrFrist(int ms)
{
    sperrFrist_ = ms;
}

void SetzeStartNachlesen(int ms)
{
    startNachlesen_ = ms;
}

void SetzeResteAlter(int sekunden)
{
    SetzeSchreibResteAlter(sekunden);
}

void SetzeLeseHaken(std::function<void()> haken)
{
    leseHaken() = std::move(haken);
}

bool treeExists()
{
    const IniDocument* doc = gelesen();
    return doc && !doc->isEmpty();
}

bool sectionExists(const QString& section)
{
    const IniDocument* doc = gelesen();
    return doc && doc->hasSection(section);
}

bool createSection(const QString& section)
{
    bool neu = false;
    const bool geschrieben = aendern([&](IniDocument& doc) { return neu = doc.addSection(section); });
    return geschrieben && neu;
}

bool deleteSection(const QString& section)
{
    bool weg = false;
    const bool geschrieben = aendern([&](IniDocument& doc) { return weg = doc.removeSection(section); });
    return geschrieben && weg;
}

std::optional<QString> readValue(const QString& section, const QString& key)
{
    const IniDocument* doc = gelesen();
    if (!doc)
        return std::nullopt;
    return doc->value(section, key);
}

bool writeValue(const QString& section, const QString& key, const QString& value, Anlass anlass)
{
    return aendern(
        [&](IniDocument& doc) {
            // Writing back the value that is stored already changes nothing.
            return doc.setValue(section, key, value);
        },
        anlass);
}

bool deleteTree()
{
    kopie().reset();
    const QString p = path();
    if (!QFileInfo::exists(p))
        return true;
    const Sperre sperre(sperrPfad(), true);
    if (sperre.stand() != Sperre::Stand::Gehalten && sperre.stand() != Sperre::Stand::OhneSperre)
        return false;
    return QFile::remove(p);
}

} // namespace SettingsStore

} // namespace lunqar
