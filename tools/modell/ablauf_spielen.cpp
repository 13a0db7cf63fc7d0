#include "modell/ablauf_spielen.h"

#include "instruments/disto_com.h"
#include "instruments/kanaele.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "modell/modell_anschluss.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>

namespace lunqar::modell {

namespace {

// The program waits in whole milliseconds: what comes within two of a
// wait's end may still be read by it.
constexpr double Millisekunden = 0.002;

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

void frischeKanaele()
{
    InstrumentZustand& z = instrumente();
    z.KameraKanal = EmpfaengerAntwort{};
    z.LevelKanal = LevelStatus{};
    z.DistoKanal = DistoAntwort{};
    z.CheckModus = 0;
    z.antwortFaktor = 1.0;
    z.distoMessZeit = MessZeit;
    z.distoPauseSchliessen = PauseSchliessen;
}

Lauf abspielen(const Ablauf& a)
{
    frischeKanaele();
    InstrumentZustand& z = instrumente();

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

namespace {

// What a reply can answer, as the rules tell it: the receiver's letter, the
// power control's GP reply or acknowledgement, the meter's distance or
// acknowledgement.
char antwortArt(Geraet g, const QByteArray& befehl)
{
    switch (g) {
    case Geraet::Empfaenger: return befehl.size() >= 5 ? befehl[4] : '?';
    case Geraet::Leistung: return befehl.startsWith("GP") ? 'G' : 'A';
    case Geraet::Entfernung: return befehl.startsWith('g') ? 'g' : 'A';
    }
    return '?';
}

double beginn(const GesendeteAntwort& a)
{
    return a.stuecke.first().um;
}

// The wire as the rules read it: the replies the program may take for
// another command's. The program promises to tell a reply apart when it
// begins no later than six of its command's time-outs after the command,
// or its command's time-out after the reply before it on the wire began
// when that one came within this promise (the instrument answers in
// order). A reply later than that, or a piece of it, may be taken for any
// command still out when it came, and the commands before that one for
// settled: the replies of the commands still out then, when they come, may
// be taken the same way, and so on.
struct Draht {
    QSet<int> fremd;          // commands whose reply may be taken for another's
    QList<int> fremdeAntwort; // ... their replies, indices into Lauf::antworten
};

Draht drahtLesen(const Lauf& l)
{
    Draht d;
    QSet<int> verschoben;
    // Still out when the reply `i` came: sent before it was whole, and no
    // reply to it or to a later command came before it on the wire.
    auto aus = [&](const GesehenerBefehl& b, int i) {
        return b.um < l.antworten[i].fertig
               && std::none_of(l.antworten.cbegin(), l.antworten.cbegin() + i,
                               [&](const auto& r) { return r.befehlNr >= b.nr; });
    };
    bool voriggehalten = false; // the reply before came within the promise
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& a = l.antworten[i];
        const GesehenerBefehl& c = l.befehle[a.befehlNr - 1];
        double frist = c.um + 6.0 * c.zeitgrenze;
        if (voriggehalten)
            frist = std::max(frist, beginn(l.antworten[i - 1]) + c.zeitgrenze);
        voriggehalten = beginn(a) <= frist;
        if (voriggehalten && !verschoben.contains(c.nr))
            continue;
        d.fremd.insert(c.nr);
        d.fremdeAntwort.append(i);
        for (const GesehenerBefehl& b : l.befehle)
            if (b.nr != c.nr && aus(b, i))
                verschoben.insert(b.nr);
    }
    return d;
}

// What a program that knows only the instrument's order and its promise
// can tell of each whole reply, in the order they came: it may answer any
// command of its form after the earliest one the reply before may answer,
// sent before it was whole, whose reply may still come (six of its
// time-outs after it, or its time-out after the latest the reply to the
// command before it could come, while that one may still be answered, or
// after the reply before came); it can be taken when all of those ask its
// own command's question. A reply is judged by when it may have begun,
// which a program reading at the end of a wait for data knows within
// `Aufwachen`.
struct Ordnung {
    QList<bool> eindeutig; // per reply, indices as Lauf::antworten
    // After each whole reply (when it was whole): every command up to this
    // one is settled by the order.
    QList<std::pair<double, int>> geschlichtet;
    // The commands settled by the order at `t`: the number of the last.
    int bis(double t) const
    {
        int nr = 0;
        for (const auto& [um, n] : geschlichtet)
            if (um <= t)
                nr = n;
        return nr;
    }
    // Per command, from #1: the latest its reply may begin as the program
    // sets it when the command goes out; and when each whole reply was read.
    QList<double> frist;
    QList<double> gelesen;
    // Until when, as the program knows at `t`, the reply to command `nr`
    // may come: its window, or its time-out after the last reply read.
    double fensterEnde(int nr, double t) const
    {
        double zuletzt = -1e9;
        for (const double g : gelesen)
            if (g <= t)
                zuletzt = std::max(zuletzt, g);
        return std::max(frist[nr - 1], zuletzt + zeitgrenzen[nr - 1]);
    }
    QList<double> zeitgrenzen;
};

constexpr double Aufwachen = 0.05;

Ordnung ordnungLesen(const Lauf& l, const QList<int>& austauschVon)
{
    const Geraet g = l.ablauf.geraet;
    auto art = [&](const GesehenerBefehl& b) { return QByteArray(1, antwortArt(g, b.text)) + QByteArray::number(b.modus); };
    // The same question: the same command, and for a reading or a command
    // with an effect the same transaction.
    auto gleich = [&](const GesehenerBefehl& a, const GesehenerBefehl& b) {
        const bool imAustausch = wertArt(g, a.text) == Wert::Lesung || mitWirkung(g, a.text);
        return kurz(a.text) == kurz(b.text) && (!imAustausch || austauschVon[a.nr - 1] == austauschVon[b.nr - 1]);
    };
    Ordnung o;
    o.eindeutig = QList<bool>(l.antworten.size(), false);
    QList<double>& frist = o.frist;
    frist = QList<double>(l.befehle.size(), 0.0);
    for (const GesehenerBefehl& c : l.befehle)
        o.zeitgrenzen.append(c.zeitgrenze);
    int frueheste = 0;  // the reply before may answer no command before this one
    double vorher = -1e9; // when the reply before began
    qsizetype b = 0;    // the next command to go out
    auto fristSetzen = [&](qsizetype k) {
        const GesehenerBefehl& c = l.befehle[k];
        frist[k] = c.um + 6.0 * c.zeitgrenze;
        if (k > 0 && k >= frueheste)
            frist[k] = std::max(frist[k], std::max(frist[k - 1], vorher + l.befehle[k - 1].zeitgrenze) + c.zeitgrenze);
    };
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& r = l.antworten[i];
        // Every reply the port took whole counts in the order, also one whose
        // pieces came in two openings: the program keeps what came before it
        // reopens the port, and is told by it as much as the wire tells.
        if (!r.ganz || r.verloren || r.angekommen != r.stuecke.size())
            continue;
        // The commands that went out before it was whole, each with its
        // window as the program sets it when it sends it.
        for (; b < l.befehle.size() && l.befehle[b].um < r.fertig; ++b)
            fristSetzen(b);
        const GesehenerBefehl& c = l.befehle[r.befehlNr - 1];
        // The program reads what comes while a transaction runs at once;
        // what comes between two, when the next begins: it may have begun
        // at any time since the one before returned.
        double ab = beginn(r) - Aufwachen;
        double gelesen = r.fertig;
        const auto lauf = std::find_if(l.transaktionen.cbegin(), l.transaktionen.cend(),
                                       [&](const TransaktionsLauf& x) { return x.rueckkehr >= r.fertig; });
        if (lauf != l.transaktionen.cend() && lauf->aufruf > r.fertig) {
            gelesen = lauf->aufruf;
            ab = lauf == l.transaktionen.cbegin() ? 0.0 : std::prev(lauf)->rueckkehr;
        }
        bool eindeutig = true;
        int erste = c.nr;
        for (qsizetype k = frueheste; k < b; ++k) {
            const GesehenerBefehl& e = l.befehle[k];
            if (art(e) != art(c) || ab > std::max(frist[k], vorher + e.zeitgrenze))
                continue;
            erste = std::min(erste, e.nr);
            eindeutig = eindeutig && gleich(e, c);
        }
        o.eindeutig[i] = eindeutig;
        frueheste = erste;
        o.geschlichtet.append({r.fertig, erste - 1});
        o.gelesen.append(gelesen);
        vorher = gelesen;
    }
    for (; b < l.befehle.size(); ++b)
        fristSetzen(b);
    return o;
}

} // namespace

QList<Verstoss> pruefen(const Lauf& l, Kosten kosten)
{
    const Geraet g = l.ablauf.geraet;
    const Draht draht = drahtLesen(l);
    // Per command: its transaction, each settling command one of its own.
    QList<int> austauschVon;
    for (const GesehenerBefehl& b : l.befehle)
        austauschVon.append(-b.nr);
    for (int i = 0; i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        for (int nr = x.von; nr <= x.bis; ++nr)
            if (kurz(l.befehle[nr - 1].text) == kurz(x.befehl))
                austauschVon[nr - 1] = i;
    }
    const Ordnung ordnung = ordnungLesen(l, austauschVon);
    QList<Verstoss> v;
    auto befehl = [&](qint64 nr) -> const GesehenerBefehl* {
        return nr >= 1 && nr <= l.befehle.size() ? &l.befehle[nr - 1] : nullptr;
    };
    auto wessen = [&](qint64 nr) {
        const GesehenerBefehl* b = befehl(nr);
        return b ? QStringLiteral("#%1 (%2)").arg(nr).arg(lesbar(b->text)) : QStringLiteral("#%1 (no command)").arg(nr);
    };
    // Per command: when the first attempt of its transaction went out (a
    // settling command: itself).
    QList<double> erstesDerTransaktion;
    for (const GesehenerBefehl& b : l.befehle)
        erstesDerTransaktion.append(b.um);
    for (const TransaktionsLauf& x : l.transaktionen) {
        double erstes = -1;
        for (int nr = x.von; nr <= x.bis; ++nr)
            if (kurz(befehl(nr)->text) == kurz(x.befehl)) {
                if (erstes < 0)
                    erstes = befehl(nr)->um;
                erstesDerTransaktion[nr - 1] = erstes;
            }
    }
    // The lateness each whole reply showed, in time-outs of its command,
    // when it came; and the longest time-out.
    QList<std::pair<double, double>> anteile;
    for (const GesendeteAntwort& r : l.antworten)
        if (Geraetemodell::ganzAngekommen(r))
            anteile.append({r.fertig, (r.fertig - erstesDerTransaktion[r.befehlNr - 1]) / befehl(r.befehlNr)->zeitgrenze});
    double laengste = 0;
    for (const GesehenerBefehl& b : l.befehle)
        laengste = std::max(laengste, b.zeitgrenze);
    for (int i = 0; i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        // A reply the program may take for another command's (see Draht)
        // that came while it ran: what it did is not judged against the
        // replies it took or waited for, only against what it stored.
        bool fremdeDabei = false;
        bool fremdeQuittung = false;
        for (const int ai : draht.fremdeAntwort) {
            const GesendeteAntwort& a = l.antworten[ai];
            if (a.fertig >= x.aufruf && beginn(a) <= x.rueckkehr) {
                fremdeDabei = true;
                fremdeQuittung = fremdeQuittung || antwortArt(g, befehl(a.befehlNr)->text) == 'A';
            }
        }
        auto verstoss = [&](int regel, const QString& text, bool ausgenommen = false) {
            v.append(Verstoss{regel, i, text, ausgenommen});
        };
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
        const bool fremdGenommen = x.wert != -1 && draht.fremd.contains(int(x.wert));

        // 1. Values.
        if (!x.fremd.isEmpty())
            verstoss(1, QStringLiteral("changed %1").arg(x.fremd));
        if (!x.ok && x.wert != -1) {
            verstoss(1, QStringLiteral("failed and stored %1").arg(wessen(x.wert)), fremdGenommen);
        } else if (x.ok && art != Wert::Keiner) {
            if (x.wert == -1)
                verstoss(1, QStringLiteral("returned success without a value of its own reply"));
            else if (art == Wert::Frage && !(befehl(x.wert) && kurz(befehl(x.wert)->text) == kurz(x.befehl)))
                verstoss(1, QStringLiteral("took %1").arg(wessen(x.wert)), fremdGenommen);
            else if (art != Wert::Frage && !eigener)
                verstoss(1, QStringLiteral("took %1").arg(wessen(x.wert)), fremdGenommen);
        }

        // 2. A command with an effect that returns success went out and
        // was heard. Its acknowledgement may be one displaced by a reply
        // later than the program promises to tell (the meter's carry no
        // number: any such acknowledgement that came while it ran).
        if (x.ok && mitWirkung(g, x.befehl)) {
            const bool ausgenommen = fremdGenommen || (g == Geraet::Entfernung && fremdeQuittung);
            bool gehoert = false;
            for (int nr = x.von; nr <= x.bis; ++nr)
                gehoert = gehoert || (versuch(nr) && befehl(nr)->gehoert);
            if (versuche == 0)
                verstoss(2, QStringLiteral("returned success unsent"), ausgenommen);
            else if (!gehoert)
                verstoss(2, QStringLiteral("returned success, none of its attempts heard"), ausgenommen);
        }

        // Rules 3 and 4 are not judged where a reply the program may take
        // for another command's came while it ran, or one of its attempts'
        // was displaced: what it waited for is then not what the wire owed.
        bool jenseits = fremdeDabei;
        for (int nr = x.von; nr <= x.bis; ++nr)
            jenseits = jenseits || (versuch(nr) && draht.fremd.contains(nr));

        // 3. No point lost. Left out, each because no program could have
        // had the reply: one the port lost (it came while the meter's port
        // was closed for its reopening, or waited unread at a closing) or
        // whose pieces came in two openings; a cut one (its rest never
        // came); one within 2 ms of the last attempt's time-out (the
        // program counts time-outs in whole milliseconds). Not left out: a
        // whole reply in one read with others, after noise or after the
        // start of a cut reply (the frame marks tell where it begins and
        // ends). A reply that by the instrument's order and promise alone
        // may have been an earlier command's of its form and another
        // question (`Ordnung`) is left out only where the program had done
        // what it can before sending: the attempt went after two settling
        // commands, or after one that brought no reply at all (a silent
        // instrument: holding the command for the earlier one's late reply
        // would freeze a window for up to six time-outs whenever an
        // instrument stops answering), or (Kosten::Geschlichtet) it is a
        // power-control GP query, which has no settling command and waits
        // on the clock only as long as the lateness the wire showed. Such a
        // reply may be lost; its value is never another's (rule 1).
        auto ausgeschoepft = [&](int nr) {
            if (g == Geraet::Leistung && kosten == Kosten::Geschlichtet && x.befehl.startsWith("GP"))
                return true;
            int proben = 0;
            int letzte = 0;
            for (int k = x.von; k < nr; ++k)
                if (!versuch(k)) {
                    ++proben;
                    letzte = k;
                }
            if (proben >= 2)
                return true;
            return letzte != 0 && std::none_of(l.antworten.cbegin(), l.antworten.cend(), [&](const auto& r) {
                       return Geraetemodell::ganzAngekommen(r) && r.fertig > befehl(letzte)->um
                              && r.fertig <= befehl(nr)->um;
                   });
        };
        if (!x.ok && !x.haengt && versuche > 0) {
            int letzte = x.bis;
            while (!versuch(letzte))
                --letzte;
            const GesehenerBefehl& letzter = *befehl(letzte);
            // The last attempt waits its time-out after its sending, and
            // again after each whole reply to an earlier command that comes
            // meanwhile: the instrument answers it after those.
            double bis = letzter.um + letzter.zeitgrenze;
            for (const GesendeteAntwort& a : l.antworten)
                if (a.befehlNr < letzte && a.fertig > letzter.um && a.fertig <= bis
                    && Geraetemodell::ganzAngekommen(a))
                    bis = a.fertig + letzter.zeitgrenze;
            const double frist = bis - 0.002;
            for (int nr = x.von; nr <= x.bis; ++nr) {
                if (!versuch(nr))
                    continue;
                const int ai = befehl(nr)->antwort;
                if (ai < 0)
                    continue;
                const GesendeteAntwort& a = l.antworten[ai];
                if (Geraetemodell::ganzAngekommen(a) && a.fertig <= frist
                    && (ordnung.eindeutig[ai] || !ausgeschoepft(nr))) {
                    verstoss(3,
                             QStringLiteral("the reply to #%1 came whole at %2, its last attempt waited until %3")
                                 .arg(nr)
                                 .arg(zeit(a.fertig), zeit(bis)),
                             jenseits);
                    break;
                }
            }
        }

        // 4. The budget. The first attempt goes once the instrument has sent
        // every reply it still owed for earlier commands at the call (a
        // command sent sooner is answered only after them) and the last
        // command has had its time-out, after at most two settling commands
        // (harmless commands of another kind, sent first so that the
        // instrument's order settles what came before), each waiting as
        // long as its question has shown the instrument to need. Each
        // attempt then waits its time-out, or the lateness its question last
        // showed and half a time-out, counted again from each whole reply to
        // an earlier command that comes meanwhile; and no longer. A wait on
        // the clock for a reply the instrument will never send breaks it
        // wherever the instrument offers a settling command.
        if (x.haengt) {
            verstoss(4, QStringLiteral("did not return within %1 s").arg(Grenze));
            continue;
        }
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
        const bool gpNachGp = g == Geraet::Leistung && kosten == Kosten::Geschlichtet && x.befehl.startsWith("GP");
        auto gpBasis = [&](double t, int vor) {
            double b = 0;
            for (int nr = ordnung.bis(t) + 1; gpNachGp && nr < vor; ++nr) {
                const GesehenerBefehl& e = *befehl(nr);
                if (e.text.startsWith("GP") && kurz(e.text) != kurz(x.befehl))
                    b = std::max(b, ordnung.fensterEnde(nr, t));
            }
            return b;
        };
        basis = std::max(basis, gpBasis(x.aufruf, x.von));
        // No command goes before the ones before have had their replies or
        // their time-outs: the wire cannot tell an unheard command from a
        // slow one before then, nor, when a reply came that may have been an
        // earlier command's, whether the last one's is still to come.
        for (int nr = 1; nr < x.von; ++nr)
            if (befehl(nr)->um < x.aufruf)
                basis = std::max(basis, befehl(nr)->um + befehl(nr)->zeitgrenze);
        // How long a command waits: its time-out, or the lateness its text
        // has shown and half a time-out.
        auto warten = [](double verzug, double t) { return std::max(t, std::min(verzug, 5.0 * t) + 0.5 * t); };
        // The greatest lateness, in time-outs of its command, a whole reply
        // has shown before `bis` (counted from the first attempt of its
        // transaction; a settling command's from itself): what the program
        // may take for any question's.
        auto anteilVor = [&](double bis) {
            double anteil = 0;
            for (const auto& [fertig, a] : anteile)
                if (fertig <= bis)
                    anteil = std::max(anteil, a);
            return anteil;
        };
        // Each command it writes, a settling command or an attempt, goes no
        // later than the one before has waited (the first: the basis, and
        // the meter's pause between closing and reopening its port); it
        // waits counted again from each piece of a reply that comes
        // meanwhile (what the program cannot tell for another command's,
        // its own included, renews the wait); it returns no later than the
        // last has waited.
        double bis = basis + (g == Geraet::Entfernung ? PauseSchliessen : 0.0);
        int proben = 0;
        bool gebrochen = false;
        for (int nr = x.von; nr <= x.bis && !gebrochen; ++nr) {
            const GesehenerBefehl& c = *befehl(nr);
            proben += versuch(nr) ? 0 : 1;
            // An attempt after the first of a GP query waits on the clock too.
            if (nr > x.von)
                bis = std::max(bis, gpBasis(bis, nr));
            if (c.um > bis + 0.05 + 1e-9) {
                verstoss(4,
                         QStringLiteral("#%1 (%2) at %3, after %4 (owed until %5)")
                             .arg(nr)
                             .arg(lesbar(c.text), zeit(c.um), zeit(bis + 0.05), zeit(basis)),
                         jenseits);
                gebrochen = true;
            }
            const double anteil = anteilVor(c.um);
            const double dauer = warten(anteil * c.zeitgrenze, c.zeitgrenze);
            // It waits behind the replies the lateness shown says are
            // coming to the commands before it.
            double ab = c.um;
            for (int e = nr - 1; e >= 1 && befehl(e)->um + 6.0 * laengste >= c.um; --e) {
                const GesehenerBefehl& f = *befehl(e);
                if (f.um + 6.0 * f.zeitgrenze >= c.um)
                    ab = std::max(ab, f.um + std::min(anteil, 5.0) * f.zeitgrenze);
            }
            bis = ab + dauer;
            for (const GesendeteAntwort& r : l.antworten)
                for (const GesendeteAntwort::Stueck& st : r.stuecke)
                    if (r.befehlNr <= nr && st.um > c.um && st.um <= bis + Millisekunden)
                        bis = std::max(bis, st.um + dauer);
        }
        if (proben > 2)
            verstoss(4, QStringLiteral("%1 settling commands").arg(proben), jenseits);
        else if (!gebrochen && x.rueckkehr > bis + 0.05 + 1e-9)
            verstoss(4, QStringLiteral("returned at %1, after %2 (owed until %3)")
                            .arg(zeit(x.rueckkehr), zeit(bis + 0.05), zeit(basis)),
                     jenseits);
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
        z += QStringLiteral(" [%1%2] %3 %4: %5;")
                 .arg(x.regel)
                 .arg(x.ausgenommen ? QStringLiteral(" beyond") : QString())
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
