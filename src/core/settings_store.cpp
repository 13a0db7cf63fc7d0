#include "core/settings_store.h"

#include "core/datei_lesen.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSet>
#include <QStringDecoder>

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace {

QString encode(const QString& text, bool name)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '\r': out += QLatin1String("%0D"); break;
        case '\n': out += QLatin1String("%0A"); break;
        case '=': out += name ? QLatin1String("%3D") : QLatin1String("="); break;
        case '[': out += name ? QLatin1String("%5B") : QLatin1String("["); break;
        case ']': out += name ? QLatin1String("%5D") : QLatin1String("]"); break;
        default: out += c;
        }
    }
    return out;
}

// Decodes exactly the sequences encode() produces; anything else (a "%" typed
// by hand, "%20") stays as it stands.
QString decode(const QString& text)
{
    if (!text.contains('%'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const QString code = text.mid(i + 1, 2).toUpper();
            QChar c;
            if (code == "25") c = '%';
            else if (code == "0D") c = '\r';
            else if (code == "0A") c = '\n';
            else if (code == "3D") c = '=';
            else if (code == "5B") c = '[';
            else if (code == "5D") c = ']';
            if (!c.isNull()) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder dec(QStringDecoder::Utf8);
    const QString text = dec(data);
    Section* current = nullptr;
    // The keys seen so far in each section, case folded, beside the sections:
    // a duplicate is found in one look-up, however many keys a section holds.
    std::vector<QSet<QString>> gefaltet;
    QSet<QString>* schluessel = nullptr;
    const QStringList lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        if (n == lines.size() - 1 && line.isEmpty())
            break;  // the newline that ends the file
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']') && t.size() >= 2) {
            const QString name = decode(t.mid(1, t.size() - 2).trimmed());
            current = doc.find(name);
            if (!current) {
                doc.sections_.push_back({name, {}});
                gefaltet.emplace_back();
                current = &doc.sections_.back();
            }
            schluessel = &gefaltet[size_t(current - doc.sections_.data())];
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        const bool comment = t.isEmpty() || t.startsWith(';') || t.startsWith('#');
        if (!current) {
            // Lines before the first section belong to no section: they are
            // never read as values, but kept as they stand when rewriting.
            if (!t.isEmpty())
                doc.preamble_.push_back(line);
            continue;
        }
        if (comment || eq <= 0 || line.left(eq).trimmed().isEmpty()) {
            if (!t.isEmpty())
                current->entries.push_back({QString(), QString(), line});
            continue;
        }
        const QString key = decode(line.left(eq).trimmed());
        if (!schluessel->contains(key.toCaseFolded())) {
            schluessel->insert(key.toCaseFolded());
        } else {
            // The first occurrence is the value; the later line is kept as text.
            current->entries.push_back({QString(), QString(), line});
            continue;
        }
        current->entries.push_back({key, decode(line.mid(eq + 1)), QString()});
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QString out;
    for (const QString& l : preamble_)
        out += l + '\n';
    bool first = preamble_.empty();
    for (const Section& s : sections_) {
        if (!first)
            out += '\n';
        first = false;
        out += '[' + encode(s.name, true) + "]\n";
        for (const Entry& e : s.entries) {
            if (e.key.isEmpty())
                out += e.raw + '\n';
            else
                out += encode(e.key, true) + '=' + encode(e.value, false) + '\n';
        }
    }
    return out.toUtf8();
}

IniDocument::Section* IniDocument::find(const QString& section)
{
    for (Section& s : sections_)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

const IniDocument::Section* IniDocument::find(const QString& section) const
{
    for (const Section& s : sections_)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

bool IniDocument::hasSection(const QString& section) const
{
    return find(section) != nullptr;
}

bool IniDocument::addSection(const QString& section)
{
    if (find(section))
        return false;
    sections_.push_back({section, {}});
    return true;
}

bool IniDocument::removeSection(const QString& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (sameName(it->name, section)) {
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    for (const Entry& e : s->entries)
        if (!e.key.isEmpty() && sameName(e.key, key))
            return e.value;
    return std::nullopt;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    Section* s = find(section);
    if (!s) {
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    for (Entry& e : s->entries) {
        if (!e.key.isEmpty() && sameName(e.key, key)) {
            e.value = value;
            return;
        }
    }
    s->entries.push_back({key, value, QString()});
}

bool IniDocument::removeValue(const QString& section, const QString& key)
{
    Section* s = find(section);
    if (!s)
        return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
        if (!it->key.isEmpty() && sameName(it->key, key)) {
            s->entries.erase(it);
            return true;
        }
    }
    return false;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty())
                out << e.key;
    return out;
}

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

// Reads only a regular file within the size limit, without waiting for a
// FIFO's writer (core/datei_lesen.h).
DateiZustand lesen(const QString& p, QByteArray& bytes)
{
    // Read to the end, whatever the length said: the file may grow meanwhile.
    DateiInhalt d = DateiLesen(p, kGroesteEinstellungsDatei + 1);
    bytes.clear();
    switch (d.befund) {
    case LeseBefund::Fehlt: return DateiZustand::Fehlt;
    case LeseBefund::KeineDatei: return DateiZustand::KeineDatei;
    case LeseBefund::Unlesbar: return DateiZustand::Unlesbar;
    case LeseBefund::Gelesen: break;
    }
    if (d.laenge > kGroesteEinstellungsDatei || d.bytes.size() > kGroesteEinstellungsDatei)
        return DateiZustand::ZuGross;
    bytes = std::move(d.bytes);
    return DateiZustand::Gelesen;
}

int schreibvorgaenge_ = 0;
int sperrFrist_ = 0;
EinstellungsFehler letzterFehler_;

int sperrFrist()
{
    return sperrFrist_ > 0 ? sperrFrist_ : kSperrFrist;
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
        Belegt,       // another program held it longer than the wait
        KeineDatei,   // a folder, a FIFO or a device at the lock's path
        Verweigert,   // the lock file cannot be opened (fehler())
    };

    // anlegen: the lock file is made when missing (a write); else a missing
    // lock file is Verweigert with ENOENT.
    Sperre(const QString& pfad, bool anlegen)
    {
        // Opened for reading and writing, as an exclusive lock on NFS needs;
        // only for reading where that is all this user may (a lock file
        // another user made). Without waiting: a FIFO is not waited on.
        const QByteArray p = QFile::encodeName(pfad);
        const int art = O_NONBLOCK | O_CLOEXEC | (anlegen ? O_CREAT : 0);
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
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                stand_ = Stand::Gehalten;
                return;
            }
            if (errno == EWOULDBLOCK)
                break;
            if (errno != EINTR) {
                ohne();
                return;
            }
        }
        abwarten();
    }
    ~Sperre() { schliessen(); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;
    Stand stand() const { return stand_; }
    int fehler() const { return fehler_; }

private:
    // Asks again every few milliseconds while another program writes (it
    // holds the lock for the milliseconds of one write, and the lock goes
    // when that program ends), at most sperrFrist(): a program that holds it
    // longer (stopped, hung, a backup tool) must not freeze this one.
    void abwarten()
    {
        const int frist = sperrFrist();
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < frist) {
            ::usleep(2000);
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                stand_ = Stand::Gehalten;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                ohne();
                return;
            }
        }
        belegt();
    }
    void ohne()
    {
        schliessen();
        stand_ = Stand::OhneSperre;
    }
    void belegt()
    {
        schliessen();
        stand_ = Stand::Belegt;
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

// Removes what writes of killed programs left beside the settings file: new
// contents that never took its place. Only under the lock, when no other
// program can be in the middle of a write.
void resteEntfernen(const QString& pfad)
{
    // They lie where the writes go: beside a linked file's target.
    const QFileInfo link(pfad);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : pfad);
    const QString name = info.fileName();
    // The names SicherSchreiben gives: the file's, ".~neu" and six letters.
    const QRegularExpression muster(QStringLiteral("^") + QRegularExpression::escape(name)
                                    + QStringLiteral("\\.~neu[A-Za-z0-9]{6}$"));
    const QDir ordner(info.absolutePath());
    for (const QString& rest :
         ordner.entryList({name + QStringLiteral(".~neu*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (muster.match(rest).hasMatch())
            QFile::remove(ordner.filePath(rest));
}

// The file parsed as it is now; null when it is missing or cannot be read.
// The parse of the read before is reused only when the bytes are the same.
// unterSperre: the caller holds the settings lock.
const IniDocument* gelesen(DateiZustand* zustand = nullptr, bool unterSperre = false)
{
    std::optional<Kopie>& k = kopie();
    const QString p = SettingsStore::path();
    QByteArray bytes;
    DateiZustand z = lesen(p, bytes);
    if (z == DateiZustand::Fehlt && !unterSperre) {
        // Some network and FUSE mounts show no file for a moment while
        // another program renames its new one over it. Where a lock file
        // shows that settings are kept here, the file is read again once the
        // writer has let the lock go; where the file system gives no lock,
        // once more after a moment.
        const Sperre sperre(SettingsStore::sperrPfad(), false);
        if (sperre.stand() == Sperre::Stand::OhneSperre)
            ::usleep(50000);
        if (sperre.stand() != Sperre::Stand::Verweigert)
            z = lesen(p, bytes);
    }
    if (zustand)
        *zustand = z;
    if (z != DateiZustand::Gelesen) {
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

} // namespace

IniDocument load(bool* lesbar)
{
    const IniDocument* doc = gelesen();
    if (lesbar)
        *lesbar = doc != nullptr;
    return doc ? *doc : IniDocument();
}

DateiZustand zustand()
{
    DateiZustand z = DateiZustand::Fehlt;
    gelesen(&z);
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

QString sperrPfad()
{
    return path() + QStringLiteral(".lock");
}

bool aendern(const std::function<bool(IniDocument&)>& aenderung)
{
    letzterFehler_ = EinstellungsFehler();
    const QString p = path();
    auto fehler = [](EinstellungsFehler f) {
        letzterFehler_ = std::move(f);
        return false;
    };
    // The lock file lies beside the settings file, so the folder comes first.
    const QString ordner = QFileInfo(p).absolutePath();
    if (!QDir().mkpath(ordner))
        return fehler(fehlerArt(EinstellungsFehler::Art::OrdnerGesperrt, ordner));
    const Sperre sperre(sperrPfad(), true);
    const bool gehalten = sperre.stand() == Sperre::Stand::Gehalten;
    if (!gehalten && sperre.stand() != Sperre::Stand::OhneSperre)
        return fehler(sperrFehler(sperre, sperrPfad()));
    // Read under the lock: what another program wrote a moment ago is in it.
    DateiZustand z = DateiZustand::Fehlt;
    const IniDocument* gelesenesDoc = gelesen(&z, true);
    if (!gelesenesDoc && z != DateiZustand::Fehlt) {
        EinstellungsFehler f = fehlerArt(EinstellungsFehler::Art::DateiNichtUnsere, p);
        f.zustand = z;
        return fehler(f);   // not ours to replace
    }
    IniDocument doc = gelesenesDoc ? *gelesenesDoc : IniDocument();
    if (!aenderung(doc))
        return true;
    if (gehalten)
        resteEntfernen(p);
    // The kept copy goes: what a read gives after a write is the file parsed
    // again (a name written with blanks reads back trimmed).
    kopie().reset();
    EinstellungsFehler f = fehlerArt(EinstellungsFehler::Art::Schreiben, p);
    if (!SicherSchreiben(p, doc.toBytes(), &f.schreib))
        return fehler(f);
    ++schreibvorgaenge_;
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

bool writeValue(const QString& section, const QString& key, const QString& value)
{
    return aendern([&](IniDocument& doc) {
        // Writing back the value that is stored already changes nothing;
        // skipping it spares a file rewrite on every start.
        if (doc.value(section, key) == value)
            return false;
        doc.setValue(section, key, value);
        return true;
    });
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
