// A straightness measurement measures with its own measuring-time code, and
// one without with the settings', whatever way it came in and whatever window
// was open before: the code goes to the receiver in every M and T, into the
// header saved and into the export's measuring time.
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/leerwert.h"
#include "common/test_support.h"
#include "core/ui/main_window.h"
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

    // Takes one reading at MP 1 in the window, waits for polls after it and
    // saves with the text export; the window closes again.
    void messenUndSpeichern(QPointer<FormGeradheit> f, const QString& ziel)
    {
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(warten([f] { return f->eingerichtet(); }));
        const int polls = int(empfangen('T').size());
        ASSERT_TRUE(warten([&] { return empfangen('T').size() > polls; }));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([] { return rec().GerX.Werte[1] != LeerWert; }));
        ASSERT_TRUE(wiederBereit(f));
        const int danach = int(empfangen('T').size());
        ASSERT_TRUE(warten([&] { return empfangen('T').size() > danach + 1; }));
        QString z = ziel;
        ASSERT_TRUE(g_DateiSpeichern(z));
        ASSERT_TRUE(g_AsciiDateiSpeichern(z + QLatin1Char('$')));
        rec().GerKopf.DateiStand.Geaendert = 0;
        fensterSchliessen(f);
    }

    void fensterSchliessen(QPointer<FormGeradheit> f)
    {
        const int zu = m_sim.anzahl(QStringLiteral("receiver closed"));
        delete f;
        // What it sent is in the trace before the port's end.
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) > zu; }));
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

enum class Weg {
    Neu,             // a new measurement: the settings' code
    Hauptfenster,    // Measurement > Open, right at the program's start
    NachFenster,     // the same after a window with the settings' code
    ImFenster,       // the window's own Open, after a new measurement
};

// Every way a measurement comes into the window, with every kind of code a
// file or the settings may hold: a code is carried as it is, anything else
// (blank, out of range, no digit) gives the settings' (held to 0..4, their
// default "2" where they hold no number). The receiver gets it in every poll
// before and after the reading and in the reading, the saved header holds it
// and the export names its measuring time.
TEST_F(DateiFilter, JederWegJederCode)
{
    struct Fall {
        Weg weg;
        const char* datei;       // the file's code (unused for a new measurement)
        const char* einstellung; // the settings' code
        const char* erwartet;
    };
    const Fall faelle[] = {
        {Weg::Neu, "", "0", "0"},           {Weg::Neu, "", "4", "4"},
        {Weg::Neu, "", "7", "4"},           {Weg::Neu, "", "", "2"},
        {Weg::Neu, "", "12", "4"},          {Weg::Neu, "", "3.6", "4"},
        {Weg::Neu, "", "Q", "2"},           {Weg::Hauptfenster, "0", "3", "0"},
        {Weg::Hauptfenster, "1", "0", "1"}, {Weg::Hauptfenster, "2", "0", "2"},
        {Weg::Hauptfenster, "3", "0", "3"}, {Weg::Hauptfenster, "4", "0", "4"},
        {Weg::Hauptfenster, " ", "4", "4"}, {Weg::Hauptfenster, "7", "1", "1"},
        {Weg::Hauptfenster, "x", "3", "3"}, {Weg::NachFenster, "3", "0", "3"},
        {Weg::NachFenster, " ", "1", "1"},  {Weg::ImFenster, "1", "3", "1"},
        {Weg::ImFenster, " ", "0", "0"},    {Weg::ImFenster, "9", "3", "3"},
    };
    ASSERT_TRUE(simStarten({}));
    int nr = 0;
    for (const Fall& c : faelle) {
        ++nr;
        SCOPED_TRACE(::testing::Message() << "case " << nr << ": '" << c.datei << "' / '" << c.einstellung << "'");
        setzen("MessInfo_G", "Filter", QString::fromLatin1(c.einstellung));
        const QString pfad = geradheitDatei(QStringLiteral("D%1.G").arg(nr), 5, 1000.0, c.datei);
        ASSERT_FALSE(pfad.isEmpty());
        const QString ziel = m_umgebung.pfad(QStringLiteral("Z%1.G").arg(nr));
        QPointer<FormGeradheit> f;
        if (c.weg == Weg::NachFenster || c.weg == Weg::ImFenster) {
            f = geradheitOeffnen();
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(warten([f] { return f->eingerichtet(); }));
            const QString neu = QStringLiteral("receiver cmd 0%1--T").arg(rec().GerKopf.KameraPort.Filter.text());
            ASSERT_TRUE(warten([&] { return m_sim.anzahl(neu) > 0; }));
            if (c.weg == Weg::NachFenster) {
                fensterSchliessen(f);
                f = nullptr;
            }
        }
        ab_ = m_sim.zeilen().size();
        switch (c.weg) {
        case Weg::Neu:
            f = geradheitOeffnen();
            break;
        case Weg::Hauptfenster:
        case Weg::NachFenster:
            ASSERT_TRUE(ui::GeradheitDateiOeffnen(hauptfenster(), pfad));
            f = FormGeradheit::offen();
            break;
        case Weg::ImFenster:
            m_msgs.script.dateiAntworten.push_back(pfad);
            f->dateiBefehle().oeffnen();
            ASSERT_EQ(rec().GerKopf.DateiStand.DateiStatus, 1);
            break;
        }
        messenUndSpeichern(f, ziel);
        erwarte(ziel, QLatin1String(c.erwartet));
    }
}

} // namespace
} // namespace lunqar::test
