// Formats, number reading, entry checks and the kind tables.
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

using namespace lunqar;

namespace {

class Formate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from the C locale, so the expected texts below use "." as decimal
        // separator, with the dictionary opened in language 0 and MassArt 0.
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
        app().MassArt = 0;
    }
    void TearDown() override
    {
        app().MassArt = 0;
        // The locale setting outlives the test, so the German switch in
        // FormatUsesTheRegionalSeparator is undone here; MassArt is reset because several tests
        // set it to 1.
        lunqar::RegionaleinstellungenSetzen(QLocale::system());
    }
};

} // namespace

TEST_F(Formate, ZahlFormatUndLeerFormat)
{
    // Digits 0 to 3 give that many decimals plus one; anything above 3 or below 0 falls back to
    // four decimals, as 7 and -1 show.
    const struct { int i; const char* zahl; const char* leer; } faelle[] = {
        {0, "0.0", "-.-"}, {1, "0.00", "-.--"}, {2, "0.000", "-.---"},
        {3, "0.0000", "-.----"}, {7, "0.0000", "-.----"}, {-1, "0.0000", "-.----"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ZahlFormat(f.i), QLatin1String(f.zahl));
        EXPECT_EQ(LeerFormat(f.i), QLatin1String(f.leer));
    }
}

TEST_F(Formate, FormatRoundsHalfAwayFromZero)
{
    // Halves round away from zero (2.5 to 3, -2.5 to -3), a negative value that rounds to zero
    // loses its sign (-0.0004 gives "0.000"), a carry can add a digit (9.99995 gives "10.0000"),
    // and NaN or infinity gives "?.?".
    const struct { double v; const char* muster; const char* text; } faelle[] = {
        {2.5, "0", "3"}, {-2.5, "0", "-3"}, {2.6, "0", "3"}, {1.2345, "0.000", "1.235"},
        {0.0004, "0.000", "0.000"}, {-0.0004, "0.000", "0.000"}, {0.0005, "0.000", "0.001"},
        {9.99995, "0.0000", "10.0000"}, {123456.7, "0.0", "123456.7"}, {-0.05, "0.00", "-0.05"},
        {32767, "0.000", "32767.000"}, {1e20, "0", "100000000000000000000"}, {0, "0.0", "0.0"},
        {std::nan(""), "0.0", "?.?"}, {std::numeric_limits<double>::infinity(), "0.0", "?.?"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Format(f.v, QLatin1String(f.muster)), QLatin1String(f.text)) << f.v;
    // A zero value with an empty third argument yields empty text, while a nonempty third argument
    // still gets the formatted text even when the value rounds to zero.
    EXPECT_EQ(FormatWert(0.0, QStringLiteral("0.000"), QString()), QString());
    EXPECT_EQ(FormatWert(0.0004, QStringLiteral("0.000"), QStringLiteral("x")), QStringLiteral("0.000"));
}

TEST_F(Formate, FormatUsesTheRegionalSeparator)
{
    lunqar::RegionaleinstellungenSetzen(QLocale(QLocale::German, QLocale::Germany));
    // StrToDbl reading the German text back to 1.25 shows both functions follow the same regional
    // separator.
    EXPECT_EQ(Format(1.25, QStringLiteral("0.000")), QStringLiteral("1,250"));
    EXPECT_DOUBLE_EQ(StrToDbl(Format(1.25, QStringLiteral("0.000"))), 1.25);
}

TEST_F(Formate, ZeitStempel)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 4, 9));
    // The day has no leading zero while month, hour, minute and second are padded to two digits.
    EXPECT_EQ(ZeitStempel(t), QStringLiteral("5.03 2024 / 07:04:09"));
    EXPECT_EQ(LeerZeitStempel(), QStringLiteral("--.--- ---- / --:--:--"));
    EXPECT_EQ(ZeitStempel().size() >= 20, true);
}

TEST_F(Formate, GradMinSekText)
{
    // The decimals of the seconds are the second argument plus one, and leading zero degrees and
    // minutes are left out, so -0.0002 degrees is just -0.0002 × 3600 = -0.720 seconds.
    const struct { double a; int i; const char* text; } faelle[] = {
        {1.5, 1, "1° 30' 0.00\""},
        {-0.0002, 2, "-0.720\""},
        {-0.5, 2, "-30' 0.000\""},
        {0.001, 2, "3.600\""},
        {0.9999999, 2, "1° 0' 0.000\""}, // carries over, never 59' 60"
        {0.0, 2, "0.000\""},
        {-12.25, 0, "-12° 15' 0.0\""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GradMinSekText(f.a, f.i), QString::fromUtf8(f.text)) << f.a;
    EXPECT_EQ(GradMinSekText(std::nan(""), 2), QStringLiteral("?.?\""));
}

TEST_F(Formate, ValAndStrToDbl)
{
    // Val stops at the first character it cannot use: a comma ends it ("1,5" gives 1), blanks
    // inside are skipped ("  - 1 2.5" gives -12.5), and "&H"/"&O" prefixes read hex and octal,
    // with "&HFFFF" taken as 16-bit signed -1. StrToDbl accepts the comma as decimal point but
    // otherwise agrees.
    const struct { const char* text; double val; double strToDbl; } faelle[] = {
        {"1,5", 1, 1.5},
        {"1.234,5", 1.234, 1.234},
        {"12 mm", 12, 12},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-0,05", -0, -0.05},
        {" 3", 3, 3},
        {"2,5,1", 2, 2.5},
        {"  - 1 2.5", -12.5, -12.5},
        {"+7", 7, 7},
        {"1.5E3", 1500, 1500},
        {"2D-2x", 0.02, 0.02},
        {"1e", 1, 1},
        {"&HFF", 255, 255},
        {"&HFFFF", -1, -1},
        {"&O17", 15, 15},
        {".5", 0.5, 0.5},
        {"-", 0, 0},
        {"1e999", 0, 0},
        {"1.2x", 1.2, 1.2},
    };
    for (const auto& f : faelle) {
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(f.text)), f.val) << f.text;
        EXPECT_DOUBLE_EQ(StrToDbl(QString::fromLatin1(f.text)), f.strToDbl) << f.text;
    }
    // A number too large for a Double reads as 0 but is told apart, and the
    // entry checks take it for no number.
    for (const char* t : {"1e999", "-1E400", "1,5e400", "2D999"}) {
        // Each text reads as 0 through Val and StrToDbl, yet StrToDblUeberlauf flags it and
        // StrToDblStreng refuses it.
        EXPECT_TRUE(StrToDblUeberlauf(QString::fromLatin1(t))) << t;
        double v = 7;
        EXPECT_FALSE(StrToDblStreng(QString::fromLatin1(t), v)) << t;
    }
    // Only magnitudes too large count; "1e-400" underflows and is not flagged, nor are non-numbers
    // or empty text.
    for (const char* t : {"1e300", "0", "abc", "1e-400", ""})
        EXPECT_FALSE(StrToDblUeberlauf(QString::fromLatin1(t))) << t;
    EXPECT_EQ(ZeitTrenner(QStringLiteral("14.56,02")), QStringLiteral("14:56:02"));
    // Str puts a leading blank before non-negative numbers and the minus sign in that place for
    // negative ones.
    EXPECT_EQ(Str(2), QStringLiteral(" 2"));
    EXPECT_EQ(Str(-0.5), QStringLiteral("-0.5"));
    EXPECT_EQ(Str(0.1), QStringLiteral(" 0.1"));
    EXPECT_EQ(Str(0), QStringLiteral(" 0"));
}

TEST_F(Formate, PruefeIntAndReal)
{
    // ScopedMessages records the boxes and beeps the checks produce, so the tests can inspect them
    // instead of showing dialogs.
    ScopedMessages m;
    QString e = QStringLiteral("2.6");
    // "2.6" is in range, is rounded to "3" in place, and raises no box.
    EXPECT_TRUE(PruefeInt(e, 2, 250, false));
    EXPECT_EQ(e, QStringLiteral("3"));
    EXPECT_TRUE(m.script.boxes.empty());

    // Empty text with the third flag false is refused with one beep and one information box
    // listing the allowed range.
    e = QString();
    EXPECT_FALSE(PruefeInt(e, 2, 250, false));
    ASSERT_EQ(m.script.boxes.size(), 1u);
    EXPECT_EQ(m.script.beeps, 1);
    EXPECT_EQ(m.script.boxes[0].titel, DicText(6013));
    EXPECT_EQ(m.script.boxes[0].text, QStringLiteral("\r\n") + DicText(6014) + QStringLiteral(": 2 .. 250"));
    EXPECT_EQ(m.script.boxes[0].stil, MsgStil::Information);

    // With the flag true, blank text is accepted and cut to empty.
    e = QStringLiteral("  ");
    EXPECT_TRUE(PruefeInt(e, 2, 250, true));
    EXPECT_EQ(e, QString());

    // Texts that are not numbers are refused, not read as 0.
    for (const char* t : {"abc", "1.2x", "1.234,5"}) {
        e = QString::fromLatin1(t);
        EXPECT_FALSE(PruefeInt(e, -10, 10, true)) << t;
        EXPECT_EQ(e, QString::fromLatin1(t));
        e = QString::fromLatin1(t);
        EXPECT_FALSE(PruefeReal(QStringLiteral("0.000"), e, -10, 10, true)) << t;
        EXPECT_EQ(e, QString::fromLatin1(t));
    }
    // For refused non-numbers the box wraps the range line in dictionary format 8046, with the
    // bounds written in the given pattern.
    EXPECT_EQ(m.script.boxes.back().text,
              QStringLiteral("\r\n") + DicFormat(8046, {DicText(6014) + QStringLiteral(": -10.000 .. 10.000")}));

    e = QStringLiteral("1,5");
    EXPECT_TRUE(PruefeReal(QStringLiteral("0.000"), e, 0.1, 100, false));
    EXPECT_EQ(e, QStringLiteral("1.500"));

    // With MassArt 1 the shown range becomes 0.1/25.4 ≈ 0.004 to 100/25.4 ≈ 3.937, so 3.5 passes
    // and 4 is refused.
    app().MassArt = 1;
    e = QStringLiteral("3.5");
    EXPECT_TRUE(PruefeReal(QStringLiteral("0.000"), e, 0.1, 100, false));
    EXPECT_EQ(e, QStringLiteral("3.500"));
    e = QStringLiteral("4");
    EXPECT_FALSE(PruefeReal(QStringLiteral("0.000"), e, 0.1, 100, false));
    EXPECT_EQ(m.script.boxes.back().text, QStringLiteral("\r\n") + DicText(6014) + QStringLiteral(": 0.004 .. 3.937"));
}

TEST_F(Formate, PruefeLaenge)
{
    ScopedMessages m;
    // The accepted length is rewritten with three decimals, "2,5" becoming "2.500".
    QString e = QStringLiteral("2,5");
    EXPECT_TRUE(PruefeLaenge(e));
    EXPECT_EQ(e, QStringLiteral("2.500"));
    e = QStringLiteral("11");
    EXPECT_FALSE(PruefeLaenge(e));
    EXPECT_EQ(m.script.beeps, 2);
    // Empty text is accepted by PruefeLaenge.
    e = QStringLiteral("");
    EXPECT_TRUE(PruefeLaenge(e));
    app().MassArt = 1;
    // Under MassArt 1 the length is written with two decimals and its upper bound is 393.701, so
    // 300 passes and 400 fails.
    e = QStringLiteral("300");
    EXPECT_TRUE(PruefeLaenge(e));
    EXPECT_EQ(e, QStringLiteral("300.00"));
    e = QStringLiteral("400");
    EXPECT_FALSE(PruefeLaenge(e));
    EXPECT_EQ(m.script.boxes.back().text,
              QStringLiteral("\r\n") + DicFormat(8046, {DicText(6014) + QStringLiteral(": 0.000 .. 393.701")}));
}

TEST_F(Formate, PruefeZeit)
{
    ScopedMessages m;
    // Dots or commas between fields become colons, missing fields are padded with zeros ("7.5"
    // gives "07:05:00"), an hour alone or an hour or minute out of range is refused, and refused
    // text stays as typed.
    const struct { const char* in; bool ok; const char* out; } faelle[] = {
        {"7.5", true, "07:05:00"}, {"14.56.02", true, "14:56:02"}, {"14,56", true, "14:56:00"},
        {"", true, ""}, {"25:00", false, "25:00"}, {"abc", false, "abc"}, {"12:60", false, "12:60"},
        {"14", false, "14"},
    };
    for (const auto& f : faelle) {
        QString e = QString::fromLatin1(f.in);
        EXPECT_EQ(PruefeZeit(e), f.ok) << f.in;
        EXPECT_EQ(e, QString::fromLatin1(f.out)) << f.in;
    }
    // The time check uses its own title and adds an example line after the expected pattern.
    EXPECT_EQ(m.script.boxes.back().titel, DicText(6033));
    EXPECT_EQ(m.script.boxes.back().text, QStringLiteral("\r\n") + DicFormat(8046, {DicText(6031) + QStringLiteral(": hh:mm:ss")})
                                              + QStringLiteral("\r\n") + DicText(6032) + QStringLiteral(": 14:56:02"));
}

// A box's title is a title, not a label: no colon in any language (French
// wrote "Saisie non valide :", Chinese "输入无效：").
TEST_F(Formate, DieTitelDerEingabepruefungHabenKeinenDoppelpunkt)
{
    const struct { const char* eingabe; const char* zeit; } titel[] = {
        {"Ungültige Eingabe", "Ungültige Uhrzeit"}, {"Invalid entry", "Invalid time of day"},
        {"Saisie non valide", "Heure non valide"},   {"Immissione non valida", "Ora non valida"},
        {"Entrada no válida", "Hora no válida"},     {"Ogiltig inmatning", "Ogiltigt klockslag"},
        {"输入无效", "时间无效"},                      {"無効な入力", "無効な時刻"}};
    // For each of the eight languages, the three entry checks must share one title and the time
    // check its own, all without a trailing colon.
    for (int s = 0; s < 8; ++s) {
        DicSprache(s);
        ScopedMessages m;
        QString e = QStringLiteral("1");
        EXPECT_FALSE(PruefeInt(e, 2, 250, false));
        e = QStringLiteral("-1");
        EXPECT_FALSE(PruefeReal(QStringLiteral("0.000"), e, 0.1, 100, false));
        e = QStringLiteral("11");
        EXPECT_FALSE(PruefeLaenge(e));
        e = QStringLiteral("25:00");
        EXPECT_FALSE(PruefeZeit(e));
        ASSERT_EQ(m.script.boxes.size(), 4u) << s;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m.script.boxes[std::size_t(i)].titel, QString::fromUtf8(titel[s].eingabe)) << s << " " << i;
        EXPECT_EQ(m.script.boxes[3].titel, QString::fromUtf8(titel[s].zeit)) << s;
    }
    // Puts back language 0 so later code in this test run sees the same language as SetUp sets.
    DicSprache(0);
}

TEST_F(Formate, KindsAndCharacterHelpers)
{
    EXPECT_EQ(ArtSuffix(3), QStringLiteral("_R"));
    EXPECT_EQ(ArtSuffix(9), QString());
    EXPECT_EQ(ArtMaske(1), QStringLiteral("*.O"));
    EXPECT_EQ(ArtMaske(-1), QStringLiteral("*.???"));
    EXPECT_EQ(ArtName(0), DicText(501));
    EXPECT_EQ(ArtName(5), QStringLiteral("Undef."));
    EXPECT_EQ(ArtTooltip(2), DicText(5501));
    EXPECT_EQ(ArtSollWinkel(3), 90.0);
    EXPECT_EQ(ArtSollWinkel(2), 0.0);
    // None of the kind names 0 to 4 may begin with "[#".
    for (int k = 0; k <= 4; ++k)
        EXPECT_FALSE(ArtName(k).startsWith(QStringLiteral("[#"))) << k;

    EXPECT_EQ(IndexBuchstabe(1), QStringLiteral("A"));
    EXPECT_EQ(IndexBuchstabe(26), QStringLiteral("Z"));
    // LetztePos gives the 1-based position of the last separator at or before the given position,
    // 0 if none, and a position past the end counts as the end, so 99 gives 4.
    EXPECT_EQ(LetztePos(QStringLiteral("a;b;c"), QStringLiteral(";"), 5), 4);
    EXPECT_EQ(LetztePos(QStringLiteral("a;b;c"), QStringLiteral(";"), 3), 2);
    EXPECT_EQ(LetztePos(QStringLiteral("a;b;c"), QStringLiteral(";"), 0), 0);
    EXPECT_EQ(LetztePos(QStringLiteral("a;b;c"), QStringLiteral(";"), 99), 4);
    EXPECT_EQ(HexZiffer(12), QStringLiteral("C"));
    EXPECT_EQ(HexZiffer(7), QStringLiteral("7"));
    // Values above 15 come back as decimal text rather than a single digit.
    EXPECT_EQ(HexZiffer(200), QStringLiteral("200"));
}

TEST(OhneEndBlanks, OnlyTrailingBlanksGo)
{
    // Only trailing spaces are cut; leading spaces and a trailing tab stay.
    const std::pair<const char*, const char*> faelle[] = {
        {"", ""}, {"   ", ""}, {"Messung 1   ", "Messung 1"}, {"  vorn", "  vorn"}, {"C:\\a b.G ", "C:\\a b.G"},
        {"Tab\t", "Tab\t"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(OhneEndBlanks(QString::fromLatin1(ein)), QString::fromLatin1(aus)) << ein;
}

TEST_F(Formate, BereichsMeldungTraegtIhrenTitelUndLaesstDenDesProgrammsStehen)
{
    // An entry out of range shows its box under its own title; the program's
    // message title and text, which later device warnings show, stay.
    ScopedMessages m;
    // These values must survive the three refusals below, showing the check boxes do not write the
    // program's shared message title and text.
    app().MsgTitel = QStringLiteral("vorher");
    app().MsgText = QStringLiteral("text vorher");
    QString zeit = QStringLiteral("25:00:00"), laenge = QStringLiteral("x"), ganz = QStringLiteral("999");
    EXPECT_FALSE(PruefeZeit(zeit));
    EXPECT_FALSE(PruefeLaenge(laenge));
    EXPECT_FALSE(PruefeInt(ganz, 2, 250, false));
    ASSERT_EQ(m.script.boxes.size(), 3u);
    for (const auto& b : m.script.boxes)
        EXPECT_TRUE(b.titel == DicText(6013) || b.titel == DicText(6033)) << b.titel.toStdString();
    EXPECT_EQ(app().MsgTitel, QStringLiteral("vorher"));
    EXPECT_EQ(app().MsgText, QStringLiteral("text vorher"));
}
