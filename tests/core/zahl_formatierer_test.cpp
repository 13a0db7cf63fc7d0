// Format() and the column formatter write the digits without a text of their
// own; both must give exactly what the printf-based writer gave
// (common/format_referenz.h) for every pattern, value and regional setting.
#include "common/format_referenz.h"
#include "core/formate.h"

#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {

// Picks one of five shapes of value: mixed-sign values from about 1e-20 to 1e24, decimals of up to
// seven places nudged by -5e-9, 0 or 5e-9, exact halves, thousandths plus 0.0005 (rounding ties
// for three decimals), or random bits, which can be NaN, infinities or subnormals.
double zufall(QRandomGenerator& g)
{
    switch (g.bounded(5)) {
    case 0: return (g.generateDouble() - 0.5) * std::pow(10.0, g.bounded(-20, 25));
    case 1: return double(g.bounded(-2000000, 2000000)) / std::pow(10.0, g.bounded(0, 8)) + 5e-9 * g.bounded(-1, 2);
    case 2: return double(g.bounded(-100000, 100000)) + 0.5;
    case 3: return double(g.bounded(-100000, 100000)) / 1000.0 + 0.0005;
    default: {
        const quint64 bits = g.generate64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    }
}

} // namespace

TEST(ZahlFormatierer, GivesTheBytesOfThePrintfWriter)
{
    const char* const muster[] = {"0", "0.0", "0.00", "0.000", "0.0000", " 0.000", "+0.00", "#.##", ".00",
                                  "0.", "x", "", "0.000000000000000000", "0.0000000000000000000000000000000000000000000000000"};
    const double besondere[] = {0.0, -0.0, 0.5, -0.5, 0.05, 0.95, 0.995, 9.9995, 99999.99995, 1.2345, 1.0005,
                                0.49999999999999994, 4.9e-324, -2.2250738585072014e-308, 1.7976931348623157e308,
                                -1.7976931348623157e308, 1e15, 1e16, 123456789012345678.0, 32767.0,
                                std::nan(""), HUGE_VAL, -HUGE_VAL};
    // A fixed seed makes every run draw the same values.
    QRandomGenerator g(4711);
    for (const QLocale& loc : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        // Set before each pattern loop, so the reference and both writers see the same regional
        // setting.
        lunqar::RegionaleinstellungenSetzen(loc);
        for (const char* m : muster) {
            const QString p = QString::fromLatin1(m);
            const ZahlFormatierer f(p);
            QString spalte, erwartet;
            // Each value is checked through Format at once; the column writer only appends, so its
            // text is compared once per pattern.
            auto pruefen = [&](double v) {
                const QString r = test::referenz::format(v, p);
                ASSERT_EQ(Format(v, p), r) << m << " " << v;
                f.anhaengen(spalte, v);
                erwartet += r;
            };
            for (double v : besondere)
                pruefen(v);
            for (int i = 0; i < 20000; ++i)
                pruefen(zufall(g));
            // The appended column must equal the references joined end to end: anhaengen adds
            // nothing between values.
            EXPECT_EQ(spalte, erwartet) << m;
        }
    }
    // Restores the C setting so later tests start from it.
    lunqar::RegionaleinstellungenSetzen(QLocale::c());
}
