// The straightness window beside instruments that answer late, miss a
// command or fall silent, through the real serial layer against the
// simulator: a port that answers, however late, is never closed under its
// replies; a failed reading says so at once in the status line, in the
// language's words, until the device answers again; a silent distance meter
// at the opening is named, after one time-out. The seconds a point took are
// printed for the record, never asserted: the machine's load decides them.
#include "common/fenster_sim.h"
#include "common/spaeter_empfaenger.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using Geraet = ui::InstrumentVerbindung::Geraet;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class GeradheitSpaet : public FensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        // The instruments' own time-outs, measuring time and pauses: lateness
        // is measured against them (both stretched alike on a machine the
        // tests' time factor says is slow).
        instrumente() = InstrumentZustand();
        instrumente().antwortFaktor = zeitFaktor();
        ui::InstrumentVerbindung::pausen() = ui::InstrumentVerbindung::Pausen{};
    }
    void distoEinstellen()
    {
        setzen("LunqarInfo", "DistoON", "-1");
        setzen("LunqarInfo", "DistoPortNr", "3");
        setzen("LunqarInfo", "DistoBaudRate", "0");
    }
    // The trace's lines from the first that starts with `ab` on.
    QStringList seit(const QString& ab)
    {
        const QStringList z = m_sim.zeilen();
        for (qsizetype i = 0; i < z.size(); ++i)
            if (z[i].startsWith(ab))
                return z.mid(i);
        return {};
    }
    // Openings of the device's port after which no command reached it
    // before the next closing or opening: a port reopened by a recovery
    // (the meter's own transactions reopen its port and send at once).
    static int leereOeffnungen(const QStringList& zeilen, const QString& geraet)
    {
        int n = 0;
        bool offen = false;
        for (const QString& z : zeilen) {
            if (!z.startsWith(geraet + QLatin1Char(' ')))
                continue;
            const bool auf = z.startsWith(geraet + QLatin1String(" open"));
            const bool zu = z.startsWith(geraet + QLatin1String(" closed"));
            if ((auf || zu) && offen)
                ++n;
            if (auf)
                offen = true;
            else if (zu || z.startsWith(geraet + QLatin1String(" cmd")))
                offen = false;
        }
        return n;
    }
    // One press of the toolbar's measuring key once the window is ready,
    // and the wait until it is ready again; the seconds to the point stored,
    // or -1 when none was.
    double druecken(FormGeradheit* f)
    {
        if (!wiederBereit(f))
            return -2;
        QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
        QElapsedTimer uhr;
        uhr.start();
        f->knopf("XYMP1")->trigger();
        double sekunden = -1;
        const bool fertig = warten(
            [&] {
                if (sekunden < 0 && gemessen.count() > 0)
                    sekunden = double(uhr.elapsed()) / 1000;
                return f->tastenstatus() == QLatin1String("K") && !f->messungLaeuft()
                       && f->timer("tmrPolling")->isActive();
            },
            90000);
        return fertig ? sekunden : -2;
    }
};

// The meter 1.6 of its time-outs late (its measuring time of 1.4 s and 2 s)
// from one reading on: at least every second press stores its point, each
// with its own distance, and its port is never opened again but by its own
// reading.
TEST_F(GeradheitSpaet, DistanzmesserSpaetSpeichertJedenZweitenPunkt)
{
    distoEinstellen();
    setzen("MessInfo_G", "AnzMPs", "12");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    const double frist = instrumente().distoMessZeit + 2.0;
    m_sim.senden(QStringLiteral("late disto %1").arg(qint64(1.6 * frist * zeitFaktor() * 1000)));
    const int druecke = qEnvironmentVariableIntValue("LUNQAR_SPAET_DRUECKE") > 0
                            ? qEnvironmentVariableIntValue("LUNQAR_SPAET_DRUECKE")
                            : 8;
    int gespeichert = 0;
    std::vector<double> zeiten;
    for (int i = 0; i < druecke; ++i) {
        m_sim.senden(QStringLiteral("distance %1").arg(1000 + 100 * i));
        const double s = druecken(f);
        ASSERT_GT(s, -2) << "press " << i << ": " << m_sim.zeilen().join('|').toStdString();
        if (s >= 0) {
            ++gespeichert;
            zeiten.push_back(s);
            EXPECT_EQ(rec().GerDisto[std::size_t(rec().GerKopf.MPBlock.AktMP - 1)], 1000.0 + 100 * i) << i;
        }
    }
    std::printf("meter 1.6 time-outs late: %d of %d points stored, %.2f s a stored point (median)\n", gespeichert,
                druecke, median(zeiten));
    EXPECT_GE(gespeichert, druecke / 2);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_EQ(leereOeffnungen(seit(QStringLiteral("control late")), QStringLiteral("disto")), 0)
        << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(f->verbindung().erholungen(), 0);
}

// The receiver late by 1.1 and 2.2 of its 2 s reading time, every reply:
// every press stores its point, and its port stays open throughout.
TEST_F(GeradheitSpaet, EmpfaengerSpaetBleibtOffen)
{
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    for (const double spaet : {1.1, 2.2}) {
        const QString zeile = QStringLiteral("late receiver %1").arg(qint64(spaet * 2000 * zeitFaktor()));
        m_sim.senden(zeile);
        std::vector<double> zeiten;
        for (int i = 0; i < 4; ++i) {
            const double s = druecken(f);
            ASSERT_GT(s, -2) << spaet << " press " << i;
            EXPECT_GE(s, 0) << spaet << " press " << i;
            if (s >= 0)
                zeiten.push_back(s);
        }
        std::printf("receiver %.1f time-outs late (%.1f s): %zu of 4 points stored, %.2f s a point (median)\n", spaet,
                    spaet * 2, zeiten.size(), median(zeiten));
        EXPECT_EQ(seit(QStringLiteral("control ") + zeile).filter(QStringLiteral("receiver closed")).size(), 0)
            << spaet << ": " << m_sim.zeilen().join('|').toStdString();
    }
    EXPECT_EQ(f->verbindung().erholungen(), 0);
}

// A silent meter beside the window it opens: one command waits out its
// time-out, the window says which device did not answer and measures in
// simulation; its port is not opened again but for that command (the meter's
// every transaction opens its port anew).
TEST_F(GeradheitSpaet, StummerDistanzmesserBeimOeffnenGenannt)
{
    distoEinstellen();
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--silent", "disto", "--trace-replies"}));
    QElapsedTimer uhr;
    uhr.start();
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    std::printf("opening beside a silent meter: %.2f s\n", double(uhr.elapsed()) / 1000);
    EXPECT_FALSE(f->istOnline());
    // The window's own opening, before its first command.
    EXPECT_EQ(leereOeffnungen(m_sim.zeilen(), QStringLiteral("disto")), 1) << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(f->verbindung().erholungen(), 0);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd p")), 1);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd")), 1) << m_sim.zeilen().join('|').toStdString();
    EXPECT_TRUE(f->verbindung().ausgefallen(Geraet::Distanz));
    EXPECT_EQ(f->verbindung().anzeigen().status->text(), DicText(8224));
    EXPECT_EQ(f->verbindung().anzeigen().kamera->text(), DicText(8203));
    EXPECT_EQ(f->infoIcon(), QStringLiteral("ICONDISTO"));
    EXPECT_FALSE(f->verbindung().anzeigen().info->isHidden());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

// A reading that fails, of a device that answered before (one command
// unheard, a short silence): the status line names the device in the
// dialogue language and its icon shows by the time the window is ready for
// the next press, with no recovery; the next reading that succeeds puts the
// intensity back. In German, English and Chinese.
TEST_F(GeradheitSpaet, FehlschlagSofortInDerLeisteBisZurNaechstenAntwort)
{
    distoEinstellen();
    setzen("MessInfo_G", "AnzMPs", "12");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    QLabel* status = f->verbindung().anzeigen().status;
    QLabel* info = f->verbindung().anzeigen().info;
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    struct Fall {
        int sprache;
        const char* steuerung;   // what the instrument is told before the press
        Geraet geraet;
        int text;
        const char* icon;
    };
    const Fall faelle[] = {
        {1, "drop disto 1", Geraet::Distanz, 8224, "ICONDISTO"},
        {6, "drop disto 1", Geraet::Distanz, 8224, "ICONDISTO"},
        {0, "silent receiver", Geraet::Empfaenger, 8223, "ICONFUNK"},
        {1, "silent receiver", Geraet::Empfaenger, 8223, "ICONFUNK"},
    };
    int distanz = 1000;
    for (const Fall& c : faelle) {
        // A meter that missed one command answers the next: no port reopened.
        if (&c == &faelle[2]) {
            EXPECT_EQ(f->verbindung().erholungen(), 0);
        }
        DicSprache(c.sprache);
        ASSERT_TRUE(wiederBereit(f)) << c.steuerung;
        m_sim.senden(QStringLiteral("distance %1").arg(distanz += 100));
        m_sim.senden(QString::fromLatin1(c.steuerung));
        QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
        QElapsedTimer uhr;
        uhr.start();
        f->knopf("XYMP1")->trigger();
        // Ready again after the failed press (a silent receiver fails its
        // poll or the press's reading): the words and the icon are there.
        ASSERT_TRUE(warten([&] { return f->verbindung().ausgefallen(c.geraet); })) << c.steuerung;
        std::printf("%s: the failure shown %.2f s after the press\n", c.steuerung, double(uhr.elapsed()) / 1000);
        EXPECT_EQ(status->text(), QString(DicText(c.text))) << c.steuerung << " " << c.sprache;
        EXPECT_EQ(status->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0x00));
        EXPECT_EQ(f->infoIcon(), QString::fromLatin1(c.icon));
        EXPECT_FALSE(info->isHidden());
        EXPECT_EQ(info->toolTip(), QString(DicText(c.text)));
        EXPECT_EQ(gemessen.count(), 0);
        // It stays while the device has not answered again.
        ASSERT_TRUE(warten([&] { return !f->messungLaeuft() && f->timer("tmrPolling")->isActive(); }));
        EXPECT_EQ(status->text(), QString(DicText(c.text)));
        if (QString::fromLatin1(c.steuerung).startsWith(QLatin1String("silent"))) {
            const int polls = m_sim.befehle('T').size();
            ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 2; }));
            EXPECT_EQ(status->text(), QString(DicText(c.text)));
            EXPECT_FALSE(info->isHidden());
            m_sim.senden(QStringLiteral("answer receiver"));
            // Its next poll answered.
            ASSERT_TRUE(warten([&] { return !f->verbindung().ausgefallen(c.geraet); })) << c.steuerung;
        }
        // The device answers again: a press stores its point, the
        // intensity is back in the line and the icon goes.
        ASSERT_TRUE(wiederBereit(f));
        m_sim.senden(QStringLiteral("distance %1").arg(distanz += 100));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return gemessen.count() == 1 && f->tastenstatus() == QLatin1String("K"); }))
            << c.steuerung << ": " << m_sim.zeilen().join('|').toStdString();
        EXPECT_FALSE(f->verbindung().ausgefallen(c.geraet));
        EXPECT_EQ(status->text(), DicLabelWert(3081, QStringLiteral("85 % "))) << c.steuerung;
        EXPECT_EQ(info->toolTip(), DicText(8201));
        ASSERT_TRUE(warten([&] { return info->isHidden(); })) << c.steuerung;
    }
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

// A receiver that stopped answering: its port is opened again only once
// its reply book owes nothing, no reply to a command sent being able to come
// any more (six of the command's time-outs after it went out), and nothing
// came; meanwhile the window sends it no poll. Then once per such spell, not
// at every poll.
TEST_F(GeradheitSpaet, StummerEmpfaengerErstWennSeinBuchNichtsMehrSchuldet)
{
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    ASSERT_TRUE(wiederBereit(f));
    m_sim.senden(QStringLiteral("silent receiver"));
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(warten([&] { return f->verbindung().ausgefallen(Geraet::Empfaenger); }));
    EXPECT_TRUE(f->verbindung().haeltAus(Geraet::Empfaenger));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) == 1; }, 90000));
    std::printf("silent receiver: its port reopened %.2f s after it fell silent\n", double(uhr.elapsed()) / 1000);
    // The last command before the closing: a poll (0.5 s), whose reply
    // could no longer come when the port was closed. The trace reads both
    // from the terminal; the simulator may read a command a little late.
    const QStringList z = seit(QStringLiteral("control silent receiver"));
    qint64 letzter = -1, zu = -1;
    for (const QString& zeile : z) {
        const QStringList w = zeile.split(QLatin1Char(' '));
        if (zeile.startsWith(QLatin1String("receiver cmd")) && w.size() == 4) {
            EXPECT_TRUE(w[2].endsWith(QLatin1Char('T'))) << zeile.toStdString();
            letzter = w[3].toLongLong();
        } else if (zeile.startsWith(QLatin1String("receiver closed"))) {
            zu = w.last().toLongLong();
            break;
        }
    }
    ASSERT_GE(letzter, 0) << z.join('|').toStdString();
    ASSERT_GE(zu, 0) << z.join('|').toStdString();
    EXPECT_GE(zu - letzter, qint64(6 * 0.5 * 1000 * instrumente().antwortFaktor) - 100) << z.join('|').toStdString();
    EXPECT_EQ(f->verbindung().erholungen(), 1);
    m_sim.senden(QStringLiteral("answer receiver"));
    ASSERT_TRUE(warten([&] { return !f->verbindung().ausgefallen(Geraet::Empfaenger); }));
    EXPECT_FALSE(f->verbindung().haeltAus(Geraet::Empfaenger));
    EXPECT_EQ(f->verbindung().erholungen(), 1);
    EXPECT_TRUE(f->istOnline());
}

// A poll's reply beyond the receiver's promise that comes while the
// window pauses before reopening the port: it is an answer, and the port
// is not closed under it (the polls go on on the same port).
TEST_F(GeradheitSpaet, AntwortInDerPauseVorDemWiederoeffnenHaeltDenPort)
{
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    ASSERT_TRUE(wiederBereit(f));
    // The poll's attempts take about 1.5 of its time-outs, and the book
    // owes their replies six time-outs after the last: the window's
    // reopening pauses from about four time-outs after the first attempt.
    // Its reply comes 2.5 s into a pause of 5 s.
    const double zeitgrenze = 0.5 * instrumente().antwortFaktor;
    ui::InstrumentVerbindung::pausen().fehler = 5.0;
    const QString zeile = QStringLiteral("late receiver %1").arg(qint64((8 * zeitgrenze + 2.5) * 1000));
    m_sim.senden(zeile);
    const QString marke = QStringLiteral("control ") + zeile;
    ASSERT_TRUE(warten([&] { return seit(marke).filter(QStringLiteral("receiver sent")).size() >= 1; }, 60000))
        << m_sim.zeilen().join('|').toStdString();
    ASSERT_TRUE(f->verbindung().ausgefallen(Geraet::Empfaenger));
    // The polls go on once the pause is over.
    ASSERT_TRUE(warten(
        [&] {
            const QStringList z = seit(marke);
            const qsizetype gesendet = z.indexOf(z.filter(QStringLiteral("receiver sent")).value(0));
            return !z.mid(gesendet).filter(QStringLiteral("receiver cmd")).isEmpty();
        },
        60000))
        << m_sim.zeilen().join('|').toStdString();
    EXPECT_TRUE(seit(marke).filter(QStringLiteral("receiver closed")).isEmpty())
        << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(f->verbindung().erholungen(), 0);
}

// Every receiver reply late, its polls' too: a press is measured whatever
// the polls do, the status line names the receiver while its polls fail (in
// Chinese and in Japanese here), and a receiver late within its promise
// keeps its port.
class GeradheitSpaeteAntworten : public GeradheitSpaet, public ::testing::WithParamInterface<SpaeteAntworten> {};

TEST_P(GeradheitSpaeteAntworten, DruckWirdBedient)
{
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    DicSprache(GetParam().imVersprechen ? 6 : 7);
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    ASSERT_TRUE(wiederBereit(f));
    QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
    spaetDruecken(m_sim, GetParam(),
                  {f, &f->verbindung(), [&] { f->knopf("XYMP1")->trigger(); }, QLatin1Char('M'),
                   [&] { return gemessen.count() > 0; }});
    if (GetParam().imVersprechen)
        portBliebOffen(m_sim, QStringLiteral("control late receiver"), f->verbindung());
}

INSTANTIATE_TEST_SUITE_P(Geradheit, GeradheitSpaeteAntworten, ::testing::ValuesIn(SpaeteFaelle),
                         [](const ::testing::TestParamInfo<SpaeteAntworten>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
