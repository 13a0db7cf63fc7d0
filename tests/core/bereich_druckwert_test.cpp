// One printed column value, through a recording printer.
#include "core/druckwert.h"
#include "core/formate.h"
#include "core/leerwert.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <vector>

using namespace lunqar;

namespace {

// Each print call is logged as "x|size|text|end", and x then moves on by the text's width of 2 per
// character. This lets the tests read where each piece was placed.
struct Aufzeichner : DruckSpalte {
    double x = 100;
    double groesse = 10.4;
    std::vector<QString> protokoll;
    double textBreite(const QString& t) const override { return 2.0 * t.size(); }
    double aktuellesX() const override { return x; }
    void setzeX(double nx) override { x = nx; }
    double schriftGroesse() const override { return groesse; }
    void setzeSchriftGroesse(double p) override { groesse = p; }
    void drucke(const QString& t, bool ende) override
    {
        protokoll.push_back(QStringLiteral("%1|%2|%3|%4").arg(x).arg(groesse).arg(t).arg(ende ? 1 : 0));
        x += textBreite(t);
    }
};

} // namespace

TEST(DruckWert, RightAlignedWithUnit)
{
    lunqar::RegionaleinstellungenSetzen(QLocale::c());
    Aufzeichner d;
    DruckWert(d, 1.5, 8, QStringLiteral("0.000"), QStringLiteral("mm"));
    // Column 16 wide, "1.500" 10 wide: starts at 106 and ends at 116.
    ASSERT_EQ(d.protokoll.size(), 2u);
    EXPECT_EQ(d.protokoll[0], QStringLiteral("106|10.4|1.500|0"));
    EXPECT_EQ(d.protokoll[1], QStringLiteral("116|6|mm|1"));
    EXPECT_EQ(d.groesse, 10); // the noted size, as a whole number of points
    // The system locale is put back, so tests that run later do not inherit the C format.
    lunqar::RegionaleinstellungenSetzen(QLocale::system());
}

TEST(DruckWert, MissingValueLeavesTheLineOpen)
{
    Aufzeichner d;
    DruckWert(d, LeerWert, 8, QStringLiteral("0.000"), QStringLiteral("mm"));
    ASSERT_EQ(d.protokoll.size(), 1u);
    // "?.?    " has 7 characters, so it is 14 wide. It starts at 116 − 14 = 102, no unit follows,
    // and the end flag stays 0.
    EXPECT_EQ(d.protokoll[0], QStringLiteral("102|10.4|?.?    |0"));
}
