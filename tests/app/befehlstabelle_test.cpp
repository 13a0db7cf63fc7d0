// The main window's command table with a stand-in window, loader and dialog
// for every row: what each command sets, that it blocks the main window while
// its window is open, the open dispatch by last letter, the settings rows,
// what commands may do to an open straightness window, and how a modal
// window is closed: its close box, and the program's end while it is open.
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/offene_fenster.h"
#include "core/ui/main_window.h"
#include "core/ui/messfenster.h"
#include "common/fremde_bytes.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::ui::Befehlstabelle;
using lunqar::ui::EinstellZeile;
using lunqar::ui::FensterZeile;
using lunqar::ui::MainWindow;

namespace {

// A measuring window as the table sees it: registered under its kind while
// it exists, counting what it is asked.
class Attrappe : public QWidget, public OffenesFenster {
public:
    explicit Attrappe(int art)
        : art_(art)
    {
        fensterAnmelden(art_, this);
    }
    ~Attrappe() override { fensterAbmelden(art_, this); }
    bool untaetig() const override { return !beschaeftigt; }
    void instrumenteFreigeben() override { ++freigaben; online = false; }
    void instrumenteWiederOnline() override { ++wiederOnline; online = true; }
    void nachVorn() override { ++vorn; }

    bool beschaeftigt = false;
    bool online = true;
    int freigaben = 0;
    int wiederOnline = 0;
    int vorn = 0;

private:
    int art_;
};

// A window that closes in two steps, as every measuring window does: its
// question first, then its next tick closes it.
class ZweiSchritte : public ui::MessFenster {
public:
    explicit ZweiSchritte(int art) : MessFenster(art) {}
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}

    bool gehen = true;   // the answer to its question: going, or staying
    int gefragt = 0;

protected:
    void pollingTick() override
    {
        timer(Uhr::Polling)->stop();
        schliessenFaellig();
    }
    bool schliessenBestaetigt() override { return ++gefragt, gehen; }
};

class Befehlstabelle_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(umgebung.gueltig());
        altDic = qgetenv("LUNQAR_DICTIONARY");
        qputenv("LUNQAR_DICTIONARY", test::binPath("lunqar.db").toUtf8());
        ASSERT_TRUE(RegStandardAnlegen());
        w = std::make_unique<MainWindow>();
        ASSERT_EQ(w->ladeSchritt(), 0);
        w->resize(1000, 800);
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        DicSchliessen();
        qputenv("LUNQAR_DICTIONARY", altDic);
        if (altDic.isEmpty())
            qunsetenv("LUNQAR_DICTIONARY");
    }

    Befehlstabelle& t() { return w->tabelle(); }

    // Attaches a stand-in window of the kind to the row; the last one made
    // is in `letzte`.
    void anhaengen(FensterZeile z, int art)
    {
        t().fensterAnhaengen(z, [this, art] {
            letzte = new Attrappe(art);
            return letzte.data();
        });
    }

    void statusSetzen(Integer s)
    {
        app().records.GerKopf.DateiStand.DateiStatus = s;
        app().records.ParKopf.DateiStand.DateiStatus = s;
        app().records.PosKopf.DateiStand.DateiStatus = s;
    }

    bool modalZu()
    {
        QWidget* m = t().modalesFenster();
        if (!m)
            return true;
        m->close();
        return test::warten([this] { return t().modalesFenster() == nullptr; });
    }

    test::TestUmgebung umgebung{test::TestUmgebung::OhneWoerterbuch};
    QByteArray altDic;
    ScopedMessages msg;
    std::unique_ptr<MainWindow> w;
    QPointer<Attrappe> letzte;
};

struct NeuFall {
    FensterZeile zeile;
    std::vector<const char*> befehle;   // menu item and toolbar key
    int art;
    int kopf;                           // 0 none, 1 GerKopf, 2 ParKopf, 3 PosKopf
};

const NeuFall kNeu[] = {
    {FensterZeile::Parallelitaet, {"M_Parallelität", "Parallelität"}, 2, 2},
    {FensterZeile::Rechtwinkligkeit, {"M_Rechtwinkligkeit", "Rechtwinkligkeit"}, 3, 2},
    {FensterZeile::Position, {"M_Position", "Position"}, 1, 3},
    {FensterZeile::Num3D, {"3D_NUM"}, 1, 3},
    {FensterZeile::Statistik, {"GeradheitStatistik"}, 0, 0},
    {FensterZeile::Umgebung, {"M_UmgebungsAnalyse", "UmgebungsAnalyse"}, 0, 3},
    {FensterZeile::Tcp, {"StartTCP"}, 4, 0},
};

Integer kopfStatus(int kopf)
{
    const SharedRecords& r = app().records;
    return kopf == 1 ? r.GerKopf.DateiStand.DateiStatus
         : kopf == 2 ? r.ParKopf.DateiStand.DateiStatus
                     : r.PosKopf.DateiStand.DateiStatus;
}

} // namespace

TEST_F(Befehlstabelle_, EveryNewMeasurementRowSetsItsHeaderAndKindAndBlocksTheMainWindow)
{
    for (const NeuFall& f : kNeu) {
        for (const char* b : f.befehle)
            EXPECT_FALSE(w->befehl(QString::fromUtf8(b))->isEnabled()) << b;
        anhaengen(f.zeile, f.art);
        for (const char* b : f.befehle) {
            SCOPED_TRACE(b);
            QAction* a = w->befehl(QString::fromUtf8(b));
            ASSERT_TRUE(a->isEnabled());
            statusSetzen(7);
            app().AktMessArt = 9;
            a->trigger();
            ASSERT_NE(t().modalesFenster(), nullptr);
            EXPECT_EQ(t().modalesFenster(), letzte.data());
            EXPECT_EQ(app().AktMessArt, f.art);
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(kopfStatus(k), k == f.kopf ? 0 : 7) << "header " << k;
            // Modal: every command of the main window unusable meanwhile.
            EXPECT_FALSE(a->isEnabled());
            EXPECT_FALSE(w->befehl("M_Beenden")->isEnabled());
            EXPECT_TRUE(test::menuesGesperrt(w->menuBar()));
            ASSERT_TRUE(test::warten([] { return QApplication::overrideCursor() == nullptr; }));
            ASSERT_TRUE(modalZu());
            EXPECT_TRUE(a->isEnabled());
            EXPECT_TRUE(w->befehl("M_Beenden")->isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(w->mdiArea()->subWindowList().size(), 0);
        }
    }
}

TEST_F(Befehlstabelle_, CaptionsAndShortcutsOfTheCommands)
{
    const std::pair<const char*, const char*> kurz[] = {
        {"M_Geradheit", "F2"}, {"M_Parallelität", "F3"}, {"M_Rechtwinkligkeit", "F5"},
        {"M_Position", "F6"}, {"M_UmgebungsAnalyse", "F7"}, {"M_DateiOeffnen(0)", "Shift+F2"},
        {"M_DateiOeffnen(1)", "Shift+F3"}, {"M_DateiOeffnen(3)", "Shift+F5"}, {"M_DateiOeffnen(4)", "Shift+F6"},
    };
    for (const auto& [n, k] : kurz)
        EXPECT_EQ(w->befehl(n)->shortcut(), QKeySequence(QString::fromLatin1(k))) << n;
    EXPECT_EQ(w->befehl("M_Parallelität")->text(), '&' + DicText(1019));
    EXPECT_EQ(w->befehl("M_UmgebungsAnalyse")->text(), '&' + DicText(2300));
    EXPECT_EQ(w->befehl("M_File_T")->text(), '&' + DicText(5505));
    EXPECT_EQ(w->befehl("StartTCP")->toolTip(), DicText(5505));
}

TEST_F(Befehlstabelle_, SettingsRowsSetTheKindAndShowTheirDialog)
{
    const std::pair<EinstellZeile, const char*> zeilen[] = {
        {EinstellZeile::H, "M_File_H"}, {EinstellZeile::G, "M_File_G"}, {EinstellZeile::P, "M_File_P"},
        {EinstellZeile::R, "M_File_R"}, {EinstellZeile::O, "M_File_O"}, {EinstellZeile::T, "M_File_T"},
    };
    const int erwartet[] = {5, 0, 2, 3, 1, 4};
    int i = 0;
    for (const auto& [z, n] : zeilen) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(w->befehl(n)->isEnabled());
        int gezeigt = 0;
        int artImDialog = -1;
        bool sanduhr = true;
        t().einstellungAnhaengen(z, [&](QWidget* eltern) {
            ++gezeigt;
            artImDialog = app().AktMessArt;
            sanduhr = QApplication::overrideCursor() != nullptr;
            EXPECT_EQ(eltern, w.get());
        });
        ASSERT_TRUE(w->befehl(n)->isEnabled());
        app().AktMessArt = 5;
        w->befehl(n)->trigger();
        EXPECT_EQ(gezeigt, 1);
        EXPECT_EQ(artImDialog, erwartet[i]);
        EXPECT_FALSE(sanduhr);
        ++i;
    }
}

TEST_F(Befehlstabelle_, OpenDispatchesByTheLastLetter)
{
    // Loaders of the stand-ins: they record the kind they were given.
    std::vector<std::pair<QChar, int>> geladen;
    bool gelingt = true;
    for (char b : {'P', 'R', 'O'})
        t().laderAnhaengen(QLatin1Char(b), [&, b](QString&, int art) {
            geladen.emplace_back(QLatin1Char(b), art);
            return gelingt;
        });
    EXPECT_FALSE(w->befehl("M_DateiOeffnen(1)")->isEnabled());   // no window yet
    anhaengen(FensterZeile::Parallelitaet, 2);
    anhaengen(FensterZeile::Rechtwinkligkeit, 3);
    anhaengen(FensterZeile::Position, 1);
    for (const char* n : {"M_DateiOeffnen(1)", "M_DateiOeffnen(3)", "M_DateiOeffnen(4)", "DateiOeffnen"})
        EXPECT_TRUE(w->befehl(n)->isEnabled()) << n;
    EXPECT_FALSE(w->befehl("M_DateiOeffnen(0)")->isEnabled());

    // Toolbar: "x.r" lower case loads the squareness file; kind 3 to the
    // loader, AktMessArt 3 and ParKopf loaded once shown.
    app().AktMessArt = 0;
    statusSetzen(0);
    msg.script.dateiAntworten = {umgebung.pfad("x.r")};
    w->befehl("DateiOeffnen")->trigger();
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0], std::make_pair(QChar('R'), 3));
    EXPECT_EQ(app().AktMessArt, 3);
    EXPECT_EQ(app().records.ParKopf.DateiStand.DateiStatus, 1);
    ASSERT_NE(t().modalesFenster(), nullptr);
    ASSERT_TRUE(modalZu());

    // A refused file: the loader's message, AktMessArt and the header unchanged.
    gelingt = false;
    geladen.clear();
    app().AktMessArt = 0;
    statusSetzen(0);
    const QString langerPfad = umgebung.pfad(QString(90, 'o') + ".O");
    msg.script.dateiAntworten = {langerPfad};
    w->befehl("M_DateiOeffnen(4)")->trigger();
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0].second, 1);
    EXPECT_EQ(app().AktMessArt, 0);
    EXPECT_EQ(app().records.PosKopf.DateiStand.DateiStatus, 0);
    EXPECT_EQ(t().modalesFenster(), nullptr);
    // Loaded: the header keeps as much of the full path as its field holds.
    gelingt = true;
    msg.script.dateiAntworten = {langerPfad};
    w->befehl("M_DateiOeffnen(4)")->trigger();
    EXPECT_EQ(app().records.PosKopf.FirmaPfad.Pfad.text(), test::feldText(langerPfad, 75));
    ASSERT_TRUE(modalZu());

    // Unknown letter: the box, nothing loaded, AktMessArt unchanged.
    geladen.clear();
    msg.script.boxes.clear();
    app().AktMessArt = 2;
    for (const char* n : {"x.q", "x.G", "x."}) {
        msg.script.dateiAntworten = {umgebung.pfad(n)};
        w->befehl("DateiOeffnen")->trigger();
    }
    // x.G: no straightness window attached: the same box; "x." is asked
    // again by the dialog and then cancelled.
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    for (const auto& b : msg.script.boxes) {
        EXPECT_TRUE(b.text.endsWith(QStringLiteral(": *.G, *.P, *.R, *.O "))) << qPrintable(b.text);
        EXPECT_EQ(b.titel, DicText(6000));
    }
    EXPECT_TRUE(geladen.empty());
    EXPECT_EQ(app().AktMessArt, 2);

    // Shift+F3 then a squareness file: asked again.
    msg.script.dateiAnfragen.clear();
    msg.script.dateiAntworten = {umgebung.pfad("x.R")};
    w->befehl("M_DateiOeffnen(1)")->trigger();
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 2u);
    EXPECT_TRUE(geladen.empty());
}

TEST_F(Befehlstabelle_, OpenFiltersListTheirKindFirstAndNoEmptyType)
{
    const std::pair<int, QStringList> faelle[] = {
        {0, {"*.G", "*.P", "*.R", "*.O"}},
        {1, {"*.P", "*.R", "*.O", "*.G"}},
        {3, {"*.R", "*.O", "*.G", "*.P"}},
        {4, {"*.O", "*.G", "*.P", "*.R"}},
        {-1, {"*.?", "*.G", "*.P", "*.R", "*.O"}},
    };
    for (const auto& [i, muster] : faelle) {
        // Pairs of name and pattern; a trailing "|" adds no empty type.
        QStringList teile = Befehlstabelle::oeffnenFilter(i).split('|', Qt::SkipEmptyParts);
        ASSERT_EQ(teile.size(), muster.size() * 2) << i;
        for (int k = 0; k < muster.size(); ++k) {
            EXPECT_TRUE(teile[2 * k].endsWith('(' + muster[k] + ')')) << i;
            EXPECT_EQ(teile[2 * k + 1], muster[k]) << i;
        }
    }
}

TEST_F(Befehlstabelle_, AStraightnessWindowHandsItsPortsOverOrRefusesWhileBusy)
{
    // The straightness row: a modeless stand-in of kind 0.
    anhaengen(FensterZeile::Geradheit, 0);
    anhaengen(FensterZeile::Parallelitaet, 2);
    int imFenster = 0;
    t().laderAnhaengen(QLatin1Char('G'), [](QString&, int) { return true; },
                       [&](const QString&) { ++imFenster; });
    int pGeladen = 0;
    t().laderAnhaengen(QLatin1Char('P'), [&](QString&, int) { return ++pGeladen, true; });
    t().einstellungAnhaengen(EinstellZeile::G, [](QWidget*) {});

    statusSetzen(7);
    w->befehl("M_Geradheit")->trigger();
    QPointer<Attrappe> g = letzte;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(t().modalesFenster(), nullptr);   // modeless
    EXPECT_EQ(app().records.GerKopf.DateiStand.DateiStatus, 0);
    EXPECT_TRUE(w->befehl("M_Parallelität")->isEnabled());
    // F2 again: the same window, to the front.
    EXPECT_EQ(t().neueMessung(FensterZeile::Geradheit), g.data());

    // Busy: F3, a "*.P", a "*.G" and M_File_G are refused with the message;
    // the window comes to the front and nothing changes.
    g->beschaeftigt = true;
    app().records.GerKopf.DateiStand.DateiStatus = 2;
    app().AktMessArt = 0;
    msg.script.boxes.clear();
    w->befehl("M_Parallelität")->trigger();
    msg.script.dateiAntworten = {umgebung.pfad("a.P")};
    w->befehl("DateiOeffnen")->trigger();
    msg.script.dateiAntworten = {umgebung.pfad("b.G")};
    w->befehl("DateiOeffnen")->trigger();
    w->befehl("M_File_G")->trigger();
    ASSERT_EQ(msg.script.boxes.size(), 4u);
    for (const auto& b : msg.script.boxes)
        EXPECT_EQ(b.text, DicText(6090));
    EXPECT_EQ(g->vorn, 4);
    EXPECT_EQ(g->freigaben, 0);
    EXPECT_EQ(pGeladen, 0);
    EXPECT_EQ(imFenster, 0);
    EXPECT_EQ(t().modalesFenster(), nullptr);
    EXPECT_EQ(app().records.GerKopf.DateiStand.DateiStatus, 2);
    EXPECT_EQ(app().AktMessArt, 0);

    // Idle: a "*.G" goes to the window's own open command.
    g->beschaeftigt = false;
    msg.script.dateiAntworten = {umgebung.pfad("b.G")};
    w->befehl("DateiOeffnen")->trigger();
    EXPECT_EQ(imFenster, 1);
    EXPECT_EQ(app().records.GerKopf.DateiStand.DateiStatus, 2);

    // F3: the window hands its ports over and is blocked; after the close it
    // goes online again with its header untouched.
    w->befehl("M_Parallelität")->trigger();
    ASSERT_NE(t().modalesFenster(), nullptr);
    EXPECT_EQ(g->freigaben, 1);
    EXPECT_FALSE(g->online);
    auto* rahmen = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(rahmen, nullptr);
    EXPECT_FALSE(rahmen->isEnabled());
    ASSERT_TRUE(modalZu());
    EXPECT_EQ(g->wiederOnline, 1);
    EXPECT_TRUE(g->online);
    EXPECT_TRUE(rahmen->isEnabled());
    EXPECT_EQ(app().records.GerKopf.DateiStand.DateiStatus, 2);
    EXPECT_EQ(offenesFenster(0), g.data());
}

TEST_F(Befehlstabelle_, ClosingAsksTheOpenWindowsAndReleasesTheirPorts)
{
    anhaengen(FensterZeile::Geradheit, 0);
    w->befehl("M_Geradheit")->trigger();
    QPointer<Attrappe> g = letzte;
    ASSERT_NE(g, nullptr);
    bool antwort = false;
    int gefragt = 0;
    t().beendenFrageAnhaengen([&] { return ++gefragt, antwort; });
    w->close();
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(w->isVisible());          // Cancel: the program keeps running
    EXPECT_EQ(g->freigaben, 0);
    antwort = true;
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(g->freigaben, 1);           // ports closed before the end
}

TEST_F(Befehlstabelle_, AClosedStraightnessWindowAwaitingDeletionIsNoLongerOpen)
{
    // Closed (it has left the register) while its frame is deleted only with
    // the next turn of the event loop: a chosen "*.G" is loaded by the loader
    // and shown in a new window, not handed to the window that has gone.
    anhaengen(FensterZeile::Geradheit, 0);
    int geladen = 0, imFenster = 0;
    t().laderAnhaengen(QLatin1Char('G'), [&](QString&, int) { return ++geladen, true; },
                       [&](const QString&) { ++imFenster; });
    w->befehl("M_Geradheit")->trigger();
    QPointer<Attrappe> alt = letzte;
    ASSERT_NE(alt, nullptr);
    fensterAbmelden(0, alt.data());
    alt->hide();
    msg.script.dateiAntworten = {umgebung.pfad("b.G")};
    w->befehl("DateiOeffnen")->trigger();
    EXPECT_EQ(imFenster, 0);
    EXPECT_EQ(geladen, 1);
    ASSERT_NE(letzte, alt);
    EXPECT_EQ(offenesFenster(0), letzte.data());
}

namespace {

// The window's close button sits in the main menu bar's corner while the
// window is maximised; its rightmost part is the close box.
void schliessBoxKlicken(MainWindow& w)
{
    QWidget* box = w.menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
}

} // namespace

TEST_F(Befehlstabelle_, TheCloseBoxOfAMaximisedModalWindowClosesIt)
{
    QPointer<ZweiSchritte> f;
    t().fensterAnhaengen(FensterZeile::Position, [&] {
        f = new ZweiSchritte(1);
        return f.data();
    });
    w->befehl("M_Position")->trigger();
    ASSERT_NE(f, nullptr);
    auto* rahmen = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(rahmen, nullptr);
    ASSERT_TRUE(test::warten([&] { return rahmen->isMaximized() && f->isVisible(); }));
    // The close box is the frame's only key: nothing shrinks the window.
    EXPECT_FALSE(rahmen->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The main window's menus stay blocked meanwhile.
    EXPECT_TRUE(test::menuesGesperrt(w->menuBar()));
    schliessBoxKlicken(*w);
    EXPECT_EQ(f->gefragt, 1);
    ASSERT_TRUE(test::warten([&] { return f.isNull() && t().modalesFenster() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(test::menuesFrei(w->menuBar()));
}

TEST_F(Befehlstabelle_, TheProgramEndsFromAModalWindowOnceItHasClosed)
{
    QPointer<ZweiSchritte> f;
    t().fensterAnhaengen(FensterZeile::Position, [&] {
        f = new ZweiSchritte(1);
        return f.data();
    });
    int gefragt = 0;
    t().beendenFrageAnhaengen([&] { return ++gefragt, true; });
    w->befehl("M_Position")->trigger();
    ASSERT_NE(f, nullptr);

    // Cancel in the window's question: the window and the program stay, and
    // closing the window alone later leaves the program running.
    f->gehen = false;
    w->close();
    EXPECT_EQ(f->gefragt, 1);
    EXPECT_FALSE(f->schliessenAngefordert());
    EXPECT_TRUE(w->isVisible());
    f->gehen = true;
    f->close();
    ASSERT_TRUE(test::warten([&] { return t().modalesFenster() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gefragt, 0);

    // Answered so that the window goes (No to saving): it closes with its
    // next tick, and then the program ends as from any other window.
    w->befehl("M_Position")->trigger();
    ASSERT_NE(f, nullptr);
    w->close();
    EXPECT_EQ(f->gefragt, 1);
    EXPECT_TRUE(f->schliessenAngefordert());
    ASSERT_TRUE(test::warten([&] { return f.isNull(); }));
    EXPECT_TRUE(test::warten([&] { return !w->isVisible(); }));
    EXPECT_EQ(gefragt, 1);
}

TEST_F(Befehlstabelle_, AMaximisedStraightnessWindowComesBackAsItWasAfterAModalWindow)
{
    // The main window ready, its toolbar shown: the work area keeps its size.
    ASSERT_TRUE(test::warten([&] { return w->erstAktivierungErledigt() && w->werkzeugleiste()->isVisible(); }));
    anhaengen(FensterZeile::Geradheit, 0);
    anhaengen(FensterZeile::Position, 1);
    w->befehl("M_Geradheit")->trigger();
    QPointer<Attrappe> g = letzte;
    ASSERT_NE(g, nullptr);
    auto* rahmen = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(rahmen, nullptr);
    ASSERT_TRUE(test::warten([&] { return rahmen->isMaximized(); }));
    const QSize groesse = rahmen->size();
    w->befehl("M_Position")->trigger();
    ASSERT_NE(t().modalesFenster(), nullptr);
    ASSERT_TRUE(modalZu());
    EXPECT_TRUE(rahmen->isMaximized());
    EXPECT_EQ(rahmen->size(), groesse);
    EXPECT_EQ(rahmen->size(), w->mdiArea()->viewport()->size());
    EXPECT_EQ(w->mdiArea()->activeSubWindow(), rahmen);
}
