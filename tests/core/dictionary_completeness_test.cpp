// Every text number the program asks of the dictionary has wording in all
// eight languages, and each language keeps what the program and the user rely
// on in a text: placeholders, escapes, numbers, units, accelerators and label
// punctuation. The numbers are those the sources use (dictionary_nutzung.h).
#include "common/test_support.h"
#include "dictionary_nutzung.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include <utility>

using lunqar::test::binPath;

const QStringList kSprachen = {"Deutsch", "Englisch", "Franzoesisch", "Italienisch",
                                "Spanisch", "Schwedisch", "Chinese", "Japanese"};

TEST(DictionaryCompleteness, EveryTextNumberInTheSourcesHasEveryLanguage)
{
    const QMap<int, QString> nummern = lunqar::test::dicNutzungImQuelltext().nummern;
    ASSERT_GT(nummern.size(), 40);   // the main window alone uses more
    QStringList fehlend;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "vollstaendigkeit");
        db.setDatabaseName(binPath("lunqar.db"));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare("select " + kSprachen.join(", ") + " from DIC where IDNr = ?"));
        for (auto it = nummern.begin(); it != nummern.end(); ++it) {
            q.bindValue(0, it.key());
            ASSERT_TRUE(q.exec());
            if (!q.next()) {
                fehlend << QStringLiteral("%1 (missing, used at %2)").arg(it.key()).arg(it.value());
                continue;
            }
            for (int c = 0; c < kSprachen.size(); ++c)
                if (q.value(c).toString().trimmed().isEmpty())
                    fehlend << QStringLiteral("%1 (no %2, used at %3)").arg(it.key()).arg(kSprachen[c], it.value());
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("vollstaendigkeit");
    EXPECT_TRUE(fehlend.isEmpty()) << qPrintable(fehlend.join("\n"));
}

namespace {

// What a translation must keep of the German text, as a list of findings;
// empty when it keeps everything.
QStringList abweichungen(const QString& de, const QString& t)
{
    QStringList f;
    auto anzahl = [](const QString& s, const QString& teil) { return s.count(teil); };
    const std::pair<const char*, const char*> teile[] = {{"\r", "CR"}, {"\n", "LF"}, {"\t", "TAB"},
                                                         {"&", "&"},   {"[t]", "[t]"}, {"[B]", "[B]"}};
    for (const auto& [teil, name] : teile)
        if (anzahl(de, QLatin1String(teil)) != anzahl(t, QLatin1String(teil)))
            f << QStringLiteral("count of %1").arg(QLatin1String(name));
    // The accelerator sits on a letter or digit.
    if (const auto i = t.indexOf('&'); i >= 0 && !(i + 1 < t.size() && t[i + 1].isLetterOrNumber()))
        f << "accelerator not on a letter";
    // Texts joined to others by the program keep their blanks at the ends.
    if (de.startsWith(' ') != t.startsWith(' ') || de.endsWith(' ') != t.endsWith(' '))
        f << "blank at an end";
    // Label and menu punctuation (a full-width colon or question mark counts).
    auto endetMit = [](const QString& s, const QString& a, const QString& b) {
        return s.endsWith(a) || (!b.isEmpty() && s.endsWith(b));
    };
    if (endetMit(de, ":", "") != endetMit(t, ":", QStringLiteral("\uff1a")))
        f << "trailing colon";
    // Chinese and Japanese write the ellipsis as "……" (U+2026).
    if (de.endsWith("...") != endetMit(t, "...", QString(QChar(0x2026))))
        f << "trailing ...";
    if (endetMit(de, "?", "") != endetMit(t, "?", QStringLiteral("\uff1f")))
        f << "trailing question mark";
    // A text that names its subject first, "%1: Senden fehlgeschlagen",
    // keeps the colon after it (a log line reads as label and message).
    static const QRegularExpression subjektDoppelpunkt(QStringLiteral("^%1\u00a0?[:\uff1a]"));
    if (de.startsWith(QLatin1String("%1:")) && !t.contains(subjektDoppelpunkt))
        f << "colon after the leading %1";
    // Every number of the German text (port numbers, limits, addresses,
    // seconds) appears in the translation; "0,5" and "0.5" are the same digits.
    static const QRegularExpression ziffern(QStringLiteral("\\d+"));
    QStringList rest;
    for (auto m = ziffern.globalMatch(t); m.hasNext();)
        rest << m.next().captured();
    for (auto m = ziffern.globalMatch(de); m.hasNext();) {
        const QString z = m.next().captured();
        if (!rest.removeOne(z))
            f << "number " + z;
    }
    // Units, instrument and interface names and key names, written alike in
    // every language.
    static const QStringList namen = {"%", "°", "COM", "TCP", "ISO", "ASCII", "Fx", "CCW", "CW", "mm", "inch",
                                      "mil", "LUNQAR", "Disto", "XY", "(t)"};
    for (const QString& n : namen) {
        // The degree sign may follow a word directly ("Empfänger°:"), but
        // "n°" is the number sign of French, Italian and Spanish; a name
        // must stand apart from other letters.
        const QRegularExpression wort(n == QStringLiteral("°")
                                          ? QStringLiteral("(?<![nN])°")
                                          : QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])").arg(QRegularExpression::escape(n)));
        if (de.contains(wort) != t.contains(wort))
            f << "name " + n;
    }
    // The Enter key as the language's keyboards label it.
    static const QRegularExpression enter(QStringLiteral("(?<![A-Za-z])Enter(?![A-Za-z])"));
    static const QRegularExpression taste(QStringLiteral("(?<![A-Za-z])(Enter|Entrée|Invio|Intro)(?![A-Za-z])"));
    if (de.contains(enter) != t.contains(taste))
        f << "name Enter";
    // Single axis letters; the key of a Chinese or Japanese accelerator,
    // "是(&Y)", is none.
    static const QRegularExpression zusatz(QStringLiteral("\\(&.\\)"));
    const QString deOhne = QString(de).remove(zusatz);
    const QString tOhne = QString(t).remove(zusatz);
    for (const char* achse : {"X", "Y"}) {
        const QRegularExpression wort(QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])").arg(QLatin1String(achse)));
        if (deOhne.contains(wort) != tOhne.contains(wort))
            f << QStringLiteral("axis %1").arg(QLatin1String(achse));
    }
    return f;
}

} // namespace

TEST(DictionaryCompleteness, EveryLanguageKeepsPlaceholdersNumbersAndPunctuation)
{
    // The check itself: each kind of loss is seen.
    struct Fall { const char* de; const char* t; bool gut; };
    const Fall faelle[] = {
        {"Messwert\r\nneu", "Reading\r\nnew", true},     {"Messwert\r\nneu", "Reading new", false},
        {"&Lösche Messlinie...", "&Delete line...", true},   {"&Lösche Messlinie...", "Delete line...", false},
        {"&Lösche Messlinie...", "& Delete line...", false}, {"&Lösche Messlinie...", "&Delete line", false},
        {" Punkte", " points", true},                        {" Punkte", "points", false},
        {"Messzeit:", "Measuring time:", true},               {"Messzeit:", "测量时间\uff1a", true},
        {"Messzeit:", "Measuring time", false},               {"Port 9522 (1 .. 9999)", "port 9522 (1 .. 9999)", true},
        {"Port 9522 (1 .. 9999)", "port 9252 (1 .. 9999)", false}, {"sehr kurz (0,5 s)", "very short (0.5 s)", true},
        {"bei [t] und [B]:", "at [t] and [B]:", true},        {"bei [t] und [B]:", "at t and B:", false},
        {"Nummer (COM)", "Number (COM)", true},               {"Nummer (COM)", "Number", false},
        {"Empfänger°:", "Récepteur (°) :", true},              {"Empfänger°:", "Récepteur :", false},
        {"Nummer", "N° de série", true},
        {"Y: Bereich", "Y: range", true},                     {"Y: Bereich", "range:", false},
        {"Bitte warten ...", "请稍候……", true},               {"&Ja", "是(&Y)", true},
        {"Y-Wert", "值(&Y)", false},
        {"Bitte warten...", "请稍候……", true},          {"Bitte warten...", "请稍候", false},
        {"Löschen?", "¿Borrar?", true},                         {"Löschen?", "削除しますか？", true},
        {"mit Enter übernehmen", "valider avec Entrée", true},  {"mit Enter übernehmen", "confermare con Invio", true},
        {"mit Enter übernehmen", "confirmar", false},
        {"%1: Senden fehlgeschlagen", "%1: send failed", true}, {"%1: Senden fehlgeschlagen", "%1 send failed", false},
        {"%1: Senden fehlgeschlagen", "%1\u00a0: échec", true},  {"%1: Senden fehlgeschlagen", "%1：发送失败", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(abweichungen(QString::fromUtf8(f.de), QString::fromUtf8(f.t)).isEmpty(), f.gut) << f.de << " / " << f.t;

    QStringList befunde;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wortlaut");
        db.setDatabaseName(binPath("lunqar.db"));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select IDNr, " + kSprachen.join(", ") + " from DIC order by IDNr"));
        int zeilen = 0;
        while (q.next()) {
            ++zeilen;
            const QString de = q.value(1).toString();
            for (int c = 1; c < kSprachen.size(); ++c) {
                const QStringList a = abweichungen(de, q.value(c + 1).toString());
                if (!a.isEmpty())
                    befunde << QStringLiteral("%1 %2: %3").arg(q.value(0).toInt()).arg(kSprachen[c], a.join(", "));
            }
        }
        EXPECT_GT(zeilen, 300);
        db.close();
    }
    QSqlDatabase::removeDatabase("wortlaut");
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join("\n"));
}
