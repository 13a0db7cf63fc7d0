// Text fields and text files in the code page of the dialogue language:
// Windows-1252, 936 (GBK) and 932 (Shift-JIS).
#include "core/codepage.h"
#include "core/records_g.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(zuAnsi(QStringLiteral("Äm 导轨"), AnsiCodePage::Japanisch932), QByteArray("?m ??"));
    // The replacement character of a text read from bytes the code page does
    // not define is no character of it either: 932's converter would write
    // its own substitute FC FC, which reads back as a replacement again.
    for (AnsiCodePage seite : {AnsiCodePage::Chinesisch936, AnsiCodePage::Japanisch932}) {
        EXPECT_EQ(zuAnsi(QStringLiteral("a\uFFFDb"), seite), QByteArray("a?b"));
        CodePage cp(seite);
        EXPECT_EQ(QByteArray(FestText<4>(QStringLiteral("\uFFFD\uFFFD")).bytes.data(), 4), QByteArray("??  "));
    }
}

// Characters that 932 and 936 hold in another form only are written in that
// form, as Windows writes them, and read back in it; a field on a character
// boundary takes them too.
TEST(CodePage, CharactersHeldInAnotherForm)
{
    const struct {
        AnsiCodePage seite;
        const char* text;
        QByteArray bytes;
        const char* zurueck;
    } faelle[] = {
        {AnsiCodePage::Japanisch932, "10\u301c20 mm", QByteArray("10\x81\x60" "20 mm"), "10\uff5e20 mm"},
        {AnsiCodePage::Japanisch932, "\u2212" "5", QByteArray("\x81\x7c" "5"), "\uff0d" "5"},
        {AnsiCodePage::Japanisch932, "\u2016", QByteArray("\x81\x61"), "\u2225"},
        {AnsiCodePage::Japanisch932, "\u2014", QByteArray("\x81\x5c"), "\u2015"},
        {AnsiCodePage::Japanisch932, "\u00a2\u00a3\u00ac", QByteArray("\x81\x91\x81\x92\x81\xca"), "\uffe0\uffe1\uffe2"},
        {AnsiCodePage::Japanisch932, "\u00a5" "500", QByteArray("\x81\x8f" "500"), "\uffe5" "500"},
        {AnsiCodePage::Japanisch932, "5\u00b5m", QByteArray("5\x83\xca" "m"), "5\u03bcm"},
        {AnsiCodePage::Japanisch932, "\u00b7", QByteArray("\x81\x45"), "\u30fb"},
        // What the code page holds as it is stays as it is.
        {AnsiCodePage::Japanisch932, "\uff5e\uff0d\uffe5", QByteArray("\x81\x60\x81\x7c\x81\x8f"), "\uff5e\uff0d\uffe5"},
        {AnsiCodePage::Chinesisch936, "10\u301c20", QByteArray("10\xa1\xab" "20"), "10\uff5e20"},
        {AnsiCodePage::Chinesisch936, "\u2212" "5", QByteArray("\xa3\xad" "5"), "\uff0d" "5"},
        {AnsiCodePage::Chinesisch936, "\u00a2\u00a3\u00a5", QByteArray("\xa1\xe9\xa1\xea\xa3\xa4"), "\uffe0\uffe1\uffe5"},
        {AnsiCodePage::Chinesisch936, "\u30fb", QByteArray("\xa1\xa4"), "\u00b7"},
        {AnsiCodePage::Chinesisch936, "\u2014\u2016", QByteArray("\xa1\xaa\xa1\xac"), "\u2014\u2016"},
    };
    for (const auto& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        const QByteArray b = zuAnsi(text, f.seite);
        EXPECT_EQ(b.toHex(' '), f.bytes.toHex(' ')) << f.text;
        EXPECT_EQ(ausAnsi(b.constData(), std::size_t(b.size()), f.seite), QString::fromUtf8(f.zurueck)) << f.text;
        CodePage cp(f.seite);
        FestText<4> feld = text;
        EXPECT_EQ(QByteArray(feld.bytes.data(), 4), f.bytes.left(4).leftJustified(4, ' ')) << f.text;
    }
}

// An edit field's text taken back into a record: unchanged, the bytes as
// they were read (a file of another code page keeps characters this one
// cannot read); changed, the text in the current code page.
TEST(CodePage, AnUneditedFieldKeepsItsBytes)
{
    CodePage cp(AnsiCodePage::Japanisch932);
    FestText<8> f;
    const QByteArray gbk("\xEC\xD6\xEC\xD6 X1 ", 8);
    std::copy(gbk.cbegin(), gbk.cend(), f.bytes.begin());
    const QString gezeigt = f.text();
    f.bearbeitet(gezeigt);
    EXPECT_EQ(QByteArray(f.bytes.data(), 8), gbk);
    f.bearbeitet(QStringLiteral("山田"));
    EXPECT_EQ(QByteArray(f.bytes.data(), 8), QByteArray("\x8E\x52\x93\x63    "));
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
