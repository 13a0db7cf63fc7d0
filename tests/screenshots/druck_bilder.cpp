// The pictures of the documentation (`make screenshot`; not a test):
// the print dialogs as they show on the screen, and page 1 of each protocol
// as pdftoppm renders the PDF; page 1 of the straightness protocol in each of
// the eight languages (docs/lang/<code>/).
#include "bildordner.h"
#include "common/test_support.h"
#include "printing/pdf_lesen.h"
#include "printing/po_testdaten.h"
#include "statistics/stat_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"
#include "printing/ui/druck_ausgabe.h"
#include "printing/ui/form_druck_info.h"
#include "core/ui/schriftwahl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace lunqar;
using namespace lunqar::test;

namespace {

QString ordner()
{
    return lunqar::test::bildOrdner();
}

// Renders only page 1 of the PDF, at dpi dots per inch, into png. With -singlefile pdftoppm adds
// ".png" to the root it is given, so png must end in ".png" and chopped(4) drops it:
// "docs/protocol-position.png" becomes the root "docs/protocol-position".
void seiteEins(const QString& pdf, const QString& png, int dpi = 80)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, png.chopped(4)});
    // Waits up to 60 s. A pdftoppm that cannot be started or does not finish in time fails here; a
    // nonzero exit, such as for an unreadable PDF, fails on the next line.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
}

class DruckBilder : public ::testing::Test {
protected:
    ScopedMessages msg;
    QTemporaryDir dir;

    // Language 1 ("en" in sprachKuerzel) is the default, and the dictionary must be open before it
    // is chosen. bildSpracheAnwenden comes last, so a language from LUNQAR_SCREENSHOT_LANGUAGE
    // takes its place.
    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        ASSERT_TRUE(QDir().mkpath(ordner()));
        bildSpracheAnwenden();
    }
};

// The dialog as it shows, saved under its name in the pictures' folder.
void dialogBild(QWidget& d, const QString& name)
{
    // The 300 ms wait lets the shown dialog lay out and paint before it is grabbed.
    d.show();
    QTest::qWait(300);
    ASSERT_TRUE(d.grab().save(ordner() + '/' + name));
}

TEST_F(DruckBilder, Bildschirmfoto)
{
    // linieA fills app().records before the straightness dialog and protocol below are built.
    linieA(app().records);

    {
        ui::FormDruckInfoG d(QStringLiteral("LINE-A.G"));
        dialogBild(d, QStringLiteral("print-dialog-straightness.png"));
    }
    StatSatz satz = stattest::dreierSatz();
    // The dialog and the protocol use the same satz and dateien, so both show the same switches
    // and the same three file names.
    satz.Kopf.DruckSchalter_G = {-1, -1, -1, -1};
    const QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G"), QStringLiteral(" 3: LAUF3.G")};
    {
        ui::FormDruckInfoGS d(satz, dateien);
        dialogBild(d, QStringLiteral("print-dialog-statistics.png"));
    }

    const QString g = dir.filePath(QStringLiteral("g.pdf"));
    {
        // The output lives only in this block, so it is destroyed before seiteEins reads the PDF.
        // The same order holds for each protocol below.
        ui::DruckAusgabe a(nullptr, g);
        ASSERT_TRUE(g_ProtokollDrucken(a, QStringLiteral("LINE-A.G")));
    }
    seiteEins(g, ordner() + QStringLiteral("/protocol-straightness.png"));
    const QString gs = dir.filePath(QStringLiteral("gs.pdf"));
    {
        ui::DruckAusgabe a(nullptr, gs);
        ASSERT_TRUE(gs_ProtokollDrucken(a, satz, dateien));
    }
    seiteEins(gs, ordner() + QStringLiteral("/protocol-statistics.png"));
}

TEST_F(DruckBilder, BildschirmfotoParallelPosition)
{

    ParMessung m(3);
    winkelMessung(m, QStringLiteral("CCW"), 11);
    m.kopf.LinienKopf_P.LinienName = QStringLiteral("Saeule vorn");
    m.kopf.MessTexte.Messart = QStringLiteral("LUNQAR-") + DicText(503);
    // Adds a ripple to points 1 to 11. At i = 1, x gains 0.004·sin(0.9) ≈ 0.00313 and y gains
    // 0.003·cos(0.7) ≈ 0.00229.
    for (int i = 1; i <= 11; ++i) {
        m.x.Werte[std::size_t(i)] += 0.004 * std::sin(i * 0.9);
        m.y.Werte[std::size_t(i)] += 0.003 * std::cos(i * 0.7);
    }
    app().records.ParKopf = m.kopf;
    positionsReihe(app().records, 400);
    // 400 position points. At i = 1, x = 0.004·sin(0.37) + 0.001 ≈ 0.00245 and y = 0.003·cos(0.53)
    // − 0.0005 ≈ 0.00209.
    for (int i = 1; i <= 400; ++i) {
        app().records.PosPunkteX[std::size_t(i)] = 0.004 * std::sin(i * 0.37) + 0.001;
        app().records.PosPunkteY[std::size_t(i)] = 0.003 * std::cos(i * 0.53) - 0.0005;
    }
    app().records.PosKopf.MessAblauf_O.AktPunkt = 17;
    {
        ui::FormDruckInfoP d(3, QStringLiteral("SAEULE.R"));
        dialogBild(d, QStringLiteral("print-dialog-squareness.png"));
    }
    {
        ui::FormDruckInfoO d(QStringLiteral("SPINDEL.O"));
        dialogBild(d, QStringLiteral("print-dialog-position.png"));
    }

    const QString r = dir.filePath(QStringLiteral("r.pdf"));
    {
        ui::DruckAusgabe a(nullptr, r);
        ASSERT_TRUE(p_ProtokollDrucken(a, m.a, QStringLiteral("SAEULE.R")));
    }
    seiteEins(r, ordner() + QStringLiteral("/protocol-squareness.png"));
    const QString o = dir.filePath(QStringLiteral("o.pdf"));
    {
        ui::DruckAusgabe a(nullptr, o);
        ASSERT_TRUE(o_ProtokollDrucken(a, app().records, 0, QStringLiteral("SPINDEL.O")));
    }
    seiteEins(o, ordner() + QStringLiteral("/protocol-position.png"));
}

// The straightness protocol in each language, as the program prints it after
// a language change: the faces of the language, the dictionary's wording.
class DruckSprachBilder : public DruckBilder, public ::testing::WithParamInterface<int> {
protected:
    // SetUp sets only the dictionary to English, so language, dictionary and faces are all set
    // back to 1 here. Later tests in the same run then do not inherit the last parameter's
    // language.
    void TearDown() override
    {
        app().Sprache = 1;
        DicSprache(1);
        ui::SchriftenFestlegen();
    }
};

TEST_P(DruckSprachBilder, Geradheitsprotokoll)
{
    // Runs after SetUp, so the parameter replaces any LUNQAR_SCREENSHOT_LANGUAGE. The faces are
    // chosen after the language is set, as the program does on a language change.
    app().Sprache = GetParam();
    DicSprache(GetParam());
    ui::SchriftenFestlegen();
    linieA(app().records);
    const QString lang = ordner() + QStringLiteral("/lang/") + sprachKuerzel(GetParam());
    ASSERT_TRUE(QDir().mkpath(lang));
    const QString g = dir.filePath(QStringLiteral("g.pdf"));
    {
        ui::DruckAusgabe a(nullptr, g);
        ASSERT_TRUE(g_ProtokollDrucken(a, QStringLiteral("LINE-A.G")));
    }
    // These pages are rendered at 100 dpi instead of the default 80.
    seiteEins(g, lang + QStringLiteral("/protocol-straightness.png"), 100);
}

// Languages 0 to 7. Each instance is named by its folder code, e.g.
// Sprachen/DruckSprachBilder.Geradheitsprotokoll/ja for 7.
INSTANTIATE_TEST_SUITE_P(Sprachen, DruckSprachBilder, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return sprachKuerzel(i.param).toStdString(); });

} // namespace
