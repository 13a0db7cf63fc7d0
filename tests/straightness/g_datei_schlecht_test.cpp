// Bad straightness files: damaged, cut, overlong or counting past their
// lines; each is refused with a box naming the file and why, or loaded with
// what it holds kept.
#include "g_datei_fixture.h"

using namespace lunqar;
using namespace lunqar::test;

namespace {

// Geladen: loaded without a word beyond the version question, the record
// whole (counts of the readings that disagree with the MP count included).
// Gemeldet: the same, and the user told of readings counted past the line.
enum class Erwartung { Geladen, Korrigiert, Gemeldet, Abgelehnt };

struct SchlechteDatei {
    const char* name;
    const roh::Layout* layout;
    std::function<void(roh::Satz&)> aendern;
    std::function<void(QByteArray&)> roh = nullptr;
    Erwartung erwartung;
};

const SchlechteDatei SchlechteDateien[] = {
    {"unveraendert", &roh::V630, [](roh::Satz&) {}, nullptr, Erwartung::Geladen},
    {"Werte(0) X 252", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 252; }, nullptr, Erwartung::Abgelehnt},
    // Counts of the readings that disagree with the MP count (12): kept, and
    // the readings are what they count within the line.
    {"Werte(0) X 251", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 251; }, nullptr, Erwartung::Geladen},
    {"Werte(0) X 251, ein Wert dahinter", &roh::V630,
     [](roh::Satz& s) {
         s.x.werte[0] = 251;
         s.x.werte[251] = 0.5;
     },
     nullptr, Erwartung::Gemeldet},
    // A value past both counts was no reading of the file.
    {"Werte(0) gleich AnzMPs, Wert dahinter", &roh::V630, [](roh::Satz& s) { s.x.werte[40] = 0.5; }, nullptr,
     Erwartung::Geladen},
    {"Werte(0) X 200, Werte dahinter", &roh::V630,
     [](roh::Satz& s) {
         s.x.werte[0] = 200;
         for (int i = 13; i <= 200; ++i)
             s.x.werte[i] = 5.0;
     },
     nullptr, Erwartung::Gemeldet},
    // Below the MP count (the distance meter lengthened the line): no news.
    {"Werte(0) Y 5", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = 5; }, nullptr, Erwartung::Geladen},
    {"Werte(0) X 11.5", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = 11.5; }, nullptr, Erwartung::Geladen},
    {"V6.13 Werte(0) 200, Werte dahinter", &roh::V613,
     [](roh::Satz& s) {
         s.x.werte[0] = 200;
         for (int i = 13; i <= 200; ++i)
             s.x.werte[i] = s.y.werte[i] = 5.0;
     },
     nullptr, Erwartung::Gemeldet},
    {"V5.01 Werte(0) 101", &roh::V501, [](roh::Satz& s) { s.x.werte[0] = 101; }, nullptr, Erwartung::Geladen},
    {"V5.01 Werte(0) 101, ein Wert dahinter", &roh::V501,
     [](roh::Satz& s) {
         s.x.werte[0] = 101;
         s.x.werte[60] = 0.5;
     },
     nullptr, Erwartung::Gemeldet},
    {"AnzMPs 11, Werte(0) 12", &roh::V630, [](roh::Satz& s) { s.anzMPs = 11; s.aktMP = 11; }, nullptr,
     Erwartung::Gemeldet},
    {"Werte(0) Y 1e300", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = 1e300; }, nullptr, Erwartung::Abgelehnt},
    {"Werte(0) X -1", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = -1; }, nullptr, Erwartung::Abgelehnt},
    {"Werte(0) X NaN", &roh::V630, [](roh::Satz& s) { s.x.werte[0] = std::nan(""); }, nullptr,
     Erwartung::Abgelehnt},
    {"Werte(0) Y unendlich", &roh::V630, [](roh::Satz& s) { s.y.werte[0] = INFINITY; }, nullptr,
     Erwartung::Abgelehnt},
    {"AnzMPs negativ", &roh::V630, [](roh::Satz& s) { s.anzMPs = -5; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 0", &roh::V630, [](roh::Satz& s) { s.anzMPs = 0; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 1", &roh::V630, [](roh::Satz& s) { s.anzMPs = 1; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 252", &roh::V630, [](roh::Satz& s) { s.anzMPs = 252; }, nullptr, Erwartung::Abgelehnt},
    {"AnzMPs 32767", &roh::V630, [](roh::Satz& s) { s.anzMPs = 32767; }, nullptr, Erwartung::Abgelehnt},
    {"REF1 0", &roh::V630, [](roh::Satz& s) { s.ref1 = 0; }, nullptr, Erwartung::Korrigiert},
    {"REF2 hinter der Linie", &roh::V630, [](roh::Satz& s) { s.ref2 = 300; }, nullptr, Erwartung::Korrigiert},
    {"REF2 negativ", &roh::V630, [](roh::Satz& s) { s.ref2 = -32768; }, nullptr, Erwartung::Korrigiert},
    {"AktMP 0", &roh::V630, [](roh::Satz& s) { s.aktMP = 0; }, nullptr, Erwartung::Korrigiert},
    {"OffsetMP 999", &roh::V630, [](roh::Satz& s) { s.offsetMP = 999; }, nullptr, Erwartung::Korrigiert},
    {"V5.01 Werte(0) 102", &roh::V501, [](roh::Satz& s) { s.x.werte[0] = 102; }, nullptr, Erwartung::Abgelehnt},
    {"V5.50 Werte(0) 202", &roh::V550, [](roh::Satz& s) { s.x.werte[0] = 202; }, nullptr, Erwartung::Abgelehnt},
    {"V6.13 Werte(0) NaN", &roh::V613, [](roh::Satz& s) { s.x.werte[0] = std::nan(""); }, nullptr,
     Erwartung::Abgelehnt},
    {"V6.02 AnzMPs -7", &roh::V602, [](roh::Satz& s) { s.anzMPs = -7; }, nullptr, Erwartung::Abgelehnt},
    {"V5.02 REF2 400", &roh::V502, [](roh::Satz& s) { s.ref2 = 400; }, nullptr, Erwartung::Korrigiert},
    {"Zufallsbytes", &roh::V630, [](roh::Satz&) {},
     [](QByteArray& b) {
         quint32 z = 12345;
         for (auto& c : b) {
             z = z * 1103515245u + 12345u;
             c = static_cast<char>(z >> 24);
         }
     },
     Erwartung::Abgelehnt},
    {"alles 0xFF", &roh::V630, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\xFF'); }, Erwartung::Abgelehnt},
    {"alles 0", &roh::V630, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\0'); }, Erwartung::Abgelehnt},
    {"V5.01 alles 0xFF", &roh::V501, [](roh::Satz&) {}, [](QByteArray& b) { b.fill('\xFF'); },
     Erwartung::Abgelehnt},
};

} // namespace

TEST_F(GDatei, SchlechteDateienTabelle)
{
    for (const SchlechteDatei& f : SchlechteDateien) {
        SCOPED_TRACE(f.name);
        roh::Satz s = roh::musterSatz(*f.layout, 12, 2);
        f.aendern(s);
        QByteArray b = roh::schreibe(*f.layout, s);
        if (f.roh)
            f.roh(b);
        const QString p = pfad("SCHLECHT.G");
        ASSERT_TRUE(writeAll(p, b));

        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        datei.MessKopf_G.MessTexte.Bediener = "unberuehrt";
        const DateiSatz_G vorher = datei;
        MessKopf_G live;
        const bool ok = ui::g_DateiOeffnen(puffer(datei, live), p);
        const bool alt = f.layout != &roh::V630;
        const std::size_t fragen = alt ? 1 : 0;
        // The record as the file holds it: the counts and what lies past
        // them kept (a current file byte for byte, an older one converted
        // whole).
        auto ganz = [&] {
            if (alt) {
                EXPECT_EQ(datei.X.Werte[0], s.x.werte[0]);
                EXPECT_EQ(datei.Y.Werte[0], s.y.werte[0]);
                for (int i = 1; i <= f.layout->n; ++i)
                    EXPECT_EQ(datei.X.Werte[static_cast<std::size_t>(i)], s.x.werte[static_cast<std::size_t>(i)]) << i;
            } else {
                EXPECT_EQ(g_SatzBytes(datei).toHex(' '), b.toHex(' '));
            }
        };
        switch (f.erwartung) {
        case Erwartung::Geladen:
            EXPECT_TRUE(ok);
            EXPECT_EQ(msg.script.boxes.size(), fragen);
            ganz();
            break;
        case Erwartung::Korrigiert: {
            EXPECT_TRUE(ok);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            const MessKopf_G& k = datei.MessKopf_G;
            const int n = k.MPBlock.AnzMPs;
            EXPECT_TRUE(k.REF1 >= 1 && k.REF1 <= n);
            EXPECT_TRUE(k.REF2 >= 1 && k.REF2 <= n);
            EXPECT_TRUE(k.MPBlock.AktMP >= 1 && k.MPBlock.AktMP <= n);
            EXPECT_TRUE(k.OffsetMP == -1 || (k.OffsetMP >= 1 && k.OffsetMP <= n));
            // The readings are all still there.
            vergleicheAchse(s.x, datei.X, 12, "X");
            break;
        }
        case Erwartung::Gemeldet: {
            // Readings counted past the line: loaded, the user told they are
            // not shown.
            EXPECT_TRUE(ok);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            const int n = datei.MessKopf_G.MPBlock.AnzMPs;
            EXPECT_EQ(msg.script.boxes.back().text,
                      DicFormat(8649, {QString::number(n), QString::number(s.x.werte[0]),
                                       QString::number(s.y.werte[0])}));
            EXPECT_EQ(msg.script.boxes.back().titel, DicText(8020));
            ganz();
            break;
        }
        case Erwartung::Abgelehnt:
            EXPECT_FALSE(ok);
            EXPECT_EQ(datei, vorher);
            EXPECT_EQ(live.DateiStand.Geaendert, 0);
            ASSERT_EQ(msg.script.boxes.size(), fragen + 1);
            EXPECT_EQ(msg.script.boxes.back().stil, MsgStil::Exclamation);
            EXPECT_TRUE(msg.script.boxes.back().titel.contains("(g_DateiLaden): "));
            break;
        }
        // Whatever the file, the byte-level reader never accepts a count
        // that would index past the arrays.
        DateiSatz_G roh2;
        if (g_SatzAusBytes(b, roh2) || g_SatzKonvertieren(b, roh2)) {
            for (const AchsDatei_G* a : {&roh2.X, &roh2.Y})
                EXPECT_TRUE(a->Werte[0] >= 0 && a->Werte[0] <= 251);
            EXPECT_TRUE(roh2.MessKopf_G.MPBlock.AnzMPs >= 2 && roh2.MessKopf_G.MPBlock.AnzMPs <= 251);
        }
    }
}

// A file whose X count (200) exceeds its MP count (11): the readings past the
// line are drawn nowhere and set no range either, in the current version and
// in an older one after the question.
TEST_F(GDatei, WertePastDerLinieSetzenKeinenBereich)
{
    for (const roh::Layout* l : {&roh::V630, &roh::V613}) {
        SCOPED_TRACE(l->name);
        roh::Satz s = roh::musterSatz(*l, 11, 2);
        s.x.werte[0] = 200;
        for (int i = 12; i <= 200; ++i)
            s.x.werte[static_cast<std::size_t>(i)] = 5.0;
        const QString p = pfad("ZAEHLER.G");
        ASSERT_TRUE(writeAll(p, roh::schreibe(*l, s)));
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        MessKopf_G live;
        ASSERT_TRUE(ui::g_DateiOeffnen(puffer(datei, live), p));
        ASSERT_FALSE(msg.script.boxes.empty());
        EXPECT_EQ(msg.script.boxes.back().text, DicFormat(8649, {"11", "200", "11"}));

        AchsDaten_G x;
        datei.X.nach(x);
        MessKopf_G kopf = datei.MessKopf_G;
        kopf.Messart = 0;
        x.Bereich.BereichModus = 0;
        double r = 0.0;
        g_BereichBerechnen(kopf, x, r, 0);
        double groesster = 0.0;
        for (int i = 1; i <= 11; ++i)
            if (s.x.werte[static_cast<std::size_t>(i)] != LeerWert)
                groesster = std::max(groesster, std::fabs(s.x.werte[static_cast<std::size_t>(i)]));
        EXPECT_LT(r, 1.0);
        EXPECT_GE(r, groesster);
        // And the evaluation counts eleven points.
        MPFeld d;
        d.fill(LeerWert);
        g_AbweichungBerechnen(0, x, d, kopf, 0);
        EXPECT_EQ(d[0], 11.0);
    }
}

// An old file measured with the distance meter: the line grew past the X
// count, which stayed where it was, and the old record holds points there.
// The conversion takes the record whole, without a word beyond the version
// question: the counts stay, so the readings are the eight they count, and
// what lies past them (with its positions) is carried as it was.
TEST_F(GDatei, AlteDistoDateiBehaeltIhreZaehlerUndWasDahinterLiegt)
{
    for (const roh::Layout* l : {&roh::V501, &roh::V550, &roh::V613}) {
        SCOPED_TRACE(l->name);
        roh::Satz s = roh::musterSatz(*l, 12, 2);
        s.x.werte[0] = 8;
        s.y.werte[0] = 8;
        const QString p = pfad("DISTO.G");
        ASSERT_TRUE(writeAll(p, roh::schreibe(*l, s)));
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        DateiSatz_G datei;
        MessKopf_G live;
        ASSERT_TRUE(ui::g_DateiOeffnen(puffer(datei, live), p));
        EXPECT_EQ(msg.script.boxes.size(), 1u); // the version question only
        ASSERT_EQ(datei.MessKopf_G.MPBlock.AnzMPs, 12);
        EXPECT_EQ(datei.X.Werte[0], 8.0);
        EXPECT_EQ(datei.Y.Werte[0], 8.0);
        for (int i = 1; i <= 12; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(datei.X.Werte[k], s.x.werte[k]) << i;
            EXPECT_EQ(datei.Y.Werte[k], s.y.werte[k]) << i;
            EXPECT_EQ(datei.MessKopf_G.MPBlock.Z[k], s.z[k]) << i;
        }
        AchsDaten_G x;
        datei.X.nach(x);
        MPFeld d;
        g_AbweichungBerechnen(0, x, d, datei.MessKopf_G, 0);
        EXPECT_EQ(d[0], 8.0);
        for (int i = 9; i <= 12; ++i)
            EXPECT_EQ(d[static_cast<std::size_t>(i)], LeerWert) << i;
    }
}

TEST_F(GDatei, AbgeschnitteneUndUeberlangeBytes)
{
    const QByteArray voll = roh::schreibe(roh::V630, roh::musterSatz(roh::V630, 20, 1));
    DateiSatz_G d;
    for (int laenge : {0, 1, 8, 4252, 6877}) {
        EXPECT_FALSE(g_SatzAusBytes(voll.left(laenge), d)) << laenge;
        EXPECT_FALSE(g_SatzKonvertieren(voll.left(laenge), d)) << laenge;
    }
    EXPECT_FALSE(g_SatzAusBytes(voll + "x", d));
    EXPECT_TRUE(g_SatzAusBytes(voll, d));
}
