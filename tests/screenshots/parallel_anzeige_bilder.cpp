// The pictures of the documentation taken with the set-up of the parallelism tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "parallelism/anzeige_fixture.h"

#include <QDir>

namespace lunqar::test {
namespace {

// Pictures for the README: both kinds, lines A and B, tolerance bands, metric
// and imperial (make screenshot).
class ParallelBilder : public ParallelAnzeigeFenster {
protected:
    // Settings for one picture: datei is the file name without extension, art the measurement
    // kind, massArt the unit setting copied into app().MassArt.
    struct Bild {
        const char* datei;
        int art;
        int linie;     // current line: 1 A, 2 B
        bool relativ;  // BEZUG
        int massArt;
    };

    // Eleven MPs over 2000 mm; line B leans against line A.
    QString schreiben(const Bild& b)
    {
        app().AktMessArt = b.art;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        DateiSatz_P& d = *a.datei;
        MPBlock m;
        m.AnzMPs = 11;
        m.Distanz = 2000;
        m.MPAbstand = 200;
        m.AktMP = 6;
        // Z runs 0, 200, … 2000 for i = 1…11, matching Distanz 2000 and MPAbstand 200.
        for (int i = 1; i <= 11; ++i)
            m.Z[std::size_t(i)] = (i - 1) * 200.0;
        d.MPBasis = m;
        d.MPMess = m;
        // Both axes get the same values in both tolerance sets.
        for (AchsDatei_P* x : {&d.X, &d.Y}) {
            for (TolWerte_P* t : {&x->TolBasis, &x->TolML}) {
                t->ParallelGesamt = 0.030;
                t->Gesamt = 0.008;
                t->WertPro = 0.005;
                t->ProEinheit = 1000;
            }
        }
        MessKopf_P& k = *a.kopf;
        k.MPBlock = m;
        k.NKStellen = 2;
        k.SFak = 2;
        k.WinkelDaten_P.Sollwinkel = b.art == 3 ? 90 : 0;
        k.WinkelDaten_P.PentaFehler = 3.6 / 3600;
        // Fills both axes for the current line; Werte[0] holds the count 11 and Y is X's curve
        // scaled by -0.7. Slope at i = 11: 2e-6 · 2000 = 0.004 for line A and 9e-6 · 2000 = 0.018
        // for line B; (i·7)%3 adds steps of 0, 0.001 or 0.002.
        auto linie = [&](double neigung, double phase) {
            for (AchsDaten_P* x : {a.x, a.y}) {
                x->Werte[0] = 11;
                const double f = x == a.x ? 1.0 : -0.7;
                for (int i = 1; i <= 11; ++i)
                    x->Werte[std::size_t(i)] =
                        f * 0.004 * std::sin(i / 2.3 + phase) + neigung * (i - 1) * 200.0 + 0.001 * ((i * 7) % 3);
            }
        };
        linie(2e-6, 0.0);
        a.x->StatBlock_P.ToleranzBezug = 1;
        a.y->StatBlock_P.ToleranzBezug = 1;
        p_PutML(a);
        p_GetML(a, 2);
        a.kopf->MPBlock.AktMP = 6;
        linie(9e-6, 1.1);
        p_PutML(a);
        if (b.linie == 1) {
            p_GetML(a, 1);
            a.kopf->MPBlock.AktMP = 6;
        }
        AnzeigeSchalter_P& s = a.kopf->AnzeigeSchalter_P;
        s.GerOderPar = b.relativ ? 0 : -1;
        s.x = s.s = s.R = s.t = s.w = -1;
        a.kopf->Auswertung = 1;
        p_PutML(a);
        // Extension .R for art 3, else .P.
        QString pfad = m_umgebung.pfad(QString::fromLatin1(b.datei) + (b.art == 3 ? QStringLiteral(".R") : QStringLiteral(".P")));
        EXPECT_TRUE(p_DateiSpeichern(a, pfad));
        // Clears the head record so the window opened from pfad shows what was saved.
        app().records.ParKopf = MessKopf_P{};
        return pfad;
    }
};

TEST_F(ParallelBilder, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_FALSE(ordner.isEmpty());
    ASSERT_TRUE(simStarten({}));
    const Bild bilder[] = {
        {"parallelism-line-b", MessArt::Parallelitaet, 2, true, 0},
        {"parallelism-line-a", MessArt::Parallelitaet, 1, false, 0},
        {"squareness-line-b", MessArt::Rechtwinkligkeit, 2, true, 0},
        {"squareness-imperial", MessArt::Rechtwinkligkeit, 1, false, 1},
    };
    for (const Bild& b : bilder) {
        app().MassArt = b.massArt;
        QPointer<FormParallel> f = oeffnen(schreiben(b));
        ASSERT_NE(f, nullptr) << b.datei;
        f->resize(1280, 990);
        f->knopf(QStringLiteral("STATISTIK"))->trigger();
        // Only the line-A metric picture also shows the XYAMPL toolbars.
        if (b.linie == 1 && b.massArt == 0)
            f->knopf(QStringLiteral("XYAMPL"))->trigger(); // the range toolbars too
        f->aktualisieren(0);
        warten([] { return false; }, 600);
        ASSERT_TRUE(f->grab().save(QDir(ordner).filePath(QString::fromLatin1(b.datei) + QStringLiteral(".png"))));
        // The close is queued so it runs inside warten, where the scripted No answers any question
        // it asks; if the window still exists after warten, it is deleted.
        QTimer::singleShot(0, f, [f] { f->close(); });
        m_msgs.script.antworten = {MsgAntwort::No};
        warten([f] { return f.isNull(); });
        if (f)
            delete f;
    }
    // Puts the units back to metric after the imperial picture.
    app().MassArt = 0;
}

} // namespace
} // namespace lunqar::test
