// After every dialog and question box of a measuring window, the window has
// the keyboard again: its shortcuts (F3, Ctrl+M), pressed as the window
// system delivers them, reach it at once, without a click into it. A table
// of each measuring window with the dialogs of its commands: the settings
// (with the straightness window's question about its readings after a new
// point count, answered either way), the protocol's print dialog, the file dialogs of save as and
// open, the question before a modified measurement is replaced; the
// straightness window both as a new measurement (F2) and as a file opened
// in the main window (Shift+F2, whose file dialog comes first). The dialogs
// and boxes are the program's own (Qt's), answered once each is the active
// window, as a user answers them.
#include "fenster_zeilen.h"

#include "common/eingabe.h"
#include "core/ui/widget_messages.h"
#include "printing/ui/wire_printing.h"
#include "settings/g_einstellungen.h"
#include "settings/ui/einstellungs_dialog.h"
#include "straightness/g_global.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <deque>
#include <memory>

namespace lunqar::test {
namespace {

// Answers each modal dialog once it is the active window: a question box
// with the next answer, a settings dialog with OK or Cancel, a file dialog
// with the file to open or Cancel, any other dialog with Cancel. Keeps the
// class of every dialog it answered. A dialog is answered once: one whose
// answer opened a box is the active window again when that box has gone,
// for as long as the answer takes to close it, as a user sees it.
class Beantworter : public QObject {
public:
    Beantworter()
    {
        takt_.setInterval(20);
        connect(&takt_, &QTimer::timeout, this, [this] { schauen(); });
        takt_.start();
    }
    std::deque<int> antwortListe;       // MsgAntwort, for the question boxes in turn
    bool einstellungenOk = true;
    QString punkte;                     // typed as the straightness point count before OK
    QString oeffnen;                    // the file an open dialog picks; empty: Cancel
    QStringList beantwortet;

private:
    void schauen()
    {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || !d->isActiveWindow() || beantwortete_.contains(d))
            return;
        beantwortete_ << d;
        beantwortet << QString::fromLatin1(d->metaObject()->className()).section(QStringLiteral("::"), -1);
        // From the event loop: an answer that opens the next box (exec) must
        // not hold this look, or nothing answers that box.
        QTimer::singleShot(0, d, [this, d] { antworten(d); });
    }
    void antworten(QWidget* d)
    {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            const int a = antwortListe.empty() ? MsgAntwort::Cancel : antwortListe.front();
            if (!antwortListe.empty())
                antwortListe.pop_front();
            const auto knopf = a == MsgAntwort::Yes  ? QMessageBox::Yes
                               : a == MsgAntwort::No ? QMessageBox::No
                               : a == MsgAntwort::Ok ? QMessageBox::Ok
                                                     : QMessageBox::Cancel;
            if (QAbstractButton* b = box->button(knopf))
                b->click();
            else
                box->reject();
        } else if (auto* e = qobject_cast<ui::EinstellungsDialog*>(d)) {
            if (QLineEdit* anzahl = e->feld(GFeld::AnzMPs); anzahl && !punkte.isEmpty()
                && e->objectName() == QLatin1String("FormOptionsG"))
                anzahl->setText(punkte);
            e->druecken(einstellungenOk ? ui::EinstellungsDialog::Ok : ui::EinstellungsDialog::Abbrechen);
        } else if (auto* f = qobject_cast<QFileDialog*>(d); f && !oeffnen.isEmpty()
                                                             && f->acceptMode() == QFileDialog::AcceptOpen) {
            f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(std::exchange(oeffnen, QString()));
            QMetaObject::invokeMethod(f, "accept");
        } else if (auto* q = qobject_cast<QDialog*>(d)) {
            q->reject();
        }
    }
    QTimer takt_;
    QList<QPointer<QWidget>> beantwortete_;   // a dialog that has gone is null
};

enum class Fenster { Geradheit, GeradheitDatei, Parallel, Position, Live, Fernsteuerung };

struct Fall {
    const char* name;
    Fenster fenster;
    const char* befehl;                // the window's command that opens the dialog
    QStringList dialoge;               // answered in this order
    std::vector<int> antworten = {};   // of the question boxes
    bool einstellungenOk = true;
    bool messwert = false;             // the straightness measurement holds a reading
    bool geaendert = false;            // and is modified
    const char* punkte = "";           // the point count typed in the straightness settings
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

const char* befehlVon(Fenster f)
{
    switch (f) {
    case Fenster::Geradheit: return "M_Geradheit";
    case Fenster::GeradheitDatei: return "M_DateiOeffnen(0)";
    case Fenster::Parallel: return "M_Parallelität";
    case Fenster::Position: return "M_Position";
    case Fenster::Live: return "3D_NUM";
    case Fenster::Fernsteuerung: return "StartTCP";
    }
    return "";
}

class DialogTastatur : public FensterZeilen, public ::testing::WithParamInterface<Fall> {
protected:
    void SetUp() override
    {
        FensterZeilen::SetUp();
        ui::druckDialogeAnmelden();
    }
    void TearDown() override
    {
        beantworter_.reset();
        setMeldungen(&m_msgs.script);
        FensterZeilen::TearDown();
    }

    // A straightness file with one reading, saved by the straightness window.
    QString geradheitsDatei()
    {
        ui::FormGeradheit* g = geradheitOeffnen();
        if (!g)
            return {};
        app().records.GerX.Werte[1] = 0.012;
        QString pfad = m_umgebung.pfad(QStringLiteral("Linie.G"));
        const bool ok = g_DateiSpeichern(pfad);
        return ok && fensterWeg(g) ? pfad : QString();
    }

    QPointer<MessFenster> oeffnen(Fenster f)
    {
        ui::MainWindow& h = verdrahtet();
        ui::wireStraightnessFiles(h);
        const QString datei = f == Fenster::GeradheitDatei ? geradheitsDatei() : QString();
        if (f == Fenster::GeradheitDatei && datei.isEmpty()) {
            ADD_FAILURE() << "no file";
            return nullptr;
        }
        h.activateWindow();
        if (!QTest::qWaitForWindowActive(&h))
            return nullptr;
        beantworter_->oeffnen = datei;
        QAction* a = h.befehl(QString::fromUtf8(befehlVon(f)));
        if (!a || !a->isEnabled()) {
            ADD_FAILURE() << befehlVon(f) << " not open";
            return nullptr;
        }
        a->trigger();
        QPointer<MessFenster> fenster;
        warten([&] {
            const auto rahmen = h.mdiArea()->subWindowList();
            fenster = rahmen.isEmpty() ? nullptr : qobject_cast<MessFenster*>(rahmen.last()->widget());
            return fenster && fenster->einrichtungBegonnen() && !fenster->transaktionLaeuft()
                   && QApplication::activeModalWidget() == nullptr;
        });
        if (!fenster)
            ADD_FAILURE() << "no window after " << beantworter_->beantwortet.join(' ').toStdString();
        return fenster;
    }

    // The window has the keyboard: the main window is active and the
    // window is the work area's active one.
    bool hatTastatur(MessFenster* f)
    {
        ui::MainWindow& h = hauptfenster();
        return f && h.isActiveWindow() && h.mdiArea()->currentSubWindow() == f->parentWidget();
    }

    // The key reaches its command in the window: triggered once.
    ::testing::AssertionResult tasteWirkt(MessFenster* f, const char* aktion, Qt::Key taste,
                                          Qt::KeyboardModifiers mod)
    {
        auto* a = f->findChild<QAction*>(QString::fromLatin1(aktion));
        if (!a)
            return ::testing::AssertionSuccess() << "no " << aktion;
        if (!warten([a] { return a->isEnabled(); }))
            return ::testing::AssertionFailure() << aktion << " stays disabled";
        QSignalSpy ausgeloest(a, &QAction::triggered);
        tasteEinreihen(&hauptfenster(), taste, mod);
        if (!warten([&] { return ausgeloest.count() >= 1; }))
            return ::testing::AssertionFailure() << aktion << " not triggered by its key";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Beantworter> beantworter_ = std::make_unique<Beantworter>();
    ui::WidgetMessages echteMeldungen_;
};

TEST_P(DialogTastatur, DasFensterHatDieTastaturWieder)
{
    const Fall fall = GetParam();
    ASSERT_TRUE(simStarten({"--x", "0.25", "--noise", "0"}));
    setMeldungen(&echteMeldungen_);
    QPointer<MessFenster> f = oeffnen(fall.fenster);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return hatTastatur(f); })) << "not even before the dialog";
    beantworter_->beantwortet.clear();
    beantworter_->antwortListe.assign(fall.antworten.begin(), fall.antworten.end());
    beantworter_->einstellungenOk = fall.einstellungenOk;
    beantworter_->punkte = QString::fromLatin1(fall.punkte);
    if (fall.messwert)
        app().records.GerX.Werte[1] = 0.012;
    if (fall.geaendert)
        app().records.GerKopf.DateiStand.Geaendert = -1;

    auto* befehl = f->findChild<QAction*>(QString::fromLatin1(fall.befehl));
    ASSERT_NE(befehl, nullptr);
    ASSERT_TRUE(warten([&] { return befehl->isEnabled(); }));
    befehl->trigger();
    ASSERT_TRUE(warten([&] {
        return beantworter_->beantwortet.size() >= fall.dialoge.size() && QApplication::activeModalWidget() == nullptr;
    })) << beantworter_->beantwortet.join(' ').toStdString();
    EXPECT_EQ(beantworter_->beantwortet, fall.dialoge);

    // Without a click: the window has the keyboard, and its keys work.
    EXPECT_TRUE(warten([&] { return hatTastatur(f); }));
    // F3 saves (a new or opened measurement asks for a name first: that
    // file dialog is left with Cancel, and the keyboard comes back again).
    EXPECT_TRUE(tasteWirkt(f, "M_Speichern", Qt::Key_F3, Qt::NoModifier));
    ASSERT_TRUE(warten([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(warten([&] { return hatTastatur(f); }));
    EXPECT_TRUE(tasteWirkt(f, "M_SingleMeas", Qt::Key_M, Qt::ControlModifier));
}

using A = std::vector<int>;
const QStringList kEinstellungenG{"FormOptionsG"};
const QStringList kEinstellungenFrageG{"FormOptionsG", "QMessageBox"};

INSTANTIATE_TEST_SUITE_P(
    Fenster, DialogTastatur,
    ::testing::Values(
        Fall{"GeradheitEinstellungen", Fenster::Geradheit, "M_EinrichtInfo", kEinstellungenG},
        Fall{"GeradheitEinstellungenAbbrechen", Fenster::Geradheit, "M_EinrichtInfo", kEinstellungenG, {}, false},
        Fall{"GeradheitEinstellungenFrageNein", Fenster::Geradheit, "M_EinrichtInfo", kEinstellungenFrageG,
             A{MsgAntwort::No}, true, true, false, "6"},
        Fall{"GeradheitDateiEinstellungenFrageNein", Fenster::GeradheitDatei, "M_EinrichtInfo",
             kEinstellungenFrageG, A{MsgAntwort::No}, true, false, false, "6"},
        Fall{"GeradheitDateiEinstellungenFrageJa", Fenster::GeradheitDatei, "M_EinrichtInfo",
             kEinstellungenFrageG, A{MsgAntwort::Yes}, true, false, false, "6"},
        Fall{"GeradheitDrucken", Fenster::Geradheit, "M_ProtokollDrucken", {"FormDruckInfoG"}},
        Fall{"GeradheitSpeichernUnter", Fenster::Geradheit, "M_SpeichernUnter", {"QFileDialog"}},
        Fall{"GeradheitOeffnen", Fenster::GeradheitDatei, "M_Oeffnen", {"QFileDialog"}},
        Fall{"GeradheitNeuFrage", Fenster::Geradheit, "M_Neu", {"QMessageBox"}, A{MsgAntwort::Cancel}, true,
             false, true},
        Fall{"ParallelEinstellungen", Fenster::Parallel, "M_EinrichtInfo", {"FormOptionsP"}},
        Fall{"ParallelDrucken", Fenster::Parallel, "M_ProtokollDrucken", {"FormDruckInfoP"}},
        Fall{"ParallelSpeichernUnter", Fenster::Parallel, "M_SpeichernUnter", {"QFileDialog"}},
        Fall{"PositionEinstellungen", Fenster::Position, "M_EinrichtInfo", {"FormOptionsO"}},
        Fall{"PositionDrucken", Fenster::Position, "M_ProtokollDrucken", {"FormDruckInfoO"}},
        Fall{"PositionSpeichernUnter", Fenster::Position, "M_SpeichernUnter", {"QFileDialog"}},
        Fall{"LiveEinstellungen", Fenster::Live, "M_EinrichtInfo", {"FormOptionsO"}},
        Fall{"FernsteuerungEinstellungen", Fenster::Fernsteuerung, "M_EinrichtInfo", {"FormOptionsT"}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
