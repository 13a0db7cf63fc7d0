/*
 * Plays a schedule through the instrument layer's own command functions against a Geraetemodell,
 * then turns the run into one report row. abspielen resets the shared instrument state and builds
 * the model, which is shared with the port's device. It opens the instrument's channel and then,
 * for each transaction, idles the model's clock by its pause, tags the model with the transaction,
 * sets a clock limit and calls one of three per-instrument helpers. Each helper clears its channel
 * record's fields to -1, sends the command, and reads back which field changed. A ModellHaengt
 * ends the run after that transaction; the model's records are copied into the Lauf once the port
 * is out of scope.
 */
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

// A command as a row shows it: "g", "SP4 88".
QString lesbar(const QByteArray& befehl)
{
    // Trims surrounding whitespace and turns tabs into spaces: "g\r\n" becomes "g", "SP4\t88"
    // becomes "SP4 88".
    return QString::fromLatin1(befehl.trimmed()).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// The number in an acknowledgement "AK<n>TAB" the power control's record
// took, -1 when there is none.
qint64 quittungsNummer(const QString& rahmen)
{
    // Takes the digits between "AK" and the next tab (or the end of the text when there is no
    // tab): "\x02AK12\t..." gives 12. Text there that is no number gives -1.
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
    // Both fields are set to -1 first, so any field that is not -1 after the call was written
    // during this command.
    r.Wert3 = -1;
    r.Status76 = -1;
    // The transaction counts as ok when KameraBefehl returns -1.
    x.ok = KameraBefehl(port, QString::fromLatin1(t.befehl), befehlsZeitgrenze(Geraet::Empfaenger, t.befehl), r, -1)
           == -1;
    // The command letter after the four-character prefix: "00--M" gives 'M'.
    const char b = t.befehl[4];
    const qint64 drittel = r.Wert3 == -1 ? -1 : qint64(r.Wert3);
    const qint64 status = r.Status76;
    const bool lesung = b == 'M' || b == 'J';
    // A reading (M or J) stores the third value, S stores Status76, any other command stores
    // nothing. A field set by a command that should not set it goes to fremd; when both happen,
    // the Status76 message replaces the other.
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
    // The number passed along with the command: GP0 gives 0, GP2 gives 2, SE gives 5, and
    // everything else (GP4, SP4) gives 4.
    const int nr = b == "GP0" ? 0 : b == "GP2" ? 2 : b == "SE" ? 5 : 4;
    x.ok = LevelBefehl(port, QString::fromLatin1(b), befehlsZeitgrenze(Geraet::Leistung, b), r, -1, nr) == -1;
    // For each GP field, the one matching the command becomes the stored value; any other that is
    // no longer -1 is reported in fremd, the last such field winning.
    const std::pair<const char*, qint64> felder[] = {{"GP0", r.Param0}, {"GP2", r.Param2}, {"GP4", r.Param4}};
    for (const auto& [befehl, wert] : felder) {
        if (b == befehl)
            x.wert = wert;
        else if (wert != -1)
            x.fremd = QStringLiteral("the value of %1, %2").arg(QLatin1String(befehl)).arg(wert);
    }
    // Commands with an effect store the number of their acknowledgement: a frame text
    // "...AK12\t..." gives 12, and -1 when the frame holds none.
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
    // Only the reading command g stores the distance; a p, o or c that changes it is reported in
    // fremd.
    if (t.befehl.startsWith('g'))
        x.wert = distanz;
    else if (distanz != -1)
        x.fremd = QStringLiteral("distance %1").arg(distanz);
}

QString zeit(double s)
{
    // Three decimals: 1.5 gives "1.500".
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
    // The meter's timings are set to the constants declared in ablauf.h, so the model's time-outs
    // and the program's waits use the same values.
    z.distoMessZeit = MessZeit;
    z.distoPauseSchliessen = PauseSchliessen;
}

Lauf abspielen(const Ablauf& a)
{
    frischeKanaele();
    InstrumentZustand& z = instrumente();

    Lauf l;
    l.ablauf = a;
    // The model is shared between the port's device and this function, so its records are still
    // readable after the port is destroyed at the end of the block below.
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
            // Idles the clock without waking on data: replies falling due meanwhile land unread at
            // the port, or are lost while it is closed.
            modell.leerlauf(t.pause);
            // Tags every read from here on with this transaction's index, which the model stores
            // in its Leseschritt records.
            modell.setTransaktion(int(l.transaktionen.size()));
            TransaktionsLauf x;
            x.befehl = t.befehl;
            // Commands are numbered from 1. With five commands seen so far, von is 6; if two are
            // written, bis ends at 7. If none are written, bis stays at von - 1, which zeile shows
            // as "unsent".
            x.von = int(modell.befehle().size()) + 1;
            x.aufruf = modell.jetzt();
            // The model throws ModellHaengt once a read or wait happens more than 300 virtual
            // seconds after the call.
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
            // Reads between transactions are tagged -1.
            modell.setTransaktion(-1);
            l.transaktionen.append(x);
            if (x.haengt)
                break;
        }
    }
    l.befehle = modell.befehle();
    l.antworten = modell.antworten();
    l.lesungen = modell.lesungen();
    l.schliessungen = modell.schliessungen();
    return l;
}

QString zeile(const Lauf& l, const QList<Verstoss>& v)
{
    const Ablauf& a = l.ablauf;
    // A schedule read from bytes shows "bytes"; a drawn one shows its seed.
    QString z = a.muster == QLatin1String("from bytes") ? QStringLiteral("bytes")
                                                        : QStringLiteral("seed %1").arg(a.saat);
    z += QStringLiteral(" | %1").arg(geraetName(a.geraet));
    if (!modiName(a).isEmpty())
        z += QLatin1Char(' ') + modiName(a);
    z += QStringLiteral(" | %1\n  broken:").arg(a.muster);
    // Tracks the lowest and highest broken transaction index; each violation's index must be a
    // valid transaction index.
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
    // The wire covers the commands from the first shown transaction's von to the last broken one's
    // bis. An index past the list falls back to command 1, or to every command.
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
        // The time of the first piece, plus the time of the last piece when the reply was split.
        z += QStringLiteral(" -> %1").arg(zeit(r.stuecke.first().um));
        if (r.stuecke.size() > 1)
            z += QStringLiteral("+%1").arg(zeit(r.stuecke.last().um));
        // Lateness in the attempt's time-outs. A command arriving at 10.0 with its first piece at
        // 10.8 and a zeitgrenze of 0.5 shows "1.60T". Noise is counted as part of the first piece.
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
