// Text fields and text files in the code page of the dialogue language:
// Windows-1252, 936 (GBK) and 932 (Shift-JIS).
#include "core/codepage.h"
#include "core/records_g.h"

#include <gtest/gtest.h>

using namespace lunqar;

namespace {

// Sets the code page for one test and puts the Western one back.
struct CodePage {
    explicit CodePage(AnsiCodePage s) { AnsiCodePageSetzen(s); }
    ~CodePage() { AnsiCodePageSetzen(AnsiCodePage::Westlich1252); }
};

} // namespace

TEST(CodePage, FollowsTheLanguage)
{
    for (int sprache = 0; sprache < 6; ++sprache)
        EXPECT_EQ(AnsiCodePageDerSprache(sprache), AnsiCodePage::Westlich1252) << sprache;
    EXPECT_EQ(AnsiCodePageDerSprache(6), AnsiCodePage::Chinesisch936);
    EXPECT_EQ(AnsiCodePageDerSprache(7), AnsiCodePage::Japanisch932);
    EXPECT_EQ(AnsiCodePageDerSprache(99), AnsiCodePage::Westlich1252);
}

TEST(CodePage, TextsSurviveInTheirLanguagesCodePage)
{
    struct Fall {
        AnsiCodePage seite;
        QString text;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {AnsiCodePage::Westlich1252, QStringLiteral("Grüße Müller €"), QByteArray("Gr\xFC\xDF" "e M\xFCller \x80")},
        {AnsiCodePage::Chinesisch936, QStringLiteral("导轨X1"), QByteArray("\xB5\xBC\xB9\xEC" "X1")},
        {AnsiCodePage::Chinesisch936, QStringLiteral("张工"), QByteArray("\xD5\xC5\xB9\xA4")},
        {AnsiCodePage::Chinesisch936, QStringLiteral("5 €"), QByteArray("5 \x80")},
        {AnsiCodePage::Japanisch932, QStringLiteral("案内面X1"), QByteArray("\x88\xC4\x93\xE0\x96\xCA" "X1")},
        {AnsiCodePage::Japanisch932, QStringLiteral("ｱ真直度"), QByteArray("\xB1\x90\x5E\x92\xBC\x93\x78")},
        // The NEC row of 932 (circled digits), which plain Shift-JIS lacks.
        {AnsiCodePage::Japanisch932, QStringLiteral("①"), QByteArray("\x87\x40")},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(zuAnsi(f.text, f.seite), f.bytes) << f.text.toStdString();
        EXPECT_EQ(ausAnsi(f.bytes.constData(), std::size_t(f.bytes.size()), f.seite), f.text) << f.text.toStdString();
    }
}

TEST(CodePage, ACharacterTheCodePageLacksIsOneQuestionMark)
{
    // Windows writes "?" in every code page, never the converter's own substitute.
    EXPECT_EQ(zuAnsi(QStringLiteral("aÄ漢"), AnsiCodePage::Westlich1252), QByteArray("a\xC4?"));
    EXPECT_EQ(zuAnsi(QStringLiteral("aÄ导") + QString::fromUcs4(U"\U0001F600"), AnsiCodePage::Chinesisch936),
              QByteArray("a?\xB5\xBC?"));
    EXPECT_EQ(zuAnsi(QStringLiteral("µm 导轨"), AnsiCodePage::Japanisch932), QByteArray("?m ??"));
}

TEST(CodePage, AFieldEndsOnACharacterBoundary)
{
    CodePage cp(AnsiCodePage::Chinesisch936);
    // 5 bytes: "导轨" takes 4, the half of "X" is not there; a third character
    // of two bytes does not fit and leaves a blank.
    FestText<5> f = QStringLiteral("导轨导");
    EXPECT_EQ(QByteArray(f.bytes.data(), 5), QByteArray("\xB5\xBC\xB9\xEC "));
    EXPECT_EQ(f.text(), QStringLiteral("导轨"));
    f = QStringLiteral("a导轨导");
    EXPECT_EQ(QByteArray(f.bytes.data(), 5), QByteArray("a\xB5\xBC\xB9\xEC"));
    FestText<1> eins = QStringLiteral("导");
    EXPECT_EQ(eins.bytes[0], ' ');

    AnsiCodePageSetzen(AnsiCodePage::Japanisch932);
    FestText<7> j = QStringLiteral("案内面X1");
    EXPECT_EQ(QByteArray(j.bytes.data(), 7), QByteArray("\x88\xC4\x93\xE0\x96\xCA" "X"));
    EXPECT_EQ(j.text(), QStringLiteral("案内面X"));
}

TEST(CodePage, WesternFieldsKeepTheirBytes)
{
    // The Western code page cuts after N bytes as it always has, every byte kept.
    FestText<5> t = QStringLiteral("Grüßen");
    EXPECT_EQ(QByteArray(t.bytes.data(), 5), QByteArray("Gr\xFC\xDF" "e"));
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(static_cast<char>(b));
    EXPECT_EQ(zuAnsi(ausAnsi(alle)), alle);
}

TEST(CodePage, ARecordWrittenInOneLanguageOpensInAnother)
{
    // Texts of a straightness file written under Chinese; read under every
    // language, its numbers stay the same and its text reads as that code
    // page reads it; under Chinese again the text is what was typed.
    DateiSatz_G satz;
    QByteArray bytes;
    {
        CodePage cp(AnsiCodePage::Chinesisch936);
        satz.MessKopf_G.MessTexte.Bezeichnung = QStringLiteral("导轨X1");
        satz.MessKopf_G.MessTexte.Bediener = QStringLiteral("张工");
        satz.MessKopf_G.MPBlock.Distanz = 1234.5;
        bytes = satz.schreiben();
    }
    ASSERT_EQ(bytes.size(), 6878);
    for (AnsiCodePage seite : {AnsiCodePage::Westlich1252, AnsiCodePage::Japanisch932, AnsiCodePage::Chinesisch936}) {
        CodePage cp(seite);
        DateiSatz_G gelesen;
        ASSERT_TRUE(gelesen.lesen(bytes));
        EXPECT_EQ(gelesen.MessKopf_G.MPBlock.Distanz, 1234.5);
        EXPECT_FALSE(gelesen.MessKopf_G.MessTexte.Bezeichnung.text().isEmpty());
        EXPECT_EQ(gelesen.schreiben(), bytes) << "the bytes stay as they were";
        if (seite == AnsiCodePage::Chinesisch936) {
            EXPECT_EQ(gelesen.MessKopf_G.MessTexte.Bezeichnung.text(), QStringLiteral("导轨X1"));
            EXPECT_EQ(gelesen.MessKopf_G.MessTexte.Bediener.text(), QStringLiteral("张工"));
        }
    }
}

TEST(CodePage, BytesThatFormNoCharacterReadWithoutLoss)
{
    // Lone lead bytes and undefined bytes: read as something, never a crash,
    // the text before and after kept.
    const QByteArray kaputt("a\x81\x20" "b\xFF" "c\x80", 7);
    for (AnsiCodePage seite : {AnsiCodePage::Chinesisch936, AnsiCodePage::Japanisch932}) {
        const QString t = ausAnsi(kaputt.constData(), std::size_t(kaputt.size()), seite);
        EXPECT_TRUE(t.startsWith(QLatin1Char('a'))) << t.toStdString();
        EXPECT_TRUE(t.contains(QLatin1Char('c'))) << t.toStdString();
    }
}
