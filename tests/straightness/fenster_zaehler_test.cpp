// A straightness file whose counts disagree with its MP count, opened in the
// window, drawn, printed and saved as another file: nothing the counts leave
// out is drawn, printed or exported, and the saved file differs from the one
// opened only in what a save always writes from the running program (the
// date stamp, the path, the kind text, the ranges, the document state, the
// ports).
#include "common/fenster_sim.h"
#include "common/fremde_bytes.h"
#include "common/roh_geradheit.h"

#include "core/app_state.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "printing/ui/form_druck_info.h"
#include "printing/ui/wire_printing.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lunqar::test {
namespace {

struct Fall {
    const char* name;
    int anzMPs, x, y;
    std::function<void(roh::Satz&)> fremd;
};

void fuenf(roh::Achse& a, int von, int bis)
{
    for (int i = von; i <= bis; ++i)
        a.werte[static_cast<std::size_t>(i)] = (i % 2) ? 5.0 : -5.0;
}

// The fields a save writes from the running program, as byte ranges of the
// current record (the independent layout of common/roh_geradheit.h). The
// statistics the diagrams compute from the readings (mean, sigma, max, min,
// the local straightness) are written with the ranges.
struct Feld {
    const char* name;
    int von, laenge;
};
constexpr int BereichAb = 8 * 252;          // Werte, then the range block (22 bytes)
constexpr int StatistikAb = BereichAb + 22; // Mittel, Sigma, Max, Min
constexpr int LokalAb = StatistikAb + 66;   // LokalMax, LokalLaenge, LokalStartMP
std::vector<Feld> freieFelder()
{
    const roh::Layout& l = roh::V630;
    return {{"X Bereich", l.x + BereichAb, 22},
            {"Y Bereich", l.y + BereichAb, 22},
            {"X Statistik", l.x + StatistikAb, 32},
            {"Y Statistik", l.y + StatistikAb, 32},
            {"X lokal", l.x + LokalAb, 18},
            {"Y lokal", l.y + LokalAb, 18},
            {"Datum", l.datum, 40},
            {"DateiStand", l.dateiInfo, 6},
            {"KameraPort", l.portNr, 24},
            {"DistoPort", l.disto, 17},
            {"Pfad", l.firma + 95, 75},
            {"Messart-Text", l.messTexte + 225, 40}};
}

class GeradheitZaehler : public FensterTest {
protected:
    QByteArray alt;
    void SetUp() override
    {
        FensterTest::SetUp();
        ui::druckDialogeAnmelden();
        alt = qgetenv("LUNQAR_PRINT_PDF");
        PutProfile("LunqarInfo", "AsciiDatei", "-1");
    }
    void TearDown() override
    {
        if (alt.isNull())
            qunsetenv("LUNQAR_PRINT_PDF");
        else
            qputenv("LUNQAR_PRINT_PDF", alt);
        FensterTest::TearDown();
    }
};

void druckenImDialog()
{
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t] {
        auto* d = qobject_cast<ui::FormDruckInfo*>(QApplication::activeModalWidget());
        if (!d)
            return;
        t->stop();
        t->deleteLater();
        d->befehl(0)->click();
    });
    t->start();
}

TEST_F(GeradheitZaehler, GeoeffnetGedrucktUndGespeichert)
{
    const Fall faelle[] = {
        {"15 MPs, X und Y 11", 15, 11, 11, [](roh::Satz& s) { fuenf(s.x, 12, 15); fuenf(s.y, 12, 15); }},
        {"11 MPs, Y 8", 11, 11, 8, [](roh::Satz& s) { fuenf(s.y, 9, 11); }},
        {"11 MPs, X 1", 11, 1, 11, [](roh::Satz& s) { fuenf(s.x, 2, 11); }},
        {"11 MPs, X und Y 15", 11, 15, 15, [](roh::Satz& s) { fuenf(s.x, 12, 15); fuenf(s.y, 12, 15); }},
        {"Werte hinter der Anzahl", 11, 11, 11, [](roh::Satz& s) { fuenf(s.x, 251, 251); fuenf(s.y, 200, 200); }},
    };
    ASSERT_TRUE(simStarten({}));
    QPointer<ui::FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    int nr = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        roh::Satz s = roh::musterSatz(roh::V630, fall.anzMPs, 2);
        s.x.werte[0] = fall.x;
        s.y.werte[0] = fall.y;
        s.ref1 = 1;
        s.ref2 = fall.anzMPs;
        s.x.bereichModus = s.y.bereichModus = 0;
        s.distoOn = 0;   // the receiver alone is connected
        // Mean, sigma, range and tolerance on: the diagrams compute them.
        const int anzeige[6] = {-1, -1, -1, -1, -1, 0};
        std::copy(std::begin(anzeige), std::end(anzeige), std::begin(s.anzeige));
        for (int& d : s.druck)
            d = -1;
        fall.fremd(s);
        const QByteArray bytes = roh::schreibe(roh::V630, s);
        const QString quelle = m_umgebung.pfad(QStringLiteral("Z%1.G").arg(++nr));
        ASSERT_TRUE(writeAll(quelle, bytes));

        app().records.GerKopf.DateiStand.Geaendert = 0;
        m_msgs.script.boxes.clear();
        m_msgs.script.dateiAntworten.push_back(quelle);
        f->dateiBefehle().oeffnen();
        ASSERT_EQ(app().records.GerKopf.DateiStand.DateiStatus, 1);
        f->aktualisieren(0);
        // The diagrams' range is the readings', not the far values'.
        EXPECT_LT(app().records.GerX.Bereich.HandBereich, 1.0);
        EXPECT_LT(app().records.GerY.Bereich.HandBereich, 1.0);

        // The protocol: no far value in its tables, its results or its range.
        const QString pdf = m_umgebung.pfad(QStringLiteral("Z%1.pdf").arg(nr));
        qputenv("LUNQAR_PRINT_PDF", pdf.toUtf8());
        druckenImDialog();
        f->menue("M_ProtokollDrucken")->trigger();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QStringLiteral("5.000"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("mm]"))
                     && (text.contains(QStringLiteral("±5mm")) || text.contains(QStringLiteral("±10mm"))));

        // Saved as another file without an edit.
        const QString ziel = m_umgebung.pfad(QStringLiteral("K%1.G").arg(nr));
        dateiInfoSpeichern(QStringLiteral("FormDateiInfoG"));
        m_msgs.script.dateiAntworten.push_back(ziel);
        ASSERT_TRUE(f->dateiBefehle().SpeichernUnter_G());
        const QByteArray neu = readAll(ziel);
        ASSERT_EQ(neu.size(), bytes.size());
        QStringList anders;
        for (int i = 0; i < bytes.size(); ++i) {
            if (neu[i] == bytes[i])
                continue;
            bool frei = false;
            for (const Feld& feld : freieFelder())
                frei = frei || (i >= feld.von && i < feld.von + feld.laenge);
            if (!frei)
                anders << QString::number(i);
        }
        EXPECT_TRUE(anders.isEmpty()) << "bytes " << anders.join(' ').toStdString();
        // What the diagrams computed and the save wrote comes from the
        // readings alone.
        for (int achse : {roh::V630.x, roh::V630.y})
            for (int k = 0; k < 4; ++k) {
                const double v = roh::getF64(neu, achse + StatistikAb + 8 * k);
                EXPECT_TRUE(v == LeerWert || std::fabs(v) < 1.0) << achse << " " << k << " " << v;
            }
        // The text export beside it: no far value either.
        const QString export_ = QString::fromLatin1(readAll(ziel + "$"));
        EXPECT_FALSE(export_.isEmpty());
        EXPECT_FALSE(export_.contains(QStringLiteral("5.0000"))) << export_.toStdString();
    }
    delete f;
}

} // namespace
} // namespace lunqar::test
