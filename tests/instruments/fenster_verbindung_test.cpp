// What every measuring window takes from the window base and its instrument
// connection without a device behind them: the one-time set-up after the
// first show, the standard status bar built once and reached through the
// connection, the status icon ticking on the window's timer, the receiver's
// state icons, and the way back after the ports were handed over.
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/ui/messfenster.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

using ui::InstrumentVerbindung;
using ui::MessFenster;

class Probe : public MessFenster {
public:
    Probe() : MessFenster(MessArt::Tcp) {}
    int einrichtungen = 0;
    bool sichtbarBeimEinrichten = false;

    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}

protected:
    void ersteEinrichtung() override
    {
        ++einrichtungen;
        sichtbarBeimEinrichten = isVisible();
    }
};

// Runs the event loop until what is queued now has run.
bool warteschlangeLeer(QObject* ziel)
{
    bool gelaufen = false;
    QTimer::singleShot(0, ziel, [&gelaufen] { gelaufen = true; });
    return warten([&gelaufen] { return gelaufen; });
}

TEST(FensterBasisOhneGeraet, ErsteEinrichtungEinmalAusDerEreignisschleifeNachDemZeigen)
{
    Probe f;
    f.show();
    f.hide();
    f.show();
    // Never inside the show: it goes online and waits for devices.
    EXPECT_EQ(f.einrichtungen, 0);
    EXPECT_FALSE(f.einrichtungBegonnen());
    ASSERT_TRUE(warten([&] { return f.einrichtungen > 0; }));
    EXPECT_TRUE(f.einrichtungBegonnen());
    EXPECT_TRUE(f.sichtbarBeimEinrichten);
    f.hide();
    f.show();
    ASSERT_TRUE(warteschlangeLeer(&f));
    EXPECT_EQ(f.einrichtungen, 1);
}

TEST(FensterBasisOhneGeraet, StatusleisteEinmalGebautUndUeberDieVerbindungErreicht)
{
    Probe f;
    auto* client = new QWidget(&f);
    auto* v = new InstrumentVerbindung(f, InstrumentVerbindung::statusLeisteAnlegen(client), {});
    const InstrumentVerbindung::Anzeigen& a = v->anzeigen();
    const std::pair<QWidget*, const char*> teile[] = {
        {a.leiste, "SSPanel1"},  {a.led, "lblLedKomm"},       {a.info, "imgInfo"},
        {a.montage, "ImgMontage"}, {a.kamera, "lblKamera"},     {a.status, "lblStatus"},
        {a.diagnose[0], "lblMSCommInput(0)"}, {a.diagnose[1], "lblMSCommInput(1)"},
    };
    for (const auto& [w, name] : teile) {
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(client->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1) << name;
    }
    // The labels in the bar, the diagnostic lines below it.
    for (QWidget* w : {static_cast<QWidget*>(a.led), static_cast<QWidget*>(a.info), static_cast<QWidget*>(a.montage),
                       static_cast<QWidget*>(a.kamera), static_cast<QWidget*>(a.status)})
        EXPECT_EQ(w->parentWidget(), a.leiste) << w->objectName().toStdString();
    for (QLabel* l : a.diagnose) {
        EXPECT_EQ(l->parentWidget(), client);
        EXPECT_TRUE(l->isHidden());
    }
    // A double-click on the bar of the window on screen shows both, the
    // next hides both; a single click does nothing.
    f.show();
    QTest::mouseDClick(a.leiste, Qt::LeftButton);
    EXPECT_FALSE(a.diagnose[0]->isHidden());
    EXPECT_FALSE(a.diagnose[1]->isHidden());
    QTest::mouseClick(a.leiste, Qt::LeftButton);
    EXPECT_FALSE(a.diagnose[0]->isHidden());
    QTest::mouseDClick(a.leiste, Qt::LeftButton);
    EXPECT_TRUE(a.diagnose[0]->isHidden());
    EXPECT_TRUE(a.diagnose[1]->isHidden());
}

TEST(FensterBasisOhneGeraet, DiagnosezeilenAufEinfachKlickWennDasFensterEsWill)
{
    Probe f;
    InstrumentVerbindung::Anschluss an;
    an.diagnoseAufEinfachKlick = true;
    auto* v = new InstrumentVerbindung(f, InstrumentVerbindung::statusLeisteAnlegen(new QWidget(&f)), std::move(an));
    const InstrumentVerbindung::Anzeigen& a = v->anzeigen();
    f.show();
    QTest::mouseClick(a.leiste, Qt::LeftButton);
    EXPECT_FALSE(a.diagnose[0]->isHidden());
    QTest::mouseClick(a.leiste, Qt::LeftButton);
    EXPECT_TRUE(a.diagnose[0]->isHidden());
}

TEST(FensterBasisOhneGeraet, LedWechseltBeiDenAbfragenHoechstensImTakt)
{
    // Polls every few milliseconds: the LED changes at the first, then not
    // again before its pace has passed, then at the next poll after it; a
    // new colour shows at once.
    Probe f;
    auto* v = new InstrumentVerbindung(f, InstrumentVerbindung::statusLeisteAnlegen(new QWidget(&f)), {});
    QLabel* led = v->anzeigen().led;
    v->ledSetzen(LedGruen);
    auto farbe = [&] { return led->palette().color(QPalette::Window); };
    const QColor grau(0xC0, 0xC0, 0xC0);
    QElapsedTimer uhr;
    uhr.start();
    v->ledBlinken();
    const QColor erste = farbe();
    int wechsel = 0;
    QColor vorher = erste;
    while (uhr.elapsed() < qint64(InstrumentVerbindung::LedTakt * 1000) / 2) {
        v->ledBlinken();
        if (farbe() != vorher)
            ++wechsel;
        vorher = farbe();
        QTest::qWait(5);
    }
    // Half a pace after the first change at most: no further change.
    if (uhr.elapsed() < qint64(InstrumentVerbindung::LedTakt * 1000)) {
        EXPECT_EQ(wechsel, 0);
    }
    ASSERT_TRUE(warten([&] {
        v->ledBlinken();
        return farbe() != erste;
    }));
    EXPECT_GE(uhr.elapsed(), qint64(InstrumentVerbindung::LedTakt * 1000) - 1);
    EXPECT_TRUE(farbe() == grau || farbe() == QColor(0x00, 0xFF, 0x00));
    v->ledSetzen(LedRot);
    const QColor rot = farbe();
    EXPECT_EQ(rot, QColor(0xFF, 0x00, 0x00));
    v->ledBlinken(); // a new colour blinks at once
    EXPECT_EQ(farbe(), grau);
}

TEST(FensterBasisOhneGeraet, StatussymbolWechseltMitDerUhrDesFensters)
{
    Probe f;
    auto* v = new InstrumentVerbindung(f, InstrumentVerbindung::statusLeisteAnlegen(new QWidget(&f)), {});
    QLabel* info = v->anzeigen().info;
    ASSERT_TRUE(info->isHidden());
    QTimer* uhr = f.timer(MessFenster::Uhr::InfoWechsel);
    uhr->setInterval(5);
    v->setInfoIcon(QStringLiteral("ICONFUNK"));
    uhr->start();
    // A new icon is shown for one period, then hidden until the next one.
    ASSERT_TRUE(warten([&] { return !info->isHidden(); }));
    ASSERT_TRUE(warten([&] { return info->isHidden(); }));
    EXPECT_EQ(v->infoIcon(), QStringLiteral("ICONFUNK"));
}

TEST(FensterBasisOhneGeraet, ZustandDerAntwortAlsSymbol)
{
    Probe f;
    auto* v = new InstrumentVerbindung(f, {}, {});
    const std::pair<const char*, const char*> faelle[] = {
        {"B", "ICONBAT"}, {"S", "ICONSIM"}, {"K", "ICONSIM"}, {" ", "ICONSIM"}, {"B", "ICONBAT"}};
    EmpfaengerAntwort r;
    for (const auto& [zustand, icon] : faelle) {
        r.Zustand = QString::fromLatin1(zustand);
        v->zustandZeigen(r);
        EXPECT_EQ(v->infoIcon(), QString::fromLatin1(icon)) << zustand;
    }
}

TEST(FensterBasisOhneGeraet, BefehlFolgtDenKopffeldern)
{
    // The command is built where it is sent: every change of ID, filter or
    // letter in the header shows in the next command.
    Probe f;
    KameraPort kopf;
    kopf.KameraID = QStringLiteral("0");
    kopf.Filter = QStringLiteral("0");
    InstrumentVerbindung::Anschluss an;
    an.geraete = [&kopf] { return InstrumentVerbindung::geraete(kopf); };
    an.filter = [&kopf] { return kopf.Filter.voll(); };
    auto* v = new InstrumentVerbindung(f, {}, an);
    const struct {
        const char* id;
        const char* filter;
        const char* buchstabe;
        const char* eigenerFilter;  // the command's own filter, "" the header's
        const char* befehl;
    } faelle[] = {
        {"0", "0", "T", "", "00--T"}, {"0", "0", "T", "", "00--T"}, {"0", "1", "T", "", "01--T"},
        {"0", "1", "M", "", "01--M"}, {"0", "1", "J", "0", "00--J"}, {"0", "1", "J", "", "01--J"},
        {"A", "1", "J", "", "A1--J"}, {"", "", "T", "", "  --T"},  {"0", "3", "T", "", "03--T"},
        {"0", "3", "T", "", "03--T"},
    };
    for (const auto& c : faelle) {
        kopf.KameraID = QString::fromLatin1(c.id);
        kopf.Filter = QString::fromLatin1(c.filter);
        const QString b = QString::fromLatin1(c.buchstabe);
        const QString eigen = QString::fromLatin1(c.eigenerFilter);
        EXPECT_EQ(v->befehl(b, eigen), QString::fromLatin1(c.befehl)) << c.id << c.filter << c.buchstabe;
    }
}

TEST(FensterBasisOhneGeraet, NachDerUebergabeZurueckWieVorher)
{
    Probe f;
    auto* v = new InstrumentVerbindung(f, InstrumentVerbindung::statusLeisteAnlegen(new QWidget(&f)), {});
    int online = 0;
    const auto wiederOnline = [&online] { ++online; };

    // Nothing handed over: nothing to take back.
    v->wiederAufnehmen(wiederOnline);
    EXPECT_EQ(online, 0);

    // Online when handed over (twice, as a second window may ask again):
    // every timer stopped, online again the window's way.
    f.timer(MessFenster::Uhr::Polling)->start();
    v->freigeben();
    v->freigeben();
    for (MessFenster::Uhr u : {MessFenster::Uhr::Polling, MessFenster::Uhr::Justage, MessFenster::Uhr::Adapt,
                               MessFenster::Uhr::TasteGehalten, MessFenster::Uhr::InfoWechsel})
        EXPECT_FALSE(f.timer(u)->isActive());
    v->wiederAufnehmen(wiederOnline);
    EXPECT_EQ(online, 1);
    v->wiederAufnehmen(wiederOnline);
    EXPECT_EQ(online, 1);

    // In simulation when handed over: back into simulation, polling.
    v->simulationGehen();
    v->freigeben();
    EXPECT_FALSE(f.timer(MessFenster::Uhr::Polling)->isActive());
    v->wiederAufnehmen(wiederOnline);
    EXPECT_EQ(online, 1);
    EXPECT_FALSE(v->istOnline());
    EXPECT_TRUE(f.timer(MessFenster::Uhr::Polling)->isActive());
}

} // namespace
} // namespace lunqar::test
