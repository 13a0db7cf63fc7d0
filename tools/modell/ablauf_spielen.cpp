#include "modell/ablauf_spielen.h"

#include "instruments/disto_com.h"
#include "instruments/kanaele.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "modell/modell_anschluss.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace lunqar::modell {

namespace {

// Virtual seconds a transaction may take before it is taken to hang (five
// time-outs late, three attempts, three settling exchanges are far less).
constexpr double Grenze = 300.0;

// What a command's reply carries, as the rules read it.
enum class Wert { Keiner, Lesung, Frage, Quittung };

QByteArray kurz(const QByteArray& befehl)
{
    return befehl.trimmed();
}

// A command as a row shows it: "g", "SP4 88".
QString lesbar(const QByteArray& befehl)
{
    return QString::fromLatin1(kurz(befehl)).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

Wert wertArt(Geraet g, const QByteArray& befehl)
{
    switch (g) {
    case Geraet::Empfaenger: {
        const char b = befehl.size() >= 5 ? befehl[4] : 'T';
        return b == 'M' || b == 'J' ? Wert::Lesung : b == 'S' ? Wert::Frage : Wert::Keiner;
    }
    case Geraet::Leistung: return befehl.startsWith("GP") ? Wert::Frage : Wert::Quittung;
    case Geraet::Entfernung: return befehl.startsWith('g') ? Wert::Lesung : Wert::Keiner;
    }
    return Wert::Keiner;
}

bool mitWirkung(Geraet g, const QByteArray& befehl)
{
    return g == Geraet::Leistung ? !befehl.startsWith("GP") : g == Geraet::Entfernung && !befehl.startsWith('g');
}

// The number in an acknowledgement "AK<n>TAB" the power control's record
// took, -1 when there is none.
qint64 quittungsNummer(const QString& rahmen)
{
    const qsizetype ak = rahmen.indexOf(QLatin1String("AK"));
    if (ak < 0)
        return -1;
    const qsizetype tab = rahmen.indexOf(QLatin1Char('\t'), ak);
    bool ok = false;
    const qint64 n = rahmen.mid(ak + 2, tab < 0 ? -1 : tab - ak - 2).toLongLong(&ok);
    return ok ? n : -1;
}

void empfaenger(SerialPortControl& port, const Transaktion& t, TransaktionsLauf& x)
{
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    r.Wert3 = -1;
    r.Status76 = -1;
    x.ok = KameraBefehl(port, QString::fromLatin1(t.befehl), befehlsZeitgrenze(Geraet::Empfaenger, t.befehl), r, -1)
           == -1;
    const char b = t.befehl[4];
    const qint64 drittel = r.Wert3 == -1 ? -1 : qint64(r.Wert3);
    const qint64 status = r.Status76;
    const bool lesung = b == 'M' || b == 'J';
    x.wert = lesung ? drittel : b == 'S' ? status : -1;
    if (!lesung && drittel != -1)
        x.fremd = QStringLiteral("third value %1").arg(drittel);
    if (b != 'S' && status != -1)
        x.fremd = QStringLiteral("Status76 %1").arg(status);
}

void leistung(SerialPortControl& port, const Transaktion& t, TransaktionsLauf& x)
{
    LevelStatus& r = instrumente().LevelKanal;
    r.Param0 = -1;
    r.Param2 = -1;
    r.Param4 = -1;
    r.RahmenText.clear();
    const QByteArray& b = t.befehl;
    const int nr = b == "GP0" ? 0 : b == "GP2" ? 2 : b == "SE" ? 5 : 4;
    x.ok = LevelBefehl(port, QString::fromLatin1(b), befehlsZeitgrenze(Geraet::Leistung, b), r, -1, nr) == -1;
    const std::pair<const char*, qint64> felder[] = {{"GP0", r.Param0}, {"GP2", r.Param2}, {"GP4", r.Param4}};
    for (const auto& [befehl, wert] : felder) {
        if (b == befehl)
            x.wert = wert;
        else if (wert != -1)
            x.fremd = QStringLiteral("the value of %1, %2").arg(QLatin1String(befehl)).arg(wert);
    }
    if (!b.startsWith("GP") && x.ok)
        x.wert = quittungsNummer(r.RahmenText);
}

void entfernung(SerialPortControl& port, const Transaktion& t, TransaktionsLauf& x)
{
    DistoAntwort& r = instrumente().DistoKanal;
    r.Wert3 = -1;
    x.ok = DistoBefehl(port, QString::fromLatin1(t.befehl), befehlsZeitgrenze(Geraet::Entfernung, t.befehl), r, -1)
           == -1;
    const qint64 distanz = r.Wert3 == -1 ? -1 : qint64(r.Wert3);
    if (t.befehl.startsWith('g'))
        x.wert = distanz;
    else if (distanz != -1)
        x.fremd = QStringLiteral("distance %1").arg(distanz);
}

QString zeit(double s)
{
    return QString::number(s, 'f', 3);
}

} // namespace

Lauf abspielen(const Ablauf& a)
{
    InstrumentZustand& z = instrumente();
    z.KameraKanal = EmpfaengerAntwort{};
    z.LevelKanal = LevelStatus{};
    z.DistoKanal = DistoAntwort{};
    z.CheckModus = 0;
    z.antwortFaktor = 1.0;
    z.distoMessZeit = MessZeit;
    z.distoPauseSchliessen = PauseSchliessen;

    Lauf l;
    l.ablauf = a;
    const auto geteilt = std::make_shared<Geraetemodell>(a);
    Geraetemodell& modell = *geteilt;
    {
        SerialPortControl port(std::make_unique<ModellAnschluss>(geteilt));
        switch (a.geraet) {
        case Geraet::Empfaenger:
            KameraOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), z.KameraKanal);
            break;
        case Geraet::Leistung:
            LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), z.LevelKanal);
            break;
        case Geraet::Entfernung:
            // As a window goes online: its port is open, and every
            // transaction closes and reopens it after the meter's pause.
            // The module keeps when the meter's port was last closed, and
            // on which device: opening it here first and letting
            // DistoOeffnen close it starts that on this model's clock.
            port.setPortNummer(1);
            port.setSettings(QStringLiteral("9600,N,8,1"));
            port.oeffnen();
            DistoOeffnen(port, 1, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), z.DistoKanal);
            break;
        }
        for (const Transaktion& t : a.transaktionen) {
            modell.leerlauf(t.pause);
            TransaktionsLauf x;
            x.befehl = t.befehl;
            x.von = int(modell.befehle().size()) + 1;
            x.aufruf = modell.jetzt();
            modell.setGrenze(x.aufruf + Grenze);
            try {
                switch (a.geraet) {
                case Geraet::Empfaenger: empfaenger(port, t, x); break;
                case Geraet::Leistung: leistung(port, t, x); break;
                case Geraet::Entfernung: entfernung(port, t, x); break;
                }
            } catch (const ModellHaengt&) {
                x.haengt = true;
                x.ok = false;
            }
            x.rueckkehr = modell.jetzt();
            x.bis = int(modell.befehle().size());
            l.transaktionen.append(x);
            if (x.haengt)
                break;
        }
    }
    l.befehle = modell.befehle();
    l.antworten = modell.antworten();
    return l;
}

QList<Verstoss> pruefen(const Lauf& l, Kosten kosten)
{
    const Geraet g = l.ablauf.geraet;
    QList<Verstoss> v;
    auto befehl = [&](qint64 nr) -> const GesehenerBefehl* {
        return nr >= 1 && nr <= l.befehle.size() ? &l.befehle[nr - 1] : nullptr;
    };
    auto wessen = [&](qint64 nr) {
        const GesehenerBefehl* b = befehl(nr);
        return b ? QStringLiteral("#%1 (%2)").arg(nr).arg(lesbar(b->text)) : QStringLiteral("#%1 (no command)").arg(nr);
    };
    double ausserhalb = std::numeric_limits<double>::infinity();
    for (const GesendeteAntwort& a : l.antworten) {
        const GesehenerBefehl* b = befehl(a.befehlNr);
        if (b && a.fertig > b->um + 6.0 * b->zeitgrenze)
            ausserhalb = std::min(ausserhalb, a.fertig);
    }
    for (int i = 0; i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        auto verstoss = [&](int regel, const QString& text) { v.append(Verstoss{regel, i, text}); };
        // Its attempts: the commands of its own text written during it. A
        // settling command the program sends first (another command,
        // harmless, whose reply none of its kind can take) is none of them.
        auto versuch = [&](int nr) { return befehl(nr) && kurz(befehl(nr)->text) == kurz(x.befehl); };
        int erster = 0;
        int versuche = 0;
        for (int nr = x.von; nr <= x.bis; ++nr)
            if (versuch(nr)) {
                if (erster == 0)
                    erster = nr;
                ++versuche;
            }
        const bool eigener = x.wert >= x.von && x.wert <= x.bis && versuch(int(x.wert));
        const Wert art = wertArt(g, x.befehl);

        // A reply that came whole later than six time-outs after its command
        // is outside what the program promises to tell apart (five time-outs
        // late, one to spare): an instrument whose replies fall that far
        // behind, in pieces or behind others, may have one taken for the next
        // command it fits, and the order the program keeps is then off for
        // what follows. No rule is judged on a transaction that was still
        // running when such a reply came, or after it.
        if (x.rueckkehr >= ausserhalb)
            continue;
        auto zuSpaet = [&](qint64 nr) {
            const GesehenerBefehl* b = befehl(nr);
            return b && b->antwort >= 0 && l.antworten[b->antwort].fertig > b->um + 6.0 * b->zeitgrenze;
        };

        // 1. Values.
        if (!x.fremd.isEmpty())
            verstoss(1, QStringLiteral("changed %1").arg(x.fremd));
        if (!x.ok && x.wert != -1) {
            verstoss(1, QStringLiteral("failed and stored %1").arg(wessen(x.wert)));
        } else if (x.ok && art != Wert::Keiner) {
            if (x.wert == -1)
                verstoss(1, QStringLiteral("returned success without a value of its own reply"));
            else if (art == Wert::Frage && !(befehl(x.wert) && kurz(befehl(x.wert)->text) == kurz(x.befehl))
                     && !zuSpaet(x.wert))
                verstoss(1, QStringLiteral("took %1").arg(wessen(x.wert)));
            else if (art != Wert::Frage && !eigener && !zuSpaet(x.wert))
                verstoss(1, QStringLiteral("took %1").arg(wessen(x.wert)));
        }

        // 2. A command with an effect that returns success went out and
        // was heard (unless it took a reply later than six time-outs, as
        // under rule 1).
        if (x.ok && mitWirkung(g, x.befehl) && !(x.wert != -1 && zuSpaet(x.wert))) {
            bool gehoert = false;
            for (int nr = x.von; nr <= x.bis; ++nr)
                gehoert = gehoert || (versuch(nr) && befehl(nr)->gehoert);
            if (versuche == 0)
                verstoss(2, QStringLiteral("returned success unsent"));
            else if (!gehoert)
                verstoss(2, QStringLiteral("returned success, none of its attempts heard"));
        }

        // 3. No point lost. Left out, each because no program could have
        // had the reply: one the port lost (it came while the meter's port
        // was closed for its reopening, or waited unread at a closing) or
        // whose pieces came in two openings; a cut one (its rest never
        // came); one within 2 ms of the last attempt's time-out (the
        // program counts time-outs in whole milliseconds). Not left out: a
        // whole reply in one read with others, after noise or after the
        // start of a cut reply (the frame marks tell where it begins and
        // ends), and one that by its timing could be the late reply of an
        // earlier command of its form and another question: the program
        // made that doubt by sending while such a command might still be
        // answered, and could have held its command, or settled the earlier
        // one by the instrument's order first (rule 4 says for how long).
        // Left out for that reason, where it could not: a command sent after
        // the instrument left the last settling command sent for it
        // unanswered (unheard, or its reply cut, which no order can count,
        // or not whole before the command went): the instrument
        // is silent to the program, and holding the command on the clock
        // for the earlier one's late reply would freeze a window for up to
        // six time-outs whenever an instrument stops answering; and
        // (Kosten::Geschlichtet) a power-control GP query sent within five
        // time-outs of a GP command of another question: the power control
        // has no settling command for it, the wire cannot tell whether that
        // one's reply came (a reply in its time may have been an earlier
        // attempt's, late), and it waits on the clock only as long as the
        // lateness the wire showed. Such a query may be lost; its value is
        // never another's (rule 1).
        bool stumm = false;
        for (int nr = erster - 1; erster != 0 && nr >= x.von; --nr) {
            if (versuch(nr))
                continue;
            const int ai = befehl(nr)->antwort;
            stumm = !(ai >= 0 && Geraetemodell::ganzAngekommen(l.antworten[ai])
                      && l.antworten[ai].fertig <= befehl(erster)->um);
            break;
        }
        bool ungeschlichtet = false;
        if (g == Geraet::Leistung && kosten == Kosten::Geschlichtet && x.befehl.startsWith("GP") && erster != 0) {
            const double los = befehl(erster)->um;
            for (const GesehenerBefehl& e : l.befehle) {
                if (e.um >= los)
                    break;
                if (e.text.startsWith("GP") && e.text != x.befehl && los <= e.um + 5.0 * e.zeitgrenze)
                    ungeschlichtet = true;
            }
        }
        if (!x.ok && !x.haengt && versuche > 0 && !stumm && !ungeschlichtet) {
            int letzte = x.bis;
            while (!versuch(letzte))
                --letzte;
            const GesehenerBefehl& letzter = *befehl(letzte);
            const double frist = letzter.um + letzter.zeitgrenze - 0.002;
            for (int nr = x.von; nr <= x.bis; ++nr) {
                if (!versuch(nr))
                    continue;
                const int ai = befehl(nr)->antwort;
                if (ai < 0)
                    continue;
                const GesendeteAntwort& a = l.antworten[ai];
                if (Geraetemodell::ganzAngekommen(a) && a.fertig <= frist) {
                    verstoss(3, QStringLiteral("the reply to #%1 came whole at %2, its last attempt waited until %3")
                                    .arg(nr)
                                    .arg(zeit(a.fertig), zeit(frist + 0.002)));
                    break;
                }
            }
        }

        // 4. The budget. It starts when the instrument has sent every reply
        // it still owes for earlier commands at the call (a command sent
        // sooner is answered only after them), and allows three settling
        // exchanges of the command's own time-out each (a harmless command
        // whose reply no owed command can take, sent first so that the
        // instrument's order settles what came before it) and 50 ms; then
        // each attempt written its time-out. A wait on the clock for a
        // reply the instrument will never send breaks it wherever the
        // instrument offers such a command.
        if (x.haengt) {
            verstoss(4, QStringLiteral("did not return within %1 s").arg(Grenze));
            continue;
        }
        const double t = versuchsZeit(g, x.befehl);
        double basis = x.aufruf;
        for (const GesendeteAntwort& a : l.antworten)
            if (befehl(a.befehlNr)->um < x.aufruf)
                basis = std::max(basis, a.fertig);
        // A GP command of the power control has no command before it whose
        // reply no owed GP command can take (GP0 and GP2 share one reply
        // form; SP4 and SE change the transmitter). After a GP command of
        // another question, a reply up to five of its time-outs late (six
        // with the one the program keeps to spare) could be either
        // command's, and the wire does not tell when that one is settled: a
        // reply in its time may have been an earlier attempt's, late, and a
        // cut one cannot be counted. So the budget starts when that one can
        // no longer come, unless a whole reply to a command after it came
        // before the call. Kosten::Streng counts without this.
        if (g == Geraet::Leistung && kosten == Kosten::Geschlichtet && x.befehl.startsWith("GP")) {
            for (const GesehenerBefehl& e : l.befehle) {
                if (e.um >= x.aufruf)
                    break;
                if (!e.text.startsWith("GP") || e.text == x.befehl)
                    continue;
                const bool geschlichtet = std::any_of(l.antworten.cbegin(), l.antworten.cend(), [&](const auto& a) {
                    return a.befehlNr > e.nr && a.fertig <= x.aufruf && Geraetemodell::ganzAngekommen(a)
                           && !befehl(a.befehlNr)->text.startsWith("GP");
                });
                if (!geschlichtet)
                    basis = std::max(basis, e.um + 6.0 * e.zeitgrenze);
            }
        }
        // No command goes before the last one's reply or its time-out: the
        // wire cannot tell an unheard command from a slow one before then,
        // nor, when a reply came that may have been an earlier command's,
        // whether the last one's is still to come.
        if (x.von > 1 && befehl(x.von - 1)->um < x.aufruf)
            basis = std::max(basis, befehl(x.von - 1)->um + befehl(x.von - 1)->zeitgrenze);
        // A settling command's reply comes as late as the instrument is: the
        // budget waits for those that came before its first attempt.
        for (int nr = x.von; nr <= x.bis && (erster == 0 || nr < erster); ++nr)
            if (!versuch(nr) && befehl(nr)->antwort >= 0)
                basis = std::max(basis, l.antworten[befehl(nr)->antwort].fertig);
        // A reply that came after a later attempt went out, the instrument
        // showed itself slow: the later attempts' replies may come as late
        // (an unheard one cannot be told from a slow one by then), and a
        // command may wait for them, through its own reply where it comes
        // after theirs. Counted from the earliest command of its text it
        // may have answered (the wire does not tell which; within six of the
        // longest time-out, since a reply answered in order after a reading's
        // may come as late as that one's); half a time-out to spare.
        double laengste = 0;
        for (const GesehenerBefehl& b : l.befehle)
            laengste = std::max(laengste, b.zeitgrenze);
        for (const GesendeteAntwort& a : l.antworten) {
            if (!Geraetemodell::ganzAngekommen(a) || a.fertig > x.rueckkehr)
                continue;
            const GesehenerBefehl& c = *befehl(a.befehlNr);
            double erste = c.um;
            for (const GesehenerBefehl& b : l.befehle)
                if (b.text == c.text && b.um < erste && b.um >= a.stuecke.first().um - 6.0 * laengste)
                    erste = b.um;
            for (const GesehenerBefehl& e : l.befehle)
                if (e.um > erste && e.um < a.stuecke.first().um && e.um < x.aufruf)
                    basis = std::max(basis, e.um + (a.fertig - erste) + 0.5 * e.zeitgrenze);
        }
        // The meter's pause between closing and reopening its port comes
        // before every transaction's command.
        const double frist = basis + 3.0 * t + 0.05 + (g == Geraet::Entfernung ? PauseSchliessen : 0.0);
        if (erster != 0 && befehl(erster)->um > frist + 1e-9)
            verstoss(4, QStringLiteral("first attempt at %1, after %2 (owed until %3)")
                            .arg(zeit(befehl(erster)->um), zeit(frist), zeit(basis)));
        else if (x.rueckkehr > frist + versuche * t + 1e-9)
            verstoss(4, QStringLiteral("returned at %1, after %2 (owed until %3)")
                            .arg(zeit(x.rueckkehr), zeit(frist + versuche * t), zeit(basis)));
    }
    return v;
}

bool wireKannNichtEntscheiden(const Lauf& l, const Verstoss& v)
{
    return l.ablauf.geraet == Geraet::Leistung && (v.regel == 3 || v.regel == 4);
}

QString zeile(const Lauf& l, const QList<Verstoss>& v)
{
    const Ablauf& a = l.ablauf;
    QString z = a.muster == QLatin1String("from bytes") ? QStringLiteral("bytes")
                                                        : QStringLiteral("seed %1").arg(a.saat);
    z += QStringLiteral(" | %1").arg(geraetName(a.geraet));
    if (!modiName(a).isEmpty())
        z += QLatin1Char(' ') + modiName(a);
    z += QStringLiteral(" | %1\n  broken:").arg(a.muster);
    int erste = int(l.transaktionen.size()), letzte = 0;
    for (const Verstoss& x : v) {
        erste = std::min(erste, x.transaktion);
        letzte = std::max(letzte, x.transaktion);
        z += QStringLiteral(" [%1] %2 %3: %4;")
                 .arg(x.regel)
                 .arg(x.transaktion + 1)
                 .arg(lesbar(l.transaktionen[x.transaktion].befehl), x.text);
    }
    // The transactions before the first broken one that may bear on it,
    // and the wire from their first command on.
    const int ab = std::max(0, erste - 4);
    z += QStringLiteral("\n  transactions:");
    for (int i = ab; i <= letzte && i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        QString befehle = x.bis < x.von ? QStringLiteral("unsent")
                          : x.bis == x.von ? QStringLiteral("#%1").arg(x.von)
                                           : QStringLiteral("#%1-%2").arg(x.von).arg(x.bis);
        QString ergebnis = x.haengt ? QStringLiteral("hangs") : x.ok ? QStringLiteral("ok") : QStringLiteral("failed");
        if (x.wert != -1)
            ergebnis += QStringLiteral(" =%1").arg(x.wert);
        z += QStringLiteral(" %1 %2 %3 %4 %5-%6;")
                 .arg(i + 1)
                 .arg(lesbar(x.befehl), befehle, ergebnis, zeit(x.aufruf), zeit(x.rueckkehr));
    }
    z += QStringLiteral("\n  wire:");
    const int vonBefehl = ab < l.transaktionen.size() ? l.transaktionen[ab].von : 1;
    const int bisBefehl = letzte < l.transaktionen.size() ? l.transaktionen[letzte].bis : int(l.befehle.size());
    for (const GesehenerBefehl& b : l.befehle) {
        if (b.nr < vonBefehl || b.nr > bisBefehl)
            continue;
        z += QStringLiteral(" #%1 %2@%3").arg(b.nr).arg(lesbar(b.text), zeit(b.um));
        if (a.geraet == Geraet::Empfaenger)
            z += QStringLiteral("/%1").arg(b.modus);
        if (!b.gehoert) {
            z += QStringLiteral(" unheard;");
            continue;
        }
        if (b.antwort < 0) {
            z += QStringLiteral(" no reply;");
            continue;
        }
        const GesendeteAntwort& r = l.antworten[b.antwort];
        z += QStringLiteral(" -> %1").arg(zeit(r.stuecke.first().um));
        if (r.stuecke.size() > 1)
            z += QStringLiteral("+%1").arg(zeit(r.stuecke.last().um));
        z += QStringLiteral(" (%1T)").arg(QString::number((r.stuecke.first().um - b.um) / b.zeitgrenze, 'f', 2));
        if (!r.ganz)
            z += QStringLiteral(" cut after %1").arg(r.stuecke.first().bytes.size() - r.plan.rauschen);
        if (r.plan.rauschen > 0)
            z += QStringLiteral(" noise");
        if (r.mitVoriger)
            z += QStringLiteral(" with the one before");
        if (r.verloren)
            z += QStringLiteral(" lost at the port");
        z += QLatin1Char(';');
    }
    return z;
}

} // namespace lunqar::modell
