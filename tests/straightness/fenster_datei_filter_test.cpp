// A straightness file opened from the main window (Measurement > Open)
// measures with its own measuring-time code, and a file without one with
// the settings': the code goes to the receiver in every M and T, into the
// header saved and into the export's measuring time, whatever window was
// open before.
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "common/test_support.h"
#include "core/ui/main_window.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"
#include "straightness/g_global.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/datei_info.h"

#include <QAction>
#include <QPointer>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

class DateiFilter : public FensterTest {
protected:
    // A measurement of 5 MPs over 1000 mm without readings whose header
    // holds the code `filter`, saved under `name`.
    QString datei(const QString& name, const char* filter)
    {
        MessKopf_G kopf;
        AchsDaten_G x, y;
        MPFeld disto{};
        DateiSatz_G satz;
        kopf.MPBlock.AnzMPs = 5;
        kopf.MPBlock.Distanz = 1000.0;
        const GerArbeit a{&kopf, &x, &y, &disto, &satz, 0};
        g_MessungInit(a, QStringLiteral("1"));
        kopf.Messart = GMessart::Iso;
        kopf.KameraPort.KameraID = QStringLiteral("0");
        kopf.KameraPort.Filter = QString::fromLatin1(filter);
        kopf.SFak = 1;
        QString pfad = m_umgebung.pfad(name);
        return g_DateiSpeichern(a, pfad, false) ? pfad : QString();
    }

    // The receiver commands ending in `buchstabe`, as the receiver got them
    // since the trace line `ab`.
    QStringList empfangen(QChar buchstabe)
    {
        QStringList b;
        const QStringList zeilen = m_sim.zeilen();
        for (qsizetype i = ab_; i < zeilen.size(); ++i)
            if (zeilen[i].startsWith(QLatin1String("receiver cmd ")) && zeilen[i].mid(13, 5).endsWith(buchstabe))
                b << zeilen[i].mid(13, 5);
        return b;
    }
    qsizetype ab_ = 0;

    // Opens the file from the main window, takes one reading at MP 1 and
    // saves with the text export; the window closes again.
    void messenUndSpeichern(const QString& pfad, const QString& ziel)
    {
        ASSERT_TRUE(ui::GeradheitDateiOeffnen(hauptfenster(), pfad));
        QPointer<FormGeradheit> f = FormGeradheit::offen();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(warten([f] { return f->eingerichtet(); }));
        const int polls = int(empfangen('T').size());
        ASSERT_TRUE(warten([&] { return empfangen('T').size() > polls; }));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([] { return rec().GerX.Werte[1] != LeerWert; }));
        ASSERT_TRUE(wiederBereit(f));
        QString z = ziel;
        ASSERT_TRUE(g_DateiSpeichern(z));
        ASSERT_TRUE(g_AsciiDateiSpeichern(z + QLatin1Char('$')));
        rec().GerKopf.DateiStand.Geaendert = 0;
        delete f;
    }

    void erwarte(const QString& ziel, const QString& code)
    {
        const QString befehl = QStringLiteral("0") + code + QStringLiteral("--");
        const QStringList m = empfangen('M');
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m[0], befehl + 'M');
        const QStringList t = empfangen('T');
        ASSERT_FALSE(t.isEmpty());
        for (const QString& c : t)
            EXPECT_EQ(c, befehl + 'T');
        DateiSatz_G gelesen;
        MessKopf_G kopf;
        ASSERT_EQ(g_DateiLaden(GerArbeit{.kopf = &kopf, .datei = &gelesen}, ziel, "g_DateiLaden",
                               AltesFormat::Ablehnen),
                  LadeBefund::Geladen);
        EXPECT_EQ(gelesen.MessKopf_G.KameraPort.Filter.text(), code);
        const QString export_ = QString::fromLatin1(readAll(ziel + QLatin1Char('$')));
        EXPECT_TRUE(export_.contains(DicLabelAnsi(3013) + QLatin1Char('\t') + MesszeitText(code) + QStringLiteral("\r\n")))
            << qPrintable(export_.left(600));
        EXPECT_FALSE(MesszeitText(code).isEmpty());
    }
};

// Right at the program's start: no window has set a code before.
TEST_F(DateiFilter, EineDateiMisstMitIhremCode)
{
    setzen("MessInfo_G", "Filter", "0");
    const QString pfad = datei(QStringLiteral("EINS.G"), "1");
    ASSERT_FALSE(pfad.isEmpty());
    ASSERT_TRUE(simStarten({}));
    const QString ziel = m_umgebung.pfad(QStringLiteral("EINS2.G"));
    messenUndSpeichern(pfad, ziel);
    erwarte(ziel, QStringLiteral("1"));
}

// After a new measurement with the settings' code "0": the file's "3" counts.
TEST_F(DateiFilter, EineDateiNachEinemFensterMitAnderemCode)
{
    setzen("MessInfo_G", "Filter", "0");
    const QString pfad = datei(QStringLiteral("DREI.G"), "3");
    ASSERT_FALSE(pfad.isEmpty());
    ASSERT_TRUE(simStarten({}));
    {
        QPointer<FormGeradheit> f = geradheitOeffnen();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(app().AktFilter, QStringLiteral("0"));
        ASSERT_TRUE(warten([this] { return m_sim.anzahl(QStringLiteral("receiver cmd 00--T")) > 0; }));
        const int zu = m_sim.anzahl(QStringLiteral("receiver closed"));
        delete f;
        // What it sent is in the trace before the port's end.
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) > zu; }));
    }
    ab_ = m_sim.zeilen().size();
    const QString ziel = m_umgebung.pfad(QStringLiteral("DREI2.G"));
    messenUndSpeichern(pfad, ziel);
    erwarte(ziel, QStringLiteral("3"));
}

// A file without a code measures with the settings'.
TEST_F(DateiFilter, EineDateiOhneCodeMisstMitDemDerEinstellungen)
{
    setzen("MessInfo_G", "Filter", "4");
    const QString pfad = datei(QStringLiteral("OHNE.G"), " ");
    ASSERT_FALSE(pfad.isEmpty());
    ASSERT_TRUE(simStarten({}));
    const QString ziel = m_umgebung.pfad(QStringLiteral("OHNE2.G"));
    messenUndSpeichern(pfad, ziel);
    erwarte(ziel, QStringLiteral("4"));
}

} // namespace
} // namespace lunqar::test
