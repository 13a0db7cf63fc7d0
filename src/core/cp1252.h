#pragma once
// Windows-1252 conversion and the fixed-length text fields of the records.
// Every text in a measurement file takes one byte per character; a character
// the code page cannot hold is written as "?".
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>

namespace lunqar {

// Encodes a text, one byte per character; characters outside the code page
// become "?".
QByteArray zuCp1252(const QString& text);
// Decodes bytes; the five bytes the code page leaves undefined map to the
// control characters of the same number, so every byte survives a round trip.
QString ausCp1252(const QByteArray& bytes);
QString ausCp1252(const char* bytes, std::size_t n);

// A text field of exactly N characters, held as the bytes that go to disk.
// Assigning a shorter text pads it with blanks, a longer one is cut.
template <std::size_t N>
struct FestText {
    std::array<char, N> bytes;

    FestText() { bytes.fill(' '); }
    FestText(const QString& s) { setzen(s); }           // NOLINT: assignment from text is intended
    FestText(const char* s) { setzen(QString::fromUtf8(s)); }

    FestText& operator=(const QString& s) { setzen(s); return *this; }
    FestText& operator=(const char* s) { setzen(QString::fromUtf8(s)); return *this; }

    void setzen(const QString& s)
    {
        const QByteArray b = zuCp1252(s);
        bytes.fill(' ');
        const std::size_t n = std::min<std::size_t>(N, static_cast<std::size_t>(b.size()));
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = b[static_cast<qsizetype>(i)];
    }
    // The text as shown and compared: trailing blanks dropped.
    QString text() const
    {
        std::size_t n = N;
        while (n > 0 && bytes[n - 1] == ' ')
            --n;
        return ausCp1252(bytes.data(), n);
    }
    // All N characters, blanks included.
    QString voll() const { return ausCp1252(bytes.data(), N); }
    static constexpr std::size_t laenge() { return N; }

    bool operator==(const FestText&) const = default;
    bool operator==(const QString& s) const { return text() == FestText(s).text(); }
};

} // namespace lunqar
