// The position protocol printed to real PDFs and read back (texts with
// pdftotext), the scatter geometry checked on the recording back end.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"

#include "core/app_state.h"
#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "position/position_text.h"
#include "printing/o_protokoll.h"
#include "printing/ui/druck_ausgabe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

using namespace lunqar;
using namespace lunqar::test;

namespace {

class OProtokoll : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        RegionaleinstellungenSetzen(QLocale::c());
    }
    void TearDown() override { RegionaleinstellungenSetzen(QLocale::system()); }

    SharedRecords& r() { return app().records; }

    void reihe(int n) { positionsReihe(r(), n); }

    QString pdf(const QString& name = QStringLiteral("o.pdf")) const { return dir.filePath(name); }

    bool drucke(const QString& ziel, int massArt = 0)
    {
        ui::DruckAusgabe ausgabe(nullptr, ziel);
        return o_ProtokollDrucken(ausgabe, r(), massArt, QStringLiteral("SPINDEL.O"));
    }
};

TEST_F(OProtokoll, NeunundzwanzigPunkte)
{
    reihe(29);
    r().PosKopf.MessAblauf_O.AktPunkt = 5;
    ASSERT_TRUE(drucke(pdf()));
    if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
        QFile::copy(pdf(), qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-position.pdf"));
    ASSERT_EQ(pdfSeiten(pdf()), 3);
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("SPINDEL.O"), 45, 37.3));
    const QString zeit = zeile(w, 1, 49.3);
    EXPECT_TRUE(zeit.contains(QStringLiteral("03.07.26 09:05:08 - 03.07.26 09:05:36"))) << qPrintable(zeit);
    EXPECT_TRUE(zeile(w, 1, 45.3).contains(QStringLiteral("03.07.26 09:05:07"))) << qPrintable(zeile(w, 1, 45.3));
    EXPECT_TRUE(zeile(w, 1, 72.1).startsWith(QStringLiteral("X XY-Diagram Offset 0.000 / --"))) << qPrintable(zeile(w, 1, 72.1));
    // First table page: 28 rows; point 29 alone on the next page at y 42.
    EXPECT_TRUE(zeile(w, 2, 88 + 28 * 6 + 0.1).startsWith(QStringLiteral("28 03.07.26 09:05:35"))) << qPrintable(zeile(w, 2, 256.1));
    EXPECT_TRUE(zeile(w, 3, 42.1).startsWith(QStringLiteral("29 03.07.26 09:05:36 0.029"))) << qPrintable(zeile(w, 3, 42.1));
    EXPECT_TRUE(zeile(w, 3, 48.1).isEmpty());
    EXPECT_TRUE(zeile(w, 3, 33.1).startsWith(QStringLiteral("XY-Readings:"))) << qPrintable(zeile(w, 3, 33.1));
}

// The time of each point in the table is the date and time the text export
// of the same series writes (there with the century and the regional date
// separator between them), with the regional time separator, the date and
// the time apart by a blank as the head's times are: a Swedish "-" between
// them would read as a range. The points are those the header counts,
// whatever element 0 of the time series holds (a point file's entry 0 is
// carried as it is).
TEST_F(OProtokoll, DieZeitenHabenDieRegionalenTrennerWieDerExport)
{
    const QLocale orte[] = {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
                            QLocale(QLocale::Finnish, QLocale::Finland), QLocale(QLocale::Swedish, QLocale::Sweden)};
    for (const QLocale& ort : orte) {
        SCOPED_TRACE(ort.name().toStdString());
        RegionaleinstellungenSetzen(ort);
        reihe(4);
        r().PosZeit[0] = 2;
        const QString name = pdf(ort.name() + QStringLiteral(".pdf"));
        ASSERT_TRUE(drucke(name));
        const auto w = pdfWoerter(name);
        const QStringList export_ = o_AsciiText(posArbeit(r())).split(QStringLiteral("\r\n"));
        for (int i = 1; i <= 4; ++i) {
            const QStringList felder = export_.filter(QRegularExpression(QStringLiteral("^%1\t").arg(i))).value(0).split('\t');
            ASSERT_GE(felder.size(), 2) << i;
            // "03.07.2026 / 09:05:08": the table's "03.07.26 09:05:08".
            const QString zeit = felder[1].left(6) + felder[1].mid(8, 2) + ' ' + felder[1].right(8);
            const QString tabelle = zeile(w, 2, 88 + i * 6 + 0.1);
            EXPECT_TRUE(tabelle.startsWith(QString::number(i) + ' ' + zeit + ' '))
                << qPrintable(tabelle) << " / " << qPrintable(zeit);
        }
        EXPECT_TRUE(zeile(w, 2, 88 + 5 * 6 + 0.1).isEmpty());
        // The span of the series and the file's time in the head have the
        // time separator of the table.
        const QStringList erster = export_.filter(QRegularExpression(QStringLiteral("^1\t"))).value(0).split('\t');
        ASSERT_GE(erster.size(), 2);
        const QString uhr = erster[1].right(8);
        const QChar trenner = uhr.at(2);
        const QString spanne = zeile(w, 1, 49.3);
        EXPECT_TRUE(spanne.contains(QStringLiteral("03.07.26 ") + uhr + QStringLiteral(" - "))) << qPrintable(spanne);
        const QString datei = zeile(w, 1, 45.3);
        EXPECT_TRUE(datei.contains(QStringLiteral("03.07.26 09") + trenner + QStringLiteral("05") + trenner + QStringLiteral("07")))
            << qPrintable(datei);
    }
    // A Swedish system: the export keeps its "-" between date and time, the
    // table's row is no range.
    RegionaleinstellungenSetzen(QLocale(QLocale::Swedish, QLocale::Sweden));
    reihe(1);
    ASSERT_TRUE(drucke(pdf()));
    EXPECT_TRUE(zeile(pdfWoerter(pdf()), 2, 88 + 6 + 0.1).startsWith(QStringLiteral("1 03.07.26 09:05:08 ")))
        << qPrintable(zeile(pdfWoerter(pdf()), 2, 88 + 6 + 0.1));
    EXPECT_TRUE(o_AsciiText(posArbeit(r())).contains(QStringLiteral("\r\n1\t03.07.2026 - 09:05:08\t")));
}

TEST_F(OProtokoll, NeunundzwanzigtausendPunkte)
{
    reihe(MaxPosPunkte);
    ASSERT_TRUE(drucke(pdf()));
    EXPECT_EQ(o_TabellenSeiten(MaxPosPunkte), 834);
    ASSERT_EQ(pdfSeiten(pdf()), 835);
    const auto w = pdfWoerter(pdf(), 835, 835);
    EXPECT_TRUE(zeile(w, 835, 42.1).startsWith(QStringLiteral("29981 "))) << qPrintable(zeile(w, 835, 42.1));
    EXPECT_TRUE(zeile(w, 835, 36 + 19 * 6 + 0.1).startsWith(QStringLiteral("29999 "))) << qPrintable(zeile(w, 835, 150.1));
    EXPECT_TRUE(zeile(w, 835, 36 + 20 * 6 + 0.1).isEmpty());
    EXPECT_TRUE(findeWortBei(w, 835, QStringLiteral("835"), 188, 275.3, 8));
}

TEST_F(OProtokoll, OffsetPunktUndVeralteteSummen)
{
    reihe(10);
    MessKopf_O& k = r().PosKopf;
    k.AnzeigeSchalter_O.OffsetAn = -1;
    k.AnzeigeSchalter_O.OffsetPunkt = 7;
    r().PosX.Referenz = 0.1234;
    // Sums that do not describe the points: the print recomputes them.
    r().PosX.Summe = 99;
    r().PosX.SummeQ = 5;
    r().PosY.Summe = -3;
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    const QString box = zeile(w, 1, 72.1);
    EXPECT_TRUE(box.contains(DicText(3082) + QStringLiteral(" 0.123 / 7"))) << qPrintable(box);
    // Mean of the rows printed: X 0.0055 - 0.1234, Y -0.00275.
    EXPECT_TRUE(box.contains(QStringLiteral("x -0.118"))) << qPrintable(box);
    EXPECT_TRUE(zeile(w, 1, 79.1).contains(QStringLiteral("x -0.003"))) << qPrintable(zeile(w, 1, 79.1));
    EXPECT_TRUE(box.contains(QStringLiteral("R 0.009"))) << qPrintable(box);
    const QString zeile7 = zeile(w, 2, 88 + 7 * 6 + 0.1);
    EXPECT_TRUE(zeile7.contains(QStringLiteral("- 0.116 !"))) << qPrintable(zeile7);
    EXPECT_EQ(zeile7.count(QLatin1Char('!')), 2) << qPrintable(zeile7);
    EXPECT_FALSE(zeile(w, 2, 88 + 6 * 6 + 0.1).contains(QStringLiteral("!")));
    EXPECT_NEAR(r().PosX.Summe, 0.055 - 10 * 0.1234, 1e-9);
}

TEST_F(OProtokoll, DistanzmesserZollUndFehlendeWerte)
{
    reihe(8);
    MessKopf_O& k = r().PosKopf;
    k.DistoPort.DistoON = -1;
    k.AnzeigeSchalter_O.OffsetAn = -1;
    k.AnzeigeSchalter_O.OffsetPunkt = 3;
    k.MPBlock.ZOffset = 0.4;
    r().PosPunkteZ[2] = LeerWert;
    r().PosPunkteX[4] = LeerWert;
    r().PosZeit[5] = std::numeric_limits<double>::quiet_NaN();
    r().PosZeit[6] = 1e12;
    ASSERT_TRUE(drucke(pdf(), 1));
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(zeile(w, 2, 76.1).startsWith(QStringLiteral("Z XYZ-Diagram ") + DicText(3082) + QStringLiteral(" 0.4 / 3")))
        << qPrintable(zeile(w, 2, 76.1));
    EXPECT_TRUE(zeile(w, 2, 85.1).contains(QStringLiteral("Z[in]"))) << qPrintable(zeile(w, 2, 85.1));
    EXPECT_TRUE(zeile(w, 2, 85.1).contains(QStringLiteral("X[mil]")));
    // The table's title and time head with the Z column, as the protocol gives them.
    EXPECT_TRUE(zeile(w, 2, 85.1).startsWith(QStringLiteral("XYZ-Tab: MP Date / Time"))) << qPrintable(zeile(w, 2, 85.1));
    EXPECT_TRUE(zeile(w, 2, 88 + 1 * 6 + 0.1).endsWith(QStringLiteral("1000.6"))) << qPrintable(zeile(w, 2, 94.1));
    EXPECT_TRUE(zeile(w, 2, 88 + 2 * 6 + 0.1).endsWith(QStringLiteral("?.?"))) << qPrintable(zeile(w, 2, 100.1));
    EXPECT_TRUE(zeile(w, 2, 88 + 4 * 6 + 0.1).startsWith(QStringLiteral("4 03.07.26 09:05:11 ?.?"))) << qPrintable(zeile(w, 2, 112.1));
    EXPECT_TRUE(zeile(w, 2, 88 + 5 * 6 + 0.1).startsWith(QStringLiteral("5 0.005"))) << qPrintable(zeile(w, 2, 118.1));
    EXPECT_TRUE(zeile(w, 2, 88 + 6 * 6 + 0.1).startsWith(QStringLiteral("6 0.006"))) << qPrintable(zeile(w, 2, 124.1));
}

TEST_F(OProtokoll, StreuungMitHandbereichZehnMikrometer)
{
    reihe(3);
    r().PosX.HandModus = 1;
    r().PosX.Bereich = 0.01;
    r().PosPunkteX[1] = 0.01;   // exactly +rX: drawn
    r().PosPunkteX[2] = 0.0101; // outside: skipped
    r().PosPunkteY[1] = 0.0;
    r().PosKopf.MessAblauf_O.AktPunkt = 1;
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(findeWort(w, 1, QStringLiteral("[µm]")));

    DruckAufzeichnung a;
    ASSERT_TRUE(o_ProtokollDrucken(a, r(), 0, QString()));
    int kreise = 0, gefuellt = 0;
    for (const auto& e : a.elemente) {
        if (e.art != DruckAufzeichnung::Art::Kreis)
            continue;
        ++kreise;
        EXPECT_NEAR(e.b.x(), 0.624, 0.01);
        if (qAlpha(e.stift.fuellung) != 0) {
            ++gefuellt;
            EXPECT_NEAR(e.a.x(), 189.20, 0.01);
        }
    }
    EXPECT_EQ(kreise, 3); // points 1 and 3, point 1 again filled
    EXPECT_EQ(gefuellt, 1);
    QStringList x;
    for (const auto* t : a.texte(1))
        if (std::fabs(t->a.y() - (80 + 177.0 * 2.09 / 2.2)) < 3 && t->a.x() > 30)
            x << t->text;
    EXPECT_EQ(x, (QStringList{QStringLiteral("+ 8 "), QStringLiteral("+ 4 "), QStringLiteral("+ 0 "),
                              QStringLiteral("- 4 "), QStringLiteral("- 8 "), QStringLiteral("X [µm]")}));
}

TEST_F(OProtokoll, SchlechteEingaben)
{
    // No point: the diagram page alone, no table page.
    reihe(0);
    ASSERT_TRUE(drucke(pdf()));
    EXPECT_EQ(pdfSeiten(pdf()), 1);
    // No switch: nothing goes out.
    reihe(5);
    r().PosKopf.DruckSchalter_O = {};
    ASSERT_TRUE(drucke(pdf(QStringLiteral("leer.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(pdf(QStringLiteral("leer.pdf"))));
    // Manual ranges of 0 and 1e300.
    reihe(5);
    r().PosX.HandModus = r().PosY.HandModus = 1;
    r().PosX.Bereich = 0;
    r().PosY.Bereich = 1e300;
    r().PosPunkteY[2] = LeerWert;
    DruckAufzeichnung a;
    ASSERT_TRUE(o_ProtokollDrucken(a, r(), 0, QString()));
    EXPECT_TRUE(a.beendet);
    EXPECT_TRUE(msg.script.boxes.empty());
}

} // namespace
