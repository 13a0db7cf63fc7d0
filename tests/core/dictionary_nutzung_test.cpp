// The dictionary holds what the program asks for and nothing else: every row
// is used somewhere in src/, every number used has a row, and every text
// number in the code is written so that a reader (and the scan) sees it as
// one: inside DicText(...) and its kin, or marked DicNr(...) where it is kept
// in a table, a constant or a variable, or handed to a helper.
#include "dictionary_nutzung.h"

#include "common/test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include <set>

using namespace lunqar::test;

namespace {

bool gemeldet(const QStringList& unmarkiert, int n)
{
    const QString zahl = QStringLiteral(" %1 reaches").arg(n);
    return std::any_of(unmarkiert.begin(), unmarkiert.end(), [&](const QString& z) { return z.contains(zahl); });
}

} // namespace

// Each way the code asks for a text is seen, and what only looks like one is not.
TEST(DictionaryNutzung, TheScanSeesEveryWayTheCodeAsksForAText)
{
    const QMap<QString, QString> quellen = {
        {QStringLiteral("src/a.h"), QStringLiteral(R"src(
QString DicText(int n);
constexpr int DicNr(int n) { return n; }
void meldung(int text, const QString& zusatz);
namespace texte { constexpr int Fehlt = DicNr(700); constexpr int Kaputt = 701; }
struct Knopf { const char* name; int tip = 620; int text = DicNr(621); };
)src")},
        {QStringLiteral("src/a.cpp"), QStringLiteral(R"src(
#include "a.h"
// DicText(900) in a comment counts for nothing.
void meldung(int text, const QString& zusatz) { zeige(DicText(text) + zusatz); }
namespace {
QString T(int n) { return DicTextAnsi(n); }
}
void f(bool a, Knopf k)
{
    DicText(601);
    const QString s = "DicText(901)";
    const std::pair<const char*, int> tabelle[] = {{"M_Datei", DicNr(602)}};
    DicFormat(a ? DicNr(603) : DicNr(604), {s});
    meldung(605, s);
    meldung(DicNr(606), s);
    T(607);
    const int nr = a ? 608 : DicNr(609);
    DicText(nr);
    DicText(texte::Fehlt);
    DicText(texte::Kaputt);
    auto box = [&](int nummer) { meldung(nummer, s); };
    box(610);
    DicText(3029 + int(a));
    anderes.T(611);
    DicText(k.tip);
    DicText(k.text);
}
)src")},
        // T is a helper of a.cpp only.
        {QStringLiteral("src/b.cpp"), QStringLiteral("void g() { T(612); }\n")},
    };
    const DicNutzung n = dicNutzungSammeln(quellen);
    const std::set<int> erwartet = {601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 620, 621, 700, 701, 3029};
    std::set<int> gefunden;
    for (int k : n.nummern.keys())
        gefunden.insert(k);
    EXPECT_EQ(gefunden, erwartet);
    for (int unmarkiert : {605, 607, 608, 610, 620, 701})
        EXPECT_TRUE(gemeldet(n.unmarkiert, unmarkiert)) << unmarkiert << "\n" << qPrintable(n.unmarkiert.join('\n'));
    EXPECT_EQ(n.unmarkiert.size(), 6) << qPrintable(n.unmarkiert.join('\n'));
    EXPECT_EQ(n.nummern.value(605), QStringLiteral("src/a.cpp:14"));
}

TEST(DictionaryNutzung, EveryRowIsUsedAndEveryNumberUsedHasARow)
{
    const DicNutzung n = dicNutzungImQuelltext();
    ASSERT_GT(n.nummern.size(), 300);
    EXPECT_TRUE(n.unmarkiert.isEmpty()) << qPrintable(n.unmarkiert.join('\n'));

    std::set<int> zeilen;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nutzung"));
        db.setDatabaseName(binPath(QStringLiteral("lunqar.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("select IDNr from DIC")));
        while (q.next())
            zeilen.insert(q.value(0).toInt());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nutzung"));

    QStringList unbenutzt, ohneZeile;
    for (int z : zeilen)
        if (!n.nummern.contains(z))
            unbenutzt << QString::number(z);
    for (auto it = n.nummern.begin(); it != n.nummern.end(); ++it)
        if (!zeilen.count(it.key()))
            ohneZeile << QStringLiteral("%1 (used at %2)").arg(it.key()).arg(it.value());
    EXPECT_TRUE(unbenutzt.isEmpty()) << "rows used nowhere in src/: "
                                     << qPrintable(unbenutzt.join(QStringLiteral(", ")));
    EXPECT_TRUE(ohneZeile.isEmpty()) << "numbers without a row: " << qPrintable(ohneZeile.join('\n'));
}
