// The adaptive measuring line both measuring windows show below their status
// bar: one text of the dictionary, its numbers in the same formats in every
// language.
#include "common/test_support.h"

#include "core/dictionary.h"
#include "instruments/adapt_zeile.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace lunqar;

TEST(AdaptZeile, EinTextMitDenZahlenInJederSprache)
{
    ASSERT_TRUE(DicOeffnen(lunqar::test::binPath(QStringLiteral("lunqar.db"))));
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    struct Fall { int sprache; const char* zeile; };
    const Fall faelle[] = {
        {0, "Nmess:   12  ¦  MA-Zeit:   3.3 s  ¦  Y_ERR:   0.0012"},
        {1, "Readings:   12  |  Adapt. time:   3.3 s  |  Y error:   0.0012"},
        {2, "Mesures\u00a0:   12  ¦  Durée adapt.\u00a0:   3.3\u00a0s  ¦  Erreur Y\u00a0:   0.0012"},
        {6, "测量次数：12  |  自适应时间：3.3 s  |  Y 误差：0.0012"},
        {7, "測定回数：12  |  適応時間：3.3 s  |  Y 誤差：0.0012"},
    };
    for (const Fall& f : faelle) {
        DicSprache(f.sprache);
        EXPECT_EQ(AdaptDiagnoseZeile(12, 3.25, 0.00123), QString::fromUtf8(f.zeile)) << f.sprache;
    }
    // No readings yet: the zeros keep their formats.
    DicSprache(0);
    EXPECT_EQ(AdaptDiagnoseZeile(0, 0.0, 0.0), QStringLiteral("Nmess:   0  ¦  MA-Zeit:   0.0 s  ¦  Y_ERR:   0.0000"));
}
