/*
 * Writes a parallelism file and opens it in the parallelism window for the display tests and the
 * documentation pictures. block3 and werte fill the measuring-point block and the axis values;
 * dateiSchreiben stores one set of values on line A, then a second set on line B, and saves the
 * file. oeffnen wires the main window, opens that file and waits until the form is set up. The
 * static helpers read the panels and trigger the form's actions. A test calls dateiSchreiben
 * before oeffnen, and TearDown deletes any form still open before the base tear-down.
 */
#pragma once
// The parallelism window showing files: the test set-up, shared by its tests
// and by the pictures of the documentation (tests/screenshots).
#include "common/fenster_sim.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/ui/diagramm_teile.h"
#include "core/ui/main_window.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_diagramm.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_diagramm.h"
#include "parallelism/ui/wire_parallelism.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormParallel;

// Three points 1000 apart: Z[1..3] = 0, 1000, 2000, so Distanz 2000 is the last point's position;
// points count from 1 and Z[0] is left as it is.
MPBlock block3()
{
    MPBlock b;
    b.AnzMPs = 3;
    b.Distanz = 2000;
    b.MPAbstand = 1000;
    b.AktMP = 1;
    for (int i = 1; i <= 3; ++i)
        b.Z[std::size_t(i)] = (i - 1) * 1000.0;
    return b;
}

void werte(AchsDaten_P& a, double w1, double w2, double w3)
{
    // Slot 0 holds the count of values and slots 1 to 3 the values of the points.
    a.Werte[0] = 3;
    a.Werte[1] = w1;
    a.Werte[2] = w2;
    a.Werte[3] = w3;
}

class ParallelAnzeigeFenster : public FensterTest {
protected:
    void TearDown() override
    {
        if (FormParallel* f = FormParallel::offen())
            delete f;
        // MassArt is reset so the next test does not start from this one's setting.
        app().MassArt = 0;
        FensterTest::TearDown();
    }

    // Lines A and B, B current and evaluated against A, tolerance key and
    // angle key on, tolerances of the measuring lines set.
    QString dateiSchreiben()
    {
        app().AktMessArt = MessArt::Parallelitaet;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        DateiSatz_P& d = *a.datei;
        d.MPBasis = block3();
        d.MPMess = block3();
        for (AchsDatei_P* x : {&d.X, &d.Y}) {
            x->TolML.ParallelGesamt = 0.020;
            x->TolML.Gesamt = 0.020;
            x->TolML.WertPro = 0.010;
            x->TolML.ProEinheit = 1000;
        }
        a.kopf->MPBlock = d.MPBasis;
        a.kopf->NKStellen = 2;
        a.kopf->SFak = 1;
        werte(*a.x, 0, 0.010, 0.020);
        werte(*a.y, 0, 0.010, 0.020);
        p_PutML(a);
        p_GetML(a, 2);
        werte(*a.x, 0.005, 0.025, 0.045);
        werte(*a.y, 0.005, 0.025, 0.045);
        a.x->StatBlock_P.ToleranzBezug = 1;
        a.y->StatBlock_P.ToleranzBezug = 1;
        MessKopf_P& k = *a.kopf;
        k.AnzeigeSchalter_P.GerOderPar = 0;
        k.AnzeigeSchalter_P.t = -1;
        k.AnzeigeSchalter_P.w = -1;
        p_PutML(a);
        QString pfad = m_umgebung.pfad(QStringLiteral("linien.P"));
        EXPECT_TRUE(p_DateiSpeichern(a, pfad));
        // The header in memory is cleared after saving, so what the window shows after oeffnen can
        // only come from the file.
        app().records.ParKopf = MessKopf_P{};
        return pfad;
    }

    FormParallel* oeffnen(const QString& pfad)
    {
        ui::wireParallelism(hauptfenster());
        if (!ui::parallelDateiOeffnen(hauptfenster(), pfad))
            return nullptr;
        FormParallel* f = FormParallel::offen();
        // A missing form or a form that never reports itself set up both give nullptr, which a
        // test's ASSERT_NE catches.
        if (!f || !warten([f] { return f->eingerichtet(); }))
            return nullptr;
        return f;
    }

    static QString text(FormParallel* f, bool istX, int k) { return f->anzeige().panel(istX, k)->text(); }
    static bool sichtbar(FormParallel* f, bool istX, int k) { return f->anzeige().panel(istX, k)->isVisibleTo(f); }
    static void klick(FormParallel* f, const char* key) { f->knopf(QString::fromLatin1(key))->trigger(); }
};

} // namespace
} // namespace lunqar::test
