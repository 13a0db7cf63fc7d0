/*
 * Layout gives one file version's field offsets, and Satz gives the record's fields as plain
 * values. schreibe and lese walk the same field order, putting or taking each field at its layout
 * offset through the byte helpers, and both skip a field whose offset is -1. musterSatz fills a
 * Satz with distinct values for a layout and an MP count, so a record written by one side and read
 * by the other can be compared field by field. Numbers are little-endian 16-bit integers and
 * 64-bit doubles, whatever the host's byte order.
 */
#pragma once
// An independent reader and writer of the straightness file, every version,
// written from the byte layout tables alone. It shares no code with the
// program's record code: offsets are written out by hand, values are put and
// taken byte by byte, so a shifted field in either side shows up as a mismatch.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace roh {

// Offsets of one file version. -1: the version has no such field.
struct Layout {
    const char* name;
    // Record size in bytes. In every layout it equals adapt + 26, since the adapt block
    // (2+2+8+8+2+2+2 bytes) comes last; for V5.01 that is 3205 + 26 = 3231.
    int laenge;
    int n;            // highest index of Werte and Z
    int version;      // text 8
    // Each axis block takes achsLaenge bytes, so y is x + achsLaenge; V5.01 with n 101 has
    // 922-byte axes, so y is at 922.
    int x, y;         // axis blocks
    int anzeige;      // 6 Integers
    int datum;        // text 40
    int dateiInfo;    // DateiInfoIndex, DateiStatus, Geaendert
    int druck;        // 4 Integers
    int portNr;
    int baudRate;     // text 12
    int kameraId;     // text 1
    int montage;
    int filter;       // text 1
    int montage1;     // Montage1, MontageN
    int filter1;      // Filter1, FilterN (texts 1)
    int disto;        // DistoPortNr, DistoBaudRate(12), DistoON, reserved(1)
    int firma;        // FirmaName 75, reserved 20, Pfad 75, AsciiDatei
    int messTexte;    // 3 x 75, Messart 40
    int nkStellen;    // NKStellen, Messart, REF1, REF2
    int offsetMP;
    int sFak;
    int aktMP;
    int distanz;
    int anzMPs;
    // z holds n+1 doubles, so mpAbstand is z + 8(n+1); for V5.01 that is 2381 + 816 = 3197.
    int z;
    int mpAbstand;
    int zOffset;
    int adapt;        // Beta5, Beta1, X_Gen, Y_Gen, MessZeitMin, MessZeitMax, AutoAdapt
};

// Each field starts where the one before it ends. V5.02 adds the 12-byte baud text at 1912, which
// moves every later field by 12 bytes (3231 becomes 3243).
inline const Layout V501{"V5.01", 3231, 101, -1, 0, 922, 1844, 1856, 1896, 1902, 1910, -1, 1912, 1913, 1915,
                         1916, 1920, -1, 1922, 2094, 2359, -1, 2367, 2369, 2371, 2379, 2381, 3197, -1, 3205};
inline const Layout V502{"V5.02", 3243, 101, -1, 0, 922, 1844, 1856, 1896, 1902, 1910, 1912, 1924, 1925, 1927,
                         1928, 1932, -1, 1934, 2106, 2371, -1, 2379, 2381, 2383, 2391, 2393, 3209, -1, 3217};
// V5.50 raises n to 201, so each axis grows by 100 doubles, 800 bytes: y moves from 922 to 1722.
inline const Layout V550{"V5.50", 5643, 201, -1, 0, 1722, 3444, 3456, 3496, 3502, 3510, 3512, 3524, 3525, 3527,
                         3528, 3532, -1, 3534, 3706, 3971, -1, 3979, 3981, 3983, 3991, 3993, 5609, -1, 5617};
// V6.02 starts with the 8-byte version text, so the axes begin at 8, and adds the 17-byte disto
// block (firma moves by 8 + 17 = 25) and zOffset.
inline const Layout V602{"V6.02", 5676, 201, 0, 8, 1730, 3452, 3464, 3504, 3510, 3518, 3520, 3532, 3533, 3535,
                         3536, 3540, 3542, 3559, 3731, 3996, -1, 4004, 4006, 4008, 4016, 4018, 5634, 5642, 5650};
// V6.13 adds the 2-byte offsetMP before sFak, so the record grows from 5676 to 5678.
inline const Layout V613{"V6.13", 5678, 201, 0, 8, 1730, 3452, 3464, 3504, 3510, 3518, 3520, 3532, 3533, 3535,
                         3536, 3540, 3542, 3559, 3731, 3996, 4004, 4006, 4008, 4010, 4018, 4020, 5636, 5644, 5652};
// n 251 gives axes of 2016 + 106 = 2122 bytes, so y is at 8 + 2122 = 2130.
inline const Layout V630{"v6301", 6878, 251, 0, 8, 2130, 4252, 4264, 4304, 4310, 4318, 4320, 4332, 4333, 4335,
                         4336, 4340, 4342, 4359, 4531, 4796, 4804, 4806, 4808, 4810, 4818, 4820, 6836, 6844, 6852};

// ---- raw little-endian access ----------------------------------------------
inline void putI16(QByteArray& b, int off, int v)
{
    // A value outside -32768..32767 keeps only its low 16 bits; -1 is written as FF FF.
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    b[off] = static_cast<char>(u & 0xFF);
    b[off + 1] = static_cast<char>(u >> 8);
}
inline int getI16(const QByteArray& b, int off)
{
    // The second byte becomes the high half, and the cast to int16_t restores the sign, so FF FF
    // reads as -1.
    const uint16_t u = static_cast<uint8_t>(b[off]) | (static_cast<uint8_t>(b[off + 1]) << 8);
    return static_cast<int16_t>(u);
}
inline void putF64(QByteArray& b, int off, double v)
{
    uint64_t u;
    // Copies the double's bit pattern, then writes it low byte first whatever the host's order.
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline double getF64(const QByteArray& b, int off)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(static_cast<uint8_t>(b[off + i])) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}
// Latin-1 test texts only (a subset of Windows-1252 with the same codes).
inline void putText(QByteArray& b, int off, int len, const QString& s)
{
    // The text is cut to len bytes or padded with blanks to len; no terminator is written.
    const QByteArray l = s.toLatin1();
    for (int i = 0; i < len; ++i)
        b[off + i] = i < l.size() ? l[i] : ' ';
}
inline QString getText(const QByteArray& b, int off, int len)
{
    // Padding blanks stay in the result, so a read text is len characters long; the version
    // "V6.02" comes back with three trailing blanks.
    return QString::fromLatin1(b.mid(off, len));
}

// ---- a record as plain values ----------------------------------------------
struct Achse {
    // 252 entries cover index 0 plus up to 251 MPs, the largest n of any layout; only indices 0..n
    // are written or read.
    std::vector<double> werte = std::vector<double>(252, 0.0);
    double handBereich = 0, letzterBereich = 0;
    int bereichModus = 0, numZoomX = 0, numZoomY = 0;
    double mittel = 0, sigma = 0, max = 0, min = 0;
    int toleranzBezug = 0;
    double gesamt = 0, wertPro = 0, proEinheit = 0, reserviert = 0, lokalMax = 0, lokalLaenge = 0;
    int lokalStartMP = 0;
};

struct Satz {
    QString version;
    Achse x, y;
    int anzeige[6] = {};
    QString datum;
    int dateiInfoIndex = 0, dateiStatus = 0, geaendert = 0;
    int druck[4] = {};
    int portNr = 0;
    QString baudRate, kameraId, filter, filter1, filterN;
    int montage = 0, montage1 = 0, montageN = 0;
    int distoPortNr = 0;
    QString distoBaudRate, distoReserve;
    int distoOn = 0;
    QString firmaName, firmaReserve, pfad;
    int asciiDatei = 0;
    QString bezeichnung, bediener, kommentar, messartText;
    int nkStellen = 0, messart = 0, ref1 = 0, ref2 = 0, offsetMP = 0, sFak = 0;
    int aktMP = 0;
    double distanz = 0;
    int anzMPs = 0;
    std::vector<double> z = std::vector<double>(252, 0.0);
    double mpAbstand = 0, zOffset = 0;
    int beta5 = 0, beta1 = 0;
    double xGen = 0, yGen = 0;
    int messZeitMin = 0, messZeitMax = 0, autoAdapt = 0;
};

// An axis is n+1 doubles, then 22 bytes of range and zoom (2 doubles, 3 integers), then 84 bytes
// of statistics. For n 101 that is 816 + 106 = 922 bytes.
inline int achsLaenge(const Layout& l) { return (l.n + 1) * 8 + 22 + 84; }

inline void schreibeAchse(QByteArray& b, int off, int n, const Achse& a)
{
    for (int i = 0; i <= n; ++i)
        putF64(b, off + 8 * i, a.werte[i]);
    // The scalars follow the value array directly, with offsets counted from its end.
    int p = off + 8 * (n + 1);
    putF64(b, p, a.handBereich);
    putF64(b, p + 8, a.letzterBereich);
    putI16(b, p + 16, a.bereichModus);
    putI16(b, p + 18, a.numZoomX);
    putI16(b, p + 20, a.numZoomY);
    p += 22;
    putF64(b, p, a.mittel);
    putF64(b, p + 8, a.sigma);
    putF64(b, p + 16, a.max);
    putF64(b, p + 24, a.min);
    putI16(b, p + 32, a.toleranzBezug);
    // gesamt starts at 34 because toleranzBezug is a 2-byte integer between doubles; no field is
    // padded for alignment.
    putF64(b, p + 34, a.gesamt);
    putF64(b, p + 42, a.wertPro);
    putF64(b, p + 50, a.proEinheit);
    putF64(b, p + 58, a.reserviert);
    putF64(b, p + 66, a.lokalMax);
    putF64(b, p + 74, a.lokalLaenge);
    putI16(b, p + 82, a.lokalStartMP);
}

// Mirrors schreibeAchse offset for offset; entries past n keep their 0.0 default.
inline Achse leseAchse(const QByteArray& b, int off, int n)
{
    Achse a;
    for (int i = 0; i <= n; ++i)
        a.werte[i] = getF64(b, off + 8 * i);
    int p = off + 8 * (n + 1);
    a.handBereich = getF64(b, p);
    a.letzterBereich = getF64(b, p + 8);
    a.bereichModus = getI16(b, p + 16);
    a.numZoomX = getI16(b, p + 18);
    a.numZoomY = getI16(b, p + 20);
    p += 22;
    a.mittel = getF64(b, p);
    a.sigma = getF64(b, p + 8);
    a.max = getF64(b, p + 16);
    a.min = getF64(b, p + 24);
    a.toleranzBezug = getI16(b, p + 32);
    a.gesamt = getF64(b, p + 34);
    a.wertPro = getF64(b, p + 42);
    a.proEinheit = getF64(b, p + 50);
    a.reserviert = getF64(b, p + 58);
    a.lokalMax = getF64(b, p + 66);
    a.lokalLaenge = getF64(b, p + 74);
    a.lokalStartMP = getI16(b, p + 82);
    return a;
}

// Writes a record in the given layout; fields the layout lacks are left out.
inline QByteArray schreibe(const Layout& l, const Satz& s)
{
    // Zero-filled to the record's full length, so every offset the layout gives lies inside the
    // buffer.
    QByteArray b(l.laenge, '\0');
    // Fields with offset -1 are skipped here and in lese alike, so they read back as the Satz
    // defaults.
    if (l.version >= 0)
        putText(b, l.version, 8, s.version);
    schreibeAchse(b, l.x, l.n, s.x);
    schreibeAchse(b, l.y, l.n, s.y);
    for (int i = 0; i < 6; ++i)
        putI16(b, l.anzeige + 2 * i, s.anzeige[i]);
    putText(b, l.datum, 40, s.datum);
    putI16(b, l.dateiInfo, s.dateiInfoIndex);
    putI16(b, l.dateiInfo + 2, s.dateiStatus);
    putI16(b, l.dateiInfo + 4, s.geaendert);
    for (int i = 0; i < 4; ++i)
        putI16(b, l.druck + 2 * i, s.druck[i]);
    putI16(b, l.portNr, s.portNr);
    if (l.baudRate >= 0)
        putText(b, l.baudRate, 12, s.baudRate);
    putText(b, l.kameraId, 1, s.kameraId);
    putI16(b, l.montage, s.montage);
    putText(b, l.filter, 1, s.filter);
    putI16(b, l.montage1, s.montage1);
    putI16(b, l.montage1 + 2, s.montageN);
    putText(b, l.filter1, 1, s.filter1);
    putText(b, l.filter1 + 1, 1, s.filterN);
    if (l.disto >= 0) {
        putI16(b, l.disto, s.distoPortNr);
        putText(b, l.disto + 2, 12, s.distoBaudRate);
        putI16(b, l.disto + 14, s.distoOn);
        putText(b, l.disto + 16, 1, s.distoReserve);
    }
    putText(b, l.firma, 75, s.firmaName);
    putText(b, l.firma + 75, 20, s.firmaReserve);
    putText(b, l.firma + 95, 75, s.pfad);
    putI16(b, l.firma + 170, s.asciiDatei);
    putText(b, l.messTexte, 75, s.bezeichnung);
    putText(b, l.messTexte + 75, 75, s.bediener);
    putText(b, l.messTexte + 150, 75, s.kommentar);
    putText(b, l.messTexte + 225, 40, s.messartText);
    putI16(b, l.nkStellen, s.nkStellen);
    putI16(b, l.nkStellen + 2, s.messart);
    putI16(b, l.nkStellen + 4, s.ref1);
    putI16(b, l.nkStellen + 6, s.ref2);
    if (l.offsetMP >= 0)
        putI16(b, l.offsetMP, s.offsetMP);
    putI16(b, l.sFak, s.sFak);
    putI16(b, l.aktMP, s.aktMP);
    putF64(b, l.distanz, s.distanz);
    putI16(b, l.anzMPs, s.anzMPs);
    // All n+1 Z entries are written, including those past anzMPs.
    for (int i = 0; i <= l.n; ++i)
        putF64(b, l.z + 8 * i, s.z[i]);
    putF64(b, l.mpAbstand, s.mpAbstand);
    if (l.zOffset >= 0)
        putF64(b, l.zOffset, s.zOffset);
    putI16(b, l.adapt, s.beta5);
    putI16(b, l.adapt + 2, s.beta1);
    putF64(b, l.adapt + 4, s.xGen);
    putF64(b, l.adapt + 12, s.yGen);
    putI16(b, l.adapt + 20, s.messZeitMin);
    putI16(b, l.adapt + 22, s.messZeitMax);
    putI16(b, l.adapt + 24, s.autoAdapt);
    return b;
}

// b must hold at least l.laenge bytes.
inline Satz lese(const Layout& l, const QByteArray& b)
{
    Satz s;
    if (l.version >= 0)
        s.version = getText(b, l.version, 8);
    s.x = leseAchse(b, l.x, l.n);
    s.y = leseAchse(b, l.y, l.n);
    for (int i = 0; i < 6; ++i)
        s.anzeige[i] = getI16(b, l.anzeige + 2 * i);
    s.datum = getText(b, l.datum, 40);
    s.dateiInfoIndex = getI16(b, l.dateiInfo);
    s.dateiStatus = getI16(b, l.dateiInfo + 2);
    s.geaendert = getI16(b, l.dateiInfo + 4);
    for (int i = 0; i < 4; ++i)
        s.druck[i] = getI16(b, l.druck + 2 * i);
    s.portNr = getI16(b, l.portNr);
    if (l.baudRate >= 0)
        s.baudRate = getText(b, l.baudRate, 12);
    s.kameraId = getText(b, l.kameraId, 1);
    s.montage = getI16(b, l.montage);
    s.filter = getText(b, l.filter, 1);
    s.montage1 = getI16(b, l.montage1);
    s.montageN = getI16(b, l.montage1 + 2);
    s.filter1 = getText(b, l.filter1, 1);
    s.filterN = getText(b, l.filter1 + 1, 1);
    if (l.disto >= 0) {
        s.distoPortNr = getI16(b, l.disto);
        s.distoBaudRate = getText(b, l.disto + 2, 12);
        s.distoOn = getI16(b, l.disto + 14);
        s.distoReserve = getText(b, l.disto + 16, 1);
    }
    s.firmaName = getText(b, l.firma, 75);
    s.firmaReserve = getText(b, l.firma + 75, 20);
    s.pfad = getText(b, l.firma + 95, 75);
    s.asciiDatei = getI16(b, l.firma + 170);
    s.bezeichnung = getText(b, l.messTexte, 75);
    s.bediener = getText(b, l.messTexte + 75, 75);
    s.kommentar = getText(b, l.messTexte + 150, 75);
    s.messartText = getText(b, l.messTexte + 225, 40);
    s.nkStellen = getI16(b, l.nkStellen);
    s.messart = getI16(b, l.nkStellen + 2);
    s.ref1 = getI16(b, l.nkStellen + 4);
    s.ref2 = getI16(b, l.nkStellen + 6);
    if (l.offsetMP >= 0)
        s.offsetMP = getI16(b, l.offsetMP);
    s.sFak = getI16(b, l.sFak);
    s.aktMP = getI16(b, l.aktMP);
    s.distanz = getF64(b, l.distanz);
    s.anzMPs = getI16(b, l.anzMPs);
    for (int i = 0; i <= l.n; ++i)
        s.z[i] = getF64(b, l.z + 8 * i);
    s.mpAbstand = getF64(b, l.mpAbstand);
    if (l.zOffset >= 0)
        s.zOffset = getF64(b, l.zOffset);
    s.beta5 = getI16(b, l.adapt);
    s.beta1 = getI16(b, l.adapt + 2);
    s.xGen = getF64(b, l.adapt + 4);
    s.yGen = getF64(b, l.adapt + 12);
    s.messZeitMin = getI16(b, l.adapt + 20);
    s.messZeitMax = getI16(b, l.adapt + 22);
    s.autoAdapt = getI16(b, l.adapt + 24);
    return s;
}

// A record in which every field holds a value of its own, so that a field
// read from the wrong place cannot pass by accident. n MPs, seed varies it.
inline Satz musterSatz(const Layout& l, int n, int seed)
{
    Satz s;
    // Texts and fields a layout lacks get exactly the defaults that lese leaves them at (empty or
    // 0).
    s.version = l.version >= 0 ? QString::fromLatin1(l.name) : QString();
    auto achse = [&](Achse& a, double basis, int k) {
        // Entries past n stay 32767.0. n must not exceed l.n, or the MPs beyond l.n are not
        // written.
        a.werte.assign(252, 32767.0);
        // Index 0 holds the MP count.
        a.werte[0] = n;
        for (int i = 1; i <= n; ++i)
            a.werte[i] = (i % 5 == 3) ? 32767.0 : basis + 0.001 * i * (seed + 1) - 0.0004 * i * i;
        // k is 0 for x and 1 for y, so the two axes' scalars differ and axis blocks read in
        // swapped order would show up.
        a.handBereich = 0.25 + k;
        a.letzterBereich = 0.5 + k;
        a.bereichModus = k % 3;
        a.numZoomX = -1;
        a.numZoomY = k;
        a.mittel = 0.011 + k;
        a.sigma = 0.012 + k;
        a.max = 0.013 + k;
        a.min = -0.014 - k;
        a.toleranzBezug = 1 + k;
        a.gesamt = 0.02 + k;
        a.wertPro = 0.005 + k;
        a.proEinheit = 100.0 + k;
        a.reserviert = 7.5 + k;
        a.lokalMax = 0.0031 + k;
        a.lokalLaenge = 300.0 + k;
        a.lokalStartMP = 3 + k;
    };
    achse(s.x, 0.1 * seed, 0);
    // The y values start from -0.2 times seed, away from the x values.
    achse(s.y, -0.2 * seed, 1);
    for (int i = 0; i < 6; ++i)
        s.anzeige[i] = (i % 2) ? -1 : i;
    // The seconds vary with seed: seed 2 gives 11:12:12.
    s.datum = QStringLiteral("3.04 2019 / 11:12:%1").arg(10 + seed);
    s.dateiInfoIndex = 1;
    s.dateiStatus = 2;
    s.geaendert = 0;
    for (int i = 0; i < 4; ++i)
        s.druck[i] = (i == 2) ? 0 : -1;
    s.portNr = 3 + seed;
    s.baudRate = l.baudRate >= 0 ? QStringLiteral("19200,N,8,1") : QString();
    s.kameraId = QStringLiteral("7");
    s.montage = 2;
    s.filter = QStringLiteral("3");
    s.montage1 = 1;
    s.montageN = 3;
    s.filter1 = QStringLiteral("1");
    s.filterN = QStringLiteral("4");
    if (l.disto >= 0) {
        s.distoPortNr = 5;
        s.distoBaudRate = QStringLiteral("9600,N,8,1");
        s.distoOn = -1;
        s.distoReserve = QStringLiteral("r");
    }
    s.firmaName = QStringLiteral("Müller Präzision GmbH");
    s.firmaReserve = QStringLiteral("reserve-%1").arg(seed);
    s.pfad = QStringLiteral("C:\\LunqarFiles\\BETT%1.G").arg(seed);
    s.asciiDatei = -1;
    s.bezeichnung = QStringLiteral("Bett Z-Achse %1").arg(seed);
    s.bediener = QStringLiteral("Jörg");
    s.kommentar = QStringLiteral("nach Nachschleifen");
    s.messartText = QStringLiteral("LUNQAR-Geradheit");
    s.nkStellen = 3;
    s.messart = 2;
    s.ref1 = 2;
    s.ref2 = n - 1;
    // At most 4, and set only in layouts that have the field.
    s.offsetMP = l.offsetMP >= 0 ? (n < 4 ? n : 4) : 0;
    s.sFak = 2;
    s.aktMP = n;
    // 150 mm per step, matching mpAbstand: n 5 gives 600.
    s.distanz = 150.0 * (n - 1);
    s.anzMPs = n;
    s.z.assign(252, 0.0);
    // z[0] holds 99, a value different from the MP count kept in werte[0].
    s.z[0] = 99.0;
    for (int i = 1; i <= l.n; ++i)
        s.z[i] = i <= n ? 150.0 * (i - 1) + 0.25 * (i % 3) : -1.0 * i;
    s.mpAbstand = 150.0;
    // Set only in layouts that have zOffset; otherwise it stays 0.0, as lese leaves it.
    s.zOffset = l.zOffset >= 0 ? 812.5 : 0.0;
    s.beta5 = -1;
    s.beta1 = 0;
    s.xGen = 0.004;
    s.yGen = 0.006;
    s.messZeitMin = 2;
    s.messZeitMax = 20;
    s.autoAdapt = -1;
    return s;
}

} // namespace roh
