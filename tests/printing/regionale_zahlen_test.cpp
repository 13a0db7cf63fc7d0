// Every number a protocol prints carries the regional decimal separator:
// on a German system no page shows "0.000" beside "0,012". Each protocol
// (straightness, statistics, parallelism, squareness, position with its
// offset off and on and its Z box) printed on the recording back end in
// both unit systems, every text read for a number written with a point.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"
#include "statistics/stat_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <functional>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// A decimal number written with a point: digits, the point, digits, not a
// part of a date ("03.07.26"), a dotted name or the program's version. The
// scale texts of the diagrams ("+ 1.6 ", "- .8 ") are written plain, with a
// point and no zero before it, as the windows' diagrams write them.
QStringList punktZahlen(const DruckAufzeichnung& a)
{
    static const QRegularExpression punktZahl(QStringLiteral("(?<![\\d.]|Version )\\d+\\.\\d+(?![\\d.])"));
    static const QRegularExpression skala(QStringLiteral("^[+-] ?\\d*\\.?\\d+ $"));
    QStringList befunde;
    for (const auto& e : a.elemente)
        if (e.art == DruckAufzeichnung::Art::Text && e.text.contains(punktZahl) && !e.text.contains(skala))
            befunde << QStringLiteral("page %1 at (%2, %3): \"%4\"")
                           .arg(e.seite)
                           .arg(e.a.x(), 0, 'f', 1)
                           .arg(e.a.y(), 0, 'f', 1)
                           .arg(e.text);
    return befunde;
}

class RegionaleZahlen : public ::testing::Test {
protected:
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
        RegionaleinstellungenSetzen(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { RegionaleinstellungenSetzen(QLocale::system()); }
};

// The check finds a number with a point, and no date or time.
TEST(RegionaleZahlenPruefung, FindsANumberWithAPoint)
{
    const struct { const char* text; bool gefunden; } faelle[] = {
        {"Offset 0.000 / --", true}, {"Offset 0,000 / --", false}, {"03.07.26 09:05:08", false},
        {"-0.0123", true},           {"0,0123", false},             {"?.?", false},
        {"V1.2.3", false},           {"12.5 mm", true},             {"LUNQAR Version 6.3", false},
        {"+ 1.6 ", false},           {"- .8 ", false},              {"+ 1.6 mm", true},
    };
    for (const auto& f : faelle) {
        DruckAufzeichnung a;
        a.elemente.push_back({DruckAufzeichnung::Art::Text, 1, {}, {}, {}, QString::fromUtf8(f.text), {}});
        EXPECT_EQ(!punktZahlen(a).isEmpty(), f.gefunden) << f.text;
    }
}

TEST_F(RegionaleZahlen, JedeZahlMitDemRegionalenTrenner)
{
    const auto position = [](int offsetAn, double referenz, bool mitZ) {
        return [=](DruckAufzeichnung& a, int massArt) {
            positionsReihe(app().records, 12);
            MessKopf_O& k = app().records.PosKopf;
            k.AnzeigeSchalter_O.OffsetAn = Integer(offsetAn);
            k.AnzeigeSchalter_O.OffsetPunkt = Integer(offsetAn ? 3 : 0);
            app().records.PosX.Referenz = referenz;
            app().records.PosY.Referenz = referenz;
            k.MPBlock.ZOffset = referenz;
            k.DistoPort.DistoON = Integer(mitZ ? -1 : 0);
            return o_ProtokollDrucken(a, app().records, massArt, QStringLiteral("SPINDEL.O"));
        };
    };
    const struct {
        const char* name;
        std::function<bool(DruckAufzeichnung&, int)> drucken;
    } protokolle[] = {
        {"straightness",
         [](DruckAufzeichnung& a, int) {
             linieA(app().records);
             return g_ProtokollDrucken(a, QStringLiteral("LINE-A.G"));
         }},
        {"statistics",
         [](DruckAufzeichnung& a, int massArt) {
             StatSatz satz = stattest::dreierSatz(massArt);
             satz.Kopf.DruckSchalter_G = {-1, -1, -1, -1};
             return gs_ProtokollDrucken(a, satz,
                                        {QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G"),
                                         QStringLiteral(" 3: LAUF3.G")});
         }},
        {"parallelism",
         [](DruckAufzeichnung& a, int) {
             ParMessung m(2);
             winkelMessung(m, QStringLiteral("CCW"), 11);
             return p_ProtokollDrucken(a, m.a, QStringLiteral("SAEULE.P"));
         }},
        {"squareness",
         [](DruckAufzeichnung& a, int) {
             ParMessung m(3);
             winkelMessung(m, QStringLiteral("CW"), 11);
             return p_ProtokollDrucken(a, m.a, QStringLiteral("SAEULE.R"));
         }},
        // The offset off, on at a point whose values are exactly 0, and on
        // elsewhere, each with the distance meter's Z box.
        {"position, offset off", position(0, 0.0, true)},
        {"position, offset on at 0", position(-1, 0.0, true)},
        {"position, offset on", position(-1, 0.0123, true)},
    };
    for (const int massArt : {0, 1}) {
        for (const auto& p : protokolle) {
            SCOPED_TRACE(std::string(p.name) + (massArt ? ", imperial" : ", metric"));
            app().MassArt = massArt;
            DruckAufzeichnung a;
            ASSERT_TRUE(p.drucken(a, massArt));
            ASSERT_GT(a.seiten, 0);
            const QStringList befunde = punktZahlen(a);
            EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
        }
    }
}

} // namespace
