// The settings dialogs show the open measurement's measuring-time code by the
// one rule of what a code is (core/messcode.h): a header without one (a digit
// past 4, a blank, a letter) says nothing, and the stored code stays selected.
#include "../parallelism/p_testdaten.h"

#include "settings/g_einstellungen.h"
#include "settings/o_einstellungen.h"
#include "settings/p_einstellungen.h"

#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

TEST(MesscodeImDialog, DerCodeDerMessungOderDerGespeicherte)
{
    constexpr int gespeichert = 2;
    struct Fall {
        const char* kopf;
        int erwartet;
    };
    const Fall faelle[] = {{"0", 0}, {"3", 3}, {"4", 4}, {"5", gespeichert}, {"7", gespeichert},
                           {"9", gespeichert}, {" ", gespeichert}, {"x", gespeichert}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.kopf);
        const QString code = QString::fromLatin1(f.kopf);

        MessKopf_G g;
        AchsDaten_G x, y;
        g.KameraPort.Filter = code;
        DialogWerte wg;
        wg.liste[GName::Filter] = gespeichert;
        gAusKopf(wg, g, x, y, 0);
        EXPECT_EQ(wg.liste.value(GName::Filter), f.erwartet);

        ParMessung p;
        p.neu(5, 400.0);
        p.kopf.KameraPort.Filter = code;
        DialogWerte wp;
        wp.liste[PName::Filter] = gespeichert;
        pAusKopf(wp, p.a, 0);
        EXPECT_EQ(wp.liste.value(PName::Filter), f.erwartet);

        MessKopf_O o;
        o.KameraPort_O.Filter = code;
        DialogWerte wo;
        wo.liste[OName::Filter] = gespeichert;
        oFilterMontageAusKopf(wo, o);
        EXPECT_EQ(wo.liste.value(OName::Filter), f.erwartet);
    }
}

} // namespace
} // namespace lunqar::test
