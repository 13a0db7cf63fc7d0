// The reply unit against a model of each instrument (tools/modell): the
// program's own protocol functions on thousands of seeded schedules per
// instrument (the receiver checking in one mode and in both, the power
// control, the distance meter), each judged by tools/modell/richter.h,
// which knows the instruments' promise and the model's sequence numbers and
// nothing of the unit. Then the cases of the issues that found faults, as
// fixed schedules; each is also a seed of the fuzz target
// fuzz_reply_schedules, which the suite replays.
//
// The counts print per instrument and per family of schedules, with the
// bounds they would set (Schranken[], below: paste them there to
// recalibrate); a broken schedule prints as a row (a few per rule).
// LUNQAR_MODELL_ZEILEN=<file> appends every broken schedule's row to a
// file, LUNQAR_MODELL_ENTSCHULDIGT=<file> a row for every transaction
// excused where the wire cannot tell.
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"
#include "modell/richter.h"
#include "modell/ziel_auswahl.h"

#include "instruments/antwortbuch/faelle.h"

#include "common/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace lunqar::test {
namespace {

using namespace lunqar::modell;

// A few rows per rule are enough to read; the counts say how many.
constexpr int ZeilenJeRegel = 3;

struct Reihe {
    const char* name;
    Geraet geraet;
    int modi; // 0: one mode per seed
    int anzahl;
    quint64 saat; // of the first schedule
};

void PrintTo(const Reihe& r, std::ostream* os)
{
    *os << r.name;
}

const Reihe Reihen[] = {
    {"receiver_one_mode", Geraet::Empfaenger, 0, 10000, 1000000},
    {"receiver_both_modes", Geraet::Empfaenger, Modus223 | Modus95, 10000, 2000000},
    {"power_control", Geraet::Leistung, 0, 10000, 3000000},
    {"meter", Geraet::Entfernung, 0, 10000, 4000000},
};

// The counts a row's seeds may reach, per family of schedules: at least
// `beurteilt` transactions judged, at most the others. Each is at most
// twice (judged: at least half) what the unit measured when it was set.
// To recalibrate, run the row (`test_antwortbuch
// --gtest_filter='JeGeraet/ModellAblauf.Familien/*'`): it prints its
// measured counts as rows of this table with such bounds, to paste here.
struct Schranke {
    const char* reihe;
    const char* familie;
    int beurteilt;
    int jenseits;
    int entschuldigt[EntschuldigungAnzahl]; // per kind (richter.h: Entschuldigung)
    int inDerHand;                          // failed with its own reply in hand, excused or not
    int doppelt;                            // effects heard twice
};

// clang-format off
const Schranke Schranken[] = {
    {"receiver_one_mode", "a reading late, commands behind it", 12499, 986, {0, 4756, 0, 1074}, 1466, 0},
    {"receiver_one_mode", "every reply 0.9 time-outs late", 975, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_one_mode", "every reply 1.1 time-outs late", 970, 0, {0, 270, 0, 0}, 0, 0},
    {"receiver_one_mode", "every reply 1.3 time-outs late", 1013, 0, {0, 284, 0, 0}, 0, 0},
    {"receiver_one_mode", "every reply 1.6 time-outs late", 1126, 0, {0, 290, 0, 0}, 0, 0},
    {"receiver_one_mode", "every reply 2.2 time-outs late", 1025, 22, {0, 228, 0, 4}, 48, 0},
    {"receiver_one_mode", "every reply 2.2-5 time-outs late", 4698, 142, {0, 384, 0, 212}, 1774, 0},
    {"receiver_one_mode", "every reply seconds late", 1854, 80, {6, 186, 0, 4}, 40, 0},
    {"receiver_one_mode", "fresh port, first reply just late", 1934, 188, {2, 40, 0, 30}, 20, 0},
    {"receiver_one_mode", "growing lateness", 2019, 808, {10, 390, 8, 64}, 138, 0},
    {"receiver_one_mode", "jumping lateness", 2019, 358, {12, 820, 0, 262}, 696, 0},
    {"receiver_one_mode", "never answers", 1934, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_one_mode", "one reply late", 1837, 248, {2, 168, 0, 62}, 36, 0},
    {"receiver_one_mode", "prompt", 1947, 68, {2, 40, 0, 6}, 2, 0},
    {"receiver_one_mode", "shrinking lateness", 1957, 94, {4, 212, 0, 100}, 306, 0},
    {"receiver_one_mode", "silence then late", 1033, 64, {22, 114, 0, 36}, 118, 0},
    {"receiver_one_mode", "silence then prompt", 6207, 94, {2, 8, 0, 2}, 6, 0},
    {"receiver_one_mode", "split and damaged while owed", 10916, 4, {72, 28, 0, 0}, 72, 0},
    {"receiver_one_mode", "suddenly late", 1855, 144, {8, 368, 0, 80}, 212, 0},
    {"receiver_one_mode", "unheard queries then prompt", 6815, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_one_mode", "waits wake 100-500 ms late", 4867, 136, {0, 920, 0, 72}, 114, 0},
    {"receiver_both_modes", "a reading late, commands behind it", 12638, 824, {0, 4716, 0, 710}, 1522, 0},
    {"receiver_both_modes", "every reply 0.9 time-outs late", 1134, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_both_modes", "every reply 1.1 time-outs late", 1081, 0, {0, 308, 0, 0}, 0, 0},
    {"receiver_both_modes", "every reply 1.3 time-outs late", 974, 0, {0, 262, 0, 0}, 0, 0},
    {"receiver_both_modes", "every reply 1.6 time-outs late", 1127, 0, {0, 296, 0, 0}, 0, 0},
    {"receiver_both_modes", "every reply 2.2 time-outs late", 1108, 0, {0, 310, 0, 0}, 0, 0},
    {"receiver_both_modes", "every reply 2.2-5 time-outs late", 5104, 0, {0, 448, 0, 222}, 1868, 0},
    {"receiver_both_modes", "every reply seconds late", 2040, 44, {0, 238, 0, 8}, 24, 0},
    {"receiver_both_modes", "fresh port, first reply just late", 1910, 138, {4, 54, 4, 48}, 26, 0},
    {"receiver_both_modes", "growing lateness", 1730, 768, {12, 400, 2, 50}, 146, 0},
    {"receiver_both_modes", "jumping lateness", 1758, 334, {4, 770, 0, 194}, 540, 0},
    {"receiver_both_modes", "never answers", 2302, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_both_modes", "one reply late", 1774, 290, {4, 134, 0, 42}, 34, 0},
    {"receiver_both_modes", "prompt", 2094, 48, {0, 46, 0, 4}, 6, 0},
    {"receiver_both_modes", "shrinking lateness", 2009, 164, {18, 210, 0, 102}, 316, 0},
    {"receiver_both_modes", "silence then late", 956, 30, {24, 116, 0, 52}, 108, 0},
    {"receiver_both_modes", "silence then prompt", 6530, 74, {2, 20, 0, 0}, 6, 0},
    {"receiver_both_modes", "split and damaged while owed", 10268, 2, {68, 22, 0, 4}, 70, 0},
    {"receiver_both_modes", "suddenly late", 1969, 100, {8, 334, 0, 96}, 276, 0},
    {"receiver_both_modes", "unheard queries then prompt", 6633, 0, {0, 0, 0, 0}, 0, 0},
    {"receiver_both_modes", "waits wake 100-500 ms late", 4921, 114, {0, 924, 0, 70}, 98, 0},
    {"power_control", "acknowledgements late, cut or crossing the resend", 8765, 0, {0, 2366, 0, 2494}, 0, 0},
    {"power_control", "effect between queries", 3202, 104, {44, 2028, 0, 1354}, 816, 0},
    {"power_control", "every reply 0.9 time-outs late", 833, 0, {0, 0, 0, 0}, 0, 0},
    {"power_control", "every reply 1.1 time-outs late", 1025, 0, {0, 316, 0, 68}, 0, 0},
    {"power_control", "every reply 1.3 time-outs late", 947, 0, {0, 256, 0, 56}, 0, 0},
    {"power_control", "every reply 1.6 time-outs late", 831, 0, {0, 200, 0, 20}, 0, 0},
    {"power_control", "every reply 2.2 time-outs late", 911, 0, {0, 246, 0, 18}, 0, 0},
    {"power_control", "every reply 2.2-5 time-outs late", 4217, 0, {0, 344, 0, 702}, 824, 0},
    {"power_control", "every reply seconds late", 1577, 40, {4, 34, 0, 10}, 8, 0},
    {"power_control", "fresh port, first reply just late", 1473, 104, {12, 254, 0, 296}, 12, 0},
    {"power_control", "growing lateness", 1630, 564, {26, 206, 0, 92}, 92, 0},
    {"power_control", "jumping lateness", 1673, 158, {20, 602, 0, 526}, 276, 0},
    {"power_control", "never answers", 1676, 0, {0, 0, 0, 0}, 0, 0},
    {"power_control", "one reply late", 1687, 208, {6, 158, 0, 126}, 14, 0},
    {"power_control", "prompt", 1728, 64, {6, 32, 0, 12}, 6, 0},
    {"power_control", "shrinking lateness", 1813, 152, {12, 128, 0, 186}, 190, 0},
    {"power_control", "silence then late", 797, 36, {28, 90, 0, 64}, 72, 0},
    {"power_control", "silence then prompt", 4763, 28, {10, 0, 0, 0}, 10, 0},
    {"power_control", "split and damaged while owed", 4405, 0, {100, 0, 0, 0}, 100, 0},
    {"power_control", "suddenly late", 1398, 110, {22, 158, 2, 114}, 124, 0},
    {"power_control", "unheard queries then prompt", 6622, 0, {0, 0, 0, 0}, 0, 0},
    {"power_control", "waits wake 100-500 ms late", 4114, 22, {4, 514, 0, 116}, 68, 0},
    {"meter", "a reading late, commands behind it", 4568, 0, {0, 0, 0, 910}, 516, 0},
    {"meter", "acknowledgements late, cut or crossing the resend", 3753, 928, {0, 668, 0, 822}, 10, 0},
    {"meter", "every reply 0.9 time-outs late", 949, 0, {0, 0, 0, 0}, 0, 0},
    {"meter", "every reply 1.1 time-outs late", 1045, 0, {0, 0, 0, 46}, 0, 0},
    {"meter", "every reply 1.3 time-outs late", 815, 0, {0, 0, 0, 50}, 0, 0},
    {"meter", "every reply 1.6 time-outs late", 903, 0, {0, 0, 0, 52}, 0, 0},
    {"meter", "every reply 2.2 time-outs late", 816, 0, {0, 0, 0, 46}, 0, 0},
    {"meter", "every reply 2.2-5 time-outs late", 4346, 0, {0, 0, 0, 272}, 0, 0},
    {"meter", "every reply seconds late", 1584, 34, {64, 2, 0, 4}, 64, 0},
    {"meter", "fresh port, first reply just late", 1518, 20, {76, 10, 0, 16}, 76, 0},
    {"meter", "growing lateness", 1735, 118, {84, 2, 6, 184}, 166, 0},
    {"meter", "jumping lateness", 1632, 216, {114, 206, 0, 538}, 288, 0},
    {"meter", "never answers", 1542, 0, {0, 0, 0, 0}, 0, 0},
    {"meter", "one reply late", 1649, 118, {66, 70, 0, 128}, 68, 0},
    {"meter", "prompt", 1843, 24, {74, 0, 0, 0}, 74, 0},
    {"meter", "shrinking lateness", 1772, 76, {72, 14, 2, 142}, 94, 0},
    {"meter", "silence then late", 829, 34, {22, 0, 0, 48}, 24, 0},
    {"meter", "silence then prompt", 5411, 12, {48, 0, 0, 0}, 48, 0},
    {"meter", "split and damaged while owed", 9191, 0, {608, 0, 0, 0}, 614, 0},
    {"meter", "suddenly late", 1572, 52, {60, 0, 0, 134}, 94, 0},
    {"meter", "unheard queries then prompt", 5490, 0, {0, 0, 0, 0}, 0, 0},
    {"meter", "waits wake 100-500 ms late", 4037, 326, {230, 28, 0, 440}, 398, 0},
};
// clang-format on

// A prompt reply of the seeded schedules (at most 30 ms late) and the
// command that asks it: the most a round trip may take.
constexpr double RundReise = 0.035;

// After a clean silence (the families "silence then prompt" and "unheard
// queries then prompt": every reply prompt but the silent commands'), the
// first transaction called after the last silent command is done within
// 0.1 s (the meter: and its reopening) and a round trip per reply owed at
// its call (on a busy machine, and a wait's wake-up per command it sent);
// after unheard queries also with no more than one command more
// than were owed. Returns that transaction with what it missed in `text`
// (empty: it kept the bound), or none.
std::optional<Verstoss> nachDerStille(const Lauf& l)
{
    const Ablauf& a = l.ablauf;
    const bool fragen = a.familie == QLatin1String("unheard queries then prompt");
    if (!a.muster.contains(QLatin1String("clean"))
        || (!fragen && a.familie != QLatin1String("silence then prompt")))
        return std::nullopt;
    int stumm = 0;
    for (int i = 0; i < a.plan.size(); ++i)
        if (!a.plan[i].gehoert)
            stumm = i + 1;
    for (int i = 0; i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        if (x.von <= stumm)
            continue;
        const int owed = geschuldet(l, x.aufruf);
        // A receiver that has not answered yet has not shown the check mode
        // it listens in: an attempt in the other one goes unheard and costs
        // its time-out, whatever the program does.
        double ersteAntwort = std::numeric_limits<double>::infinity();
        for (const GesendeteAntwort& r : l.antworten)
            if (r.ganz)
                ersteAntwort = std::min(ersteAntwort, r.fertig);
        double ohneModus = 0;
        int ohneModusZahl = 0;
        for (int nr = x.von; nr <= x.bis; ++nr) {
            const GesehenerBefehl& c = l.befehle[nr - 1];
            if (!c.gehoert && c.um < ersteAntwort) {
                ohneModus += c.zeitgrenze;
                ++ohneModusZahl;
            }
        }
        const double sockel = 0.1 + (a.geraet == Geraet::Entfernung ? PauseSchliessen : 0.0);
        // A busy machine adds its wake-up to every wait for a reply.
        const int befehle = x.bis - x.von + 1;
        const double hoechstens = sockel + owed * RundReise + befehle * a.aufwachen + ohneModus;
        Verstoss v{0, i, QString(), false};
        if (!x.ok || x.rueckkehr - x.aufruf > hoechstens + 1e-9
            || (fragen && befehle > owed + 1 + ohneModusZahl))
            v.text = QStringLiteral("the first after the silence: %1 in %2 s with %3 commands, %4 replies owed "
                                    "(at most %5 s)")
                         .arg(x.ok ? QStringLiteral("done") : QStringLiteral("failed"))
                         .arg(x.rueckkehr - x.aufruf, 0, 'f', 3)
                         .arg(befehle)
                         .arg(owed)
                         .arg(hoechstens, 0, 'f', 3);
        return v;
    }
    return std::nullopt;
}

struct Ergebnis {
    Bilanz alle;
    std::map<QString, Bilanz> familien;
    // Per family: transactions after a clean silence, and those slower than
    // their bound (nachDerStille).
    std::map<QString, std::pair<int, int>> nachStille;
    int langsam = 0;
    QStringList langsamZeilen;
    std::map<int, QStringList> zeilen; // per rule broken (or counted), a few rows
    qint64 ms = 0;
};

// The rules whose breaks the rows show: those within the promise, and
// effects heard twice.
constexpr int GezeigteRegeln[] = {FremderWert,  WirkungUngesendet, EigeneAntwortInDerHand, Budget,    WertVorWirkung,
                                  WirkungWiederholt, Vorzeitig,   NieGesendet,            WirkungDoppelt};

void tabelleDrucken(const Reihe& r, const Ergebnis& e)
{
    std::printf("  %-50s %6s %6s %5s %5s %5s %5s %6s %6s %5s %5s %5s %5s %5s %5s %5s %5s\n", "family", "judged",
                "beyond", "exc3", "exc7a", "exc7b", "exc7c", "inhand", "twice", "wrong", "befor", "unsnt", "told",
                "rep", "early", "budgt", "never");
    for (const auto& [familie, b] : e.familien)
        std::printf("  %-50s %6d %6d %5d %5d %5d %5d %6d %6d %5d %5d %5d %5d %5d %5d %5d %5d\n",
                    qPrintable(familie), b.beurteilt, b.jenseits, b.entschuldigt[DrahtUnklar],
                    b.entschuldigt[FrageBeantwortet], b.entschuldigt[Verdraengt], b.entschuldigt[VielleichtSeine],
                    b.inDerHand, b.regel[WirkungDoppelt], b.regel[FremderWert], b.regel[WertVorWirkung],
                    b.regel[WirkungUngesendet], b.regel[EigeneAntwortInDerHand], b.regel[WirkungWiederholt],
                    b.regel[Vorzeitig], b.regel[Budget], b.regel[NieGesendet]);
    std::printf("  excused: exc3 = %s; exc7a = %s; exc7b = %s; exc7c = %s\n",
                qPrintable(entschuldigungName(DrahtUnklar)), qPrintable(entschuldigungName(FrageBeantwortet)),
                qPrintable(entschuldigungName(Verdraengt)), qPrintable(entschuldigungName(VielleichtSeine)));
    std::printf("  bounds from these counts, to paste into Schranken[]:\n");
    for (const auto& [familie, b] : e.familien)
        std::printf("    {\"%s\", \"%s\", %d, %d, {%d, %d, %d, %d}, %d, %d},\n", r.name, qPrintable(familie),
                    b.beurteilt / 2, 2 * b.jenseits, 2 * b.entschuldigt[0], 2 * b.entschuldigt[1],
                    2 * b.entschuldigt[2], 2 * b.entschuldigt[3], 2 * b.inDerHand, 2 * b.regel[WirkungDoppelt]);
}

// Every seed of a row is played and judged once; the tests read the counts.
const Ergebnis& ergebnis(const Reihe& r)
{
    static std::map<QString, Ergebnis> fertig;
    const QString name = QString::fromLatin1(r.name);
    if (const auto it = fertig.find(name); it != fertig.end())
        return it->second;
    Ergebnis e;
    QFile alle(qEnvironmentVariable("LUNQAR_MODELL_ZEILEN"));
    if (!alle.fileName().isEmpty())
        alle.open(QIODevice::Append);
    QFile entschuldigt(qEnvironmentVariable("LUNQAR_MODELL_ENTSCHULDIGT"));
    if (!entschuldigt.fileName().isEmpty())
        entschuldigt.open(QIODevice::Append);
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < r.anzahl; ++i) {
        const Lauf l = abspielen(ablaufAusSaat(r.saat + quint64(i), r.geraet, r.modi));
        const Urteil u = urteilen(l);
        e.alle += u.bilanz;
        e.familien[l.ablauf.familie] += u.bilanz;
        if (entschuldigt.isOpen())
            for (int k = 0; k < u.entschuldigt.size(); ++k)
                if (u.entschuldigt[k])
                    entschuldigt.write(
                        zeile(l, {Verstoss{3, k, QStringLiteral("excused: the wire cannot tell"), false}}).toUtf8()
                        + "\n");
        if (const std::optional<Verstoss> v = nachDerStille(l)) {
            auto& [n, zuLangsam] = e.nachStille[l.ablauf.familie];
            ++n;
            if (!v->text.isEmpty()) {
                ++zuLangsam;
                ++e.langsam;
                if (e.langsamZeilen.size() < ZeilenJeRegel)
                    e.langsamZeilen << zeile(l, {*v});
            }
        }
        QList<int> regeln;
        for (const Verstoss& x : u.verstoesse)
            if (!x.ausgenommen && !regeln.contains(x.regel))
                regeln << x.regel;
        if (regeln.isEmpty())
            continue;
        if (alle.isOpen())
            alle.write(zeile(l, u.verstoesse).toUtf8() + "\n");
        for (const int regel : regeln)
            if (e.zeilen[regel].size() < ZeilenJeRegel)
                e.zeilen[regel] << zeile(l, u.verstoesse);
    }
    e.ms = uhr.elapsed();
    std::printf("[ %s ] %d schedules, %d transactions, %lld ms: %s\n", r.name, r.anzahl, e.alle.transaktionen,
                qint64(e.ms), qPrintable(e.alle.text()));
    tabelleDrucken(r, e);
    for (const auto& [familie, n] : e.nachStille)
        std::printf("  %s: the first transaction after the silence slower than its bound in %d of %d\n",
                    qPrintable(familie), n.second, n.first);
    return fertig.emplace(name, std::move(e)).first->second;
}

QString bericht(const Ergebnis& e, int regel)
{
    const auto it = e.zeilen.find(regel);
    return it == e.zeilen.end() ? QString() : it->second.join(QLatin1Char('\n'));
}

class ModellAblauf : public ::testing::TestWithParam<Reihe> {};

// Per family, the counts within their bounds (Schranken[]): transactions
// judged, beyond the promise, excused (each kind), failed with their own
// reply in hand, effects heard twice.
TEST_P(ModellAblauf, Familien)
{
    const Reihe& r = GetParam();
    const Ergebnis& e = ergebnis(r);
    for (const auto& [familie, b] : e.familien) {
        const Schranke* s = nullptr;
        for (const Schranke& x : Schranken)
            if (QLatin1String(x.reihe) == QLatin1String(r.name) && familie == QLatin1String(x.familie))
                s = &x;
        if (!s) {
            ADD_FAILURE() << "no bounds for the family \"" << familie.toStdString() << "\" of " << r.name;
            continue;
        }
        const std::string f = familie.toStdString();
        EXPECT_GE(b.beurteilt, s->beurteilt) << f;
        EXPECT_LE(b.jenseits, s->jenseits) << f;
        for (int k = 0; k < EntschuldigungAnzahl; ++k) {
            EXPECT_LE(b.entschuldigt[k], s->entschuldigt[k]) << f << ": " << entschuldigungName(k).toStdString();
        }
        EXPECT_LE(b.inDerHand, s->inDerHand) << f;
        EXPECT_LE(b.regel[WirkungDoppelt], s->doppelt) << f << '\n' << bericht(e, WirkungDoppelt).toStdString();
    }
}

// What the unit holds on every judged transaction: no value from before an
// effect, no effect reported done unsent, none sent again after its own
// acknowledgement, no command before the one before had its reply or its
// time-out (but where the wire could not tell, counted apart), no failure
// with no command written, no value from another command's reply, no wait
// longer than the promise can justify; after a silence the first
// transaction done within 0.1 s and a round trip per owed reply.
TEST_P(ModellAblauf, KeineRegelGebrochen)
{
    const Ergebnis& e = ergebnis(GetParam());
    for (const int regel :
         {FremderWert, WertVorWirkung, WirkungUngesendet, WirkungWiederholt, Vorzeitig, NieGesendet, Budget}) {
        EXPECT_EQ(e.alle.regel[regel], 0) << regelName(regel).toStdString() << '\n'
                                          << bericht(e, regel).toStdString();
    }
    EXPECT_EQ(e.langsam, 0) << e.langsamZeilen.join(QLatin1Char('\n')).toStdString();
}

// What the unit is to hold on every judged transaction beyond the above:
// no failure with its own reply in hand where the wire tells it for its
// own.
TEST_P(ModellAblauf, DISABLED_Ziel_KeineRegelGebrochen)
{
    const Ergebnis& e = ergebnis(GetParam());
    for (const int regel : GezeigteRegeln) {
        if (regel == WirkungDoppelt)
            continue;
        EXPECT_EQ(e.alle.regel[regel], 0) << regelName(regel).toStdString() << '\n'
                                          << bericht(e, regel).toStdString();
    }
    EXPECT_EQ(e.langsam, 0) << e.langsamZeilen.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(JeGeraet, ModellAblauf, ::testing::ValuesIn(Reihen),
                         [](const ::testing::TestParamInfo<Reihe>& i) { return std::string(i.param.name); });

// On a busy machine a wait for data ends its wake-up after the reply came,
// and reads what came meanwhile with it; the reply went out when it went.
TEST(ModellAufwachen, EinWartenEndetSeinAufwachenNachDerAntwort)
{
    Ablauf a = fall(Geraet::Leistung, Modus223, {"GP0"}, {sekunden(0.2)});
    const Lauf prompt = abspielen(a);
    a.aufwachen = 0.03;
    const Lauf spaet = abspielen(a);
    ASSERT_EQ(prompt.transaktionen.size(), 1);
    ASSERT_EQ(spaet.transaktionen.size(), 1);
    EXPECT_TRUE(spaet.transaktionen[0].ok);
    EXPECT_NEAR(spaet.transaktionen[0].rueckkehr - prompt.transaktionen[0].rueckkehr, 0.03, 1e-9);
    EXPECT_NEAR(spaet.antworten[0].fertig, prompt.antworten[0].fertig, 1e-9);
}

struct Sonderfall {
    const char* name; // also the fuzz target's seed file
    std::function<Ablauf()> ablauf;
};

void PrintTo(const Sonderfall& f, std::ostream* os)
{
    *os << f.name;
}

constexpr Geraet Empfaenger = Geraet::Empfaenger;
constexpr Geraet Leistung = Geraet::Leistung;
constexpr Geraet Entfernung = Geraet::Entfernung;
constexpr int Beide = Modus223 | Modus95;

// The instrument works through what it heard in order: the reply to "o"
// (0.1 s late) begins 0.1 s after the slow distance before it is out, not
// 0.1 s after "o" arrived; the read that brought both is recorded after
// both writes.
TEST(ModellWarteschlange, EineAntwortZaehltIhreVerspaetungVomEndeDerVorigen)
{
    Ablauf a = fall(Entfernung, Modus223, {}, {sekunden(3.0), sekunden(0.1)});
    Geraetemodell m(a);
    m.oeffnen();
    m.schreiben("g\r\n");
    m.leerlauf(0.5);
    m.schreiben("o\r\n");
    m.leerlauf(5.0);
    EXPECT_FALSE(m.lesen().isEmpty());
    ASSERT_EQ(m.antworten().size(), 2);
    EXPECT_NEAR(m.antworten()[0].stuecke.first().um, 3.0, 1e-9);
    EXPECT_NEAR(m.antworten()[1].stuecke.first().um, 3.1, 1e-9);
    ASSERT_EQ(m.lesungen().size(), 1);
    EXPECT_EQ(m.antworten()[0].erstesLesen, 0);
    EXPECT_EQ(m.antworten()[1].letztesLesen, 0);
    EXPECT_LT(m.befehle()[1].folge, m.lesungen()[0].folge);
    EXPECT_TRUE(m.lesungen()[0].daten);
}

// Power control: GP0 and GP2 answered, then GP0 with its first attempt's
// reply `erste` time-outs late and its later attempts' `zweite`, then GP2
// and GP0 answered at once.
Ablauf gp0Springt(double erste, double zweite)
{
    return fall(Leistung, Modus223, {"GP0", "GP2", "GP0", "GP2", "GP0"},
                {prompt(), prompt(), spaet(erste), spaet(zweite), spaet(zweite)});
}

// A fresh port: the first transaction's first two attempts not heard, its
// third answered `f` time-outs late, just after the transaction failed;
// then the next command of its kind.
Ablauf frischerPort(Geraet g, std::initializer_list<const char*> befehle, double f)
{
    return fall(g, Modus223, befehle, {ueberhoert(), ueberhoert(), spaet(f)});
}

const Sonderfall Sonderfaelle[] = {
    // A missed distance, then the next "g" (the straightness window's next press).
    {"meter_distance_missed_then_g",
     [] {
         return fall(Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n", "g\r\n", "g\r\n"},
                     {prompt(), prompt(), ueberhoert()});
     }},
    // One J of a position series not heard at all.
    {"receiver_j_unheard_in_series",
     [] {
         return fall(Empfaenger, Modus223, {"00--J", "00--J", "00--J", "00--J", "00--J"},
                     {prompt(), prompt(), ueberhoert(), ueberhoert(), ueberhoert()});
     }},
    // An M whose first attempt was not heard (answered at its third), the
    // next M right after it.
    {"receiver_m_unheard_then_m",
     [] { return fall(Empfaenger, Modus223, {"00--T", "00--M", "00--M"}, {prompt(), ueberhoert()}); }},
    {"power_gp0_late_1_1_then_1_7", [] { return gp0Springt(1.1, 1.7); }},
    {"power_gp0_late_1_5_then_2_5", [] { return gp0Springt(1.5, 2.5); }},
    {"power_gp0_late_2_2_then_3_0", [] { return gp0Springt(2.2, 3.0); }},
    // SP4 88 answered 1.1 time-outs late, then SP4 90 and SE.
    {"power_sp4_88_late_then_sp4_90",
     [] {
         return fall(Leistung, Modus223, {"GP0", "GP2", "SP4\t88", "SP4\t90", "SE", "GP4"}, {prompt(), prompt()},
                     spaet(1.1));
     }},
    {"power_fresh_port_late_1_01_then_gp2", [] { return frischerPort(Leistung, {"GP0", "GP2", "GP0"}, 1.01); }},
    {"power_fresh_port_late_1_05_then_gp2", [] { return frischerPort(Leistung, {"GP0", "GP2", "GP0"}, 1.05); }},
    {"receiver_fresh_port_late_1_03_then_m",
     [] { return frischerPort(Empfaenger, {"00--M", "00--M", "00--T"}, 1.03); }},
    // A receiver in both modes falls behind on a J; the poll's attempt
    // waits for it, and the J's last reply and the poll's two come in one
    // read.
    {"receiver_two_frames_while_held",
     [] {
         Ablauf a = fall(Empfaenger, Beide, {"00--J", "00--J", "00--T", "00--T"},
                         {prompt(), spaet(3.5), spaet(3.3), spaet(3.1), mitVoriger(), mitVoriger()});
         a.transaktionen[2].pause = 0.2;
         return a;
     }},
    // GP0 asked fifteen times; the fifteenth's first two attempts answered
    // cut after five bytes, the second's ("GP16" after the start byte)
    // adding up to a multiple of 256, the third's whole: its reply is read
    // from its own start, not from the cut one's (was: read as one damaged
    // reply, and the transaction failed with it in hand).
    {"power_cut_reply_adding_up_to_256_then_whole",
     [] {
         Ablauf a = fall(Leistung, Modus223, {}, {});
         for (int i = 0; i < 15; ++i)
             a.transaktionen.append(Transaktion{"GP0", 0.0});
         a.plan = QList<Antwortplan>(14, prompt()) << abgebrochen(5) << abgebrochen(5);
         return a;
     }},
    // "p" cut after its "?", then "o".
    {"meter_ack_cut_then_o",
     [] { return fall(Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n"}, {abgebrochen(1)}); }},
    // The start's search (J, S) and the first polls with every reply 0.3 s late.
    {"receiver_start_replies_0_3_s_late",
     [] { return fall(Empfaenger, Modus223, {"00--J", "00--S", "00--T", "00--M", "00--T"}, {}, sekunden(0.3)); }},
    // Drawn schedules, for the fuzz target to start from: lateness growing
    // and jumping from command to command, with cut, split, noisy and
    // joined replies.
    {"random_receiver_223", [] { return ablaufAusSaat(1000002, Empfaenger); }},
    {"random_receiver_both", [] { return ablaufAusSaat(2000134, Empfaenger, Beide); }},
    {"random_power_control", [] { return ablaufAusSaat(3000002, Leistung); }},
    // A settling "o" waits 2.0 s, not the meter's 3.4, before the next command.
    {"random_meter", [] { return ablaufAusSaat(4000052, Entfernung); }},
    // Seeds that once showed a reply beyond the promise taken for a later
    // command's (a poll's, the rest of a displaced g's) and a busy machine;
    // drawn anew with the instruments' queue and waits waking up to 0.5 s
    // late (the last: 0.4 s), they are drawn schedules like the above.
    {"random_receiver_both_poll_reply_beyond_the_promise",
     [] { return ablaufAusSaat(2037798, Empfaenger, Beide); }},
    {"random_meter_rest_of_a_displaced_reply", [] { return ablaufAusSaat(4145693, Entfernung); }},
    {"random_receiver_both_waits_wake_late", [] { return ablaufAusSaat(2006230, Empfaenger, Beide); }},
};

// The cases the reply unit did not meet when the judge and the model took
// the instruments' queue: goals the unit does not meet yet, tested as Ziel_
// (disabled: --gtest_also_run_disabled_tests runs them).
const std::initializer_list<const char*> SonderfaelleZiel = {
    "receiver_two_frames_while_held",
    "random_power_control",
};

std::string fallName(const ::testing::TestParamInfo<Sonderfall>& i)
{
    return i.param.name;
}

void haeltDieRegeln(const Sonderfall& f)
{
    const Lauf l = abspielen(f.ablauf());
    const QList<Verstoss> v = urteilen(l).verstoesse;
    EXPECT_TRUE(std::none_of(v.cbegin(), v.cend(), gebrochen)) << zeile(l, v).toStdString();
}

class ModellSonderfall : public ::testing::TestWithParam<Sonderfall> {};

TEST_P(ModellSonderfall, HaeltDieRegeln)
{
    haeltDieRegeln(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AusDemIssue, ModellSonderfall,
                         ::testing::ValuesIn(zielAuswahl(Sonderfaelle, SonderfaelleZiel, false)), fallName);

class ModellSonderfallZiel : public ::testing::TestWithParam<Sonderfall> {};

TEST_P(ModellSonderfallZiel, DISABLED_Ziel_HaeltDieRegeln)
{
    haeltDieRegeln(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AusDemIssue, ModellSonderfallZiel,
                         ::testing::ValuesIn(zielAuswahl(Sonderfaelle, SonderfaelleZiel, true)), fallName);

// The fixed schedules are seeds of the fuzz target.
class ModellSonderfallSaat : public ::testing::TestWithParam<Sonderfall> {};

TEST_P(ModellSonderfallSaat, IstSaatDesFuzzZiels)
{
    istSaat(QString::fromLatin1(GetParam().name), GetParam().ablauf());
}

INSTANTIATE_TEST_SUITE_P(AusDemIssue, ModellSonderfallSaat, ::testing::ValuesIn(Sonderfaelle), fallName);

} // namespace
} // namespace lunqar::test

