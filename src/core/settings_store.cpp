#include "core/settings_store.h"

#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <ctime>
#include <optional>
#include <sys/stat.h>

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
                current = &doc.sections_.back();
            }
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
        bool duplicate = false;
        for (const Entry& e : current->entries)
            if (!e.key.isEmpty() && sameName(e.key, key))
                duplicate = true;
        if (duplicate) {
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

// What stat says of the file: the same path with all of this unchanged is the
// same content, as long as the timestamps can tell two writes apart (see
// dateiZeitAlt).
struct DateiStand {
    dev_t geraet = 0;
    ino_t inode = 0;
    off_t groesse = 0;
    timespec geaendert{};      // modification
    timespec stand{};          // status change: also set by a rename, chmod or a touch
};

bool gleicheZeit(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const DateiStand& a, const DateiStand& b)
{
    return a.geraet == b.geraet && a.inode == b.inode && a.groesse == b.groesse
           && gleicheZeit(a.geaendert, b.geaendert) && gleicheZeit(a.stand, b.stand);
}

DateiStand standVon(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

qint64 nanosekunden(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool klarVorher(const timespec& zeit, qint64 jetzt)
{
    return dateiZeitAlt(nanosekunden(zeit), jetzt);
}

qint64 jetztNanosekunden()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanosekunden(t);
}

// The file as last read. Not guarded: the store is used from the GUI thread
// only.
struct Kopie {
    QString pfad;
    DateiStand stand;
    QByteArray bytes;
    IniDocument doc;
    bool standGenuegt = false;   // stat alone may vouch for the content
};

std::optional<Kopie>& kopie()
{
    static std::optional<Kopie> k;
    return k;
}

SettingsStore::Lesart letzteLesart_ = SettingsStore::Lesart::Unlesbar;

// The parsed file, from the kept copy while the file is unchanged; null when
// the file cannot be opened.
const IniDocument* gelesen()
{
    std::optional<Kopie>& k = kopie();
    const QString p = SettingsStore::path();
    if (k && k->standGenuegt && k->pfad == p) {
        struct stat st;
        if (::stat(QFile::encodeName(p).constData(), &st) == 0 && standVon(st) == k->stand) {
            letzteLesart_ = SettingsStore::Lesart::GleicherStand;
            return &k->doc;
        }
    }
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) {
        k.reset();
        letzteLesart_ = SettingsStore::Lesart::Unlesbar;
        return nullptr;
    }
    // The clock first, then stat, then the bytes: a write after the clock was
    // read leaves times that dateiZeitAlt does not call old.
    const qint64 jetzt = jetztNanosekunden();
    struct stat st;
    const bool standBekannt = ::fstat(f.handle(), &st) == 0;
    // A settings file is a few kilobytes; anything far larger is not ours.
    QByteArray bytes = f.read(4 * 1024 * 1024);
    if (k && k->bytes == bytes) {
        letzteLesart_ = SettingsStore::Lesart::GleicherInhalt;
    } else {
        k.emplace();
        k->doc = IniDocument::parse(bytes);
        k->bytes = std::move(bytes);
        letzteLesart_ = SettingsStore::Lesart::Geparst;
    }
    k->pfad = p;
    k->stand = standBekannt ? standVon(st) : DateiStand{};
    k->standGenuegt = standBekannt && klarVorher(st.st_mtim, jetzt) && klarVorher(st.st_ctim, jetzt);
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

bool dateiZeitAlt(qint64 zeit, qint64 jetzt)
{
    // Times without nanoseconds come from a file system that keeps whole
    // seconds (FAT: two), or rarely fall on a full second: the wide tick.
    const qint64 tick = zeit % 1000000000 == 0 ? 2000000000LL : 10000000LL;
    return zeit + tick + 1000000000LL < jetzt;
}

Lesart letzteLesart()
{
    return letzteLesart_;
}

bool save(const IniDocument& doc)
{
    // The kept copy goes: what a read gives after a write is the file parsed
    // again, as it always was (a name written with blanks reads back trimmed).
    kopie().reset();
    const QString p = path();
    const QFileInfo info(p);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return SicherSchreiben(p, doc.toBytes());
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
    IniDocument doc = load();
    if (!doc.addSection(section))
        return false;
    return save(doc);
}

bool deleteSection(const QString& section)
{
    IniDocument doc = load();
    if (!doc.removeSection(section))
        return false;
    return save(doc);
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
    const IniDocument* gelesenesDoc = gelesen();
    // Writing back the value that is stored already changes nothing; skipping
    // it spares a file rewrite on every start.
    if (gelesenesDoc && gelesenesDoc->value(section, key) == value)
        return true;
    IniDocument doc = gelesenesDoc ? *gelesenesDoc : IniDocument();
    doc.setValue(section, key, value);
    return save(doc);
}

bool deleteTree()
{
    kopie().reset();
    const QString p = path();
    if (!QFileInfo::exists(p))
        return true;
    return QFile::remove(p);
}

} // namespace SettingsStore

} // namespace lunqar
