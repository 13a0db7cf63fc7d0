#include "instruments/level_com.h"
#include "core/utilities.h"

#include "instruments/lunqar_com.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/werte.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace lunqar {

using namespace instr;

namespace {
constexpr char Start = char(0xC1);
constexpr char Ende = 0x03;

char hexZiffer(int v)
{
    return v < 10 ? char('0' + v) : char('A' + v - 10);
}

// A whole-number field from a value; false (counted) when it does not fit.
template <typename T>
bool ganzzahl(LevelStatus& r, T& feld, double v, qint64 lo, qint64 hi)
{
    const auto g = runden(v, lo, hi);
    if (!g) {
        fehlerZaehlen(r, Fehler::Ueberlauf);
        return false;
    }
    feld = T(*g);
    return true;
}
} // namespace

void LevelReset(LevelStatus& r)
{
    KanalZuruecksetzen(r);
    r.AnzCK = 0;
}

namespace {
// The check digits of a text; nullopt when the 16-bit sum overflows.
std::optional<QByteArray> pruefziffern(QByteArrayView text)
{
    int s = 0;
    for (char z : text) {
        s += quint8(z);
        if (s > 32767)
            return std::nullopt;
    }
    const int c = 255 - (s % 256);
    return QByteArray(1, hexZiffer(c / 16)) + hexZiffer(c % 16);
}
} // namespace

bool LevelCK(const QByteArray& text, QByteArray& ziffern)
{
    const std::optional<QByteArray> z = pruefziffern(text);
    if (!z)
        return false;
    ziffern = *z;
    return true;
}

QByteArray LevelRahmen(const QString& befehl)
{
    QByteArray text(1, Start);
    text.append(befehl.toLatin1());
    QByteArray ck;
    LevelCK(text, ck);
    return text + ck + Ende;
}

int LevelOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id, LevelStatus& r)
{
    LevelReset(r);
    port.schliessen();
    return kanalOeffnen(port, portNr, settings, id, r);
}

void LevelSchliessen(SerialPortControl& port)
{
    port.schliessen();
}

int LevelAntwort(const QByteArray& text, LevelStatus& r, int paramNr)
{
    const QByteArray code = text.mid(1, 2);
    // The fields stand between the code and the check digits, each ended by a
    // TAB. A reply without all the fields of its code, or with a value field
    // that is no number, is damaged: nothing of it is taken, it is counted as
    // a reply with wrong check digits, and the wait goes on.
    const QByteArray inhalt = text.left(text.size() - 3);
    // The first n fields; false when one of them has no TAB after it.
    std::array<QByteArray, 7> f;
    auto felder = [&](int n) {
        qsizetype pos = 3; // 0-based start of the first field
        for (int i = 0; i < n; ++i) {
            const qsizetype tab = inhalt.indexOf('\t', pos);
            if (tab == -1)
                return false;
            f[size_t(i)] = inhalt.sliced(pos, tab - pos);
            pos = tab + 1;
        }
        return true;
    };
    auto beschaedigt = [&r] {
        r.Zustand = QStringLiteral("9");
        ++r.AnzCK;
        return 0;
    };
    if (code == "AK")
        return -1;
    if (code == "PN") {
        if (!felder(4))
            return beschaedigt();
        const auto z = zahlFeld(f[2]);
        if (!z)
            return beschaedigt();
        r.PNText1 = QString::fromLatin1(f[0]);
        r.PNText2 = QString::fromLatin1(f[1]);
        const auto g = rundenInt32(*z);
        if (!g) {
            fehlerZaehlen(r, Fehler::Ueberlauf);
            return 0;
        }
        r.Param0 = qint32(*g);
        return -1;
    }
    if (code == "GP") {
        if (!felder(1))
            return beschaedigt();
        const auto z = zahlFeld(f[0]);
        if (!z)
            return beschaedigt();
        switch (paramNr) {
        case 0: return ganzzahl(r, r.Param0, *z, -2147483648LL, 2147483647LL) ? -1 : 0;
        case 1: return ganzzahl(r, r.Param1, *z, -32768, 32767) ? -1 : 0;
        case 2: return ganzzahl(r, r.Param2, *z, -32768, 32767) ? -1 : 0;
        case 3: return ganzzahl(r, r.Param3, *z, -32768, 32767) ? -1 : 0;
        case 4: return ganzzahl(r, r.Param4, *z, -32768, 32767) ? -1 : 0;
        case 7: return ganzzahl(r, r.Param7, *z, -32768, 32767) ? -1 : 0;
        default: return -1;
        }
    }
    if (code == "XA") {
        if (!felder(7))
            return beschaedigt();
        std::array<double, 7> w;
        for (int i = 0; i < 7; ++i) {
            const auto z = zahlFeld(f[size_t(i)]);
            if (!z)
                return beschaedigt();
            w[size_t(i)] = *z;
        }
        bool ok = ganzzahl(r, r.XAStatus, w[0], -32768, 32767);
        r.XAWert = w[1];
        ok = ganzzahl(r, r.XA3, w[2], -32768, 32767) && ok;
        ok = ganzzahl(r, r.XA4, w[3], -32768, 32767) && ok;
        r.XAAnalog1 = std::round(w[4] * 2.8571 / 2048.0 * 10000.0) / 10000.0;
        r.XAAnalog2 = std::round(w[5] * 4.3636 / 4096.0 * 1000.0) / 1000.0;
        ok = ganzzahl(r, r.XA7, w[6], -32768, 32767) && ok;
        return ok && r.XAStatus >= 0 ? -1 : 0;
    }
    return 0;
}

namespace {
// A command's kind (see Versuch): a GP command is answered with a GP reply,
// any other with any other reply.
enum Art : int { ArtAndere, ArtGP };
int befehlsArt(const QString& befehl)
{
    return befehl.startsWith(QLatin1String("GP")) ? ArtGP : ArtAndere;
}

// Whether the check digits of a reply are right; nullopt when its sum
// overflows.
std::optional<bool> ckRichtig(QByteArrayView text)
{
    if (text.size() < 3)
        return false;
    const std::optional<QByteArray> z = pruefziffern(text.first(text.size() - 3));
    if (!z)
        return std::nullopt;
    // The digits in either case.
    return text.last(3).first(2).compare(*z, Qt::CaseInsensitive) == 0;
}

// Whether the reply is this attempt's (see Versuch): a GP reply answers a
// GP command, any other reply any other command; one with wrong check
// digits cannot be read, and when it is not this attempt's either, it is
// counted here.
bool eigeneAntwort(const QByteArray& text, qsizetype abEnde, qsizetype nachEnde, Versuch& v, LevelStatus& r)
{
    if (ckRichtig(text) != true) {
        if (v.unlesbare(abEnde, nachEnde))
            return true;
        ++r.AnzCK;
        return false;
    }
    const bool gp = QByteArrayView(text).sliced(1).startsWith("GP");
    return v.eigene([gp](int art) { return (art == ArtGP) == gp; }, abEnde, nachEnde);
}

// Whether a reply's code stands where it does in `t` (after the start
// byte); `t` holds three bytes at least.
bool bekannt(QByteArrayView t)
{
    static constexpr QByteArrayView Codes[] = {"AK", "GP", "PN", "XA"};
    return std::find(std::begin(Codes), std::end(Codes), t.sliced(1, 2)) != std::end(Codes);
}

// The reply in `text`: from the latest place where a reply of a known code
// with right check digits begins (as it stands where there is none), so
// that the start of an earlier reply that never ended, or noise (also noise
// whose bytes alone overflow the sum), does not spoil the next whole one.
// Latest, not first: bytes that add up to a multiple of 256 leave the check
// digits of what follows them right, so the start of a reply cut off
// ("GP16" after its start byte does) would otherwise be read as the front
// of the next one, a GP reply where an acknowledgement came. A reply's
// fields hold no code, and no reply is shorter than six bytes.
QByteArray antwortAb(const QByteArray& text)
{
    for (qsizetype p = text.size() - 6; p >= 0; --p) {
        const QByteArrayView rest = QByteArrayView(text).sliced(p);
        if (bekannt(rest) && ckRichtig(rest) == true)
            return text.mid(p);
    }
    return text;
}

// The reading pass (`LevelLese`): a reply is whole at its end byte, and what
// follows it is no part of it. The start byte is no mark to go by: a reply
// begins where the one before ended, or at the front of the buffer, which
// holds nothing from before the command unless a reply may still come then.
// A reply that is not this attempt's (Versuch) is dropped unread and the
// next one looked at.
Lesung LevelLese(SerialPortControl& port, LevelStatus& r, int paramNr, Versuch& v)
{
    if (!eingangAnhaengen(port, r)) {
        r.Puffer.clear();
        return Lesung::Verworfen;
    }
    for (;;) {
        const qsizetype ende = r.Puffer.indexOf(Ende);
        if (ende < 0)
            return Lesung::Offen;
        const QByteArray text = antwortAb(r.Puffer.left(ende + 1));
        const qsizetype abEnde = r.Puffer.size() - (ende + 1 - text.size());
        const qsizetype nachEnde = r.Puffer.size() - (ende + 1);
        // Before it, the start of a reply that never ended: the
        // transmitter answered a command of its kind with it, in order.
        const QByteArrayView vorn = QByteArrayView(r.Puffer).first(ende + 1 - text.size());
        for (qsizetype p = 0; p + 3 <= vorn.size(); ++p)
            if (bekannt(vorn.sliced(p))) {
                const bool gp = vorn.sliced(p + 1, 2) == "GP";
                v.abgebrochene([gp](int art) { return (art == ArtGP) == gp; }, r.Puffer.size() - p);
                break;
            }
        r.Puffer.remove(0, ende + 1);
        if (eigeneAntwort(text, abEnde, nachEnde, v, r))
            return LevelPruefen(text, r, paramNr) == -1 ? Lesung::Gut : Lesung::Verworfen;
        if (v.vorbei())
            return Lesung::Offen;
    }
}
} // namespace

int LevelPruefen(const QByteArray& text, LevelStatus& r, int paramNr)
{
    r.RahmenText = QString::fromLatin1(text);
    const std::optional<bool> richtig = ckRichtig(text);
    if (!richtig) {
        fehlerZaehlen(r, Fehler::Ueberlauf);
        return 0;
    }
    if (*richtig)
        return LevelAntwort(text, r, paramNr);
    r.Zustand = QStringLiteral("9");
    ++r.AnzCK;
    return 0;
}

namespace {
// What the book knows of a power-control command: a GP reply's value is its
// parameter's, so "GP2" asked again asks the same until "SP4" or "SE"
// changes the transmitter; an acknowledgement says only that the command
// before it was heard, so each of those asks its question within its
// transaction.
Befehlsart levelArt(SerialPortControl& port, const QString& befehl)
{
    Befehlsart b;
    b.art = befehlsArt(befehl);
    b.frage = befehl.toLatin1() + '\0' + port.settings().toLatin1();
    b.nurImAustausch = b.art != ArtGP;
    b.wirkung = b.art != ArtGP;
    return b;
}

int levelVersuch(SerialPortControl& port, const QString& befehl, double timeout, LevelStatus& r, int paramNr,
                 bool wiederholbar)
{
    const QByteArray rahmen = LevelRahmen(befehl);
    Versuch v(port, levelArt(port, befehl), wiederholbar);
    const auto lesen = [&] { return LevelLese(port, r, paramNr, v); };
    // "SP4" or "SE" held for an earlier acknowledgement is settled by "GP0",
    // whose GP reply no acknowledged command can take: its reading pass is
    // the attempt's, which reads (and shows) only a reply that answers the
    // attempt, never the GP reply, so the serial number is not stored again.
    // A GP query held for another GP query's reply has no such command: it
    // goes itself, and its replies do the count.
    Probe probe;
    if (befehlsArt(befehl) != ArtGP) {
        const QString abfrage = QStringLiteral("GP0");
        probe.befehl = LevelRahmen(abfrage);
        probe.art = levelArt(port, abfrage);
        probe.timeout = timeout;
        probe.lesen = lesen;
    }
    return versuchen(
        port, rahmen, timeout, r, v, lesen,
        [&] {
            // A transmitter that ends its replies with another byte is still
            // heard: what came after the command went out is checked as a
            // whole once the time is up, unless a reply owed to an earlier
            // command could still come then (it may be the start of that
            // one, whatever the time-out finds). A reply cut off stays in the
            // buffer, so that its end, should it come, is known for an
            // earlier command's.
            const QByteArrayView seither = v.seitDemSenden(r.Puffer);
            if (!seither.isEmpty() && !v.frueherGeschuldet() && LevelPruefen(seither.toByteArray(), r, paramNr) == -1) {
                r.Puffer.clear();
                return -1;
            }
            if (r.AnzCOM == 0 && r.AnzCK == 0)
                fehlerZaehlen(r, Fehler::KeineAntwort);
            return 0;
        },
        probe.lesen ? &probe : nullptr);
}
} // namespace

int LevelBefehl(SerialPortControl& port, const QString& befehl, double timeout, LevelStatus& r, int online,
                int paramNr)
{
    const SerialPortControl::Austausch austausch(port);
    if (!austausch.erhalten()) {
        fehlerZaehlen(r, Fehler::AustauschLaeuft);
        return 0;
    }
    if (online == 0) {
        r.Zustand = QStringLiteral("S");
        // A whole power reading of 0 to 2, halves to even as every rounding.
        r.XAWert = std::nearbyint(QRandomGenerator::global()->generateDouble() * 2.0);
        EreignisseOhneEingaben();
        return -1;
    }
    // An attempt that ended on a reply dropped in doubt is asked again
    // without counting as one of the three: each such reply settled an
    // earlier command, so the count ends once the replies outnumber the
    // commands owed. Only a GP query ends so: "SP4" or "SE" goes only once
    // no acknowledgement of another command is owed (its settling "GP0"
    // goes first), so every reply it can take is its own transaction's, and
    // it is never sent again behind one that may have been its own.
    for (int versuch = 1;; ++versuch) {
        if (levelVersuch(port, befehl, timeout, r, paramNr, versuch < 3) == -1)
            return -1;
        if (port.antwortbuch().zweifel())
            --versuch;
        else if (versuch == 3)
            return 0;
    }
}

} // namespace lunqar
