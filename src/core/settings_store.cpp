#include "core/settings_store.h"

#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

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

IniDocument load(bool* lesbar)
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) {
        if (lesbar)
            *lesbar = false;
        return {};
    }
    if (lesbar)
        *lesbar = true;
    // A settings file is a few kilobytes; anything far larger is not ours.
    const QByteArray bytes = f.read(4 * 1024 * 1024);
    return IniDocument::parse(bytes);
}

bool save(const IniDocument& doc)
{
    const QString p = path();
    const QFileInfo info(p);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return SicherSchreiben(p, doc.toBytes());
}

bool treeExists()
{
    return !load().isEmpty();
}

bool sectionExists(const QString& section)
{
    return load().hasSection(section);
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
    return load().value(section, key);
}

bool writeValue(const QString& section, const QString& key, const QString& value)
{
    bool lesbar = false;
    IniDocument doc = load(&lesbar);
    // Writing back the value that is stored already changes nothing; skipping
    // it spares a file rewrite on every start.
    if (lesbar && doc.value(section, key) == value)
        return true;
    doc.setValue(section, key, value);
    return save(doc);
}

bool deleteTree()
{
    const QString p = path();
    if (!QFileInfo::exists(p))
        return true;
    return QFile::remove(p);
}

} // namespace SettingsStore

} // namespace lunqar
