#include "core/codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lunqar {

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the bytes the code page leaves
// undefined (they map to the control character of the same number).
constexpr char16_t kOberTeil[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t zeichenVon(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t c = kOberTeil[b - 0x80];
        return c ? c : char16_t(b);
    }
    return char16_t(b);
}

const QHash<char16_t, unsigned char>& rueckTabelle()
{
    static const QHash<char16_t, unsigned char> tab = [] {
        QHash<char16_t, unsigned char> t;
        for (int b = 0x80; b <= 0x9F; ++b)
            t.insert(zeichenVon(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return t;
    }();
    return tab;
}

AnsiCodePage& aktuelleSeite()
{
    static AnsiCodePage seite = AnsiCodePage::Westlich1252;
    return seite;
}

// The double-byte code pages come from the converters of Qt's ICU back end,
// under the names of their Windows tables (936 with the euro at 0x80, 932
// with the NEC and IBM extensions).
const char* icuName(AnsiCodePage seite)
{
    return seite == AnsiCodePage::Chinesisch936 ? "windows-936" : "windows-932";
}

// Characters a double-byte code page holds in another form only: the
// full-width forms of the Latin-1 signs, and the bytes that JIS X 0208 and
// GB 2312 give to one character and Windows' tables read as its full-width
// or compatibility twin (a wave dash typed as in "10〜20 mm" is 0x8160
// in 932 and 0xA1AB in 936, which read back as "～"). Each is written
// as its twin where the code page holds the character only that way.
struct Zwilling {
    char16_t zeichen;
    char16_t form;
};
constexpr Zwilling kZwillinge[] = {
    {0x00A2, 0xFFE0}, // cent sign
    {0x00A3, 0xFFE1}, // pound sign
    {0x00A5, 0xFFE5}, // yen sign
    {0x00A6, 0xFFE4}, // broken bar
    {0x00AC, 0xFFE2}, // not sign
    {0x00AF, 0xFFE3}, // macron
    {0x00B5, 0x03BC}, // micro sign: the Greek mu
    {0x00B7, 0x30FB}, // middle dot: the katakana middle dot of 932
    {0x2014, 0x2015}, // em dash: the quotation dash of 932
    {0x2016, 0x2225}, // double vertical line: parallel to, in 932
    {0x203E, 0xFFE3}, // overline
    {0x2212, 0xFF0D}, // minus sign
    {0x301C, 0xFF5E}, // wave dash
    {0x30FB, 0x00B7}, // katakana middle dot: the middle dot of 936
};

char16_t zwillingVon(QStringView zeichen)
{
    if (zeichen.size() != 1)
        return 0;
    for (const Zwilling& z : kZwillinge)
        if (z.zeichen == zeichen.front().unicode())
            return z.form;
    return 0;
}

// The bytes of one character when the code page holds it as it is: the
// bytes read back as the character. Empty otherwise: a best fit of the
// converter, and its substitute for a character it lacks, read back as
// something else. The replacement character of an unreadable text is no
// character of the code page, though 932's substitute reads back as it.
QByteArray gehalten(QStringView zeichen, QStringEncoder& enc, QStringDecoder& dec)
{
    if (zeichen.size() == 1 && zeichen.front() == QChar::ReplacementCharacter)
        return {};
    QByteArray b = enc.encode(zeichen);
    if (b.isEmpty() || QString(dec.decode(b)) != zeichen)
        return {};
    return b;
}

// Character by character, for a text with a character the code page lacks
// and for a field that must end on a character boundary. A character the
// code page holds neither itself nor as its twin becomes "?".
QByteArray zeichenweise(const QString& text, AnsiCodePage seite, std::size_t grenze)
{
    QStringEncoder enc(icuName(seite), QStringConverter::Flag::Stateless);
    QStringDecoder dec(icuName(seite), QStringConverter::Flag::Stateless);
    QByteArray out;
    const qsizetype laenge = text.size();
    for (qsizetype i = 0; i < laenge;) {
        const qsizetype w = (text.at(i).isHighSurrogate() && i + 1 < laenge && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView zeichen = QStringView(text).mid(i, w);
        QByteArray b = gehalten(zeichen, enc, dec);
        if (b.isEmpty()) {
            const char16_t form = zwillingVon(zeichen);
            if (form != 0)
                b = gehalten(QStringView(&form, 1), enc, dec);
        }
        if (b.isEmpty())
            b = QByteArrayLiteral("?");
        if (static_cast<std::size_t>(out.size() + b.size()) > grenze)
            break;
        out += b;
        i += w;
    }
    return out;
}

} // namespace

AnsiCodePage AnsiCodePageDerSprache(int sprache)
{
    switch (sprache) {
    case 6: return AnsiCodePage::Chinesisch936;
    case 7: return AnsiCodePage::Japanisch932;
    default: return AnsiCodePage::Westlich1252;
    }
}

AnsiCodePage AnsiCodePageAktuell()
{
    return aktuelleSeite();
}

void AnsiCodePageSetzen(AnsiCodePage seite)
{
    aktuelleSeite() = seite;
}

QByteArray zuAnsi(const QString& text, AnsiCodePage seite)
{
    if (seite == AnsiCodePage::Westlich1252)
        return zuCp1252(text);
    // A whole export in one call; only a text with a character the code page
    // lacks goes through it again character by character.
    QStringEncoder enc(icuName(seite));
    QByteArray b = enc.encode(text);
    if (!enc.hasError())
        return b;
    return zeichenweise(text, seite, static_cast<std::size_t>(-1));
}

QByteArray zuAnsi(const QString& text)
{
    return zuAnsi(text, aktuelleSeite());
}

QByteArray zuAnsiFeld(const QString& text, std::size_t grenze)
{
    if (aktuelleSeite() == AnsiCodePage::Westlich1252)
        return zuCp1252(text).left(static_cast<qsizetype>(grenze));
    return zeichenweise(text, aktuelleSeite(), grenze);
}

QString ausAnsi(const char* bytes, std::size_t n, AnsiCodePage seite)
{
    if (seite == AnsiCodePage::Westlich1252)
        return ausCp1252(bytes, n);
    QStringDecoder dec(icuName(seite));
    return dec.decode(QByteArrayView(bytes, static_cast<qsizetype>(n)));
}

QString ausAnsi(const char* bytes, std::size_t n)
{
    return ausAnsi(bytes, n, aktuelleSeite());
}

QString ausAnsi(const QByteArray& bytes)
{
    return ausAnsi(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray zuCp1252(const QString& text)
{
    // Written into a buffer of the text's length (a pair of surrogates gives
    // one byte, so it never needs more): a text export of 1.5 million
    // characters appended byte by byte spent most of its time growing it.
    const qsizetype laenge = text.size();
    QByteArray out(laenge, Qt::Uninitialized);
    char* ziel = out.data();
    const QChar* quelle = text.constData();
    const auto& tab = rueckTabelle();
    qsizetype n = 0;
    for (qsizetype i = 0; i < laenge; ++i) {
        const char16_t c = quelle[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            ziel[n++] = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < laenge && quelle[i + 1].isLowSurrogate()) {
            ++i; // one character outside the code page
            ziel[n++] = '?';
        } else if (auto it = tab.constFind(c); it != tab.cend()) {
            ziel[n++] = static_cast<char>(it.value());
        } else {
            ziel[n++] = '?';
        }
    }
    out.truncate(n);
    return out;
}

QString ausCp1252(const char* bytes, std::size_t n)
{
    QString s;
    s.resize(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i)
        s[static_cast<qsizetype>(i)] = QChar(zeichenVon(static_cast<unsigned char>(bytes[i])));
    return s;
}

QString ausCp1252(const QByteArray& bytes)
{
    return ausCp1252(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace lunqar
