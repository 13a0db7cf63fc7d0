// Placements of the straightness protocol on the recording back end: which
// boxes and diagrams a switch set gives, the imperial rows, the distance
// meter's z offset and the bold offset row of the reference line with offset
// point.
#include "common/test_support.h"
#include "pdf_lesen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lunqar;
using namespace lunqar::test;

namespace {

class GSeiten : public ::testing::Test {
protected:
    ScopedMessages msg;
    DruckAufzeichnung a;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        linieA(app().records);
    }
    // The first text of a page that starts with the given text.
    const DruckAufzeichnung::Element* text(int seite, const QString& anfang) const
    {
        for (const auto* e : a.texte(seite))
            if (e->text.startsWith(anfang))
                return e;
        return nullptr;
    }
    bool drucke() { return g_ProtokollDrucken(a, QStringLiteral("LINE-A.G")); }
};

TEST_F(GSeiten, NurYDiagrammNimmtDenOberenPlatz)
{
    app().records.GerKopf.DruckSchalter_G = {0, -1, 0, 0};
    ASSERT_TRUE(drucke());
    EXPECT_EQ(a.seiten, 1);
    const auto* y = text(1, DicFormat(8103, {QStringLiteral("Y")}));
    ASSERT_TRUE(y);
    EXPECT_NEAR(y->a.y(), 68.8 + 1, 1e-4);
    EXPECT_NEAR(y->a.x(), 12.4 + 27, 1e-4);
    EXPECT_FALSE(text(1, DicFormat(8103, {QStringLiteral("X")})));
}

TEST_F(GSeiten, NurTabellenOhneDiagrammseite)
{
    app().records.GerKopf.DruckSchalter_G = {0, 0, 0, -1};
    ASSERT_TRUE(drucke());
    EXPECT_EQ(a.seiten, 1);
    const auto* y = text(1, DicFormat(8101, {QStringLiteral("Y")}) + QStringLiteral("  "));
    ASSERT_TRUE(y);
    EXPECT_NEAR(y->a.y(), 79 + 1, 1e-4);
    EXPECT_TRUE(text(1, QStringLiteral("Y[mm]")));
    EXPECT_FALSE(text(1, QStringLiteral("X[mm]")));
    EXPECT_NEAR(text(1, QStringLiteral("Y[mm]"))->a.x(), 125, 1e-4);
}

TEST_F(GSeiten, ZollLaengeUndZSpalte)
{
    app().MassArt = 1;
    ASSERT_TRUE(drucke());
    EXPECT_TRUE(text(1, QStringLiteral("39.4 in")));
    const auto* z = text(2, QStringLiteral("Z[in]"));
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->a.x(), 90, 1e-4);
    EXPECT_TRUE(text(2, QStringLiteral("X[mil]")));
    // z of MP 11 in inches with one decimal: 1000 mm = 39.4 in.
    EXPECT_TRUE(text(2, QStringLiteral("39.4")));
    // Tolerance 0.016 mm symmetric: ±0.31 mil.
    EXPECT_TRUE(text(1, QStringLiteral("±0.31")));
}

TEST_F(GSeiten, OffsetzeileUndZOffset)
{
    MessKopf_G& k = app().records.GerKopf;
    k.Messart = 4;
    k.REF1 = 1;
    k.REF2 = 11;
    k.DistoPort.DistoON = -1;
    k.MPBlock.ZOffset = 12.0;
    app().records.GerX.Offset = 0.0021;
    ASSERT_TRUE(drucke());
    // Bold row of REF2 one pitch below MP 11 (y 163): y 169.
    bool fettZeile = false, klammer = false;
    for (const auto* e : a.texte(2)) {
        if (std::fabs(e->a.y() - 169) < 1e-4 && e->schrift.fett && e->text == QStringLiteral(" 0.002"))
            fettZeile = true;
        if (std::fabs(e->a.y() - 103) < 1e-4 && e->text == QStringLiteral("(") && std::fabs(e->a.x() - 69) < 1e-4)
            klammer = true;
    }
    EXPECT_TRUE(fettZeile);
    EXPECT_TRUE(klammer);
    EXPECT_TRUE(text(2, QStringLiteral("12")));
    // The offset reading of the missing Y axis prints the placeholder.
    EXPECT_TRUE(text(2, QStringLiteral("?.?    ")));
}

TEST_F(GSeiten, BreiteNullImMassstabGibtFehlerbox)
{
    app().records.GerKopf.MPBlock.Distanz = 0;
    app().records.GerKopf.MPBlock.AnzMPs = 300;
    EXPECT_FALSE(drucke());
    EXPECT_TRUE(a.abgebrochen);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(1100) + QStringLiteral(" 9"));
}

} // namespace
