#pragma once
// The code page of the text fields in measurement files, text exports and
// protocols: the ANSI code page of the dialogue language, as the instruments'
// Windows program wrote them on a system in that language. Windows-1252 for
// the Western languages (one byte a character), 936 (GBK) for Chinese and 932
// (Shift-JIS) for Japanese (one or two bytes a character). A file is read with
// the code page of the language in use, whichever language wrote it; the byte
// layout of every record stays the same.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>

namespace lunqar {

enum class AnsiCodePage { Westlich1252, Chinesisch936, Japanisch932 };

// The code page of a language index (0..7; 6 Chinese, 7 Japanese).
AnsiCodePage AnsiCodePageDerSprache(int sprache);
// The code page texts are written and read in; follows the dialogue
// language (the dictionary sets it with the language).
AnsiCodePage AnsiCodePageAktuell();
void AnsiCodePageSetzen(AnsiCodePage seite);

// Encodes a text in a code page. A character that 936 or 932 holds only in
// another form is written in that form: the wave dash U+301C as the
// full-width tilde, the minus sign U+2212 as the full-width hyphen-minus
// (the characters JIS X 0208 and GB 2312 give those bytes, which Windows
// reads as the full-width forms), the cent, pound, yen, not and broken-bar
// signs and the macron as their full-width forms, the micro sign as the
// Greek mu, and in 932 the em dash, the double vertical line and the middle
// dot as the quotation dash, "parallel to" and the katakana middle dot (the
// list in codepage.cpp). They read back in that form. A character the code page
// cannot hold in any form is written as "?", so is the replacement
// character of a text that was read from bytes the code page does not
// define. With grenze, only as many whole characters as fit in that many
// bytes: a double-byte character is never cut in two.
QByteArray zuAnsi(const QString& text, AnsiCodePage seite);
QByteArray zuAnsi(const QString& text);   // the current code page
QByteArray zuAnsiFeld(const QString& text, std::size_t grenze);
// Decodes bytes in a code page. Bytes that do not form a character of a
// double-byte code page read as a replacement character, except a lead
// byte left alone at the very end, which the decoder drops (a field another
// program cut mid-character); nothing is refused. An unedited field keeps
// its bytes either way (FestText::bearbeitet).
QString ausAnsi(const char* bytes, std::size_t n, AnsiCodePage seite);
QString ausAnsi(const char* bytes, std::size_t n);   // the current code page
QString ausAnsi(const QByteArray& bytes);

// Windows-1252 itself, one byte per character; characters outside the code
// page become "?".
QByteArray zuCp1252(const QString& text);
// Decodes bytes; the five bytes the code page leaves undefined map to the
// control characters of the same number, so every byte survives a round trip.
QString ausCp1252(const QByteArray& bytes);
QString ausCp1252(const char* bytes, std::size_t n);

// A text field of exactly N bytes, held as the bytes that go to disk.
// Assigning a shorter text pads it with blanks, a longer one is cut after
// the last whole character that fits.
template <std::size_t N>
struct FestText {
    std::array<char, N> bytes;

    FestText() { bytes.fill(' '); }
    FestText(const QString& s) { setzen(s); }           // NOLINT: assignment from text is intended
    FestText(const char* s) { setzen(QString::fromUtf8(s)); }

    FestText& operator=(const QString& s) { setzen(s); return *this; }
    FestText& operator=(const char* s) { setzen(QString::fromUtf8(s)); return *this; }

    // Takes the text of an edit field that showed text(): an unchanged text
    // keeps the bytes as they were read (a file written under another code
    // page keeps characters this one cannot read), an edited one is written
    // in the current code page.
    void bearbeitet(const QString& s)
    {
        if (s != text())
            setzen(s);
    }

    void setzen(const QString& s)
    {
        const QByteArray b = zuAnsiFeld(s, N);
        bytes.fill(' ');
        for (qsizetype i = 0; i < b.size(); ++i)
            bytes[static_cast<std::size_t>(i)] = b[i];
    }
    // The text as shown and compared: trailing blanks dropped.
    QString text() const
    {
        std::size_t n = N;
        while (n > 0 && bytes[n - 1] == ' ')
            --n;
        return ausAnsi(bytes.data(), n);
    }
    // All N bytes read, blanks included.
    QString voll() const { return ausAnsi(bytes.data(), N); }
    static constexpr std::size_t laenge() { return N; }

    bool operator==(const FestText&) const = default;
    bool operator==(const QString& s) const { return text() == FestText(s).text(); }
};

} // namespace lunqar
