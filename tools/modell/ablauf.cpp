/*
 * Builds and stores test schedules for three serial instruments (receiver, power control, meter):
 * which commands the program sends and, reply by reply, whether the instrument hears a command and
 * how late, split, cut, noisy or joined its reply comes back. ablaufAusSaat draws a whole schedule
 * from one splitmix64 stream in a fixed order: transactions first, then a base pattern, then wire
 * faults and extra traits, then possibly a family that replaces the plan, then slow wake-ups.
 * Because each draw consumes one value, reordering or inserting draws changes what every existing
 * seed yields, so new draws are appended at the end. ablaufBytes and ablaufAusBytes turn a
 * schedule into a compact little-endian byte string and back; missing bytes read as zero and every
 * count and value is reduced into range, so any byte string decodes to a usable schedule. The
 * remaining helpers give per-command time-outs, classify commands as readings or effects, and find
 * the plan for a reply number.
 */
#include "modell/ablauf.h"

#include "core/messcode.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lunqar::modell {

namespace {

// splitmix64: the same schedule from the same seed on every machine.
class Zufall {
public:
    explicit Zufall(quint64 saat) : m_s(saat) {}
    // Each call adds a fixed odd step to the state and mixes the sum. gleich, ganz and ja each
    // consume exactly one call, so every draw in this file moves the stream by one value.
    quint64 naechste()
    {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [a, b).
    double gleich(double a, double b) { return a + (b - a) * double(naechste() >> 11) * 0x1.0p-53; }
    // 0 .. n-1.
    int ganz(int n) { return int(naechste() % quint64(n)); }
    // Draws even when p is 0 or 1. gleich(0, 1) lies in [0, 1), so ja(0) is never true and ja(1)
    // is always true, but both still use up a value of the stream.
    bool ja(double p) { return gleich(0, 1) < p; }

private:
    quint64 m_s;
};

// Values with three decimals come back exactly from the bytes.
double tausendstel(double v)
{
    // ablaufBytes stores times as whole milliseconds, so values rounded here survive the round
    // trip unchanged. For example, 0.0314 becomes 31.4, rounds to 31 and returns as 0.031.
    return std::round(v * 1000.0) / 1000.0;
}

// The commands of each instrument, as the program sends them; a power
// value follows "SP4" and a TAB.
const char* const EmpfaengerBefehle[] = {"00--T", "00--M", "00--J", "00--S"};
// The power value is appended only to index 2, "SP4"; befehlText and befehlIndex both depend on
// that position.
const char* const LeistungBefehle[] = {"GP0", "GP2", "SP4", "SE", "GP4"};
const char* const EntfernungBefehle[] = {"p\r\n", "o\r\n", "g\r\n", "c\r\n"};

// Must match the lengths of the three tables above: 5 for the power control and 4 for the other
// two instruments.
int befehlAnzahl(Geraet g)
{
    return g == Geraet::Leistung ? 5 : 4;
}

// index must lie within the instrument's table. wert is used only for the power control's "SP4";
// for example, index 2 with wert 128 gives "SP4\t128".
QByteArray befehlText(Geraet g, int index, int wert)
{
    switch (g) {
    case Geraet::Empfaenger: return EmpfaengerBefehle[index];
    case Geraet::Entfernung: return EntfernungBefehle[index];
    case Geraet::Leistung: break;
    }
    const QByteArray b = LeistungBefehle[index];
    return b == "SP4" ? b + '\t' + QByteArray::number(wert) : b;
}

// The index of a command in its instrument's list, and a power value.
int befehlIndex(Geraet g, const QByteArray& befehl, int& wert)
{
    // Inverse of befehlText, used by ablaufBytes. A command missing from the tables yields index
    // 0, so it is read back as the instrument's first command.
    wert = 0;
    if (g == Geraet::Leistung && befehl.startsWith("SP4\t")) {
        // Clamped to 0-255 because ablaufBytes writes the value into a single byte.
        wert = std::clamp(befehl.mid(4).toInt(), 0, 255);
        return 2;
    }
    for (int i = 0; i < befehlAnzahl(g); ++i)
        if (befehlText(g, i, 0) == befehl)
            return i;
    return 0;
}

// Rounds to whole percent: 0.2 gives "20%".
QString prozent(double p)
{
    return QString::number(qRound(p * 100)) + QLatin1Char('%');
}

// The transactions a measuring window (or the start-up) sends.
QList<Transaktion> transaktionenZiehen(Zufall& z, Geraet g)
{
    QList<Transaktion> t;
    // Pause before a transaction, weighted 55% none, 25% 1-40 ms, 13% 0.05-1 s and 7% 1-5 s. Every
    // value is rounded to milliseconds for the byte form.
    auto pause = [&z] {
        const int w = z.ganz(100);
        if (w < 55)
            return 0.0;
        if (w < 80)
            return tausendstel(z.gleich(0.001, 0.040)); // the windows' 31 ms poll
        if (w < 93)
            return tausendstel(z.gleich(0.05, 1.0));
        return tausendstel(z.gleich(1.0, 5.0));
    };
    auto dazu = [&](const QByteArray& b) { t.append(Transaktion{b, pause()}); };
    // Target of 6 to 16 transactions. The loops below stop only once the target is reached, and a
    // position series adds several transactions at once, so the list can exceed n.
    const int n = 6 + z.ganz(11);
    switch (g) {
    case Geraet::Empfaenger: {
        if (z.ja(0.3)) { // the start's search
            dazu("00--J");
            dazu("00--S");
        }
        // Polls between readings, as the measuring windows send them, or not.
        const bool polls = z.ja(0.6);
        // polls is decided once per list, so either every reading gets one or two "00--T" after
        // it, or none does.
        auto pollen = [&] {
            if (polls)
                for (int k = 1 + z.ganz(2); k > 0; --k)
                    dazu("00--T");
        };
        while (t.size() < n) {
            const int w = z.ganz(100);
            // Weights: 45% a series of 1-5 "00--J" readings, 35% one "00--M", 12% a lone poll, 8%
            // "00--S".
            if (w < 45) { // a position series
                for (int k = 1 + z.ganz(5); k > 0; --k) {
                    dazu("00--J");
                    pollen();
                }
            } else if (w < 80) {
                dazu("00--M");
                pollen();
            } else if (w < 92) {
                dazu("00--T");
            } else {
                dazu("00--S");
            }
        }
        break;
    }
    case Geraet::Leistung:
        // Start-up queries GP0 and GP2 open 70% of power lists.
        if (z.ja(0.7)) {
            dazu("GP0");
            dazu("GP2");
        }
        while (t.size() < n) {
            const int w = z.ganz(100);
            // Weights: 35% SP4 with a random byte value, followed by SE 60% of the time; 20% GP4,
            // 15% GP2, 12% GP0, 18% SE.
            if (w < 35) { // the intensity check
                dazu("SP4\t" + QByteArray::number(z.ganz(256)));
                if (z.ja(0.6))
                    dazu("SE");
            } else if (w < 55) {
                dazu("GP4");
            } else if (w < 70) {
                dazu("GP2");
            } else if (w < 82) {
                dazu("GP0");
            } else {
                dazu("SE");
            }
        }
        break;
    case Geraet::Entfernung:
        // Start-up "p" and "o" open 70% of meter lists.
        if (z.ja(0.7)) {
            dazu("p\r\n");
            dazu("o\r\n");
        }
        while (t.size() < n) {
            const int w = z.ganz(100);
            // Weights: 60% "g", 20% "o", 10% "p", 10% "c". A further "c" may close the list 20% of
            // the time.
            dazu(w < 60 ? "g\r\n" : w < 80 ? "o\r\n" : w < 90 ? "p\r\n" : "c\r\n");
        }
        if (z.ja(0.2))
            dazu("c\r\n");
        break;
    }
    return t;
}

} // namespace

// Time-out for one attempt, in seconds. For the receiver, the second character selects the table
// from AntwortzeitenFuer and the fifth selects the kind. For example, "00--M" gives
// AntwortzeitenFuer("0").m, "00--S" gives 0.2 s and "00--T" gives 0.5 s. Commands shorter than 5
// bytes count as polls.
double befehlsZeitgrenze(Geraet g, const QByteArray& befehl)
{
    switch (g) {
    case Geraet::Empfaenger: {
        // A reading's time-out is the measuring code's, as the windows pass it.
        const char b = befehl.size() >= 5 ? befehl[4] : 'T';
        const Antwortzeiten z = AntwortzeitenFuer(QString(QLatin1Char(befehl.size() >= 2 ? befehl[1] : '0')));
        return b == 'M' ? z.m : b == 'J' ? z.j : b == 'S' ? 0.2 : 0.5;
    }
    case Geraet::Leistung: return 1.0;
    case Geraet::Entfernung: return 2.0;
    }
    return 1.0;
}

double versuchsZeit(Geraet g, const QByteArray& befehl)
{
    // Only the meter adds MessZeit to its time-out.
    return befehlsZeitgrenze(g, befehl) + (g == Geraet::Entfernung ? MessZeit : 0.0);
}

const Antwortplan& planFuer(const Ablauf& a, qsizetype n)
{
    // Plans past the end of the list all fall back to a.rest, so a schedule needs no entry for
    // every reply.
    return n < a.plan.size() ? a.plan[n] : a.rest;
}

bool istLesung(Geraet g, QByteArrayView befehl)
{
    // Trimmed first, so the meter's "g\r\n" counts as the reading "g".
    const QByteArrayView b = befehl.trimmed();
    switch (g) {
    case Geraet::Empfaenger: return b.size() >= 5 && (b[4] == 'M' || b[4] == 'J');
    case Geraet::Leistung: return false;
    case Geraet::Entfernung: return b == "g";
    }
    return false;
}

bool hatWirkung(Geraet g, QByteArrayView befehl)
{
    const QByteArrayView b = befehl.trimmed();
    switch (g) {
    case Geraet::Empfaenger: return false;
    // On the power control, anything other than a GP query (SP4, SE) has an effect; on the meter,
    // anything other than "g". The receiver has no commands with effects.
    case Geraet::Leistung: return !b.startsWith("GP");
    case Geraet::Entfernung: return b != "g";
    }
    return false;
}

QString geraetName(Geraet g)
{
    switch (g) {
    case Geraet::Empfaenger: return QStringLiteral("receiver");
    case Geraet::Leistung: return QStringLiteral("power control");
    case Geraet::Entfernung: return QStringLiteral("meter");
    }
    return {};
}

QString modiName(const Ablauf& a)
{
    // Only the receiver has modes. Any value other than both flags or Modus95 alone is named
    // "223".
    if (a.geraet != Geraet::Empfaenger)
        return {};
    return a.modi == (Modus223 | Modus95) ? QStringLiteral("both") : a.modi == Modus95 ? QStringLiteral("95")
                                                                                        : QStringLiteral("223");
}

namespace {

// A prompt reply (2-30 ms), and one `f` time-outs late.
Antwortplan promptZiehen(Zufall& z)
{
    Antwortplan p;
    // spaet is in seconds here because inZeitgrenzen stays false: 2-30 ms, rounded to
    // milliseconds.
    p.spaet = tausendstel(z.gleich(0.002, 0.030));
    return p;
}

Antwortplan inZeitgrenzen(double f)
{
    Antwortplan p;
    // With inZeitgrenzen set, spaet counts multiples of the command's time-out instead of seconds.
    p.spaet = f;
    p.inZeitgrenzen = true;
    return p;
}

// Families drawn last, after everything the older patterns draw, so that a
// seed that draws none keeps the schedule it had. Each replaces the plan
// with a clean one (nothing else going wrong on the wire) and says what it
// is in `muster`.
// The families of the instruments' queue, the busy machine and the
// effects, drawn where a seed drew none of the older ones.
void neueFamilieZiehen(Zufall& z, Ablauf& a);

void familieZiehen(Zufall& z, Ablauf& a)
{
    // 30% keep the schedule as drawn, 30% take a newer family and 40% take one of the five older
    // families below.
    const int w = z.ganz(100);
    if (w >= 70)
        return;
    if (w >= 40) {
        neueFamilieZiehen(z, a);
        return;
    }
    const Geraet g = a.geraet;
    auto prompt = [&z] { return promptZiehen(z); };
    auto spaet = [](double f) { return inZeitgrenzen(f); };
    int art = z.ganz(5);
    // Only the power control asks one question before and after an effect.
    if (art == 2 && g != Geraet::Leistung)
        art = 4;
    // Clears everything the base pattern and the wire faults set, so the family is the only thing
    // going wrong. The transactions are kept except in arts 1 and 2.
    a.taubWennBeschaeftigt = false;
    a.messzeit = 0;
    a.rest = prompt();
    // Room for three plans per transaction plus four.
    const qsizetype n = a.transaktionen.size() * 3 + 4;
    a.plan.clear();
    for (qsizetype i = 0; i < n; ++i)
        a.plan.append(prompt());
    // Silences start in the first third of the plan.
    const int ab = z.ganz(int(std::max<qsizetype>(1, n / 3)));
    auto stumm = [&](int von, int laenge) {
        // Clamped to n, so a silence that runs past the end is shortened.
        for (qsizetype i = von; i < std::min<qsizetype>(n, von + laenge); ++i)
            a.plan[i].gehoert = false;
    };
    switch (art) {
    case 0: {
        // Any commands, any length.
        const int laenge = 1 + z.ganz(12);
        stumm(ab, laenge);
        a.familie = QStringLiteral("silence then prompt");
        // Reported 1-based: ab = 2 with laenge = 3 reads "silent #3-#5".
        a.muster = QStringLiteral("silent #%1-#%2, then prompt, clean").arg(ab + 1).arg(ab + laenge);
        break;
    }
    case 1: {
        // Queries (readings) unheard, whole transactions of them.
        QList<Transaktion> t;
        // The meter's only reading is "g", so both entries are the same for it.
        const QByteArray frage[] = {g == Geraet::Leistung ? "GP2" : g == Geraet::Empfaenger ? "00--M" : "g\r\n",
                                    g == Geraet::Leistung ? "GP0" : g == Geraet::Empfaenger ? "00--J" : "g\r\n"};
        if (g == Geraet::Leistung) {
            t.append(Transaktion{"GP0", 0});
            t.append(Transaktion{"GP2", 0});
        }
        // For the power control, the two prefixed queries come first and erste = 2; for the
        // others, erste = 0.
        const int erste = int(t.size());
        // The bound is drawn again at every test, so each step consumes a draw; drawing it once
        // instead would change every seed's later schedule.
        for (int k = 0; k < 2 + z.ganz(3); ++k)
            t.append(Transaktion{frage[k % 2], 0});
        for (const Transaktion& x : std::as_const(a.transaktionen))
            t.append(x);
        // Capped at 40, the most ablaufBytes stores.
        a.transaktionen = t.mid(0, 40);
        const int laenge = 3 * (1 + z.ganz(3));
        // The list is sized with laenge extra entries, so indices erste to erste + laenge - 1
        // always exist. The prompt() passed to the constructor is still drawn before the loop
        // redraws every entry.
        a.plan = QList<Antwortplan>(a.transaktionen.size() * 3 + 4 + laenge, prompt());
        for (Antwortplan& p : a.plan)
            p = prompt();
        for (int i = erste; i < erste + laenge; ++i)
            a.plan[i].gehoert = false;
        a.familie = QStringLiteral("unheard queries then prompt");
        a.muster = QStringLiteral("queries #%1-#%2 unheard, then prompt, clean").arg(erste + 1).arg(erste + laenge);
        break;
    }
    case 2: {
        // GP<n>; an effect; GP<n> again, replies up to 4.1 time-outs late
        // or unheard.
        const QByteArray frage = z.ja(0.5) ? "GP4" : z.ja(0.5) ? "GP2" : "GP0";
        QList<Transaktion> t{{"GP0", 0}};
        for (int k = 0; k < 2 + z.ganz(3); ++k) {
            t.append(Transaktion{frage, 0});
            t.append(Transaktion{z.ja(0.7) ? "SP4\t" + QByteArray::number(z.ganz(256)) : QByteArray("SE"), 0});
        }
        t.append(Transaktion{frage, 0});
        a.transaktionen = t;
        a.plan = QList<Antwortplan>(t.size() * 3 + 4);
        for (Antwortplan& p : a.plan) {
            const int w = z.ganz(100);
            // 40% prompt, otherwise 1-4.1 time-outs late; independently, 20% of all plans go
            // unheard.
            p = w < 40 ? prompt() : spaet(tausendstel(z.gleich(1.0, 4.1)));
            p.gehoert = !z.ja(0.2);
        }
        a.familie = QStringLiteral("effect between queries");
        a.muster = QStringLiteral("%1, an effect, %1 again; replies prompt or 1-4.1 late, a fifth unheard")
                       .arg(QString::fromLatin1(frage));
        break;
    }
    case 3: {
        // Includes 0.9, a reply just inside its time-out, next to ones beyond it.
        static constexpr double Faktoren[] = {0.9, 1.1, 1.3, 1.6, 2.2};
        const double f = Faktoren[z.ganz(int(std::size(Faktoren)))];
        for (Antwortplan& p : a.plan)
            p = spaet(f);
        a.rest = spaet(f);
        a.familie = QStringLiteral("every reply %1 time-outs late").arg(f);
        a.muster = a.familie;
        break;
    }
    default: {
        // A silence, then the replies while the silent commands are owed
        // split, cut or after noise.
        const int laenge = 1 + z.ganz(9);
        stumm(ab, laenge);
        // Only the up to six plans right after the silence are damaged: split after 1-40 bytes
        // with a gap of 1-500 ms, cut after 1-40 bytes, or preceded by 1-8 bytes of noise, equally
        // likely.
        for (qsizetype i = ab + laenge; i < std::min<qsizetype>(n, ab + laenge + 6); ++i) {
            Antwortplan& p = a.plan[i];
            const int w = z.ganz(3);
            if (w == 0) {
                p.form = Form::Geteilt;
                p.teil = 1 + z.ganz(40);
                p.luecke = tausendstel(z.gleich(0.001, 0.5));
            } else if (w == 1) {
                p.form = Form::Abgebrochen;
                p.teil = 1 + z.ganz(40);
            } else {
                p.rauschen = 1 + z.ganz(8);
            }
        }
        a.familie = QStringLiteral("split and damaged while owed");
        a.muster = QStringLiteral("silent #%1-#%2, then six replies split, cut or after noise")
                       .arg(ab + 1)
                       .arg(ab + laenge);
        break;
    }
    }
}

void neueFamilieZiehen(Zufall& z, Ablauf& a)
{
    const Geraet g = a.geraet;
    auto prompt = [&z] { return promptZiehen(z); };
    // Unlike the lambda in familieZiehen, this one rounds the factor to milliseconds.
    auto spaet = [](double f) { return inZeitgrenzen(tausendstel(f)); };
    a.taubWennBeschaeftigt = false;
    a.messzeit = 0;
    a.rest = prompt();
    a.plan.clear();
    for (qsizetype i = 0; i < a.transaktionen.size() * 3 + 4; ++i)
        a.plan.append(prompt());
    // The remapping gives the receiver art 0 half the time and the power control art 3 half the
    // time; the meter draws all four evenly.
    int art = z.ganz(4);
    // The receiver has no command with an effect, the power control no
    // reading.
    if (art == 3 && g == Geraet::Empfaenger)
        art = 0;
    if (art == 0 && g == Geraet::Leistung)
        art = 3;
    switch (art) {
    case 0: {
        // A reading 1.1-5 of its time-outs late, commands behind it: the
        // receiver's settling polls, the meter's other commands.
        const double f = tausendstel(z.ja(0.5) ? z.gleich(1.1, 1.5) : z.gleich(1.1, 5.0));
        QList<Transaktion> t;
        // 3 to 8 readings. Each meter reading is followed by 0-2 other commands, each receiver
        // reading by 1-3 polls whose pause is either zero or 1-40 ms.
        const int lesungen = 3 + z.ganz(6);
        for (int k = 0; k < lesungen; ++k) {
            if (g == Geraet::Empfaenger) {
                t.append(Transaktion{z.ja(0.7) ? "00--M" : "00--J", 0});
                for (int n = 1 + z.ganz(3); n > 0; --n)
                    t.append(Transaktion{"00--T", tausendstel(z.ja(0.5) ? 0 : z.gleich(0.001, 0.040))});
            } else {
                t.append(Transaktion{"g\r\n", 0});
                for (int n = z.ganz(3); n > 0; --n)
                    t.append(Transaktion{z.ja(0.6) ? "o\r\n" : z.ja(0.5) ? "p\r\n" : "c\r\n", 0});
            }
        }
        a.transaktionen = t;
        a.plan = QList<Antwortplan>(t.size() * 3 + 4, Antwortplan{});
        for (Antwortplan& p : a.plan)
            p = prompt();
        // a.plan stays prompt. The lateness goes into a.lesungen, with three entries per reading
        // plus four, each f time-outs late.
        for (int k = 0; k < 3 * lesungen + 4; ++k)
            a.lesungen.append(spaet(f));
        a.familie = QStringLiteral("a reading late, commands behind it");
        a.muster = QStringLiteral("every reading %1 late, commands behind it, the rest prompt").arg(f);
        break;
    }
    case 1: {
        static constexpr double Faktoren[] = {2.2, 3.5, 5.0};
        const double f = z.ja(0.5) ? Faktoren[z.ganz(3)] : tausendstel(z.gleich(2.2, 5.0));
        for (Antwortplan& p : a.plan)
            p = spaet(f);
        a.rest = spaet(f);
        a.familie = QStringLiteral("every reply 2.2-5 time-outs late");
        a.muster = QStringLiteral("every reply %1 time-outs late").arg(f);
        break;
    }
    case 2: {
        // Replies prompt, late by up to three time-outs or unheard, on a
        // machine whose waits wake 100-500 ms after the bytes came.
        for (Antwortplan& p : a.plan) {
            // 30% late by 0.5-3 time-outs, 10% unheard, the rest prompt.
            const int w = z.ganz(100);
            if (w < 30)
                p = spaet(z.gleich(0.5, 3.0));
            else if (w < 40)
                p.gehoert = false;
        }
        // Because aufwachen is now non-zero, the busy-machine draw at the end of ablaufAusSaat is
        // skipped for this schedule.
        a.aufwachen = tausendstel(z.gleich(0.1, MaxAufwachen));
        a.familie = QStringLiteral("waits wake 100-500 ms late");
        a.muster = QStringLiteral("replies prompt, up to 3 late or unheard; waits wake %1 s late").arg(a.aufwachen);
        break;
    }
    default: {
        // Effects whose acknowledgement is late, cut, or begun just before
        // the attempt's time-out and ended after it (the resend crosses it).
        for (int k = 0; k < 32; ++k) {
            // prompt() is drawn first for every entry, even one that is replaced below, so each of
            // the 32 entries consumes the same draws up to the weight.
            Antwortplan p = prompt();
            const int w = z.ganz(100);
            if (w < 30) {
                p = spaet(z.gleich(1.0, 5.0));
            } else if (w < 55) {
                p.form = Form::Abgebrochen;
                p.teil = 1 + z.ganz(6);
            } else if (w < 80) {
                // Starts at 0.90-0.999 of the time-out and splits after 1-4 bytes with a 50-600 ms
                // gap, so the rest of the reply can arrive after the time-out has passed. The
                // remaining 20% stay prompt.
                p = spaet(z.gleich(0.90, 0.999));
                p.form = Form::Geteilt;
                p.teil = 1 + z.ganz(4);
                p.luecke = tausendstel(z.gleich(0.05, 0.6));
            }
            a.quittungen.append(p);
        }
        a.familie = QStringLiteral("acknowledgements late, cut or crossing the resend");
        a.muster = a.familie;
        break;
    }
    }
}
} // namespace

// Each call with the same saat and modi returns the same schedule.
Ablauf ablaufAusSaat(quint64 saat, Geraet g, int modi)
{
    Zufall z(saat);
    Ablauf a;
    a.saat = saat;
    a.geraet = g;
    // The mode draw happens only when modi is 0. Passing a mode therefore shifts every later draw,
    // and the same seed gives a different schedule.
    a.modi = modi != 0 ? modi : z.ja(0.8) ? Modus223 : Modus95;
    a.transaktionen = transaktionenZiehen(z, g);
    const qsizetype n = a.transaktionen.size() * 3 + 4;

    auto prompt = [&z] { return promptZiehen(z); };
    // Lateness in time-outs, capped at MaxSpaet and rounded to milliseconds.
    auto spaet = [](double f) { return inZeitgrenzen(tausendstel(std::min(f, MaxSpaet))); };
    // Lateness as the tables have it, exactly one and two time-outs
    // among them and a hair more (the reply comes just after the next
    // attempt went out, and looks like its own), or anywhere from one to
    // five.
    auto faktor = [&z] {
        // Half the time one of these table values, otherwise uniform from 1 to 5.
        static constexpr double Werte[] = {1.0, 1.003, 1.1, 1.25, 1.5, 2.0, 2.003, 2.2, 3.0, 3.5, 5.0};
        return z.ja(0.5) ? Werte[z.ganz(int(std::size(Werte)))] : tausendstel(z.gleich(1.0, 5.0));
    };
    QString muster;
    a.rest = prompt();
    for (qsizetype i = 0; i < n; ++i)
        a.plan.append(prompt());
    // Patterns start in the first half of the plan.
    const int ab = z.ganz(int(std::max<qsizetype>(1, n / 2)));
    switch (z.ganz(10)) {
    case 0:
        muster = QStringLiteral("prompt");
        a.familie = muster;
        break;
    case 1: {
        const double f = faktor();
        a.plan[ab] = spaet(f);
        muster = QStringLiteral("one reply %1 late at #%2").arg(f).arg(ab + 1);
        a.familie = QStringLiteral("one reply late");
        break;
    }
    case 2: {
        const double f = faktor();
        for (qsizetype i = ab; i < n; ++i)
            a.plan[i] = spaet(f);
        a.rest = spaet(f);
        muster = QStringLiteral("suddenly %1 late from #%2").arg(f).arg(ab + 1);
        a.familie = QStringLiteral("suddenly late");
        break;
    }
    case 3: {
        const double f0 = tausendstel(z.gleich(0.0, 1.0)), d = tausendstel(z.gleich(0.1, 0.8));
        for (qsizetype i = ab; i < n; ++i)
            a.plan[i] = spaet(f0 + d * double(i - ab));
        a.rest = spaet(5.0);
        muster = QStringLiteral("growing %1 + %2 a command from #%3").arg(f0).arg(d).arg(ab + 1);
        a.familie = QStringLiteral("growing lateness");
        break;
    }
    case 4: {
        const double f0 = tausendstel(z.gleich(2.0, 5.0)), d = tausendstel(z.gleich(0.1, 0.8));
        // Stops before the lateness reaches zero, and later plans stay prompt. For example, f0 =
        // 2.0 and d = 0.8 give 2.0, 1.2 and 0.4, then -0.4 ends the loop.
        for (qsizetype i = ab; i < n && f0 - d * double(i - ab) > 0; ++i)
            a.plan[i] = spaet(f0 - d * double(i - ab));
        muster = QStringLiteral("shrinking %1 - %2 a command from #%3").arg(f0).arg(d).arg(ab + 1);
        a.familie = QStringLiteral("shrinking lateness");
        break;
    }
    case 5:
        for (qsizetype i = 0; i < n; ++i) {
            const int w = z.ganz(100);
            // 40% stay prompt, 10% are exactly one time-out late, 10% exactly two, and the rest
            // 0.2-5 time-outs late.
            if (w >= 40)
                a.plan[i] = spaet(w < 50 ? 1.0 : w < 60 ? 2.0 : tausendstel(z.gleich(0.2, 5.0)));
        }
        muster = QStringLiteral("jumping from command to command");
        a.familie = QStringLiteral("jumping lateness");
        break;
    case 6: {
        // 1 to 8 silent replies; bis can pass n, and the loop still stops at n.
        const int bis = ab + 1 + z.ganz(8);
        const bool spaeter = z.ja(0.5);
        const double f = faktor();
        for (qsizetype i = ab; i < n; ++i) {
            if (i < bis)
                a.plan[i].gehoert = false;
            else if (spaeter)
                a.plan[i] = spaet(f);
        }
        if (spaeter)
            a.rest = spaet(f);
        muster = QStringLiteral("silent #%1-#%2, then %3")
                     .arg(ab + 1)
                     .arg(bis)
                     .arg(spaeter ? QStringLiteral("%1 late").arg(f) : QStringLiteral("prompt"));
        a.familie = spaeter ? QStringLiteral("silence then late") : QStringLiteral("silence then prompt");
        break;
    }
    case 7:
        for (Antwortplan& p : a.plan)
            p.gehoert = false;
        a.rest.gehoert = false;
        muster = QStringLiteral("never answers");
        a.familie = muster;
        break;
    case 8: {
        // The first transaction fails on a fresh port, and the reply to its
        // last attempt comes just after that attempt's time-out.
        const double f = tausendstel(z.gleich(1.01, 1.05));
        // Index of the first transaction's last attempt: 0 for the meter and 2 for the others. The
        // attempts before it go unheard.
        const int letzter = g == Geraet::Entfernung ? 0 : 2;
        for (int i = 0; i < letzter; ++i)
            a.plan[i].gehoert = false;
        a.plan[letzter] = spaet(f);
        muster = QStringLiteral("fresh port, first reply %1 late").arg(f);
        a.familie = QStringLiteral("fresh port, first reply just late");
        break;
    }
    default: {
        // Seconds, not time-outs, because inZeitgrenzen stays false.
        const double s = tausendstel(z.gleich(0.05, 0.6));
        for (Antwortplan& p : a.plan)
            p.spaet = s;
        a.rest.spaet = s;
        muster = QStringLiteral("every reply %1 s late").arg(s);
        a.familie = QStringLiteral("every reply seconds late");
        break;
    }
    }
    // What else goes wrong on the wire, at a rate per reply.
    static constexpr double Raten[] = {0, 0, 0.05, 0.2};
    // Each rate is 0 half the time, otherwise 5% or 20%; noise is halved and joined replies are
    // raised by half. These apply to a.plan only, never to a.rest.
    const double ueberhoert = Raten[z.ganz(4)], abgebrochen = Raten[z.ganz(4)], geteilt = Raten[z.ganz(4)],
                 rauschen = Raten[z.ganz(4)] / 2, zusammen = Raten[z.ganz(4)] * 1.5;
    for (Antwortplan& p : a.plan) {
        if (z.ja(ueberhoert))
            p.gehoert = false;
        // Cut and split exclusive; the split draw happens only when the reply was not cut.
        if (z.ja(abgebrochen)) {
            p.form = Form::Abgebrochen;
            p.teil = 1 + z.ganz(40);
        } else if (z.ja(geteilt)) {
            p.form = Form::Geteilt;
            p.teil = 1 + z.ganz(40);
            p.luecke = tausendstel(z.ja(0.7) ? z.gleich(0.001, 0.05) : z.gleich(0.05, 2.0));
        }
        if (z.ja(rauschen))
            p.rauschen = 1 + z.ganz(8);
        p.mitVoriger = z.ja(zusammen);
    }
    // Drawn after all of the above, so that a seed keeps what it drew
    // before these were added: an instrument that hears nothing while it
    // owes a reply; a receiver that measures before it answers a reading
    // (the polls behind it wait on the wire); replies later than the
    // program promises to tell apart, once or from one command on.
    a.taubWennBeschaeftigt = z.ja(0.15);
    // Receiver only: the measuring delay is 0.3-2.2 s.
    if (g == Geraet::Empfaenger && z.ja(0.25))
        a.messzeit = tausendstel(z.gleich(0.3, 2.2));
    // 10% of seeds get lateness of 5.5 time-outs up to MaxSpaet, either on one reply or from that
    // reply on, including a.rest. Whether each reply is heard is left as it was.
    if (z.ja(0.1)) {
        const double f = tausendstel(z.gleich(5.5, MaxSpaet));
        const bool fortan = z.ja(0.5);
        const qsizetype von = z.ganz(int(n));
        for (qsizetype i = von; i < (fortan ? n : von + 1); ++i) {
            a.plan[i].spaet = f;
            a.plan[i].inZeitgrenzen = true;
        }
        if (fortan) {
            a.rest.spaet = f;
            a.rest.inZeitgrenzen = true;
        }
        muster += QStringLiteral(", %1 %2 late %3 #%4")
                      .arg(fortan ? QStringLiteral("then") : QStringLiteral("one reply"))
                      .arg(f)
                      .arg(fortan ? QStringLiteral("from") : QStringLiteral("at"))
                      .arg(von + 1);
    }
    QStringList dazu;
    if (a.taubWennBeschaeftigt)
        dazu << QStringLiteral("deaf while busy");
    if (a.messzeit > 0)
        dazu << QStringLiteral("measures %1 s").arg(a.messzeit);
    const std::pair<const char*, double> raten[] = {
        {"unheard", ueberhoert}, {"cut", abgebrochen}, {"split", geteilt}, {"noise", rauschen},
        {"joined", zusammen}};
    for (const auto& [name, rate] : raten)
        if (rate > 0)
            dazu << QStringLiteral("%1 %2").arg(QLatin1String(name), prozent(rate));
    // Traits are appended after "; ", for example "prompt; deaf while busy, unheard 20%". Rates of
    // 0 are omitted.
    a.muster = dazu.isEmpty() ? muster : muster + QStringLiteral("; ") + dazu.join(QStringLiteral(", "));
    // The family may replace the plan, rest, traits, muster and familie drawn so far. In the 30%
    // where it draws nothing, everything above stands.
    familieZiehen(z, a);
    // Drawn last as well: a busy machine, whose waits wake up late.
    if (a.aufwachen == 0 && z.ja(0.2)) {
        // Half the time 1-50 ms, otherwise 0.1 s up to MaxAufwachen.
        a.aufwachen = tausendstel(z.ja(0.5) ? z.gleich(0.001, 0.05) : z.gleich(0.1, MaxAufwachen));
        a.muster += QStringLiteral("; waits wake %1 s late").arg(a.aufwachen);
    }
    return a;
}

namespace {

// Reads bytes in order and returns 0 past the end, so truncated input decodes as if padded with
// zeros.
class Leser {
public:
    explicit Leser(QByteArrayView b) : m_b(b) {}
    int byte() { return m_pos < m_b.size() ? quint8(m_b[m_pos++]) : 0; }
    int wort()
    {
        // lo is read in its own statement because the evaluation order of two byte() calls in one
        // expression is unspecified. Words are little-endian.
        const int lo = byte();
        return lo | (byte() << 8);
    }

private:
    QByteArrayView m_b;
    qsizetype m_pos = 0;
};

void wortDazu(QByteArray& b, double v)
{
    // Milliseconds, clamped to 0-65535, low byte first. For example, 1.25 becomes 1250, written as
    // 0xE2 then 0x04; negative values become 0 and anything above 65.535 s is clamped.
    const int w = int(std::clamp<qint64>(std::llround(v * 1000.0), 0, 65535));
    b.append(char(w & 0xFF)).append(char(w >> 8));
}

// Every count is written in a single byte, and the reader takes it modulo the limit plus one, so
// it never exceeds these limits.
constexpr int MaxTransaktionen = 40;
constexpr int MaxPlan = 128;
constexpr int MaxEigene = 32;

// Seven bytes per plan: flags, lateness word, part length, gap word, noise byte.
Antwortplan planLesen(Leser& l)
{
    Antwortplan p;
    const int f = l.byte();
    // The bit is set when the command is unheard, so an all-zero flag byte means a heard, whole
    // reply.
    p.gehoert = (f & 1) == 0;
    p.inZeitgrenzen = (f & 2) != 0;
    p.mitVoriger = (f & 4) != 0;
    const int form = (f >> 3) & 3;
    // Form code 3 is never written and reads as whole.
    p.form = form == 1 ? Form::Geteilt : form == 2 ? Form::Abgebrochen : Form::Ganz;
    p.spaet = l.wort() / 1000.0;
    p.teil = std::max(1, l.byte());
    // A reply begun comes whole within the gap the schedules draw (at most
    // 2 s): later, its rest is another reply's.
    p.luecke = std::min(l.wort() / 1000.0, 2.0);
    // Reduced to 0-8, the range planSchreiben writes.
    p.rauschen = l.byte() % 9;
    return p;
}

// Exact inverse of planLesen for values within range: part length is clamped to 1-255 and noise to
// 0-8.
void planSchreiben(QByteArray& b, const Antwortplan& p)
{
    const int form = p.form == Form::Geteilt ? 1 : p.form == Form::Abgebrochen ? 2 : 0;
    b.append(char((p.gehoert ? 0 : 1) | (p.inZeitgrenzen ? 2 : 0) | (p.mitVoriger ? 4 : 0) | (form << 3)));
    wortDazu(b, p.spaet);
    b.append(char(std::clamp(p.teil, 1, 255)));
    wortDazu(b, p.luecke);
    b.append(char(std::clamp(p.rauschen, 0, 8)));
}

} // namespace

Ablauf ablaufAusBytes(QByteArrayView bytes)
{
    Leser l(bytes);
    Ablauf a;
    // Modulo 3 maps any byte to one of the three instruments, and modi becomes 1 to 3, the inverse
    // of modi - 1 in ablaufBytes.
    a.geraet = Geraet(l.byte() % 3);
    a.modi = l.byte() % 3 + 1;
    // Each transaction takes a command index reduced into the instrument's table, a value byte
    // used only by SP4, and a pause word.
    for (int n = l.byte() % (MaxTransaktionen + 1); n > 0; --n) {
        const int index = l.byte() % befehlAnzahl(a.geraet);
        const int wert = l.byte();
        const double pause = l.wort() / 1000.0;
        a.transaktionen.append(Transaktion{befehlText(a.geraet, index, wert), pause});
    }
    for (int n = l.byte() % (MaxPlan + 1); n > 0; --n)
        a.plan.append(planLesen(l));
    a.rest = planLesen(l);
    // Added later: inputs that end before them are as they were.
    a.taubWennBeschaeftigt = (l.byte() & 1) != 0;
    a.messzeit = std::min(l.wort() / 1000.0, 5.0);
    a.aufwachen = std::min(l.wort() / 1000.0, MaxAufwachen);
    for (QList<Antwortplan>* eigene : {&a.lesungen, &a.quittungen})
        for (int n = l.byte() % (MaxEigene + 1); n > 0; --n)
            eigene->append(planLesen(l));
    // saat and familie stay default because the bytes do not carry them.
    a.muster = QStringLiteral("from bytes");
    if (a.aufwachen > 0)
        a.muster += QStringLiteral("; waits wake %1 s late").arg(a.aufwachen);
    return a;
}

// Stores a schedule in the layout ablaufAusBytes reads. Transactions, plans and each extra list
// are truncated to their limits, and the pattern texts and seed are not stored.
QByteArray ablaufBytes(const Ablauf& a)
{
    QByteArray b;
    b.append(char(a.geraet)).append(char(a.modi - 1));
    const auto t = a.transaktionen.mid(0, MaxTransaktionen);
    b.append(char(t.size()));
    for (const Transaktion& x : t) {
        int wert = 0;
        // A command not found in the tables is stored as index 0 and reads back as a different
        // command.
        b.append(char(befehlIndex(a.geraet, x.befehl, wert))).append(char(wert));
        wortDazu(b, x.pause);
    }
    const auto plan = a.plan.mid(0, MaxPlan);
    b.append(char(plan.size()));
    for (const Antwortplan& p : plan)
        planSchreiben(b, p);
    planSchreiben(b, a.rest);
    const bool eigene = !a.lesungen.isEmpty() || !a.quittungen.isEmpty();
    // The tail is written only as far as it holds non-zero data. ablaufAusBytes reads absent bytes
    // as zero, so omitting the tail loses nothing. Each field is written whenever a later field
    // must be, so positions stay aligned.
    if (a.taubWennBeschaeftigt || a.messzeit > 0 || a.aufwachen > 0 || eigene) {
        b.append(char(a.taubWennBeschaeftigt ? 1 : 0));
        wortDazu(b, a.messzeit);
    }
    if (a.aufwachen > 0 || eigene)
        wortDazu(b, a.aufwachen);
    if (eigene)
        for (const QList<Antwortplan>* liste : {&a.lesungen, &a.quittungen}) {
            const auto plaene = liste->mid(0, MaxEigene);
            b.append(char(plaene.size()));
            for (const Antwortplan& p : plaene)
                planSchreiben(b, p);
        }
    return b;
}

} // namespace lunqar::modell
