// Save and save as of a measurement opened from a file propose the file
// itself, in its own folder, whichever way it was opened: the main window's
// open rows (with the straightness window closed, and open, which hands the
// file to the window's own open), and the window's own open; in the
// straightness, parallelism, squareness and position windows alike. The
// folder is not the settings' measurement folder, where a new measurement
// is proposed, so Enter in the dialog writes the file where it came from.
#include "fenster_zeilen.h"

#include "core/leerwert.h"
#include "parallelism/p_datei.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "straightness/g_global.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QDir>
#include <QPointer>

namespace lunqar::test {
namespace {

enum class Weg {
    Neu,                // a new measurement of the window's command
    Hauptfenster,       // the main window's open row
    HauptfensterOffen,  // the same while a new straightness window is open
    Fenster,            // the window's own open, in a new measurement
};

struct Fall {
    const char* name;
    const char* befehl;     // the main window's command of the window
    const char* zeile;      // its open row
    const char* datei;      // in the customer's folder
    Weg weg;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class SpeichernVorschlag : public FensterZeilen, public ::testing::WithParamInterface<Fall> {
protected:
    void SetUp() override
    {
        FensterZeilen::SetUp();
        ASSERT_TRUE(QDir().mkpath(messOrdner()));
        ASSERT_TRUE(QDir().mkpath(kunde()));
        setzen("LunqarInfo", "PfadMessFile", messOrdner() + '/');
        setzen("LunqarInfo", "AsciiDatei", "0");
    }

    QString messOrdner() const { return QDir(m_umgebung.ordner()).filePath(QStringLiteral("Messungen")); }
    QString kunde() const { return QDir(m_umgebung.ordner()).filePath(QStringLiteral("Kunde Nord/Maschine 4")); }

    // The measuring window in the work area, once it has set itself up.
    MessFenster* fenster()
    {
        MessFenster* f = nullptr;
        warten([&] {
            const auto rahmen = hauptfenster().mdiArea()->subWindowList();
            f = rahmen.isEmpty() ? nullptr : qobject_cast<MessFenster*>(rahmen.last()->widget());
            return f && f->einrichtungBegonnen() && !f->transaktionLaeuft();
        });
        return f;
    }
    MessFenster* befehl(const char* name)
    {
        QAction* a = verdrahtet().befehl(QString::fromUtf8(name));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        return fenster();
    }

    // One file of each kind in the customer's folder, written by its window.
    bool dateienSchreiben()
    {
        ui::wireStraightnessFiles(verdrahtet());
        const QDir k(kunde());
        MessFenster* g = befehl("M_Geradheit");
        if (!g)
            return false;
        app().records.GerX.Werte[1] = 0.012;
        QString p = k.filePath(QStringLiteral("Bett X.G"));
        if (!g_DateiSpeichern(p) || !fensterWeg(g))
            return false;
        for (const auto& [art, name] : {std::pair{"M_Parallelität", "Linie.P"}, {"M_Rechtwinkligkeit", "Winkel.R"}}) {
            MessFenster* f = befehl(art);
            p = k.filePath(QString::fromLatin1(name));
            if (!f || !p_DateiSpeichern(p) || !fensterWeg(f))
                return false;
        }
        MessFenster* o = befehl("M_Position");
        if (!o)
            return false;
        o_MesswertAnhaengen(posArbeit(app().records), {0.0125, -0.0031, LeerWert}, 46000.5);
        p = k.filePath(QStringLiteral("Spindel.O"));
        return o_DateiSpeichern(p) && fensterWeg(o);
    }

    // The file dialog the window's command asks with, left with Cancel.
    DateiDialogAnfrage gefragt(MessFenster* f, const char* aktion)
    {
        auto* a = f->findChild<QAction*>(QString::fromLatin1(aktion));
        if (!a || !a->isEnabled()) {
            ADD_FAILURE() << aktion << " not usable";
            return {};
        }
        const size_t vorher = m_msgs.script.dateiAnfragen.size();
        m_msgs.script.dateiAntworten.clear();
        a->trigger();
        warten([&] { return m_msgs.script.dateiAnfragen.size() > vorher; });
        if (m_msgs.script.dateiAnfragen.size() != vorher + 1) {
            ADD_FAILURE() << aktion << " asked " << m_msgs.script.dateiAnfragen.size() - vorher << " times";
            return {};
        }
        return m_msgs.script.dateiAnfragen.back();
    }
};

TEST_P(SpeichernVorschlag, SchlaegtDieGeoeffneteDateiInIhremOrdnerVor)
{
    const Fall& fall = GetParam();
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    ASSERT_TRUE(dateienSchreiben());
    const QString datei = QDir(kunde()).filePath(QString::fromUtf8(fall.datei));
    m_msgs.script.antworten.clear();
    m_msgs.script.dateiAntworten.clear();

    MessFenster* f = nullptr;
    switch (fall.weg) {
    case Weg::Neu:
        f = befehl(fall.befehl);
        break;
    case Weg::HauptfensterOffen:
        ASSERT_NE(befehl("M_Geradheit"), nullptr);
        [[fallthrough]];
    case Weg::Hauptfenster:
        m_msgs.script.dateiAntworten.push_back(datei);
        f = befehl(fall.zeile);
        break;
    case Weg::Fenster: {
        f = befehl(fall.befehl);
        ASSERT_NE(f, nullptr);
        auto* oeffnen = f->findChild<QAction*>(QStringLiteral("M_Oeffnen"));
        ASSERT_NE(oeffnen, nullptr);
        ASSERT_TRUE(warten([&] { return oeffnen->isEnabled(); }));
        m_msgs.script.dateiAntworten.push_back(datei);
        oeffnen->trigger();
        break;
    }
    }
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return m_msgs.script.dateiAntworten.empty(); })) << "the file was not asked for";
    if (fall.weg != Weg::Neu) {
        ASSERT_TRUE(warten([&] { return f->windowTitle().contains(datei); })) << f->windowTitle().toStdString();
    }

    const QString ordner = fall.weg == Weg::Neu ? messOrdner() : kunde();
    const QString name = fall.weg == Weg::Neu ? QString::fromUtf8(fall.datei) : QFileInfo(datei).fileName();
    // Save of a file not yet saved by this window asks as save as does.
    for (const char* aktion : {"M_SpeichernUnter", "M_Speichern"}) {
        const DateiDialogAnfrage a = gefragt(f, aktion);
        EXPECT_TRUE(a.speichern) << aktion;
        EXPECT_EQ(a.ordner.toStdString(), ordner.toStdString()) << aktion;
        EXPECT_EQ(a.dateiName.toStdString(), name.toStdString()) << aktion;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wege, SpeichernVorschlag,
    ::testing::Values(
        Fall{"GeradheitNeu", "M_Geradheit", "", "*.G", Weg::Neu},
        Fall{"GeradheitHauptfenster", "", "M_DateiOeffnen(0)", "Bett X.G", Weg::Hauptfenster},
        Fall{"GeradheitHauptfensterOffen", "", "M_DateiOeffnen(0)", "Bett X.G", Weg::HauptfensterOffen},
        Fall{"GeradheitFenster", "M_Geradheit", "", "Bett X.G", Weg::Fenster},
        Fall{"ParallelNeu", "M_Parallelität", "", "*.P", Weg::Neu},
        Fall{"ParallelHauptfenster", "", "M_DateiOeffnen(1)", "Linie.P", Weg::Hauptfenster},
        Fall{"ParallelFenster", "M_Parallelität", "", "Linie.P", Weg::Fenster},
        Fall{"RechtwinkligkeitHauptfenster", "", "M_DateiOeffnen(3)", "Winkel.R", Weg::Hauptfenster},
        Fall{"RechtwinkligkeitFenster", "M_Rechtwinkligkeit", "", "Winkel.R", Weg::Fenster},
        Fall{"PositionNeu", "M_Position", "", "*.O", Weg::Neu},
        Fall{"PositionHauptfenster", "", "M_DateiOeffnen(4)", "Spindel.O", Weg::Hauptfenster},
        Fall{"PositionFenster", "M_Position", "", "Spindel.O", Weg::Fenster}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
