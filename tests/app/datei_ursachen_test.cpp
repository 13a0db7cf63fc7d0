// What the file boxes say of a file, whichever way it came in or went out.
//
// A measurement file cut short (empty, shorter than any layout of its kind,
// or a record cut off near its end) or of another length, with its
// companion file intact or missing, picked by every way in: the main
// window's open command, each window's own open command, the statistics
// window's and the parallelism window's import. A file cut short is named
// itself, as empty or too short, in one box with the same title number in
// every loader, never its companion and never after a question about an
// older version. A length between the layouts is an unknown version, one
// beyond them too large; only a layout that converts asks, and a declined
// question shows nothing more. Nothing opens and nothing changes.
//
// A save that fails for one cause quotes one number in its title, whatever
// the kind of file.
#include "fenster_zeilen.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "parallelism/p_datei.h"
#include "position/position_datei.h"
#include "position/position_zyklus.h"
#include "straightness/g_datei.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace lunqar::test {
namespace {

// A file of a kind cut or grown to laenge bytes; its companion (the same
// name with "1") as saved with it, or missing.
struct Kurz {
    const char* endung;
    qint64 laenge;
    bool begleiter;
};

enum class Erwartet {
    Kurz,       // named itself as empty or too short (8725, 8724)
    Unbekannt,  // an unknown version (8401)
    ZuGross,    // too large for its kind (8723)
    Frage,      // the question before a conversion, answered No, nothing more
};

class DateiUrsachen : public FensterZeilen {
protected:
    // A measurement of each kind saved with its companion, whole.
    void SetUp() override
    {
        FensterZeilen::SetUp();
        ganz_['G'] = readAll(geradheitDatei(QStringLiteral("ganz.G"), 5, 400.0, "1"));

        const PosArbeit pa = posArbeit(*pos_);
        o_MesswerteLoeschen(pa);
        pos_->PosKopf.MessAblauf_O.Countdown = -1;
        o_MesswertAnhaengen(pa, {0.1, 0.2, LeerWert}, 46000.5);
        o_MesswertAnhaengen(pa, {0.3, 0.4, LeerWert}, 46000.6);
        QString o = m_umgebung.pfad(QStringLiteral("ganz.O"));
        ASSERT_TRUE(o_DateiSpeichern(o, pa, false));
        ganz_['O'] = readAll(o);
        begleiter_['O'] = readAll(o + "1");

        par_ = ParArbeit{&parKopf_, &parX_, &parY_, &parDatei_, &parMl_, m_umgebung.pfad(QStringLiteral("linien.TMP")), 2, 0};
        ParArbeit& a = par_;
        MPBlock b;
        b.AnzMPs = 4;
        b.Distanz = 300.0;
        b.MPAbstand = 100.0;
        b.AktMP = 1;
        for (int i = 1; i <= 4; ++i)
            b.Z[std::size_t(i)] = (i - 1) * 100.0;
        parDatei_.MPBasis = parDatei_.MPMess = b;
        ASSERT_TRUE(p_GetML(a, 1));
        QString p = m_umgebung.pfad(QStringLiteral("ganz.P"));
        ASSERT_TRUE(p_DateiSpeichern(a, p));
        ganz_['P'] = ganz_['R'] = readAll(p);
        begleiter_['P'] = begleiter_['R'] = readAll(p + "1");
        ASSERT_EQ(ganz_['G'].size(), 6878);
        ASSERT_EQ(ganz_['O'].size(), 2858);
        ASSERT_EQ(ganz_['P'].size(), 7216);
        m_msgs.script.boxes.clear();
    }

    // The cut file of the case, its companion as the case says; its path.
    QString anlegen(const Kurz& k)
    {
        const QChar art = QLatin1Char(k.endung[0]);
        const QString pfad =
            m_umgebung.pfad(QStringLiteral("kurz%1_%2%3.%4").arg(++nr_).arg(k.laenge).arg(k.begleiter ? "b" : "").arg(art));
        QByteArray bytes = ganz_[art].left(k.laenge);
        bytes.resize(k.laenge, '\0');
        EXPECT_TRUE(writeAll(pfad, bytes));
        if (k.begleiter && begleiter_.contains(art)) {
            EXPECT_TRUE(writeAll(pfad + "1", begleiter_[art]));
        }
        return pfad;
    }

    // The one box of a refused file, with the loader's title and the number
    // 0: it names the file itself, as empty, too short, of an unknown
    // version or too large; or the one question before a conversion.
    void geprueft(const Kurz& k, const QString& pfad, Erwartet e)
    {
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << texte().join('|').toStdString();
        const auto& box = m_msgs.script.boxes[0];
        const char art = k.endung[0];
        if (e == Erwartet::Frage) {
            EXPECT_EQ(box.stil, MsgStil::Question | MsgStil::YesNoCancel);
            EXPECT_EQ(box.text, art == 'G' ? DicFormat(8728, {QStringLiteral("V5.01")}) : DicText(6010));
        } else {
            const int ursache = e == Erwartet::Unbekannt ? 8401
                                : e == Erwartet::ZuGross ? 8723
                                : k.laenge == 0          ? 8725
                                                         : 8724;
            EXPECT_EQ(box.stil, MsgStil::Exclamation);
            EXPECT_EQ(box.titel, FehlerTitel(QLatin1String(lader(art)), 0));
            EXPECT_EQ(box.text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8001, {pfad, DicText(ursache)}));
        }
        m_msgs.script.boxes.clear();
        ++geprueft_;
    }

    static const char* lader(char art)
    {
        return art == 'G' ? "g_DateiLaden" : art == 'O' ? "o_DateiLaden" : "p_DateiLaden";
    }

    // The records of a measurement of each kind, to save.
    std::unique_ptr<SharedRecords> pos_ = std::make_unique<SharedRecords>();
    MessKopf_P parKopf_;
    AchsDaten_P parX_, parY_;
    DateiSatz_P parDatei_;
    MLSatz_P parMl_;
    ParArbeit par_;

    QHash<QChar, QByteArray> ganz_;
    QHash<QChar, QByteArray> begleiter_;
    int nr_ = 0;
    int geprueft_ = 0;
};

// Cut short at the start, shorter than the shortest layout, or a record cut
// off near its end; a straightness file between its layouts, of its oldest
// layout, or longer than any; a position record longer than its length (the
// older program's, saved over a longer file); a parallelism file one byte
// too long.
const struct {
    Kurz datei;
    Erwartet erwartet;
} kFaelle[] = {
    {{"G", 0, false}, Erwartet::Kurz},       {{"G", 100, false}, Erwartet::Kurz},
    {{"G", 3230, false}, Erwartet::Kurz},    {{"G", 4000, false}, Erwartet::Unbekannt},
    {{"G", 3231, false}, Erwartet::Frage},   {{"G", 6879, false}, Erwartet::ZuGross},
    {{"O", 0, true}, Erwartet::Kurz},        {{"O", 0, false}, Erwartet::Kurz},
    {{"O", 100, true}, Erwartet::Kurz},      {{"O", 2800, true}, Erwartet::Kurz},
    {{"O", 2800, false}, Erwartet::Kurz},    {{"O", 2857, true}, Erwartet::Kurz},
    {{"O", 2900, true}, Erwartet::Frage},    {{"P", 0, true}, Erwartet::Kurz},
    {{"P", 0, false}, Erwartet::Kurz},       {{"P", 100, true}, Erwartet::Kurz},
    {{"P", 7215, true}, Erwartet::Kurz},     {{"P", 7215, false}, Erwartet::Kurz},
    {{"P", 7217, true}, Erwartet::ZuGross},  {{"R", 2703, true}, Erwartet::Kurz},
};

TEST_F(DateiUrsachen, JederWegNenntDieDateiSelbstOderFragtNachDerVersion)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    ui::wireStraightnessFiles(h);
    ui::wireStatistics(h);

    // The main window's open command: no window opens.
    for (const auto& [k, e] : kFaelle) {
        SCOPED_TRACE(::testing::Message() << "main window, *." << k.endung << " " << k.laenge);
        const QString pfad = anlegen(k);
        m_msgs.script.antworten = {MsgAntwort::No};
        m_msgs.script.dateiAntworten = {pfad};
        h.befehl(QStringLiteral("DateiOeffnen"))->trigger();
        geprueft(k, pfad, e);
        EXPECT_EQ(h.tabelle().modalesFenster(), nullptr);
        EXPECT_TRUE(h.mdiArea()->subWindowList().isEmpty());
    }

    // Each window's own open command, and the import of a straightness file
    // into the parallelism window: the window keeps its measurement.
    struct Weg {
        const char* name;
        std::function<QWidget*()> oeffnen;  // the window, ready
        std::function<void(QWidget*)> laden; // its command that asks for a file
        std::vector<char> arten;
    };
    const auto menue = [](const char* name) {
        return [name](QWidget* f) {
            const QString n = QLatin1String(name);
            if (auto* p = qobject_cast<ui::FormParallel*>(f))
                p->menue(n)->trigger();
            else if (auto* o = qobject_cast<ui::FormPosition*>(f))
                o->menue(n)->trigger();
        };
    };
    const auto fenster = [this](const char* befehl) {
        return [this, befehl] {
            return befehlsFenster(QString::fromUtf8(befehl),
                                  [](QWidget* f) { return polltSelbst(static_cast<MessFenster*>(f)); });
        };
    };
    const Weg wege[] = {
        {"straightness window", [this] { return static_cast<QWidget*>(geradheitOeffnen()); },
         [](QWidget* f) { static_cast<ui::FormGeradheit*>(f)->menue(QStringLiteral("M_Oeffnen"))->trigger(); }, {'G'}},
        {"parallelism window", fenster("M_Parallelität"), menue("M_Oeffnen"), {'P'}},
        {"squareness window", fenster("M_Rechtwinkligkeit"), menue("M_Oeffnen"), {'R'}},
        {"parallelism import", fenster("M_Parallelität"), menue("M_Import"), {'G'}},
        {"position window", fenster("M_Position"), menue("M_Oeffnen"), {'O'}},
        {"statistics",
         [&h]() -> QWidget* {
             h.befehl(QStringLiteral("GeradheitStatistik"))->trigger();
             auto* s = qobject_cast<ui::FormGeradStatistik*>(h.tabelle().modalesFenster());
             return s && warten([s] { return s->eingerichtet(); }) ? s : nullptr;
         },
         [](QWidget* f) { static_cast<ui::FormGeradStatistik*>(f)->knopf(QStringLiteral("LADEN"))->trigger(); }, {'G'}},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        QPointer<QWidget> f = w.oeffnen();
        ASSERT_NE(f, nullptr);
        m_msgs.script.boxes.clear();
        const QString titel = f->windowTitle();
        for (const auto& [k, e] : kFaelle) {
            if (std::find(w.arten.begin(), w.arten.end(), k.endung[0]) == w.arten.end())
                continue;
            SCOPED_TRACE(::testing::Message() << "*." << k.endung << " " << k.laenge);
            const QString pfad = anlegen(k);
            m_msgs.script.antworten = {MsgAntwort::No};
            m_msgs.script.dateiAntworten = {pfad};
            w.laden(f);
            // The position window opens after its transaction.
            ASSERT_TRUE(warten([&] { return !m_msgs.script.boxes.empty(); }));
            geprueft(k, pfad, e);
            EXPECT_EQ(f->windowTitle(), titel);
        }
        ASSERT_TRUE(fensterWeg(f));
        ASSERT_TRUE(warten([&] { return h.tabelle().modalesFenster() == nullptr; }));
    }
    // Every case by the main window, and by each way that takes its kind.
    EXPECT_EQ(geprueft_, 20 + 6 + 6 + 1 + 6 + 7 + 6);
}

// A save into a folder that is not there, or onto a folder, quotes the
// number of its cause in the title, the same for every kind of file: path
// not found (76), path/file access error (75).
TEST_F(DateiUrsachen, EineUrsacheEineNummerBeimSpeichern)
{
    ASSERT_TRUE(QDir().mkpath(m_umgebung.pfad(QStringLiteral("ordner.G"))));
    ASSERT_TRUE(QDir().mkpath(m_umgebung.pfad(QStringLiteral("ordner.O"))));
    ASSERT_TRUE(QDir().mkpath(m_umgebung.pfad(QStringLiteral("ordner.P"))));
    const struct {
        const char* name;
        int nummer;
    } ziele[] = {{"fehlt/m", 76}, {"ordner", 75}};
    MessKopf_G gk;
    AchsDaten_G gx, gy;
    DateiSatz_G gs;
    for (const auto& z : ziele) {
        SCOPED_TRACE(z.name);
        const struct {
            char art;
            const char* routine;
            std::function<bool(QString&)> speichern;
        } arten[] = {
            {'G', "g_DateiSpeichern",
             [&](QString& p) { return g_DateiSpeichern(GerArbeit{&gk, &gx, &gy, nullptr, &gs, 0}, p, false); }},
            {'O', "o_DateiSpeichern", [&](QString& p) { return o_DateiSpeichern(p, posArbeit(*pos_), false); }},
            {'P', "p_DateiSpeichern", [&](QString& p) { return p_DateiSpeichern(par_, p); }},
        };
        for (const auto& a : arten) {
            SCOPED_TRACE(a.art);
            QString pfad = m_umgebung.pfad(QStringLiteral("%1.%2").arg(QLatin1String(z.name)).arg(QLatin1Char(a.art)));
            m_msgs.script.boxes.clear();
            EXPECT_FALSE(a.speichern(pfad));
            ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << texte().join('|').toStdString();
            EXPECT_EQ(m_msgs.script.boxes[0].titel, FehlerTitel(QLatin1String(a.routine), z.nummer));
        }
    }
}

} // namespace
} // namespace lunqar::test
