// The rows of a protocol's info block: each value stands in its column (45
// and 120 mm) where its label leaves room, and a little after a label that
// does not (a longer wording of another language), so that label and value
// never read as one word.
#include "common/test_support.h"
#include "pdf_lesen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/schriftwahl.h"
#include "printing/druck_seite.h"
#include "printing/g_protokoll.h"
#include "printing/seitenrahmen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lunqar;
using namespace lunqar::test;

namespace {

using Element = DruckAufzeichnung::Element;

double breite(const Element& e)
{
    QString t = e.text;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return druckTextBreiteMm(t, e.schrift);
}

TEST(InfoZeile, WertInSeinerSpalteOderNachDemLabel)
{
    const QString kurz = QStringLiteral("Datei:");
    const QString lang = QStringLiteral("Tiempo de medición de la línea completa:");
    struct Fall {
        QString label, label2;
        bool ersterInSpalte, zweiterInSpalte;
    };
    const Fall faelle[] = {
        {kurz, kurz, true, true},
        {lang, kurz, false, true},
        {kurz, lang, true, false},
    };
    for (const Fall& f : faelle) {
        DruckAufzeichnung a;
        DruckSeite s(a);
        s.seitenSkala();
        s.setzeSchriftGroesse(9);
        DruckInfoZeile(s, 30, f.label, QStringLiteral("Wert 1"), f.label2, QStringLiteral("Wert 2"));
        const auto t = a.texte(1);
        ASSERT_EQ(t.size(), 4u);
        const double spalten[] = {45, 120};
        const bool inSpalte[] = {f.ersterInSpalte, f.zweiterInSpalte};
        for (int p = 0; p < 2; ++p) {
            const Element& label = *t[std::size_t(2 * p)];
            const Element& wert = *t[std::size_t(2 * p + 1)];
            const double soll =
                inSpalte[p] ? spalten[p] : label.a.x() + breite(label) + InfoLabelAbstand;
            EXPECT_NEAR(wert.a.x(), soll, 0.01) << qPrintable(label.text);
            EXPECT_DOUBLE_EQ(wert.a.y(), label.a.y());
        }
    }
}

// The straightness protocol in every language: no value of the info block
// closer to its label than the distance, in the words each language prints.
TEST(InfoZeile, GeradheitsprotokollInJederSprache)
{
    ScopedMessages msg;
    resetAppState();
    ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
    QStringList befunde;
    for (int sprache = 0; sprache < 8; ++sprache) {
        app().Sprache = sprache;
        DicSprache(sprache);
        ui::SchriftenFestlegen();
        linieA(app().records);
        DruckAufzeichnung a;
        ASSERT_TRUE(g_ProtokollDrucken(a, QStringLiteral("LINE-A.G")));
        const auto t = a.texte(1);
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            const Element& label = *t[i];
            const Element& wert = *t[i + 1];
            const bool paar = (std::fabs(label.a.x() - 20) < 0.01 || std::fabs(label.a.x() - 90) < 0.01)
                && std::fabs(wert.a.y() - label.a.y()) < 0.01 && wert.a.x() > label.a.x();
            if (!paar || label.a.y() < 25 || label.a.y() > 70)
                continue;
            const double luecke = wert.a.x() - (label.a.x() + breite(label));
            if (luecke < InfoLabelAbstand - 0.01)
                befunde << QStringLiteral("%1: \"%2\" %3 mm before \"%4\"")
                               .arg(DicSpalte(sprache), label.text)
                               .arg(luecke, 0, 'f', 2)
                               .arg(wert.text);
        }
    }
    app().Sprache = 0;
    DicSprache(0);
    ui::SchriftenFestlegen();
    EXPECT_TRUE(befunde.isEmpty()) << qPrintable(befunde.join(QLatin1Char('\n')));
}

} // namespace
