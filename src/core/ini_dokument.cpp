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

const char* const kEnden[] = {"", "\n", "\r\n"};

bool leerText(const QByteArray& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QByteArray IniDocument::bytes(const Zeile& z) const
{
    // A view of the bytes read, valid while this document holds them.
    return z.eigen ? geschrieben_[size_t(z.anfang)] : QByteArray::fromRawData(quelle_.constData() + z.anfang, z.laenge);
}

bool IniDocument::leer(const Zeile& z) const
{
    return leerText(bytes(z));
}

IniDocument::Zeile IniDocument::neueZeile(const QByteArray& text)
{
    geschrieben_.push_back(text);
    Zeile z;
    z.anfang = qsizetype(geschrieben_.size() - 1);
    z.ende = zeilenEnde_;
    z.eigen = true;
    return z;
}

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    doc.quelle_ = bytes;
    const char* const daten = doc.quelle_.constData();
    const qsizetype groesse = doc.quelle_.size();
    qsizetype anfang = 0;
    if (doc.quelle_.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = true;
        anfang = 3;
    }
    // The keys seen so far in each section (whichever of its headers they
    // stand under), case folded: a duplicate is found in one look-up,
    // however many keys a section holds.
    std::vector<QSet<QString>> gefaltet;   // beside sektionen_
    QHash<QString, int> sektionen;          // case-folded name -> index in sektionen_
    QSet<QString>* schluessel = nullptr;
    bool endeGesehen = false;
    while (anfang < groesse) {
        const qsizetype nl = doc.quelle_.indexOf('\n', anfang);
        Zeile z;
        z.anfang = anfang;
        if (nl < 0) {
            z.laenge = groesse - anfang;
            anfang = groesse;
        } else {
            const bool cr = nl > anfang && daten[nl - 1] == '\r';
            z.laenge = nl - anfang - (cr ? 1 : 0);
            z.ende = cr ? 2 : 1;
            anfang = nl + 1;
            if (!endeGesehen)
                doc.zeilenEnde_ = z.ende;
            endeGesehen = true;
        }
        // Each line on its own: bytes that are no UTF-8 read as U+FFFD in
        // the values, and stay as they are in the file. A blank line needs
        // no decoding.
        const QString line = z.laenge ? QString::fromUtf8(daten + z.anfang, z.laenge) : QString();
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']') && t.size() >= 2) {
            const QString name = decode(t.mid(1, t.size() - 2).trimmed());
            const QString gefaltetName = name.toCaseFolded();
            auto it = sektionen.constFind(gefaltetName);
            if (it == sektionen.constEnd()) {
                it = sektionen.insert(gefaltetName, int(doc.sektionen_.size()));
                doc.sektionen_.push_back(name);
                gefaltet.emplace_back();
            }
            doc.bloecke_.push_back({*it, z, {}});
            schluessel = &gefaltet[size_t(*it)];
            continue;
        }
        if (!schluessel) {
            // Lines before the first section belong to no section: they are
            // never read as values.
            doc.vorspann_.push_back(z);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        const bool comment = t.isEmpty() || t.startsWith(';') || t.startsWith('#');
        if (!comment && eq > 0 && !line.left(eq).trimmed().isEmpty()) {
            const QString key = decode(line.left(eq).trimmed());
            // The first occurrence is the value; a later one is kept as text.
            if (!schluessel->contains(key.toCaseFolded())) {
                schluessel->insert(key.toCaseFolded());
                z.eintrag = int(doc.eintraege_.size());
                doc.eintraege_.push_back({key, decode(line.mid(eq + 1))});
            }
        }
        doc.bloecke_.back().zeilen.push_back(z);
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    out.reserve(quelle_.size() + 64 * qsizetype(geschrieben_.size()));
    if (bom_)
        out += "\xEF\xBB\xBF";
    auto anhaengen = [&](const Zeile& z) {
        out += bytes(z);
        out += kEnden[z.ende];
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

int IniDocument::sektion(const QString& section) const
{
    for (size_t i = 0; i < sektionen_.size(); ++i)
        if (sameName(sektionen_[i], section))
            return int(i);
    return -1;
}

IniDocument::Block* IniDocument::ersterBlock(const QString& section)
{
    return const_cast<Block*>(std::as_const(*this).ersterBlock(section));
}

const IniDocument::Block* IniDocument::ersterBlock(const QString& section) const
{
    const int s = sektion(section);
    for (const Block& b : bloecke_)
        if (s >= 0 && b.sektion == s)
            return &b;
    return nullptr;
}

const IniDocument::Zeile* IniDocument::zeile(const QString& section, const QString& key) const
{
    const int s = sektion(section);
    if (s < 0)
        return nullptr;
    for (const Block& b : bloecke_) {
        if (b.sektion != s)
            continue;
        for (const Zeile& z : b.zeilen)
            if (z.eintrag >= 0 && sameName(eintraege_[size_t(z.eintrag)].key, key))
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

bool IniDocument::hasSection(const QString& section) const
{
    return sektion(section) >= 0;
}

bool IniDocument::addSection(const QString& section)
{
    if (hasSection(section))
        return false;
    // A blank line before it, as between every two sections the program
    // writes; a last line without its end gets one.
    if (Zeile* letzte = letzteZeile()) {
        if (letzte->ende == 0)
            letzte->ende = zeilenEnde_;
        if (!leer(*letzte)) {
            const Zeile blank = neueZeile(QByteArray());
            if (bloecke_.empty())
                vorspann_.push_back(blank);
            else
                bloecke_.back().zeilen.push_back(blank);
        }
    }
    const Zeile kopf = neueZeile('[' + encode(section, true).toUtf8() + ']');
    sektionen_.push_back(section);
    bloecke_.push_back({int(sektionen_.size() - 1), kopf, {}});
    return true;
}

bool IniDocument::removeSection(const QString& section)
{
    const int s = sektion(section);
    if (s < 0)
        return false;
    bloecke_.erase(std::remove_if(bloecke_.begin(), bloecke_.end(), [s](const Block& b) { return b.sektion == s; }),
                   bloecke_.end());
    sektionen_.erase(sektionen_.begin() + s);
    for (Block& b : bloecke_)
        if (b.sektion > s)
            --b.sektion;
    return true;
}

QStringList IniDocument::sectionNames() const
{
    return QStringList(sektionen_.begin(), sektionen_.end());
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    if (const Zeile* z = zeile(section, key))
        return eintraege_[size_t(z->eintrag)].value;
    return std::nullopt;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QByteArray wert = encode(value, false).toUtf8();
    if (Zeile* z = zeile(section, key)) {
        // A row whose value stays as every reader reads it (trimmed) keeps
        // its bytes, whatever blanks stand around it and whatever blanks the
        // new value brings ("2" into "BaudRate= 2", " 2" into "BaudRate=2").
        if (eintraege_[size_t(z->eintrag)].value.trimmed() == value.trimmed())
            return false;
        // The row's key stays as it stands (its case, its blanks), and so do
        // the blanks and tabs around its value, which every reader trims,
        // where the new value brings none of its own (a number stored as
        // " 2" brings its blank): only the value between them is the
        // program's. A blank right after a bare "=" is the blank of a number
        // the program stored (" 8"), not a layout: a text put in its place
        // ("12 s") is written as it is.
        const QByteArray alt = bytes(*z);
        const qsizetype gleich = alt.indexOf('=') + 1;
        auto abstand = [](char c) { return c == ' ' || c == '\t'; };
        qsizetype anfang = gleich;
        if (gleich >= 2 && abstand(alt[gleich - 2]))
            while (anfang < alt.size() && abstand(alt[anfang]))
                ++anfang;
        qsizetype ende = alt.size();
        while (ende > anfang && abstand(alt[ende - 1]))
            --ende;
        if (!wert.isEmpty() && abstand(wert.front()))
            anfang = gleich;
        if (!wert.isEmpty() && abstand(wert.back()))
            ende = alt.size();
        const QByteArray zeile = alt.left(anfang) + wert + alt.mid(ende);
        if (zeile == alt)
            return false;
        const int eintrag = z->eintrag;
        const quint8 zeilenEnde = z->ende;
        *z = neueZeile(zeile);
        z->eintrag = eintrag;
        z->ende = zeilenEnde;
        // As a parse of the new line gives it.
        eintraege_[size_t(eintrag)].value = decode(QString::fromUtf8(zeile.mid(gleich)));
        return true;
    }
    Block* b = ersterBlock(section);
    if (!b) {
        addSection(section);
        b = &bloecke_.back();
    }
    // After the last line of the section that is not blank: the blank line
    // before the next section stays where it is.
    auto pos = b->zeilen.end();
    while (pos != b->zeilen.begin() && leer(*std::prev(pos)))
        --pos;
    Zeile& davor = pos == b->zeilen.begin() ? b->kopf : *std::prev(pos);
    if (davor.ende == 0)
        davor.ende = zeilenEnde_;
    Zeile z = neueZeile(encode(key, true).toUtf8() + '=' + wert);
    z.eintrag = int(eintraege_.size());
    eintraege_.push_back({key, value});
    b->zeilen.insert(pos, z);
    return true;
}

bool IniDocument::removeValue(const QString& section, const QString& key)
{
    const int s = sektion(section);
    for (Block& b : bloecke_) {
        if (s < 0 || b.sektion != s)
            continue;
        for (auto it = b.zeilen.begin(); it != b.zeilen.end(); ++it) {
            if (it->eintrag >= 0 && sameName(eintraege_[size_t(it->eintrag)].key, key)) {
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
    const int s = sektion(section);
    for (const Block& b : bloecke_)
        if (s >= 0 && b.sektion == s)
            for (const Zeile& z : b.zeilen)
                if (z.eintrag >= 0)
                    out << eintraege_[size_t(z.eintrag)].key;
    return out;
}

} // namespace lunqar
