#include "core/ini_dokument.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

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

bool leer(const QByteArray& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    qsizetype anfang = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = bytes.first(3);
        anfang = 3;
    }
    // The keys seen so far in each section (by its first block), case
    // folded: a duplicate is found in one look-up, however many keys a
    // section holds.
    std::vector<QSet<QString>> gefaltet;
    QHash<QString, size_t> sektionen;   // case-folded name -> index in gefaltet
    QSet<QString>* schluessel = nullptr;
    bool endeGesehen = false;
    while (anfang < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', anfang);
        Zeile z;
        if (nl < 0) {
            z.text = bytes.sliced(anfang);
            anfang = bytes.size();
        } else {
            const bool cr = nl > anfang && bytes[nl - 1] == '\r';
            z.text = bytes.sliced(anfang, nl - anfang - (cr ? 1 : 0));
            z.ende = cr ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            anfang = nl + 1;
            if (!endeGesehen)
                doc.zeilenEnde_ = z.ende;
            endeGesehen = true;
        }
        // Each line on its own: bytes that are no UTF-8 read as U+FFFD in
        // the values, and stay as they are in the file.
        const QString line = QString::fromUtf8(z.text);
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']') && t.size() >= 2) {
            const QString name = decode(t.mid(1, t.size() - 2).trimmed());
            const QString gefaltetName = name.toCaseFolded();
            auto it = sektionen.constFind(gefaltetName);
            if (it == sektionen.constEnd()) {
                it = sektionen.insert(gefaltetName, gefaltet.size());
                gefaltet.emplace_back();
            }
            doc.bloecke_.push_back({name, std::move(z), {}});
            schluessel = &gefaltet[*it];
            continue;
        }
        if (!schluessel) {
            // Lines before the first section belong to no section: they are
            // never read as values.
            doc.vorspann_.push_back(std::move(z));
            continue;
        }
        std::vector<Zeile>& zeilen = doc.bloecke_.back().zeilen;
        const qsizetype eq = line.indexOf('=');
        const bool comment = t.isEmpty() || t.startsWith(';') || t.startsWith('#');
        if (!comment && eq > 0 && !line.left(eq).trimmed().isEmpty()) {
            const QString key = decode(line.left(eq).trimmed());
            // The first occurrence is the value; a later one is kept as text.
            if (!schluessel->contains(key.toCaseFolded())) {
                schluessel->insert(key.toCaseFolded());
                z.key = key;
                z.value = decode(line.mid(eq + 1));
            }
        }
        zeilen.push_back(std::move(z));
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out = bom_;
    auto anhaengen = [&out](const Zeile& z) {
        out += z.text;
        out += z.ende;
    };
    for (const Zeile& z : vorspann_)
        anhaengen(z);
    for (const Block& b : bloecke_) {
        anhaengen(b.kopf);
        for (const Zeile& z : b.zeilen)
            anhaengen(z);
    }
    return out;
}

IniDocument::Block* IniDocument::ersterBlock(const QString& section)
{
    for (Block& b : bloecke_)
        if (sameName(b.name, section))
            return &b;
    return nullptr;
}

const IniDocument::Block* IniDocument::ersterBlock(const QString& section) const
{
    for (const Block& b : bloecke_)
        if (sameName(b.name, section))
            return &b;
    return nullptr;
}

const IniDocument::Zeile* IniDocument::zeile(const QString& section, const QString& key) const
{
    for (const Block& b : bloecke_) {
        if (!sameName(b.name, section))
            continue;
        for (const Zeile& z : b.zeilen)
            if (!z.key.isEmpty() && sameName(z.key, key))
                return &z;
    }
    return nullptr;
}

IniDocument::Zeile* IniDocument::zeile(const QString& section, const QString& key)
{
    return const_cast<Zeile*>(std::as_const(*this).zeile(section, key));
}

IniDocument::Zeile* IniDocument::letzteZeile()
{
    if (!bloecke_.empty())
        return bloecke_.back().zeilen.empty() ? &bloecke_.back().kopf : &bloecke_.back().zeilen.back();
    return vorspann_.empty() ? nullptr : &vorspann_.back();
}

IniDocument::Zeile IniDocument::neueZeile(const QByteArray& text) const
{
    return {text, zeilenEnde_, QString(), QString()};
}

bool IniDocument::hasSection(const QString& section) const
{
    return ersterBlock(section) != nullptr;
}

bool IniDocument::addSection(const QString& section)
{
    if (ersterBlock(section))
        return false;
    // A blank line before it, as between every two sections the program
    // writes; a last line without its end gets one.
    if (Zeile* letzte = letzteZeile()) {
        if (letzte->ende.isEmpty())
            letzte->ende = zeilenEnde_;
        if (!leer(letzte->text)) {
            if (bloecke_.empty())
                vorspann_.push_back(neueZeile(QByteArray()));
            else
                bloecke_.back().zeilen.push_back(neueZeile(QByteArray()));
        }
    }
    bloecke_.push_back({section, neueZeile('[' + encode(section, true).toUtf8() + ']'), {}});
    return true;
}

bool IniDocument::removeSection(const QString& section)
{
    const auto weg = std::remove_if(bloecke_.begin(), bloecke_.end(),
                                    [&](const Block& b) { return sameName(b.name, section); });
    if (weg == bloecke_.end())
        return false;
    bloecke_.erase(weg, bloecke_.end());
    return true;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Block& b : bloecke_) {
        bool neu = true;
        for (const QString& n : names)
            neu = neu && !sameName(n, b.name);
        if (neu)
            names << b.name;
    }
    return names;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    if (const Zeile* z = zeile(section, key))
        return z->value;
    return std::nullopt;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QByteArray wert = encode(value, false).toUtf8();
    if (Zeile* z = zeile(section, key)) {
        // The row's key stays as it stands (its case, its blanks): only the
        // value after the first "=" is the program's.
        z->text = z->text.left(z->text.indexOf('=') + 1) + wert;
        z->value = value;
        return;
    }
    Block* b = ersterBlock(section);
    if (!b) {
        addSection(section);
        b = &bloecke_.back();
    }
    // After the last line of the section that is not blank: the blank line
    // before the next section stays where it is.
    auto pos = b->zeilen.end();
    while (pos != b->zeilen.begin() && leer(std::prev(pos)->text))
        --pos;
    Zeile& davor = pos == b->zeilen.begin() ? b->kopf : *std::prev(pos);
    if (davor.ende.isEmpty())
        davor.ende = zeilenEnde_;
    Zeile z = neueZeile(encode(key, true).toUtf8() + '=' + wert);
    z.key = key;
    z.value = value;
    b->zeilen.insert(pos, std::move(z));
}

bool IniDocument::removeValue(const QString& section, const QString& key)
{
    for (Block& b : bloecke_) {
        if (!sameName(b.name, section))
            continue;
        for (auto it = b.zeilen.begin(); it != b.zeilen.end(); ++it) {
            if (!it->key.isEmpty() && sameName(it->key, key)) {
                b.zeilen.erase(it);
                return true;
            }
        }
    }
    return false;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    for (const Block& b : bloecke_)
        if (sameName(b.name, section))
            for (const Zeile& z : b.zeilen)
                if (!z.key.isEmpty())
                    out << z.key;
    return out;
}

} // namespace lunqar
