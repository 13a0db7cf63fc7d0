// The counts in a straightness file decide what is a reading. What its record
// holds past them (behind a count below the MP count, as a line the distance
// meter lengthened leaves it; behind the line where a count reaches past it;
// anywhere past a count) is shown, computed, exported and printed nowhere,
// and a file loaded and saved is written back byte for byte.
#include "common/roh_geradheit.h"
#include "common/test_support.h"

#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "straightness/g_ascii.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_bereich.h"
#include "straightness/g_datei.h"
#include "straightness/g_messzyklus.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

constexpr double L = LeerWert;

struct ZaehlerFall {
    const char* name;
    int anzMPs, xAnzahl, yAnzahl;
    // Values far off the readings (±5 mm) where the file counts none.
    std::function<void(roh::Satz&)> fremdeWerte;
    int xMesswerte, yMesswerte;   // the readings the file counts within its line
    bool meldung;                 // readings counted past the line: the user is told
};

void fuenf(roh::Achse& a, int von, int bis)
{
    for (int i = von; i <= bis; ++i)
        a.werte[static_cast<std::size_t>(i)] = (i % 2) ? 5.0 : -5.0;
}

const ZaehlerFall ZaehlerFaelle[] = {
    // The line the distance meter lengthened from 11 to 15 MPs: as the
    // program that wrote it left it, its counts stay 11.
    {"15 MPs, X und Y 11", 15, 11, 11,
     [](roh::Satz& s) {
         fuenf(s.x, 12, 15);
         fuenf(s.y, 12, 15);
     },
     11, 11, false},
    {"11 MPs, Y 8", 11, 11, 8, [](roh::Satz& s) { fuenf(s.y, 9, 11); }, 11, 8, false},
    {"11 MPs, X 1", 11, 1, 11, [](roh::Satz& s) { fuenf(s.x, 2, 11); }, 1, 11, false},
    {"11 MPs, X 0", 11, 0, 11, [](roh::Satz& s) { fuenf(s.x, 1, 11); }, 0, 11, false},
    {"11 MPs, X und Y 15", 11, 15, 15,
     [](roh::Satz& s) {
         fuenf(s.x, 12, 15);
         fuenf(s.y, 12, 15);
     },
     11, 11, true},
    {"11 MPs, X 251, Y 11", 11, 251, 11, [](roh::Satz& s) { fuenf(s.x, 12, 251); }, 11, 11, true},
    {"Werte hinter der Anzahl", 11, 11, 11,
     [](roh::Satz& s) {
         fuenf(s.x, 251, 251);
         fuenf(s.y, 200, 200);
     },
     11, 11, false},
};

class GZaehler : public ::testing::TestWithParam<ZaehlerFall> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        const ZaehlerFall& f = GetParam();
        s = roh::musterSatz(roh::V630, f.anzMPs, 2);
        s.x.werte[0] = f.xAnzahl;
        s.y.werte[0] = f.yAnzahl;
        s.ref1 = 1;
        s.ref2 = f.anzMPs;
        f.fremdeWerte(s);
        bytes = roh::schreibe(roh::V630, s);
        ASSERT_TRUE(writeAll(dir.filePath("ZAEHLER.G"), bytes));
    }

    // Loads the file and takes it over, as the window does.
    bool laden()
    {
        if (g_DateiLaden(arbeit(), dir.filePath("ZAEHLER.G")) != LadeBefund::Geladen)
            return false;
        datei.X.nach(x);
        datei.Y.nach(y);
        kopf = datei.MessKopf_G;
        return true;
    }
    GerArbeit arbeit() { return GerArbeit{&kopf, &x, &y, &disto, &datei, 0}; }

    QTemporaryDir dir;
    ScopedMessages msg;
    roh::Satz s;
    QByteArray bytes;
    MessKopf_G kopf;
    AchsDaten_G x, y;
    MPFeld disto{};
    DateiSatz_G datei;
};

TEST_P(GZaehler, NurDieGezaehltenWerteSindMesswerte)
{
    const ZaehlerFall& f = GetParam();
    ASSERT_TRUE(laden());
    if (f.meldung) {
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].text,
                  DicFormat(8649, {QString::number(f.anzMPs), QString::number(f.xAnzahl), QString::number(f.yAnzahl)}));
    } else {
        EXPECT_TRUE(msg.script.boxes.empty());
    }
    // The record as the file holds it.
    EXPECT_EQ(x.Werte[0], f.xAnzahl);
    EXPECT_EQ(y.Werte[0], f.yAnzahl);

    for (int messart = 0; messart <= 4; ++messart) {
        SCOPED_TRACE(messart);
        kopf.Messart = static_cast<Integer>(messart);
        for (const auto& [achse, anzahl, roh] :
             {std::tuple{&x, f.xMesswerte, &s.x}, std::tuple{&y, f.yMesswerte, &s.y}}) {
            MPFeld d;
            d.fill(0.0);
            g_AbweichungBerechnen(messart, *achse, d, kopf, 0);
            EXPECT_EQ(d[0], anzahl);
            for (int i = 1; i <= MaxMPs; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (i > anzahl || roh->werte[k] == L)
                    EXPECT_EQ(d[k], L) << i;
                else
                    EXPECT_LT(std::fabs(d[k]), 1.0) << i;
            }
            achse->Bereich.BereichModus = 0;
            double r = 0;
            g_BereichBerechnen(kopf, *achse, r, 0);
            EXPECT_LT(r, 1.0);
        }
    }

    // The diagram: no curve point, reference reading or current value from
    // a value the file does not count.
    kopf.Messart = 2;
    kopf.REF1 = 1;
    kopf.REF2 = static_cast<Integer>(f.anzMPs);
    kopf.MPBlock.AktMP = static_cast<Integer>(f.anzMPs);
    for (const auto& [achse, anzahl] : {std::pair{&x, f.xMesswerte}, std::pair{&y, f.yMesswerte}}) {
        GDiagrammWerte w;
        g_DiagrammRechnen(kopf, *achse, 0, w);
        EXPECT_LT(w.r, 1.0);
        EXPECT_EQ(w.markenRot, anzahl == f.anzMPs && s.x.werte[1] != L);
        if (anzahl < f.anzMPs) {
            EXPECT_EQ(w.panels.text[GPanel::Wert], QStringLiteral("?.?"));
        }
        for (int i = anzahl + 1; i <= w.n; ++i)
            EXPECT_EQ(w.abw[static_cast<std::size_t>(i)], L) << i;
    }

    // The text export: a row for each MP up to the last either axis counts,
    // and no value the file does not count.
    const QStringList z = test::exportZeilen(g_AsciiText(x, y, kopf, 0));
    const int kopfZeile = z.indexOf(QStringLiteral("MP\tX[mm]\tY[mm]\tZ[mm]"));
    ASSERT_GE(kopfZeile, 0);
    const int zeilen = std::max(f.xMesswerte, f.yMesswerte);
    ASSERT_EQ(z.size(), kopfZeile + zeilen + 3) << z.join('|').toStdString();
    for (int i = 1; i <= zeilen; ++i) {
        const QStringList spalten = z[kopfZeile + i].split('\t');
        ASSERT_EQ(spalten.size(), 4);
        EXPECT_EQ(spalten[0], QString::number(i));
        for (int a = 0; a < 2; ++a) {
            const bool gezaehlt = i <= (a == 0 ? f.xMesswerte : f.yMesswerte);
            const double roh = (a == 0 ? s.x : s.y).werte[static_cast<std::size_t>(i)];
            if (!gezaehlt || roh == L)
                EXPECT_EQ(spalten[a + 1], QStringLiteral("?.?")) << i;
            else
                EXPECT_LT(std::fabs(spalten[a + 1].toDouble()), 1.0) << i;
        }
    }
}

// Loaded and saved without an edit: the same bytes, the values past the
// counts included.
TEST_P(GZaehler, GeladenUndGespeichertDieselbenBytes)
{
    ASSERT_TRUE(laden());
    QString ziel = dir.filePath("KOPIE.G");
    ASSERT_TRUE(g_DateiSpeichern(arbeit(), ziel, false));
    const QByteArray gespeichert = readAll(ziel);
    ASSERT_EQ(gespeichert.size(), bytes.size());
    EXPECT_EQ(gespeichert.toHex(' '), bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Faelle, GZaehler, ::testing::ValuesIn(ZaehlerFaelle),
                         [](const ::testing::TestParamInfo<ZaehlerFall>& i) {
                             QString n = QString::fromUtf8(i.param.name);
                             for (QChar& c : n)
                                 if (!c.isLetterOrNumber())
                                     c = '_';
                             return n.toStdString();
                         });

// The line the distance meter lengthened, measured on: the counts stay at
// the 11 readings the file holds until a reading is stored past them; then
// the axis counts its whole line, and what it held between was no reading.
TEST(GZaehlerLinie, VerlaengerteLinieWeitergemessen)
{
    roh::Satz s = roh::musterSatz(roh::V630, 15, 2);
    s.x.werte[0] = s.y.werte[0] = 11;
    fuenf(s.x, 12, 15);
    fuenf(s.y, 12, 15);
    s.distoOn = -1;
    DateiSatz_G datei;
    ASSERT_TRUE(g_SatzAusBytes(roh::schreibe(roh::V630, s), datei));
    AchsDaten_G x, y;
    datei.X.nach(x);
    datei.Y.nach(y);
    MessKopf_G kopf = datei.MessKopf_G;
    kopf.Messart = 0;
    MPFeld disto;
    disto.fill(L);
    disto[0] = 15;
    const GerArbeit a{&kopf, &x, &y, &disto, &datei, 0};

    // Stepping past the last MP lengthens the line once more (to 16):
    // the counts follow, and MPs 12 to 16 hold no reading.
    kopf.MPBlock.AktMP = 15;
    ASSERT_TRUE(g_MPSchritt(a, 1));
    EXPECT_EQ(kopf.MPBlock.AnzMPs, 16);
    EXPECT_EQ(kopf.MPBlock.AktMP, 16);
    for (const AchsDaten_G* achse : {&x, &y}) {
        EXPECT_EQ(achse->Werte[0], 16);
        for (int i = 12; i <= 16; ++i)
            EXPECT_EQ(achse->Werte[static_cast<std::size_t>(i)], L) << i;
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(achse->Werte[static_cast<std::size_t>(i)], (achse == &x ? s.x : s.y).werte[std::size_t(i)]);
    }

    // Without the step: a reading stored at MP 13 of the file's line.
    datei.X.nach(x);
    datei.Y.nach(y);
    kopf = datei.MessKopf_G;
    kopf.MPBlock.AktMP = 13;
    kopf.DistoPort.DistoON = 0;
    Integer offset = 0;
    ASSERT_TRUE(g_MPSpeichern(a, 250000 + 1000, 250000 - 2000, 0, offset).gespeichert);
    for (const AchsDaten_G* achse : {&x, &y}) {
        EXPECT_EQ(achse->Werte[0], 15);
        EXPECT_EQ(achse->Werte[12], L);
        EXPECT_EQ(achse->Werte[14], L);
        EXPECT_EQ(achse->Werte[15], L);
    }
    MPFeld d;
    g_AbweichungBerechnen(0, x, d, kopf, 0);
    EXPECT_EQ(d[0], 15);
    EXPECT_NE(d[13], L);
    EXPECT_EQ(d[12], L);
}

} // namespace
