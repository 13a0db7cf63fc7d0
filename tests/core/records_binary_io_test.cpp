// Windows-1252 texts, little-endian fields and OLE dates.
#include "core/binary_io.h"
#include "core/codepage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lunqar;

TEST(Cp1252, EncodesOneBytePerCharacter)
{
    // The literal is split after \xDF because the hex escape would otherwise take the following e
    // as another hex digit.
    EXPECT_EQ(zuCp1252(QStringLiteral("Grüße")), QByteArray("Gr\xFC\xDF" "e"));
    EXPECT_EQ(zuCp1252(QStringLiteral("5 €, „x“ – µm ±")), QByteArray("5 \x80, \x84x\x93 \x96 \xB5m \xB1"));
    // Outside the code page: one "?" per character, also for a surrogate pair.
    EXPECT_EQ(zuCp1252(QStringLiteral("Ω漢") + QString::fromUcs4(U"\U0001F600")), QByteArray("???"));
    // Every byte survives a round trip, the five undefined ones included.
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(static_cast<char>(b));
    EXPECT_EQ(zuCp1252(ausCp1252(alle)), alle);
}

TEST(Cp1252, FixedTextPadsCutsAndCompares)
{
    FestText<5> t;
    EXPECT_EQ(t.voll(), QStringLiteral("     "));
    t = QStringLiteral("abcdefg");
    EXPECT_EQ(t.text(), QStringLiteral("abcde"));
    t = QStringLiteral("ab");
    EXPECT_EQ(t.voll(), QStringLiteral("ab   "));
    EXPECT_TRUE(t == QStringLiteral("ab"));
    EXPECT_TRUE(t == QStringLiteral("ab  "));
    FestText<1> c = "X";
    EXPECT_EQ(c.text(), QStringLiteral("X"));
}

TEST(BinaryIo, LittleEndianFieldsAndShortInput)
{
    BinSchreiber s;
    s.i16(-2);
    s.i32(0x01020304);
    s.f64(1.0);
    // Expected bytes, low byte first: -2 as fe ff, 0x01020304 as 04 03 02 01, then 1.0, whose bits
    // 0x3FF0000000000000 appear as 00 00 00 00 00 00 f0 3f.
    EXPECT_EQ(s.daten(), QByteArray::fromHex("feff04030201000000000000f03f"));
    const QByteArray d = s.daten();
    BinLeser l(d);
    EXPECT_EQ(l.i16(), -2);
    EXPECT_EQ(l.i32(), 0x01020304);
    EXPECT_EQ(l.f64(), 1.0);
    // The three fields take 2 + 4 + 8 = 14 bytes, which is all of the data, so the reader stands
    // at its end.
    EXPECT_TRUE(l.amEnde());
    EXPECT_EQ(l.f64(), 0.0); // past the end: zero and failed
    EXPECT_FALSE(l.ok());
}

TEST(BinaryIo, OleDates)
{
    // Day 0 is 1899-12-30 at midnight and the fraction is the time of day: 2.25 is two days and
    // six hours later, and -1.25 is one day back, still at 06:00.
    const struct { double ole; QDateTime t; } faelle[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.25, QDateTime(QDate(1900, 1, 1), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {45658.5, QDateTime(QDate(2025, 1, 1), QTime(12, 0))},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(oleZuDatum(f.ole), f.t) << f.ole;
        EXPECT_DOUBLE_EQ(datumZuOle(f.t), f.ole) << f.ole;
    }
    // Rounding up to midnight moves to the next day.
    EXPECT_EQ(oleZuDatum(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // NaN, infinity and a day count too large for a date all give an invalid QDateTime.
    EXPECT_FALSE(oleZuDatum(std::nan("")).isValid());
    EXPECT_FALSE(oleZuDatum(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_FALSE(oleZuDatum(1e300).isValid());
    const double jetzt = jetztOle();
    // Only a lower bound is checked, as the current time keeps moving.
    EXPECT_GT(jetzt, 45000.0);
}
