// The diagram and table check boxes of the print dialogs keep clear of their
// labels in every language: the longest labels ("Valeurs mesurées :") end a
// few pixels before the box, not on its frame.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"
#include "statistics/stat_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/schriftwahl.h"
#include "printing/ui/form_druck_info.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <functional>
#include <memory>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// Room between the end of a label's text and the box beside it, in pixels.
constexpr int MindestAbstand = 4;

// Runs once per language index 0 to 7. SetUp sets both the application language and the dictionary
// language before choosing the fonts, so that each dialog is laid out in the type its language
// uses; TearDown goes back to language 0 and chooses the fonts again, so that later tests do not
// inherit another language's type.
class DruckDialogAbstand : public ::testing::TestWithParam<int> {
protected:
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        app().Sprache = GetParam();
        DicSprache(GetParam());
        ui::SchriftenFestlegen();
    }
    void TearDown() override
    {
        app().Sprache = 0;
        DicSprache(0);
        ui::SchriftenFestlegen();
    }
};

TEST_P(DruckDialogAbstand, LabelEndetVorSeinemKaestchen)
{
    linieA(app().records);
    ParMessung m(3);
    winkelMessung(m, QStringLiteral("CCW"), 11);
    app().records.ParKopf = m.kopf;
    positionsReihe(app().records, 40);
    StatSatz satz = stattest::dreierSatz();
    const QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G")};
    // Each dialog comes from a factory and is built only after the records above are filled,
    // because the dialogs read their header values when they are constructed. The statistics
    // factory takes satz and dateien by reference; both outlive the loop.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialoge[] = {
        {"straightness", [] { return std::make_unique<ui::FormDruckInfoG>(QStringLiteral("LINE-A.G")); }},
        {"statistics", [&] { return std::make_unique<ui::FormDruckInfoGS>(satz, dateien); }},
        {"parallelism", [] { return std::make_unique<ui::FormDruckInfoP>(2, QStringLiteral("LINE.P")); }},
        {"squareness", [] { return std::make_unique<ui::FormDruckInfoP>(3, QStringLiteral("SAEULE.R")); }},
        {"position", [] { return std::make_unique<ui::FormDruckInfoO>(QStringLiteral("SPINDEL.O")); }},
    };
    // The label and check box pairs to measure, by object name. A dialog without one of these
    // children skips that pair, so one list serves every kind.
    const std::pair<const char*, const char*> reihen[] = {{"lblDiagramm", "CheckDiagramm(0)"},
                                                          {"lblDiagramm", "CheckDiagramm"},
                                                          {"lblTabelle", "CheckTabelle(0)"}};
    QStringList befunde;
    int geprueft = 0;
    for (const auto& [name, machen] : dialoge) {
        std::unique_ptr<QWidget> d = machen();
        for (const auto& [labelName, boxName] : reihen) {
            auto* l = d->findChild<QLabel*>(QString::fromLatin1(labelName));
            auto* b = d->findChild<QCheckBox*>(QString::fromLatin1(boxName));
            if (!l || !b)
                continue;
            ++geprueft;
            // The text's end is the label's left edge plus the advance of its text in the label's
            // own font; any alignment or margin inside the label is not counted.
            const int ende = l->geometry().x() + QFontMetrics(l->font()).horizontalAdvance(l->text());
            if (ende + MindestAbstand > b->geometry().x())
                befunde << QStringLiteral("%1 print dialog: \"%2\" ends at %3, its box begins at %4")
                               .arg(QLatin1String(name), l->text())
                               .arg(ende)
                               .arg(b->geometry().x());
        }
    }
    // Ten of the fifteen possible pairs must be found. A renamed child would otherwise drop out of
    // the check without a finding and let the test pass.
    EXPECT_EQ(geprueft, 10);
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Sprachen, DruckDialogAbstand, ::testing::Range(0, 8));

} // namespace
