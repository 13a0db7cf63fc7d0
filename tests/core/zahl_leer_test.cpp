// A number the program puts into a text carries no blank for its sign: in
// every language the file-error titles, the range message of an entry check,
// the multi-point frame's list lines and prompt and the statistics frame's
// title read "(p_DateiLaden): 0", "2 .. 250", "3: 0.0000", "MP(2)", a
// full-width colon is followed by its value directly ("错误代码：32000"), and
// no Latin blank follows any other full-width mark (the frame's title
// "多点测量（中心）：测点 #7").
#include "common/beschriftung.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/mehrpunkt.h"
#include "core/message_service.h"

#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {

class ZahlLeer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(GetParam());
        app().MassArt = 0;
    }
    void TearDown() override { DicSprache(0); }
};

} // namespace

// The check finds each kind of blank, and only them.
TEST(ZahlLeerPruefung, FindsTheBlankAfterAFullWidthMarkAndInsideABracket)
{
    const struct { const char* text; int befunde; } faelle[] = {
        {"错误代码： 32000", 1}, {"错误代码：32000", 0},       {"X-MP( 2) statistik", 1},
        {"X-MP(2) statistik", 0}, {"エラー（ 5）： 3", 2},      {"Fehler (p_DateiLaden):  0", 0},
        {"3：0.0000", 0},         {"Position ( X / Y )", 0},
        {"多点测量（中心）  /  测点 #7", 1}, {"多点测量（中心）：测点 #7", 0},
        {"多段测量结束。 测量已更改", 1},     {"削除しますか？\u3000はい", 0},
        {"置信度 (B)：", 0},                {"Mesure multipoint (centre)  /  PM n° 7", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(test::leerBefunde(QString::fromUtf8(f.text)).size(), f.befunde) << f.text;

    // In a window: a frame's title and a tooltip, among texts without a fault.
    QWidget fenster;
    auto* rahmen = new QGroupBox(QStringLiteral("X-MP( 2) statistik"), &fenster);
    new QLabel(QStringLiteral("MP(2)"), rahmen);
    auto* l = new QLabel(QStringLiteral("X"), &fenster);
    l->setToolTip(QString::fromUtf8("错误代码： 32000"));
    EXPECT_EQ(test::leerBefunde(&fenster, QStringLiteral("window")).size(), 2)
        << qPrintable(test::leerBefunde(&fenster, QStringLiteral("window")).join(QLatin1Char('\n')));
}

TEST_P(ZahlLeer, NumbersInTextsCarryNoSignBlank)
{
    QStringList texte;
    texte << FehlerTitel(QStringLiteral("g_DateiLaden"), 0) << FehlerTitel(QStringLiteral("p_GetML"), 75);
    {
        ScopedMessages m;
        QString e = QStringLiteral("1000");
        EXPECT_FALSE(PruefeInt(e, 2, 250, false));
        e = QStringLiteral("1000");
        EXPECT_FALSE(PruefeInt(e, 0, 250, true));
        for (const auto& box : m.script.boxes)
            texte << box.text;
        ASSERT_EQ(m.script.boxes.size(), 2u);
    }
    for (const MehrpunktArt art : {MehrpunktArt::Geradheit, MehrpunktArt::Parallel}) {
        Mehrpunkt p(art);
        p.start();
        p.punkt(0, 0);
        texte << p.fortschrittText() << Mehrpunkt::listenZeile(2, 0.0123, false) << Mehrpunkt::titel(7);
        EXPECT_TRUE(p.fortschrittText().contains(QStringLiteral("120°"))) << qPrintable(p.fortschrittText());
        EXPECT_FALSE(p.fortschrittText().contains(QStringLiteral("  120°"))) << qPrintable(p.fortschrittText());
    }
    QStringList befunde;
    for (const QString& t : texte)
        befunde << test::leerBefunde(t);
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));

    // The numbers stand as written, without a blank of their own.
    EXPECT_TRUE(FehlerTitel(QStringLiteral("g_DateiLaden"), 0).endsWith(QStringLiteral("0")));
    EXPECT_FALSE(FehlerTitel(QStringLiteral("g_DateiLaden"), 0).contains(QStringLiteral("  0")));
    EXPECT_EQ(Mehrpunkt::listenZeile(2, 0.0123, false), QStringLiteral("3: ") + Mehrpunkt::wertText(0.0123, false));
}

INSTANTIATE_TEST_SUITE_P(Sprachen, ZahlLeer, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return DicSpalte(i.param).toStdString(); });
