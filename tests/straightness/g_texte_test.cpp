// Every dictionary text the straightness file functions and the text export
// ask for exists in German and English in the built dictionary.
#include "common/test_support.h"

#include "core/dictionary.h"
#include "straightness/g_datei.h"

#include <gtest/gtest.h>

using namespace lunqar;

TEST(GTexte, AlleNummernSindImWoerterbuch)
{
    QString fehler;
    ASSERT_TRUE(DicOeffnen(lunqar::test::binPath("lunqar.db"), &fehler)) << qPrintable(fehler);
    const int nummern[] = {1100, 1101, 1102, 3000, 3005, 3008, 3009, 3010, 3013, 3018, 3019, 3044, 3048, 3049,
                           3056, 5000, 5500, 6010, GDateiText::MPAnzahlUngueltig, GDateiText::IndexKorrigiert,
                           GDateiText::MPAnzahlZuGross};
    for (int sprache : {0, 1}) {
        DicSprache(sprache);
        for (int n : nummern) {
            const QString t = DicText(n);
            EXPECT_FALSE(t.isEmpty()) << n;
            EXPECT_NE(t, QStringLiteral("[#%1]").arg(n)) << n;
        }
    }
    DicSprache(1);
    EXPECT_EQ(DicText(1102), QStringLiteral("Error writing the file"));
    DicSprache(0);
    DicSchliessen();
}
