// The joins of this kind that used to build texts in the code do not come
// back: a "!", "?" or "..." glued after a dictionary text, blanks glued
// after a dictionary text before the next sentence, label or value (a print
// tooltip "Print:" + "Diagram", "多段测量结束。" + " " + the next
// sentence: DicLabelAbstand sets them as the language does), a list's comma
// glued before one (a legend's ", ! = " after a full-width bracket), the port
// prefix of the port messages ("Com: " + number), the product name before
// a dictionary text, and a label with its colon written in the code (the
// older version's "V5.01 : " before the conversion question). Each is one
// text with placeholders, so that every language orders its words and sets
// its punctuation itself. The exports'
// tolerance lines keep their fixed layout ("X-t" + text 5000 + ":") in every
// language, built in one place (ExportToleranzLabel), not in each export.
#include "common/test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QRegularExpression& fuge()
{
    static const QRegularExpression muster(QStringLiteral(
        R"re(DicText\(\d+\)\s*\+\s*('[!?]'|QLatin1Char\('[!?]'\)|QStringLiteral\("(\.\.\.|!|\?)"\))|)re"
        R"re(DicText\([\w.]+\)\s*\+\s*(' '|QLatin1Char\(' '\)|QStringLiteral\(" +"\))|)re"
        R"re(QStringLiteral\(", [^"]*"\)\s*\+\s*DicText|)re"
        R"re(QStringLiteral\("[XY]-t"\)\s*\+|QStringLiteral\("Com: "\)|QStringLiteral\("LUNQAR "\)\s*\+\s*DicText|)re"
        R"re(QStringLiteral\("[^"]*[\w.] : "\))re"));
    return muster;
}

} // namespace

TEST(DictionaryFugen, DasMusterFindetJedeFuge)
{
    const struct { const char* code; bool fuge; } faelle[] = {
        {"DicText(6001) + '!'", true},
        {"DicText(1024) + QStringLiteral(\"...\")", true},
        {"DicText(3034) + ' ' + DicText(3017)", true},
        {"DicText(3034) + QLatin1Char(' ') + DicText(3018)", true},
        {"DicText(3309) + QLatin1Char(' ') + (neu ? DicText(3310) : DicText(6009))", true},
        {"DicText(1186) + QLatin1Char(' ') + QDir::toNativeSeparators(pfad)", true},
        {"DicText(e.text1) + QStringLiteral(\"  \") + DicFormat(8041, {n})", true},
        {"LegendeToleranz() + QStringLiteral(\", ! = \") + DicText(3090)", true},
        {"DicLabelAbstand(DicText(3309), 1) + DicText(6009)", false},
        {"DicLabelAnsi(3018) + QLatin1Char(' ')", false},
        {"QStringLiteral(\"X-t\") + DicLabelAnsi(5000)", true},
        {"QStringLiteral(\"Com: \") + port", true},
        {"QStringLiteral(\"LUNQAR \") + DicText(3062)", true},
        {"DicFormat(8112, {DicText(3017)})", false},
        {"DicText(8043) + QStringLiteral(\"\\r\\n\")", false},
        {"text += QLatin1Char(' ') + wert", false},
        // A label and its colon written in the code, to be glued before a
        // text: "V5.01 : " + text 6010.
        {"case GDateiVersion::V501: return QStringLiteral(\"V5.01 : \");", true},
        {"QStringLiteral(\"x/ : \") + f4(punktMittel)", false},
        {"return DicFormat(8728, {QStringLiteral(\"V5.01\")});", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(QString::fromLatin1(f.code).contains(fuge()), f.fuge) << f.code;
}

TEST(DictionaryFugen, KeineFugeImCode)
{
    const QStringList funde = lunqar::test::quelltextFunde(fuge());
    EXPECT_TRUE(funde.isEmpty()) << qPrintable(funde.join("\n"));
}
