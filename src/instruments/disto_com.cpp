#include "instruments/disto_com.h"
#include "core/utilities.h"

#include "core/message_service.h"
#include "instruments/lunqar_com.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/werte.h"

#include <optional>

namespace lunqar {

using namespace instr;

namespace {

// Longest line the meter sends; anything longer without a line end is noise.
constexpr int MaxZeile = 256;

// When the meter's port was last closed, by whichever control: there is one
// meter, and every window reaches it through a control of its own. A model
// of the meter is a device of its own, on a clock of its own.
double g_geschlossenUm = -1e9;
quint64 g_geschlossenAn = 0;
} // namespace

int DistoOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                 DistoAntwort& r)
{
    KommReset(r);
    DistoSchliessen(port);
    // The meter needs its pause between a closing and the next opening; a
    // port closed long ago, or never opened, has had it.
    if (port.geraeteKennung() == g_geschlossenAn)
        port.pausieren(instrumente().distoPauseSchliessen - (port.jetzt() - g_geschlossenUm));
    return kanalOeffnen(port, portNr, settings, id, r);
}

void DistoSchliessen(SerialPortControl& port)
{
    if (!port.istOffen())
        return;
    port.schliessen();
    g_geschlossenUm = port.jetzt();
    g_geschlossenAn = port.geraeteKennung();
}

namespace {
// A command's kind (see Versuch): "g" is answered with a distance, the
// others with an acknowledgement; an error reply may answer any.
constexpr int ArtDistanz = 1;
int befehlsArt(const QString& befehl)
{
    return befehl.startsWith(QLatin1Char('g')) ? ArtDistanz : 0;
}

// A distance line (from its "31.." on) with all its digits, as a number.
std::optional<double> distanz(QByteArrayView inhalt)
{
    if (inhalt.size() < 15)
        return std::nullopt;
    return zahlFeld(inhalt.sliced(7, 8));
}

// The complete lines of the buffer in order. An acknowledgement or a distance
// is a good reply. An error reply (counted with its number) or a damaged line
// (counted in AnzBCC) is a reply too, but no good. Lines of three characters
// or fewer are no reply, unless they end in the acknowledgement's "?"; a
// reply still arriving waits for its line end. A reply that is not this
// attempt's (Versuch) is dropped unread. On a port the pass stops at the
// reply the book takes for the attempt and leaves the lines after it for the
// next pass; without a port the first good line ends the pass, and the bad
// ones before it are counted and passed over.
Lesung distoZeilen(DistoAntwort& r, Versuch& v)
{
    qsizetype pos = 0; // start of the first line not read yet
    // The attempt ends with the line just read: on a port what follows it
    // stays for the next pass.
    auto genommen = [&](Lesung l) {
        if (v.mitPort())
            r.Puffer.remove(0, pos);
        else
            r.Puffer.clear();
        return l;
    };
    // Each distance's start in `vorn` was cut off by what came after it:
    // the meter answered a command of its kind with each, in order.
    auto abgebrochene = [&](QByteArrayView vorn) {
        for (qsizetype p = vorn.indexOf("31.."); p >= 0; p = vorn.indexOf("31..", p + 4))
            v.abgebrochene([](int art) { return art == ArtDistanz; },
                           r.Puffer.size() - (vorn.data() + p - r.Puffer.constData()));
    };
    for (;;) {
        const qsizetype lf = v.vorbei() ? -1 : r.Puffer.indexOf('\n', pos);
        if (lf < 0) {
            r.Puffer.remove(0, pos);
            // Whole lines left for the next pass are replies, not one line
            // too long. The start of a distance at its end is no noise: its
            // end may still come.
            if (r.Puffer.size() > MaxZeile && !r.Puffer.contains('\n')) {
                fehlerZaehlen(r, Fehler::Typ);
                const qsizetype start = r.Puffer.lastIndexOf("31..");
                abgebrochene(QByteArrayView(r.Puffer).first(qMax<qsizetype>(start, 0)));
                if (start >= 0 && r.Puffer.size() - start <= MaxZeile)
                    r.Puffer.remove(0, start);
                else
                    r.Puffer.clear();
            }
            return Lesung::Offen;
        }
        const QByteArrayView zeile(r.Puffer.constData() + pos, lf + 1 - pos);
        pos = lf + 1;
        QByteArrayView inhalt = zeile.first(zeile.size() - 1);
        if (inhalt.endsWith('\r'))
            inhalt.chop(1);
        // What came of a reply that never ended, or noise, does not spoil the
        // reply after it: an acknowledgement at the line's end (also after
        // the "?" of one cut off), a distance from its "31.." on.
        const bool quittung = (zeile.size() == 3 && zeile.contains('?')) || inhalt.endsWith('?');
        if (!quittung && inhalt.size() <= 3)
            continue;
        // A line that holds more than one distance's start ends with the
        // reply: what stands before it is the start of one that never ended
        // (or noise), which can have whole digits of its own.
        if (!quittung) {
            for (qsizetype p = inhalt.lastIndexOf("31.."); p > 0; p = inhalt.lastIndexOf("31..", p - 1))
                if (distanz(inhalt.sliced(p))) {
                    abgebrochene(inhalt.first(p));
                    inhalt = inhalt.sliced(p);
                    break;
                }
        }
        // Bytes from the reply's first one to the end of what was read: an
        // acknowledgement begins at its "?".
        const qsizetype frage = inhalt.lastIndexOf('?');
        const char* anfang = quittung ? inhalt.data() + frage : inhalt.data();
        const qsizetype abEnde = r.Puffer.size() - (anfang - r.Puffer.constData());
        const qsizetype nachEnde = r.Puffer.size() - pos;
        if (quittung) {
            abgebrochene(inhalt.first(frage));
            if (!v.eigene([](int art) { return art != ArtDistanz; }, abEnde, nachEnde))
                continue;
            return genommen(Lesung::Gut);
        }
        if (inhalt.startsWith("31..")) {
            if (!v.eigene([](int art) { return art == ArtDistanz; }, abEnde, nachEnde))
                continue;
            // A distance line without all its digits, or with digits that are
            // no number, is damaged: no distance, and the meter is asked again.
            const auto wert = distanz(inhalt);
            if (!wert) {
                ++r.AnzBCC;
                if (v.mitPort())
                    return genommen(Lesung::Verworfen);
                continue;
            }
            r.RahmenText = QString::fromLatin1(inhalt.sliced(7, 8));
            r.Wert3 = *wert;
            return genommen(Lesung::Gut);
        }
        if (!v.eigene([](int) { return true; }, abEnde, nachEnde))
            continue;
        // An error reply: its number in characters 3-5. A line that carries
        // no number there is no reply of the meter but a damaged one.
        const auto nr = zahlFeld(inhalt.sliced(2, qMin<qsizetype>(3, inhalt.size() - 2)));
        const auto ganz = nr ? runden(*nr, -2147483648LL, 2147483647LL) : std::nullopt;
        if (ganz)
            fehlerZaehlen(r, int(*ganz));
        else
            ++r.AnzBCC;
        if (v.mitPort())
            return genommen(Lesung::Verworfen);
    }
}

// The reading pass.
Lesung DistoLese(SerialPortControl& port, DistoAntwort& r, Versuch& v)
{
    if (!eingangAnhaengen(port, r))
        return Lesung::Verworfen;
    return distoZeilen(r, v);
}

// What the book knows of a meter command: a distance is a reading; the
// others change the meter, and their acknowledgements say only that the
// command before was heard, so each asks its question within its
// transaction too.
Befehlsart distoArt(SerialPortControl& port, const QString& befehl)
{
    Befehlsart b;
    b.art = befehlsArt(befehl);
    b.frage = befehl.toLatin1() + '\0' + port.settings().toLatin1();
    b.nurImAustausch = true;
    b.wirkung = b.art != ArtDistanz;
    return b;
}

// One attempt: `beschaedigt` when it ended on a damaged line, which is
// asked again (an error reply and silence are not). A command that changes
// the meter, held for an earlier acknowledgement, is settled by a "g", whose
// distance is no acknowledgement (and is not kept: it answers nobody's
// question). A "g" held for an earlier one's distance has no harmless
// settling command ("o" would change the meter): it goes itself, and its
// replies do the count.
int distoVersuch(SerialPortControl& port, const QString& befehl, double timeout, DistoAntwort& r,
                 bool wiederholbar, bool& beschaedigt)
{
    const Befehlsart art = distoArt(port, befehl);
    Versuch v(port, art, wiederholbar);
    const QString probeBefehl = QStringLiteral("g\r\n");
    Probe probe;
    probe.befehl = probeBefehl.toLatin1();
    probe.art = distoArt(port, probeBefehl);
    // The meter measures before it answers any command: a settling command
    // waits as long as any.
    probe.timeout = timeout;
    // A distance is stored only when the book takes it for the attempt, so
    // the settling command's own is never kept.
    probe.lesen = [&] { return DistoLese(port, r, v); };
    const qint32 vorher = r.AnzBCC;
    const int erg = versuchen(
        port, befehl.toLatin1(), timeout, r, v, [&] { return DistoLese(port, r, v); },
        [&] {
            if (r.AnzCOM == 0)
                fehlerZaehlen(r, r.Puffer.isEmpty() ? Fehler::KeineAntwort : Fehler::Unvollstaendig);
            return 0;
        },
        art.wirkung ? &probe : nullptr);
    // A damaged line is counted only once the book took it for the
    // attempt, which ends the attempt with it, unanswered.
    beschaedigt = r.AnzBCC != vorher;
    return erg;
}

// Attempts of one transaction: a damaged reply is asked again, as a receiver
// frame with a wrong check character is; silence and error replies are not.
constexpr int DistoVersuche = 3;
} // namespace

int DistoPufferLesen(DistoAntwort& r)
{
    Versuch v;
    return distoZeilen(r, v) == Lesung::Gut ? -1 : 0;
}

int DistoBefehl(SerialPortControl& port, const QString& befehl, double timeout, DistoAntwort& r, int online)
{
    const SerialPortControl::Austausch austausch(port);
    if (!austausch.erhalten()) {
        fehlerZaehlen(r, Fehler::AustauschLaeuft);
        return 0;
    }
    if (online == 0) {
        r.Zustand = QStringLiteral("S");
        meldungen().beep();
        return -1;
    }
    const int portNr = port.portNummer();
    const QString settings = port.settings();
    // The reopening starts the record afresh, but the start of a reply the
    // meter may still be sending is kept: its end comes on the port opened
    // again, and alone it would be read as a damaged line. What waits on
    // the port is read first: the closing would drop it, and with it the
    // end of a start kept, which the next line's end would then complete.
    eingangAufnehmen(port, r);
    const QByteArray angefangen = port.antwortbuch().schuldet(port.jetzt()) ? r.Puffer : QByteArray();
    if (!DistoOeffnen(port, portNr, settings, QStringLiteral("99"), r))
        return 0; // no device: no new distance, and the caller learns it
    r.Puffer = angefangen;
    // The meter measures before it answers; its reply ends the wait, so only
    // a silent meter waits out its measuring time and the time-out.
    const double frist = instrumente().distoMessZeit + timeout;
    // A "g" whose attempt ended on a reply dropped in doubt asks again
    // without counting (each such reply settled an earlier command); a
    // command that changes the meter is not sent again after one.
    const bool wirkung = distoArt(port, befehl).wirkung;
    for (int versuch = 1; versuch <= DistoVersuche; ++versuch) {
        bool beschaedigt = false;
        const int erg = distoVersuch(port, befehl, frist, r, versuch < DistoVersuche, beschaedigt);
        if (!wirkung && port.antwortbuch().zweifel()) {
            --versuch;
            continue;
        }
        if (!beschaedigt)
            return erg;
        // A command that changes the meter was heard when its reply came
        // damaged: it is not sent again.
        if (wirkung)
            break;
    }
    // Damaged (every time, or once after a command that changes the meter):
    // the caller's error handler has a number to show.
    fehlerZaehlen(r, Fehler::Typ);
    return 0;
}

void DistoZeileBeenden(SerialPortControl& port)
{
    port.schreiben(QByteArrayLiteral("\r\n"));
}

} // namespace lunqar
