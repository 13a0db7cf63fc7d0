// Punctuation as each language writes it, and no caption glued together in
// the code: a label's colon, a question's mark and a phrase joined to a
// product name or an axis letter are part of one dictionary text, so French
// gets its no-break space, Chinese and Japanese their full-width marks,
// Spanish its opening mark and every language its own word order.
#include "common/test_support.h"
#include "core/dictionary.h"
#include "straightness/g_datei.h"


#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

using lunqar::test::binPath;
using namespace lunqar;

namespace {

enum Sprache { De, En, Fr, It, Es, Sv, Zh, Ja };

bool keinUmbruchLeer(QChar c)
{
    return c == QChar(0x00A0) || c == QChar(0x202F);
}

bool cjk(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The few places where an ASCII mark belongs to what it stands in, not to
// the sentence: a clock time or ratio (12:30, 1:2), an address (http:), a
// file pattern (*.G?), a version whose digits are not known (V?.??) and
// the notations the protocols' legends print as they are (?.?=, ! =).
QString ohneAusnahmen(QString t)
{
    static const QRegularExpression ausnahmen(
        QStringLiteral(R"(\d:\d|https?:|\*\.[\w*?]+|V\?\.\?\?|\?\.\?=|! =)"));
    for (auto m = ausnahmen.globalMatch(t); m.hasNext();) {
        const auto a = m.next();
        t.replace(a.capturedStart(), a.capturedLength(), QString(a.capturedLength(), QLatin1Char('_')));
    }
    return t;
}

// What breaks the punctuation rules of a language in text t.
QStringList satzzeichenFehler(int sprache, const QString& original)
{
    const QString t = ohneAusnahmen(original);
    QStringList f;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (sprache == Fr && QStringLiteral(":?!;").contains(c) && (i == 0 || !keinUmbruchLeer(t[i - 1])))
            f << QStringLiteral("French \"%1\" without a no-break space before it").arg(c);
        if ((sprache == Zh || sprache == Ja) && QStringLiteral(":?!;").contains(c)) {
            // The mark's neighbours, blanks skipped: "接收器: 中", "OK: 受光器".
            qsizetype vor = i - 1, nach = i + 1;
            while (vor >= 0 && t[vor] == QLatin1Char(' '))
                --vor;
            while (nach < t.size() && t[nach] == QLatin1Char(' '))
                ++nach;
            if ((vor >= 0 && cjk(t[vor])) || (nach < t.size() && cjk(t[nach])))
                f << QStringLiteral("ASCII \"%1\" beside Chinese or Japanese").arg(c);
        }
        // The full-width colon holds its own room: nothing follows it but
        // the value ("测点：%1", not "测点：  %1").
        if ((sprache == Zh || sprache == Ja) && c == QChar(0xFF1A) && i + 1 < t.size()
            && QStringLiteral(" \u00a0\u3000").contains(t[i + 1]))
            f << QStringLiteral("blank after the full-width colon");
        // Nor does a Latin blank follow any other full-width mark: the mark
        // holds its room ("多点测量（中心）：测点", not "（中心）  /  测点").
        // A formula keeps the blanks around its operators ("（段数 - 1） ×").
        if ((sprache == Zh || sprache == Ja) && QStringLiteral("\uff09\u300d\u300f\u3011\uff0c\u3001\u3002\uff1b\uff01\uff1f").contains(c)
            && i + 1 < t.size() && (t[i + 1] == QLatin1Char(' ') || keinUmbruchLeer(t[i + 1]))) {
            qsizetype nach = i + 1;
            while (nach < t.size() && (t[nach] == QLatin1Char(' ') || keinUmbruchLeer(t[nach])))
                ++nach;
            if (nach >= t.size() || !QStringLiteral("\u00d7+-=").contains(t[nach]))
                f << QStringLiteral("blank after the full-width \"%1\"").arg(c);
        }
        // French keeps a number and its unit together with a no-break space:
        // "0,5 s", "%2 s", "4 Mio" are written with U+00A0.
        if (sprache == Fr && c == QLatin1Char(' ') && i > 0 && t[i - 1].isDigit()) {
            static const QRegularExpression einheit(QStringLiteral("^ (s|ms|mm|mil|inch|MiB|Mio|Mo|%)(?![\\w])"));
            if (t.mid(i).contains(einheit))
                f << QStringLiteral("French number and unit without a no-break space");
        }
        // The other Latin languages set their colon right after the word
        // ("Versione: V5.01", not "Versione : V5.01").
        if (sprache != Fr && sprache != Zh && sprache != Ja && c == QLatin1Char(':') && i > 0
            && (t[i - 1] == QLatin1Char(' ') || keinUmbruchLeer(t[i - 1])))
            f << QStringLiteral("blank before \":\"");
        // A Spanish question or exclamation opens with its mark within the
        // same sentence.
        if (sprache == Es && (c == QLatin1Char('?') || c == QLatin1Char('!'))) {
            const QChar oeffnend = c == QLatin1Char('?') ? QChar(0x00BF) : QChar(0x00A1);
            qsizetype k = i - 1;
            while (k >= 0 && t[k] != oeffnend && !QStringLiteral(".?!\n").contains(t[k]))
                --k;
            if (k < 0 || t[k] != oeffnend)
                f << QStringLiteral("Spanish \"%1\" without \"%2\"").arg(c).arg(oeffnend);
        }
    }
    // A Latin letter, unit or abbreviation in brackets beside Chinese or
    // Japanese stands as Latin text does, in ASCII brackets after a blank,
    // one form for every such label ("置信度 (B)：" as "打印时间 (t)：").
    // A file pattern the code fills in ("*.P") is Latin text too.
    static const QRegularExpression lateinInVollbreit(QStringLiteral("\uff08[A-Za-z\u00b0% *.?]+\uff09"));
    if ((sprache == Zh || sprache == Ja) && original.contains(lateinInVollbreit))
        f << QStringLiteral("Latin letters in full-width brackets");
    // A Japanese sentence ends with its verb: a Latin remark in brackets
    // goes beside what it names, not after です or ます ("中心 (Xc / Yc) が
    // 測定範囲外です。").
    static const QRegularExpression nachDemVerb(QStringLiteral("(です|ます) *\\("));
    if (sprache == Ja && t.contains(nachDemVerb))
        f << QStringLiteral("Latin brackets after the sentence's verb");
    return f;
}

} // namespace

TEST(DictionarySatzzeichen, TheRulesFindWhatTheyAreMeantFor)
{
    struct Fall { int sprache; const char* text; bool gut; };
    const Fall faelle[] = {
        {Fr, "Récepteur\u00a0: moyen", true},     {Fr, "Récepteur: moyen", false},
        {Fr, "Effacer\u00a0?", true},             {Fr, "Effacer ?", false},
        {Fr, "X\u00a0:\u00a00 / Y\u00a0: 0", true}, {Fr, "Version V?.??", true},
        {Zh, "接收器：中", true},                   {Zh, "接收器: 中", false},
        {Ja, "開始しますか？", true},                {Ja, "開始 ?", false},
        {Ja, "開始?", false},                       {Zh, "未知的文件版本：V?.??", true},
        {Es, "¿Borrar los valores?", true},         {Es, "Borrar los valores?", false},
        {Es, "¡Medir ahora!", true},                {Es, "Medir ahora!", false},
        {Es, "Versión: V?.??", true},               {De, "Empfänger: mittel", true},
        // Inside a text as well as at its end.
        {Fr, "Il reste inchangé ; fin", false},     {Fr, "Il reste inchangé\u00a0; fin", true},
        {Fr, "Y: plage", false},                    {Zh, "Y: 自动范围", false},
        {Ja, "OK: 受光器なしで続行", false},         {Ja, "OK：受光器なしで続行", true},
        {Ja, "（例: 88）", false},                   {Zh, "精度!", false},
        {Zh, "精度！", true},                       {Zh, "极差 (max - min)", true},
        {Es, "Versión antigua. ¿Convertir?", true}, {Es, "¿Seguro? Convertir?", false},
        {Es, "Posición 90° ¡Medir ahora!", true},
        // What the marks stand in rather than end: times, addresses,
        // file patterns, an unknown version.
        {Fr, "Départ à 12:30", true},               {Zh, "开始 12:30", true},
        {Fr, "Voir http://lunqar.example", true},   {Fr, "Fichiers *.G?", true},
        {Es, "?.?=0,02 (modo: 0= mín.)", true},
        {Es, "?.?=0,02 (modo: 0= mín.), ! = valor de offset", true},
        {Zh, "?.?=0.02（模式：0= 最小值），! = 偏置值", true},
        {Fr, "?.?=0,02, ! = valeur de décalage", true},
        {Ja, "不明なファイルバージョン：V?.??", true},
        {Zh, "测点：  %1", false},                    {Ja, "測定点：%1", true},
        // A French number keeps its unit on its line.
        {Fr, "très court (0,5 s)", false},          {Fr, "très court (0,5\u00a0s)", true},
        {Fr, "Durée\u00a0:   %2 s  ¦", false},     {Fr, "dépasse 4 Mio et", false},
        {Fr, "10 segments", true},
        // Nothing but the mark's own room after a full-width mark; a
        // Latin letter in brackets as Latin text.
        {Zh, "多点测量（中心）  /  测点 #%1", false}, {Zh, "多点测量（中心）：测点 #%1", true},
        {Ja, "終了しました。 保存しますか？", false},   {Ja, "削除しますか？\u3000はい", true},
        {Zh, "段数 × 每段测点数 - （段数 - 1） × 重叠测点数", true},
        {Zh, "置信度（B）：", false},                 {Zh, "置信度 (B)：", true},
        {Ja, "信頼水準（B）：", false},               {Ja, "受光器（カメラ）", true},
        {Zh, "测量序列已满（%1）。%2", true},
        // What the code fills in is checked with the text it gives.
        {Zh, "不是有效的测量文件（*.P）或未找到测量线。", false},
        {Ja, "有効な測定ファイル (*.R) ではないか", true},
        {Ja, "中心が測定範囲外です (Xc / Yc)", false},   {Ja, "中心 (Xc / Yc) が測定範囲外です。", true},
        {It, "V5.01 : Versione del file obsoleta.", false}, {Sv, "Äldre filversion: V5.01.", true},
        {Es, "Versión : V?.??", false},            {De, "Fehler (g_DateiLaden): 0", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(satzzeichenFehler(f.sprache, QString::fromUtf8(f.text)).isEmpty(), f.gut) << f.text;
}

// Every text of every language holds to its rules.
TEST(DictionarySatzzeichen, EveryLanguagePunctuatesItsOwnWay)
{
    const QStringList spalten = {"Deutsch", "Englisch", "Franzoesisch", "Italienisch",
                                 "Spanisch", "Schwedisch", "Chinese", "Japanese"};
    QStringList befunde;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "satzzeichen");
        db.setDatabaseName(binPath("lunqar.db"));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select IDNr, " + spalten.join(", ") + " from DIC order by IDNr"));
        int zeilen = 0;
        while (q.next()) {
            const int nr = q.value(0).toInt();
            ++zeilen;
            for (int s = De; s <= Ja; ++s) {
                for (const QString& b : satzzeichenFehler(s, q.value(s + 1).toString()))
                    befunde << QStringLiteral("%1 %2: %3").arg(nr).arg(spalten[s], b);
            }
        }
        EXPECT_GT(zeilen, 400);
        db.close();
    }
    QSqlDatabase::removeDatabase("satzzeichen");
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join("\n"));
}

// A text the code fills with Latin text (a file pattern, a version) holds to
// the rules with what it is filled with, in every language: the rows alone
// cannot show where a placeholder's value stands.
TEST(DictionarySatzzeichen, WhatTheCodeFillsInFollowsTheRules)
{
    QStringList befunde;
    for (int sprache = De; sprache <= Ja; ++sprache) {
        DicSprache(sprache);
        // The kinds' file patterns, as the parallelism loader names them.
        QStringList texte = {DicFormat(1106, {QStringLiteral("*.P")}), DicFormat(1106, {QStringLiteral("*.R")})};
        // The conversion's question and its failure, for each older version.
        for (const GDateiVersion v : {GDateiVersion::V501, GDateiVersion::V502, GDateiVersion::V550,
                                      GDateiVersion::V602, GDateiVersion::V613})
            texte << g_UmwandelnFrage(v) << DicFormat(8729, {g_VersionsText(v)});
        for (const QString& text : texte) {
            if (text.contains(QStringLiteral("%1")) || text.startsWith(QStringLiteral("[#")))
                befunde << QStringLiteral("%1: not filled: %2").arg(sprache).arg(text);
            for (const QString& b : satzzeichenFehler(sprache, text))
                befunde << QStringLiteral("%1 \"%2\": %3").arg(sprache).arg(text, b);
        }
    }
    DicSprache(De);
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join("\n"));
}

// A label, a label with its value and a text with placeholders take their
// punctuation from the language; a dictionary without the patterns (one made
// before them) still shows every part.
TEST(DictionarySatzzeichen, LabelsAndPlaceholdersFollowTheLanguage)
{
    ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
    DicSprache(De);
    EXPECT_EQ(DicLabel(3003), DicText(3003) + ':');
    EXPECT_EQ(DicLabelWert(3063, QStringLiteral("01")), DicText(3063) + QStringLiteral(": 01"));
    DicSprache(Fr);
    EXPECT_EQ(DicLabel(3003), QStringLiteral("Récepteur\u00a0:"));
    EXPECT_EQ(DicLabelWert(3063, QStringLiteral("01")), QStringLiteral("Page\u00a0: 01"));
    EXPECT_EQ(DicFormat(8011, {QStringLiteral("3"), QStringLiteral("120")}), QStringLiteral("3 points / pas de 120°"));
    DicSprache(Zh);
    EXPECT_EQ(DicLabelWert(3003, QStringLiteral("中")), DicText(3003) + QStringLiteral("：中"));
    // A value that itself holds a placeholder is not filled again.
    EXPECT_EQ(DicFormat(8001, {QStringLiteral("%2"), QStringLiteral("x")}), QStringLiteral("%2：x"));
    DicSprache(De);

    // Without the dictionary the parts stay readable.
    DicSchliessen();
    EXPECT_EQ(DicLabel(3003), QStringLiteral("[#3003]:"));
    EXPECT_EQ(DicFormat(8040, {QStringLiteral("p_GetML"), QStringLiteral("5")}), QStringLiteral("[#8040] p_GetML 5"));
    ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
    DicSprache(De);
}

// The joins that used to build captions in the code do not come back: a
// product name glued before a dictionary text, a colon or question mark glued
// after one, "Err:" and "!!!", a box's title as a label with its colon
// ("Saisie non valide :"). What files and exports store is no caption:
// their fixed forms ("LUNQAR-" and the kind's name, "label:") are built once,
// in MessartFeld and DicLabelAnsi.
TEST(DictionarySatzzeichen, NoCaptionIsGluedTogetherInTheCode)
{
    static const QRegularExpression muster(QStringLiteral(
        R"re(QStringLiteral\("LUNQAR-"\)\s*\+|QStringLiteral\("LUNQAR "\)\s*\+\s*DicText\(5|)re"
        R"re((DicText|DicTextAnsi)\(\d+\)\s*\+\s*(':'|QLatin1Char\(':'\)|QStringLiteral\("(: ?| \?|:  )"\))|)re"
        R"re(QStringLiteral\("[XY]-"\)\s*\+\s*DicText|"Err:|"  Err: |!!!"|)re"
        R"re(MsgTitel\s*=\s*DicLabel|bereichsMeldung\(DicLabel)re"));
    const QStringList funde = lunqar::test::quelltextFunde(muster);
    EXPECT_TRUE(funde.isEmpty()) << qPrintable(funde.join("\n"));
}
