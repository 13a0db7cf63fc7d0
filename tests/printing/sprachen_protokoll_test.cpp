// Protocols in French, Chinese and Japanese printed to real PDFs and read
// back with pdftotext: the labels come back as the dictionary's wording (real
// text, not pictures of glyphs), and the Chinese and Japanese glyphs come from
// an embedded CJK face, not from boxes of a face without them.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/druck_seite.h"
#include "printing/g_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"
#include "core/ui/schriftwahl.h"
#include "printing/ui/druck_ausgabe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <vector>

using namespace lunqar;
using namespace lunqar::test;

namespace {

QString ausgabe(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext may break a label over blanks or put blanks between CJK glyphs;
// the comparison leaves every kind of blank out.
QString ohneLeer(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (!c.isSpace())
            r += c;
    return r;
}

struct Sprache {
    int index;
    const char* name;
    bool cjk;
};

const Sprache kSprachen[] = {{2, "French", false}, {6, "Chinese", true}, {7, "Japanese", true}};

class SprachenProtokoll : public ::testing::TestWithParam<Sprache> {
protected:
    QTemporaryDir dir;
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(GetParam().index);
        // As the program does on a language change: the CJK faces change places.
        ui::SchriftenFestlegen();
    }
    void TearDown() override { DicSprache(1); }

    // Prints with the given routine and checks what comes back: the texts
    // by number and the typed texts given.
    void pruefen(const QString& name, const std::function<bool(DruckGeraet&)>& drucken, const QList<int>& texte,
                 const QStringList& getippt = {})
    {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        {
            ui::DruckAusgabe geraet(nullptr, pdf);
            ASSERT_TRUE(drucken(geraet)) << qPrintable(name);
        }
        // LUNQAR_DOCS_DIR: keep the protocol to look at.
        if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("LUNQAR_DOCS_DIR") +
                                 QStringLiteral("/protokoll-%1-%2.pdf").arg(name, QLatin1String(GetParam().name)));
        const QString text = ausgabe(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                                   QStringLiteral("-")});
        ASSERT_FALSE(text.isEmpty()) << qPrintable(name);
        EXPECT_FALSE(text.contains(QChar(0xfffd))) << qPrintable(name);
        const QString gelesen = ohneLeer(text);
        for (int n : texte)
            EXPECT_TRUE(gelesen.contains(ohneLeer(DicText(n))))
                << qPrintable(name) << ": text " << n << " \"" << qPrintable(DicText(n)) << "\" not read back from\n"
                << qPrintable(text.left(1500));
        EXPECT_TRUE(gelesen.contains(ohneLeer(DicFormat(8027, {QString()})))) << qPrintable(name);
        for (const QString& t : getippt)
            EXPECT_TRUE(gelesen.contains(ohneLeer(t))) << qPrintable(name) << ": \"" << qPrintable(t) << "\" not read back";
        if (GetParam().cjk) {
            // The face of the language drew the glyphs and is embedded in the
            // file: IPAGothic (Japanese forms) in Japanese, WenQuanYi Micro Hei
            // (Chinese forms) in Chinese, never the other one.
            const QString fonts = ohneLeer(ausgabe(QStringLiteral("pdffonts"), {pdf}));
            const bool japanisch = GetParam().index == 7;
            const QString eigene = japanisch ? QStringLiteral("IPAGothic") : QStringLiteral("WenQuanYiMicroHei");
            const QString andere = japanisch ? QStringLiteral("WenQuanYiMicroHei") : QStringLiteral("IPAGothic");
            EXPECT_EQ(ohneLeer(druckCjkSchriften().value(0)), eigene);
            EXPECT_TRUE(fonts.contains(eigene, Qt::CaseInsensitive)) << qPrintable(name) << ":\n" << qPrintable(fonts);
            EXPECT_FALSE(fonts.contains(andere, Qt::CaseInsensitive)) << qPrintable(name) << ":\n" << qPrintable(fonts);
        }
    }
};

} // namespace

// The CJK faces stand behind the protocol face, never in its place: Latin
// text keeps the face its widths are measured in.
TEST(DruckSchrift, CjkSchriftenNurHinterDerProtokollSchrift)
{
    const DruckSchrift arten[] = {{9.0, false}, {9.0, true}, {14.0, false}};
    for (const DruckSchrift& a : arten) {
        const QFont f = druckFont(a);
        EXPECT_EQ(f.families().value(0), druckSchriftFamilie());
        EXPECT_EQ(QFontInfo(f).family(), QFontInfo(QFont(druckSchriftFamilie())).family()) << a.punkte;
        EXPECT_FALSE(druckCjkSchriften().contains(QFontInfo(f).family())) << qPrintable(QFontInfo(f).family());
        for (const QString& cjk : druckCjkSchriften())
            EXPECT_TRUE(f.families().contains(cjk)) << qPrintable(cjk);
    }
    EXPECT_TRUE(QFontDatabase::families().contains(druckSchriftFamilie(), Qt::CaseInsensitive))
        << qPrintable(druckSchriftFamilie()) << " is not a face the font database knows by that name";
}

TEST_P(SprachenProtokoll, GeradheitsProtokollLiestSichZurueck)
{
    linieA(app().records);
    // A designation and an operator typed in the language print as typed.
    const QStringList getippt = GetParam().index == 6   ? QStringList{QStringLiteral("导轨X1"), QStringLiteral("张工")}
                                : GetParam().index == 7 ? QStringList{QStringLiteral("案内面X1"), QStringLiteral("山田")}
                                                        : QStringList{QStringLiteral("Führung X1"), QStringLiteral("Müller")};
    app().records.GerKopf.MessTexte.Bezeichnung = getippt[0];
    app().records.GerKopf.MessTexte.Bediener = getippt[1];
    pruefen(QStringLiteral("geradheit"), [](DruckGeraet& g) { return g_ProtokollDrucken(g, QStringLiteral("LINE-A.G")); },
            {3044, 3048, 3008, 3009, 3010, 3000}, getippt);
}

TEST_P(SprachenProtokoll, PositionsProtokollLiestSichZurueck)
{
    positionsReihe(app().records, 29);
    pruefen(QStringLiteral("position"),
            [](DruckGeraet& g) { return o_ProtokollDrucken(g, app().records, 0, QStringLiteral("SPINDEL.O")); },
            {3044, 3048, 3008, 3009});
}

TEST_P(SprachenProtokoll, RechtwinkligkeitsProtokollLiestSichZurueck)
{
    ParMessung m(3);
    winkelMessung(m, QStringLiteral("CCW"));
    pruefen(QStringLiteral("winkel"), [&m](DruckGeraet& g) { return p_ProtokollDrucken(g, m.a, QStringLiteral("WINKEL.R")); },
            {3044, 3048, 3008});
}

// A full-width yen sign and tilde typed in Japanese come back from the PDF
// as typed: IPAGothic draws "￥" with the glyph of "¥" and "～" with that of
// "〜", which a reader would take for the lower code point.
TEST(DruckSchrift, VollbreiteZeichenKommenAlsSolcheZurueck)
{
    resetAppState();
    ScopedMessages msg;
    QTemporaryDir dir;
    test::SpracheWaehrend japanisch(7);
    ui::SchriftenFestlegen();
    linieA(app().records);
    const QString getippt = QStringLiteral("価格\uffe5500\uff5e600");
    app().records.GerKopf.MessTexte.Bezeichnung = getippt;
    ASSERT_EQ(app().records.GerKopf.MessTexte.Bezeichnung.text(), getippt);
    // A field of that character alone, drawn as a piece of its own.
    app().records.GerKopf.MessTexte.Bediener = QStringLiteral("\uffe5");
    const QString pdf = dir.filePath(QStringLiteral("yen.pdf"));
    {
        ui::DruckAusgabe geraet(nullptr, pdf);
        ASSERT_TRUE(g_ProtokollDrucken(geraet, QStringLiteral("LINE-A.G")));
    }
    if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-yen-Japanese.pdf"));
    const QString text =
        ohneLeer(ausgabe(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(getippt)) << qPrintable(text.left(600));
    // On every page with the header: the designation's and the operator's.
    EXPECT_EQ(text.count(QChar(0xffe5)), 2 * text.count(getippt)) << qPrintable(text.left(600));
    EXPECT_FALSE(text.contains(QChar(0x00a5)));
}

// A sign typed in a comment is drawn on the page, not left as a gap where
// the text layer holds it: WenQuanYi Micro Hei, the first CJK face in
// Chinese, maps ℃ and ℉ to empty outlines; the signs the protocols print
// (°, ±, µ, Ø) draw in every language. Each sign stands as a word of its own,
// so its box on the page (pdftotext -bbox) is its glyph's.
TEST(DruckSchrift, ZeichenHabenTinteAufDerSeite)
{
    const struct {
        int sprache;
        const char* kommentar;
        std::vector<const char*> zeichen;
    } faelle[] = {{6, "温度20℃ 68℉ ℃ ℉ ° ±", {"℃", "℉", "°", "±"}},
                  {7, "温度20℃ ℃ ° ±", {"℃", "°", "±"}},
                  {0, "20 °C ± 0,5 µm Ø ° ± µ", {"°", "±", "µ", "Ø"}}};
    for (const auto& f : faelle) {
        resetAppState();
        ScopedMessages msg;
        QTemporaryDir dir;
        test::SpracheWaehrend sprache(f.sprache);
        ui::SchriftenFestlegen();
        linieA(app().records);
        const QString kommentar = QString::fromUtf8(f.kommentar);
        app().records.GerKopf.MessTexte.Kommentar = kommentar;
        ASSERT_EQ(app().records.GerKopf.MessTexte.Kommentar.text(), kommentar) << f.sprache;
        const QString pdf = dir.filePath(QStringLiteral("zeichen.pdf"));
        {
            ui::DruckAusgabe geraet(nullptr, pdf);
            ASSERT_TRUE(g_ProtokollDrucken(geraet, QStringLiteral("LINE-A.G")));
        }
        if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-zeichen-%1.pdf").arg(f.sprache));
        const std::vector<PdfWort> woerter = pdfWoerter(pdf, 1, 1);
        const QImage seite = pdfBild(pdf, 1);
        ASSERT_FALSE(seite.isNull());
        const PdfWort* ganz = findeWort(woerter, 1, kommentar.section(QLatin1Char(' '), 0, 0));
        ASSERT_TRUE(ganz) << f.sprache << " " << qPrintable(kommentar);
        for (const char* z : f.zeichen) {
            const QString zeichen = QString::fromUtf8(z);
            // The sign's own word: on the comment's line, right of its start.
            const PdfWort* w = nullptr;
            for (const PdfWort& p : woerter)
                if (p.text == zeichen && std::fabs(p.y - ganz->y) < 1.0 && p.x > ganz->x)
                    w = &p;
            ASSERT_TRUE(w) << f.sprache << " " << z;
            int tinte = 0;
            for (int py = int(w->y * 10); py <= int(w->unten * 10); ++py)
                for (int px = int(w->x * 10); px <= int(w->rechts * 10); ++px)
                    if (seite.valid(px, py) && qGray(seite.pixel(px, py)) < 128)
                        ++tinte;
            // An empty outline leaves none; the smallest sign, °, some tens.
            EXPECT_GT(tinte, 10) << f.sprache << " " << z << " at " << w->x << " mm, " << w->y << " mm";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sprachen, SprachenProtokoll, ::testing::ValuesIn(kSprachen),
                         [](const ::testing::TestParamInfo<Sprache>& i) { return std::string(i.param.name); });
