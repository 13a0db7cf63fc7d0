#pragma once
// Raw little-endian access for the record layout tests: fields are located by
// their offset and decoded by hand, apart from the record code they check.
#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace lunqar::test::layout {

inline std::int16_t i16(const QByteArray& d, int o)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + o);
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

inline double f64(const QByteArray& d, int o)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + o);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

inline void putI16(QByteArray& d, int o, int v)
{
    d[o] = static_cast<char>(v & 0xFF);
    d[o + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void putF64(QByteArray& d, int o, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        d[o + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

inline void putText(QByteArray& d, int o, int n, const char* s)
{
    const QByteArray t = QByteArray(s).leftJustified(n, ' ', true);
    for (int i = 0; i < n; ++i)
        d[o + i] = t[i];
}

} // namespace lunqar::test::layout
