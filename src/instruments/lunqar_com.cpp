#include "instruments/lunqar_com.h"
#include "core/einstellungen.h"
#include "core/utilities.h"

#include "core/message_service.h"
#include "core/profile.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/werte.h"

#include <QRandomGenerator>


namespace lunqar {

using namespace instr;

namespace {
constexpr char FrameStart = 0x17;
constexpr char FrameEnde = 0x1B;

// The receiver's check modes as CheckModus holds them: the check character
// modulo 223, or modulo 95.
constexpr qint16 Modus223 = 0;
constexpr qint16 Modus95 = -1;

// The form of a command in the book: its check mode, which a receiver may
// never answer in.
int kameraForm(qint16 modus)
{
    return modus == Modus223 ? 0 : 1;
}

// A whole-number field, rounded halves to even. Its few characters (six at
// most) keep every value it can hold within its integer.
template <typename Feld>
Feld ganzzahl(double v)
{
    return Feld(*rundenInt32(v));
}

// The reply text (status characters and values, without the check
// character): five status characters, then by type the value fields at
// fixed positions (from, to; 1-based), all of which must be there.
constexpr int KopfLaenge = 5;
struct FeldPos {
    int von;
    int bis;
};
constexpr FeldPos MessFelder[4] = {{7, 12}, {14, 19}, {21, 25}, {27, 28}};   // m, j: X, Y, third value, intensity
constexpr int MessLaenge = 28;
constexpr FeldPos StatusFelder[4] = {{7, 12}, {14, 19}, {21, 24}, {26, 27}}; // s: serial, status, temperature, battery
constexpr int StatusLaenge = 32;                                          // the status text 29-32 as well

// The values of the fields; false when the text is shorter than its frame or
// a field is not a number.
bool felderLesen(QByteArrayView text, const FeldPos (&felder)[4], int laenge, double (&werte)[4])
{
    if (text.size() < laenge)
        return false;
    for (int i = 0; i < 4; ++i) {
        const auto z = zahlFeld(text.sliced(felder[i].von - 1, felder[i].bis - felder[i].von + 1));
        if (!z)
            return false;
        werte[i] = *z;
    }
    return true;
}
} // namespace

QString BaudSettings(int index)
{
    switch (index) {
    case 0: return QStringLiteral("9600,N,8,1");
    case 1: return QStringLiteral("19200,N,8,1");
    default: return QStringLiteral("115200,N,8,1");
    }
}

void KommReset(MessAntwort& r)
{
    KanalZuruecksetzen(r);
    r.AnzBCC = 0;
}

bool KameraBCC(QByteArrayView text, qint16 modus, char& bcc)
{
    int summe = 0;
    for (char c : text) {
        summe += quint8(c);
        if (summe > 32767)
            return false;
    }
    const int m = modus == Modus223 ? 223 : 95;
    bcc = char(summe % m + 32);
    return true;
}

QByteArray KameraRahmen(const QString& befehl, qint16 modus)
{
    const QByteArray text = befehl.toLatin1();
    char bcc = ' ';
    KameraBCC(text, modus, bcc);
    QByteArray f;
    f.append(FrameStart).append(text).append(bcc).append(FrameEnde);
    return f;
}

int KameraOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                  EmpfaengerAntwort& r)
{
    KommReset(r);
    instrumente().CheckModus = Modus223;
    port.schliessen();
    return kanalOeffnen(port, portNr, settings, id, r);
}

void KameraSchliessen(SerialPortControl& port)
{
    port.schliessen();
}

namespace {
// A command's letter, its fifth character ("00--M"); none in a shorter one.
QChar buchstabeVon(const QString& befehl)
{
    const QString ab = befehl.mid(4);
    return ab.isEmpty() ? QChar() : ab.front();
}

// A command's kind (see Versuch): its letter and its check mode.
int befehlsArt(const QString& befehl, qint16 modus)
{
    const int buchstabe = buchstabeVon(befehl).unicode();
    return buchstabe * 2 + kameraForm(modus);
}

// Whether a reply of the type answers a command of the letter: M is
// answered with m, J with j, S with s, and T, the key and state query, with
// a reply without values (T, L or R). A type this program does not know, or
// a letter it does not send, could answer anything.
bool typPasst(char buchstabe, char typ)
{
    if (!QByteArrayView("mjsTLR").contains(typ))
        return true;
    switch (buchstabe) {
    case 'M': return typ == 'm';
    case 'J': return typ == 'j';
    case 'S': return typ == 's';
    case 'T': return typ == 'T' || typ == 'L' || typ == 'R';
    default: return true;
    }
}

// Whether the frame is this attempt's (see Versuch): the commands it can
// answer are those of its type's letters whose check mode its check
// character is right under. A frame right under neither mode cannot be read;
// when it is not this attempt's either, it is counted as a wrong check here.
// `modi` tells the modes it is right under (bit 0: modulo 223, bit 1: 95).
// `typ`: its type character, none when it is too short to have one.
bool eigenerRahmen(const QByteArray& rahmen, qsizetype abEnde, qsizetype nachEnde, Versuch& v, EmpfaengerAntwort& r,
                   int& modi, char& typ)
{
    auto richtigUnter = [&rahmen](qint16 modus) {
        char bcc{};
        return !rahmen.isEmpty() && KameraBCC(QByteArrayView(rahmen).first(rahmen.size() - 1), modus, bcc)
               && bcc == rahmen.back();
    };
    const bool richtig223 = richtigUnter(Modus223);
    const bool richtig95 = richtigUnter(Modus95);
    modi = (richtig223 ? 1 : 0) | (richtig95 ? 2 : 0);
    if (!richtig223 && !richtig95) {
        if (v.unlesbare(abEnde, nachEnde))
            return true;
        ++r.AnzBCC;
        return false;
    }
    typ = rahmen.size() > KopfLaenge ? rahmen[KopfLaenge - 1] : char();
    return v.eigene([&](int art) { return (art & 1 ? richtig95 : richtig223) && typPasst(char(art >> 1), typ); },
                    abEnde, nachEnde);
}

// One frame taken from the buffer, the text between its 0x17 and its 0x1B.
Lesung rahmenAuswerten(EmpfaengerAntwort& r, const QByteArray& rahmen)
{
    r.RahmenText = QString::fromLatin1(rahmen);
    // A frame without its check character, with a wrong one, or cut short or
    // carrying a value that is no number under a right one: dropped and
    // counted, and the next attempt asks again.
    auto beschaedigt = [&r] {
        r.Zustand = QStringLiteral("9");
        ++r.AnzBCC;
        return Lesung::Verworfen;
    };
    if (rahmen.isEmpty())
        return beschaedigt();
    const QByteArrayView text = QByteArrayView(rahmen).first(rahmen.size() - 1);
    char bcc{};
    if (!KameraBCC(text, instrumente().CheckModus, bcc)) {
        fehlerZaehlen(r, Fehler::Ueberlauf);
        return Lesung::Verworfen;
    }
    if (bcc != rahmen.back() || text.size() < KopfLaenge)
        return beschaedigt();
    const char typ = text[KopfLaenge - 1];
    const bool messung = typ == 'm' || typ == 'j';
    const bool status = typ == 's';
    double w[4] = {};
    if (messung && !felderLesen(text, MessFelder, MessLaenge, w))
        return beschaedigt();
    if (status && !felderLesen(text, StatusFelder, StatusLaenge, w))
        return beschaedigt();
    auto zeichenText = [&](int p) { return QString(QLatin1Char(text[p - 1])); };
    r.Detektor = zeichenText(1);
    r.Status2 = zeichenText(2);
    r.Taste = zeichenText(3);
    r.Zustand = zeichenText(4);
    r.AntwortTyp = zeichenText(5);
    if (messung) {
        r.RohX = w[0];
        r.RohY = w[1];
        r.Wert3 = w[2];
        r.Intensitaet = ganzzahl<qint16>(w[3]);
        return Lesung::Gut;
    }
    if (status) {
        r.SenderSerie = ganzzahl<qint32>(w[0]);
        r.Status76 = ganzzahl<qint32>(w[1]);
        r.Temperatur = ganzzahl<qint16>(w[2]);
        r.Batterie = ganzzahl<qint16>(w[3]);
        r.StatusText = QString::fromLatin1(text.sliced(28, 4));
        return Lesung::Gut;
    }
    if (typ == 'L' || typ == 'R' || typ == 'T')
        return Lesung::Gut;
    // A type this program does not know: the receiver has answered, and no
    // other reply to the same command follows.
    r.AntwortTyp = QStringLiteral("?");
    return Lesung::Verworfen;
}

// The reading pass over the buffer: its complete frames in order. A frame
// end without its start is the tail of a reply whose start was dropped
// before the command went out; it and every frame that is not this
// attempt's (Versuch) are dropped. On a port the pass stops at the first
// frame the book takes for the attempt, and what follows it is left for the
// next pass: it answers a later command. Without a port (the buffer alone)
// the last frame is taken and what follows it is dropped.
// `fremd`, when given, is told every frame the book dropped (another
// command's reply, or noise) with its type: none for a frame right under
// neither check mode.
using Fremd = std::function<void(char, const QByteArray&)>;
Lesung kameraRahmen(EmpfaengerAntwort& r, Versuch& v, const Fremd& fremd = {})
{
    QByteArray eigener;
    bool gefunden = false;
    int modi{};
    for (;;) {
        const qsizetype e = r.Puffer.indexOf(FrameEnde);
        if (e < 0)
            break;
        const qsizetype s = r.Puffer.lastIndexOf(FrameStart, e);
        if (s >= 0) {
            const QByteArray rahmen = r.Puffer.mid(s + 1, e - s - 1);
            int m{};
            char typ{};
            if (eigenerRahmen(rahmen, r.Puffer.size() - s, r.Puffer.size() - (e + 1), v, r, m, typ)) {
                eigener = rahmen;
                gefunden = true;
                modi = m;
            } else if (fremd) {
                fremd(typ, rahmen);
            }
        }
        r.Puffer.remove(0, e + 1);
        // A frame taken ends the attempt.
        if (v.vorbei())
            break;
    }
    if (!gefunden)
        return Lesung::Offen;
    if (!v.mitPort())
        r.Puffer = QByteArrayLiteral(" ");
    // A reply to an earlier attempt in the other check mode is read in its
    // own mode, and the receiver is asked in that mode from now on.
    qint16& modus = instrumente().CheckModus;
    const int jetzt = modus == Modus223 ? 1 : 2;
    if (v.mitPort() && modi != 0 && (modi & jetzt) == 0)
        modus = modus == Modus223 ? Modus95 : Modus223;
    return rahmenAuswerten(r, eigener);
}

Lesung kameraLesen(SerialPortControl& port, EmpfaengerAntwort& r, Versuch& v, const Fremd& fremd = {})
{
    if (!eingangAnhaengen(port, r))
        return Lesung::Verworfen;
    return kameraRahmen(r, v, fremd);
}
} // namespace

int KameraLese(SerialPortControl& port, EmpfaengerAntwort& r)
{
    Versuch v;
    return kameraLesen(port, r, v) == Lesung::Gut ? -1 : 0;
}

int KameraPufferLesen(EmpfaengerAntwort& r)
{
    Versuch v;
    return kameraRahmen(r, v) == Lesung::Gut ? -1 : 0;
}

namespace {
// The time-out of the measuring windows' polls.
constexpr double AbfrageZeit = 0.5;

// What the book knows of a receiver command: its kind (letter and check
// mode), its question (a reading only within its transaction) and its form
// (the check mode, which a receiver may never answer in).
Befehlsart kameraArt(SerialPortControl& port, const QString& befehl, qint16 modus)
{
    const QChar letzter = buchstabeVon(befehl);
    Befehlsart b;
    b.art = befehlsArt(befehl, modus);
    b.frage = befehl.toLatin1() + char() + port.settings().toLatin1();
    b.form = kameraForm(modus);
    // M and J are readings: each asks the beam as it is when answered.
    b.nurImAustausch = letzter == QLatin1Char('M') || letzter == QLatin1Char('J');
    return b;
}

// `probeTaste`: the key the last reply to a settling poll of the
// transaction reported.
int kameraVersuch(SerialPortControl& port, const QString& befehl, double timeout, EmpfaengerAntwort& r,
                  bool wiederholbar, QString& probeTaste)
{
    const qint16 modus = instrumente().CheckModus;
    const QByteArray rahmen = KameraRahmen(befehl, modus);
    Versuch v(port, kameraArt(port, befehl, modus), wiederholbar);
    // The settling command of an M, J or S: the poll, whose reply type none
    // of theirs has. Its reply settles the commands before it and is none
    // of the command's, but the key it reports was pressed all the same.
    const QChar letzter = buchstabeVon(befehl);
    Probe probe;
    // A poll has none: it goes, and waits for its reply behind those the
    // receiver has shown to be coming.
    if (letzter != QLatin1Char('T')) {
        // In the attempt's check mode: once the receiver has answered in one
        // mode only, every attempt asks in that one (KameraBefehl).
        const QString abfrage = befehl.left(1) + QStringLiteral("0--T");
        probe.befehl = KameraRahmen(abfrage, modus);
        probe.art = kameraArt(port, abfrage, modus);
        // A poll waits a poll's time-out, whatever the command it settles for.
        probe.timeout = AbfrageZeit;
        probe.lesen = [&] {
            return kameraLesen(port, r, v, [&](char typ, const QByteArray& rahmen) {
                if (QByteArrayView("TLR").contains(typ))
                    probeTaste = QString(QLatin1Char(rahmen[2]));
            });
        };
    }
    const int erg = versuchen(
        port, rahmen, timeout, r, v, [&] { return kameraLesen(port, r, v); },
        [&] {
            // Say why nothing came: a reply cut off, or silence.
            fehlerZaehlen(r, r.Puffer.contains(FrameStart) ? Fehler::Unvollstaendig : Fehler::KeineAntwort);
            return 0;
        },
        probe.lesen ? &probe : nullptr);
    return erg;
}

int kameraSimuliert(SerialPortControl& port, const QString& befehl, EmpfaengerAntwort& r)
{
    InstrumentZustand& z = instrumente();
    const auto n = rundenInt16(strToDbl(einstellungText(E::NormInt_Laser)));
    r.Zustand = QStringLiteral("S");
    const QChar letzter = buchstabeVon(befehl);
    // Each takes as long as the receiver takes to answer it, on the port's
    // clock.
    if (letzter == QLatin1Char('T')) {
        r.Taste = QStringLiteral("K");
        port.pausieren(0.2);
    } else if (letzter == QLatin1Char('M') || letzter == QLatin1Char('J')) {
        r.AntwortTyp = letzter == QLatin1Char('M') ? QStringLiteral("m") : QStringLiteral("j");
        r.RohX = KameraSimWert();
        r.RohY = KameraSimWert();
        z.DistoKanal.Wert3 = KameraSimWert() - 249000.0;
        r.Intensitaet = n ? qint16(*n) : 0;
        port.pausieren(letzter == QLatin1Char('M') ? 0.5 : 0.2);
    } else {
        meldungen().beep();
    }
    r.MessBereich = 2.1;
    return -1;
}
} // namespace

double KameraSimWert()
{
    const float r = float(QRandomGenerator::global()->generateDouble());
    return double(*rundenInt32(double(r) * 2.0 * 1000.0 + 249000.0));
}

int KameraBefehl(SerialPortControl& port, const QString& befehl, double timeout, EmpfaengerAntwort& r,
                 int online)
{
    const SerialPortControl::Austausch austausch(port);
    if (!austausch.erhalten()) {
        fehlerZaehlen(r, Fehler::AustauschLaeuft);
        return 0;
    }
    if (online == 0)
        return kameraSimuliert(port, befehl, r);
    InstrumentZustand& z = instrumente();
    int erg{};
    // The attempts try both check modes while it is not known which one the
    // receiver answers in; once it has answered in one mode only, every
    // attempt asks in that one, since an attempt in the other is a time-out
    // lost for a receiver that checks in one mode.
    const Antwortbuch& buch = port.antwortbuch();
    // A key a settling poll's reply reported in any attempt stays when the
    // command's own reply reports none.
    QString probeTaste;
    for (int versuch = 1; versuch <= 3; ++versuch) {
        const bool nur223 = buch.formBeantwortet(kameraForm(Modus223)) && !buch.formBeantwortet(kameraForm(Modus95));
        const bool nur95 = buch.formBeantwortet(kameraForm(Modus95)) && !buch.formBeantwortet(kameraForm(Modus223));
        if (nur223 || nur95)
            z.CheckModus = nur95 ? Modus95 : Modus223;
        else if (versuch == 2)
            z.CheckModus = Modus95;
        else if (versuch == 3)
            z.CheckModus = Modus223;
        // A port that is gone cannot answer (the error is counted); the
        // caller's error handler reconnects.
        erg = kameraVersuch(port, befehl, timeout, r, versuch < 3, probeTaste);
        r.MessBereich = r.Detektor == QLatin1String("1") ? 2.1 : 7.1;
        if (erg == -1)
            break;
        // Ended on a reply dropped in doubt: asked again in the same mode,
        // not counted (each such reply settled an earlier command).
        if (buch.zweifel())
            --versuch;
    }
    if (!probeTaste.isEmpty() && r.Taste == QLatin1String("K"))
        r.Taste = probeTaste;
    return erg;
}

} // namespace lunqar
