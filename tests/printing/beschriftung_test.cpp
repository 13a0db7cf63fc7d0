// Every text of every protocol page whole in every language: each protocol
// (straightness, statistics, parallelism, squareness, position) printed on
// the recording back end in each of the eight languages, and every text
// measured in its printed type. A text must not run into another text of its
// line, across a vertical frame or table line, off the page, nor (a label of
// the info block) into the column of its value; and no number brought into a
// text has a blank of its own beside a full-width colon or a bracket. The print dialogs of the four
// protocols are laid out at the design size and checked the same way as the
// windows.
#include "common/beschriftung.h"
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"
#include "statistics/stat_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"
#include "printing/seitenrahmen.h"
#include "core/ui/schriftwahl.h"
#include "printing/ui/form_druck_info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QRectF>
#include <cmath>

using namespace lunqar;
using namespace lunqar::test;

namespace {

using Element = DruckAufzeichnung::Element;

// The room a text takes on the page: blanks before and after it draw nothing.
QRectF textFlaeche(const Element& e)
{
    const QString t = e.text;
    int anfang = 0;
    while (anfang < t.size() && t[anfang].isSpace())
        ++anfang;
    const QString kern = t.mid(anfang).trimmed();
    if (kern.isEmpty())
        return {};
    const double x = e.a.x() + druckTextBreiteMm(t.left(anfang), e.schrift);
    return QRectF(x, e.a.y(), druckTextBreiteMm(kern, e.schrift), druckTextHoeheMm(e.schrift));
}

// The label columns of the info block: a label ends before the value beside
// it (at 45 and 120, the pentaprism value ending at the header rule).
constexpr double kInfoLabels[] = {20, 90, 150};
// Every text below the header rule (20 to 190 mm at 20 mm) and above the
// footer (at 275 mm) ends inside the rule, which frames the page's blocks.
constexpr double InfoRechts = InfoBlockRechts;
constexpr double FussOben = 275.0;
constexpr double BlockLinksBis = 180.0;
constexpr double InfoOben = 25.0;
constexpr double InfoUnten = 25.0 + 4 * 12;
// A text must keep this far from what it must not touch.
constexpr double Abstand = 0.5;

QStringList seitenBefunde(const DruckAufzeichnung& a, const QString& protokoll)
{
    QStringList befunde;
    const auto melden = [&](const Element& e, const QString& was) {
        befunde << QStringLiteral("%1, page %2: \"%3\" at (%4, %5) %6")
                       .arg(protokoll)
                       .arg(e.seite)
                       .arg(e.text.trimmed())
                       .arg(e.a.x(), 0, 'f', 1)
                       .arg(e.a.y(), 0, 'f', 1)
                       .arg(was);
    };
    for (int s = 1; s <= a.seiten; ++s) {
        std::vector<std::pair<const Element*, QRectF>> texte;
        for (const Element* e : a.texte(s)) {
            const QRectF r = textFlaeche(*e);
            if (!r.isEmpty())
                texte.emplace_back(e, r);
        }
        for (const Element* e : a.texte(s))
            for (const QString& b : leerBefunde(e->text))
                melden(*e, b);
        for (std::size_t i = 0; i < texte.size(); ++i) {
            const auto& [e, r] = texte[i];
            if (r.right() > SeitenBreite - 5)
                melden(*e, QStringLiteral("ends %1 mm from the page's edge").arg(SeitenBreite - r.right(), 0, 'f', 1));
            const bool imInfoBlock = e->a.y() >= InfoOben + 1 && e->a.y() <= InfoUnten;
            // Every text block of every protocol, from the header rule to the
            // footer, keeps inside the rule's width; the marks a diagram sets
            // in the margin beside its frame (axis numbers and unit, the
            // letters of its statistics lines) start beyond the blocks.
            if (e->a.y() > InfoOben - 5 && e->a.y() < FussOben && e->a.x() < BlockLinksBis && r.right() > InfoRechts)
                melden(*e, QStringLiteral("ends %1 mm past the header rule").arg(r.right() - InfoRechts, 0, 'f', 1));
            // A label of the info block against the value beside it: the
            // nearest text to its right on its line.
            if (imInfoBlock && e->text.trimmed().endsWith(QLatin1Char(':')))
                for (const double spalte : kInfoLabels) {
                    if (std::fabs(e->a.x() - spalte) >= 0.01)
                        continue;
                    double wert = SeitenBreite;
                    for (const auto& [f, q] : texte)
                        if (std::fabs(f->a.y() - e->a.y()) < 0.01 && f->a.x() > e->a.x() + 1)
                            wert = std::min(wert, f->a.x());
                    if (wert < SeitenBreite && r.right() > wert - Abstand)
                        melden(*e, QStringLiteral("runs %1 mm into its value at x %2")
                                       .arg(r.right() - wert + Abstand, 0, 'f', 1)
                                       .arg(wert, 0, 'f', 1));
                }
            // Against the other texts of its line.
            for (std::size_t j = i + 1; j < texte.size(); ++j) {
                const auto& [f, q] = texte[j];
                // Marks a diagram sets where its data lie (curve numbers, the
                // letters of the statistics lines) may meet; a text drawn
                // twice over itself is one text.
                if ((e->text.trimmed().size() <= 2 && f->text.trimmed().size() <= 2)
                    || (e->text == f->text && r == q))
                    continue;
                const QRectF schnitt = r.intersected(q);
                if (schnitt.width() > 0.1 && schnitt.height() > 0.4 * std::min(r.height(), q.height()))
                    melden(*e, QStringLiteral("overlaps \"%1\" by %2 mm")
                                   .arg(f->text.trimmed())
                                   .arg(schnitt.width(), 0, 'f', 1));
            }
        }
        // Against the vertical lines of frames and tables.
        for (const Element& l : a.elemente) {
            if (l.seite != s || l.art != DruckAufzeichnung::Art::Linie || std::fabs(l.a.x() - l.b.x()) > 0.01)
                continue;
            const double oben = std::min(l.a.y(), l.b.y()), unten = std::max(l.a.y(), l.b.y());
            for (const auto& [e, r] : texte) {
                // The reference marks of a diagram stand at their MP, wherever that lies.
                if (e->text.trimmed().startsWith(QLatin1String("Ref")) && e->text.trimmed().size() == 4)
                    continue;
                const double mitte = r.center().y();
                if (mitte > oben && mitte < unten && l.a.x() > r.left() + Abstand && l.a.x() < r.right() - 0.1)
                    melden(*e, QStringLiteral("crosses the line at x %1 by %2 mm")
                                   .arg(l.a.x(), 0, 'f', 1)
                                   .arg(r.right() - l.a.x(), 0, 'f', 1));
            }
        }
    }
    befunde.removeDuplicates();
    return befunde;
}

class ProtokollBeschriftung : public ::testing::TestWithParam<int> {
protected:
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(GetParam());
        ui::SchriftenFestlegen();
        app().ScaleX = app().ScaleY = 1.5;   // the design screen of 1280 x 1024
    }
    void TearDown() override { DicSprache(0); }

    // Every description field filled, so that each label has its value beside it.
    static void parallelTexte(ParMessung& m)
    {
        m.kopf.MessTexte.Messart = QStringLiteral("LUNQAR-") + DicText(503);
        m.kopf.MessTexte.Kommentar = QStringLiteral("nach Einlauf");
        m.kopf.LinienKopf_P.LinienName = QStringLiteral("Saeule vorn");
    }
};

TEST_P(ProtokollBeschriftung, GeradheitUndStatistik)
{
    QStringList befunde;
    for (int massArt : {0, 1}) {
        app().MassArt = massArt;
        linieA(app().records);
        // The table title names the kind of evaluation (all three, one per unit system).
        app().records.GerKopf.Messart = Integer(massArt == 0 ? 0 : 2);
        DruckAufzeichnung g;
        ASSERT_TRUE(g_ProtokollDrucken(g, QStringLiteral("LINE-A.G")));
        befunde << seitenBefunde(g, QStringLiteral("straightness"));
        StatSatz satz = stattest::dreierSatz(massArt);
        satz.Kopf.DruckSchalter_G = {-1, -1, -1, -1};
        satz.Kopf.MessTexte.Messart = QStringLiteral("Geradheit");
        const QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G"),
                                  QStringLiteral(" 3: LAUF3.G")};
        DruckAufzeichnung gs;
        ASSERT_TRUE(gs_ProtokollDrucken(gs, satz, dateien));
        befunde << seitenBefunde(gs, QStringLiteral("statistics"));
    }
    befunde.removeDuplicates();
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

TEST_P(ProtokollBeschriftung, ParallelitaetUndRechtwinkligkeit)
{
    QStringList befunde;
    for (int art : {2, 3}) {
        for (int auswertung : {0, 1, 2}) {
            ParMessung m(art);
            winkelMessung(m, QStringLiteral("CCW"), 11);
            parallelTexte(m);
            m.kopf.DruckSchalter_P = {-1, -1, -1, -1, -1};
            m.kopf.Auswertung = Integer(auswertung);
            DruckAufzeichnung a;
            ASSERT_TRUE(p_ProtokollDrucken(a, m.a, QStringLiteral("SAEULE.R")));
            befunde << seitenBefunde(a, art == 2 ? QStringLiteral("parallelism") : QStringLiteral("squareness"));
        }
    }
    befunde.removeDuplicates();
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

TEST_P(ProtokollBeschriftung, Position)
{
    positionsReihe(app().records, 40);
    app().records.PosKopf.MessAblauf_O.Kommentar = QStringLiteral("nach Einlauf");
    DruckAufzeichnung a;
    ASSERT_TRUE(o_ProtokollDrucken(a, app().records, 0, QStringLiteral("SPINDEL.O")));
    const QStringList befunde = seitenBefunde(a, QStringLiteral("position"));
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

TEST_P(ProtokollBeschriftung, Druckdialoge)
{
    // The widest date a saved measurement carries (two-digit day, every
    // digit as wide as any other).
    const QString datum = QStringLiteral("28.12 2026 / 23:59:59");
    linieA(app().records);
    app().records.GerKopf.DateiStand.Datum = datum;
    ParMessung m(3);
    winkelMessung(m, QStringLiteral("CCW"), 11);
    parallelTexte(m);
    m.kopf.DateiStand.Datum = datum;
    app().records.ParKopf = m.kopf;
    positionsReihe(app().records, 40);
    app().records.PosKopf.DateiStand.Datum = datum;
    QStringList befunde;
    // As shown: the first paint fills the values. A text keeps a few
    // pixels from the control beside it, not one or two.
    const auto pruefen = [&](QWidget& d, const QString& name) {
        d.show();
        QCoreApplication::processEvents();
        befunde << abgeschnitteneTexte(&d, name, 4) << leerBefunde(&d, name);
        beschriftungsBild(&d, DicSpalte(GetParam()) + QLatin1Char('-') + name);
        d.close();
    };
    {
        ui::FormDruckInfoG d(QStringLiteral("LINE-A.G"));
        pruefen(d, QStringLiteral("straightness print dialog"));
    }
    {
        StatSatz satz = stattest::dreierSatz();
        satz.Kopf.DateiStand.Datum = datum;
        const QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G")};
        ui::FormDruckInfoGS d(satz, dateien);
        pruefen(d, QStringLiteral("statistics print dialog"));
    }
    for (int art : {2, 3}) {
        ui::FormDruckInfoP d(art, QStringLiteral("SAEULE.R"));
        pruefen(d, QStringLiteral("parallelism print dialog %1").arg(art));
    }
    {
        ui::FormDruckInfoO d(QStringLiteral("SPINDEL.O"));
        pruefen(d, QStringLiteral("position print dialog"));
    }
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

// The page check finds what it is meant to find: a label of the info block,
// a table title and a label of the third pair, each one word longer.
TEST(ProtokollBeschriftungPruefung, EinWortMehrWirdGefunden)
{
    ScopedMessages msg;
    resetAppState();
    ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
    DicSprache(0);
    linieA(app().records);
    DruckAufzeichnung g;
    ASSERT_TRUE(g_ProtokollDrucken(g, QStringLiteral("LINE-A.G")));
    ASSERT_TRUE(seitenBefunde(g, QStringLiteral("straightness")).isEmpty());
    const QString labels[] = {DicText(3010) + ':', DicText(3000) + ':', DicText(3048) + ':'};
    for (const QString& label : labels) {
        DruckAufzeichnung a = g;
        int geaendert = 0;
        for (auto& e : a.elemente)
            if (e.art == DruckAufzeichnung::Art::Text && e.text == label) {
                e.text = label.chopped(1) + QStringLiteral(" insgesamt:");
                ++geaendert;
            }
        ASSERT_GT(geaendert, 0) << qPrintable(label);
        const QStringList befunde = seitenBefunde(a, QStringLiteral("straightness"));
        EXPECT_FALSE(befunde.isEmpty()) << qPrintable(label);
        EXPECT_TRUE(!befunde.isEmpty() && befunde.front().contains(QStringLiteral(" insgesamt:"))) << qPrintable(label);
    }
    DicSprache(0);
}

INSTANTIATE_TEST_SUITE_P(Sprachen, ProtokollBeschriftung, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return DicSpalte(i.param).toStdString(); });

} // namespace
