/*
 * Simulates one instrument on a virtual clock. Written bytes gather in an input buffer, are split
 * into frames by the instrument's protocol and checked, and each frame that gets through becomes a
 * recorded command. For each heard command that has a reply, the reply text carries the command's
 * number; its due time comes from when the wire is free plus the plan's lateness, and its pieces
 * are queued as deliveries in time order. Waiting moves the clock and hands due deliveries to the
 * port's unread buffer, or marks them lost while the port is closed. Reading takes and clears that
 * buffer, and every read and wait first passes pruefeFortschritt.
 */
#include "modell/geraetemodell.h"

#include <algorithm>
#include <utility>

namespace lunqar::modell {

namespace {

constexpr char RahmenStart = 0x17;
constexpr char RahmenEnde = 0x1B;
constexpr char LeistungStart = char(0xC1);
constexpr char LeistungEnde = 0x03;
constexpr char AntwortStart = 0x02;

int summe(QByteArrayView text)
{
    // Sums the bytes as unsigned values.
    int s = 0;
    for (char c : text)
        s += quint8(c);
    return s;
}

// The receiver's check character under a modulus.
char pruefzeichen(QByteArrayView text, int modul)
{
    // A byte sum of 500 under modulus 223 gives 500 % 223 + 32 = 86.
    return char(summe(text) % modul + 32);
}

// The power control's two check digits.
QByteArray pruefziffern(QByteArrayView text)
{
    // A byte sum of 0x1F0 gives 255 - 0xF0 = 15, written as "0F" in upper-case hex padded to two
    // digits.
    return QByteArray::number(255 - summe(text) % 256, 16).toUpper().rightJustified(2, '0');
}

QByteArray ziffern(qint64 n, int stellen)
{
    // Pads on the left with zeros without cutting a longer number: 42 with eight places gives
    // "00000042".
    return QByteArray::number(n).rightJustified(stellen, '0');
}

// Bytes that are no mark of any of the three protocols (no frame start or
// end, no line end, no acknowledgement, no digit).
constexpr char Rauschen[] = {char(0x00), char(0xFF), '#', '~', char(0x7F)};

// Calls at one moment of the clock after which the program is taken to
// spin instead of waiting.
constexpr int MaxStillstand = 200000;

} // namespace

Geraetemodell::Geraetemodell(const Ablauf& ablauf) : m_ablauf(ablauf) {}

bool Geraetemodell::oeffnen()
{
    // A reopening ends the last recorded closing at the current time; opening the port while it is
    // already open leaves the closings as they are.
    if (!m_offen && !m_schliessungen.isEmpty())
        m_schliessungen.last().bis = m_jetzt;
    m_offen = true;
    // The opening count is stamped on every piece the port takes, so that ganzAngekommen can tell
    // whether a reply spanned two openings.
    ++m_oeffnung;
    return true;
}

void Geraetemodell::schliessen()
{
    // A closing is recorded only when the port was open, and it lasts until 1e9 until the next
    // opening. Unread pieces are marked lost and dropped.
    if (m_offen)
        m_schliessungen.append(Schliessung{m_jetzt, 1e9});
    m_offen = false;
    for (const Wartend& w : std::as_const(m_bereitVon))
        m_antworten[w.antwort].verloren = true;
    m_bereit.clear();
    m_bereitVon.clear();
}

QByteArray Geraetemodell::lesen()
{
    pruefeFortschritt();
    // This read's index, as stored in erstesLesen and letztesLesen.
    const int nr = int(m_lesungen.size());
    // The read takes the next number in the count it shares with writes, so its order against each
    // command's write is exact even when both happen at the same clock time.
    m_lesungen.append(Leseschritt{m_jetzt, ++m_folge, m_transaktion, !m_bereit.isEmpty()});
    for (const Wartend& w : std::as_const(m_bereitVon)) {
        GesendeteAntwort& a = m_antworten[w.antwort];
        // A reply in one piece gets both its first and its last read set by the same read.
        if (w.stueck == 0)
            a.erstesLesen = nr;
        if (w.stueck == a.stuecke.size() - 1)
            a.letztesLesen = nr;
    }
    m_bereitVon.clear();
    return std::exchange(m_bereit, QByteArray());
}

int Geraetemodell::anzahl() const
{
    return int(m_bereit.size());
}

void Geraetemodell::pruefeFortschritt()
{
    // Throws once the clock is past the limit, or after more than 200000 calls in a row at one
    // clock time. The first call always resets the count, because m_zuletzt starts at -1.
    if (m_jetzt > m_grenze)
        throw ModellHaengt("past the clock's limit");
    if (m_jetzt != m_zuletzt) {
        m_zuletzt = m_jetzt;
        m_stillstand = 0;
    } else if (++m_stillstand > MaxStillstand) {
        throw ModellHaengt("reads and waits without the clock moving");
    }
}

void Geraetemodell::warten(double sekunden, bool beiDaten)
{
    pruefeFortschritt();
    // A negative wait counts as zero.
    const double ziel = m_jetzt + std::max(sekunden, 0.0);
    if (beiDaten && m_offen) {
        // Bytes already waiting end the wait at once without moving the clock; repeated calls like
        // this add to the standstill count.
        if (!m_bereit.isEmpty())
            return;
        if (m_geliefert < m_lieferungen.size() && m_lieferungen[m_geliefert].um <= ziel) {
            // A busy machine wakes up late, whether or not the wait's time
            // has passed meanwhile; what came until then is read with it.
            m_jetzt = std::max(m_jetzt, m_lieferungen[m_geliefert].um) + m_ablauf.aufwachen;
            vorruecken(m_jetzt);
            return;
        }
    }
    m_jetzt = ziel;
    vorruecken(m_jetzt);
}

void Geraetemodell::vorruecken(double bis)
{
    // Relies on m_lieferungen being in time order: it stops at the first delivery due after `bis`.
    for (; m_geliefert < m_lieferungen.size() && m_lieferungen[m_geliefert].um <= bis; ++m_geliefert) {
        const Lieferung& l = m_lieferungen[m_geliefert];
        GesendeteAntwort& a = m_antworten[l.antwort];
        if (!m_offen) {
            a.verloren = true;
            continue;
        }
        m_bereit.append(a.stuecke[l.stueck].bytes);
        m_bereitVon.append(Wartend{l.antwort, l.stueck});
        ++a.angekommen;
        // The first piece taken sets the current opening; a piece taken in another opening sets
        // -2. Piece 0 in opening 3 and piece 1 in opening 4 give -2.
        a.oeffnung = a.oeffnung == -1 || a.oeffnung == m_oeffnung ? m_oeffnung : -2;
    }
}

bool Geraetemodell::ganzAngekommen(const GesendeteAntwort& a)
{
    // Every piece counts as arrived only when the number taken while open equals the number sent.
    return a.ganz && !a.verloren && a.oeffnung >= 0 && a.angekommen == a.stuecke.size();
}

void Geraetemodell::schreiben(const QByteArray& daten)
{
    // A write takes its number in the same count as reads; befehlGesehen stores it in the
    // command's folge.
    ++m_folge;
    m_eingang.append(daten);
    switch (m_ablauf.geraet) {
    case Geraet::Empfaenger:
        for (qsizetype e = m_eingang.indexOf(RahmenEnde); e >= 0; e = m_eingang.indexOf(RahmenEnde)) {
            // A frame starts at the last start mark before the end mark. Everything up to and
            // including the end mark is dropped, including bytes before the start mark.
            const qsizetype s = m_eingang.lastIndexOf(RahmenStart, e);
            const QByteArray rahmen = s >= 0 ? m_eingang.mid(s + 1, e - s - 1) : QByteArray();
            m_eingang.remove(0, e + 1);
            // The body must be five text bytes plus one check character; anything else, including
            // a frame with no start mark, is dropped without being counted as a command.
            if (rahmen.size() != 6)
                continue;
            const QByteArray text = rahmen.left(5);
            const char pz = rahmen[5];
            // If the check character fits both moduli, 223 wins. A frame that fits neither is
            // still counted, with mode 0, and is never heard.
            const int modus = pz == pruefzeichen(text, 223) ? 223 : pz == pruefzeichen(text, 95) ? 95 : 0;
            befehlGesehen(text, modus);
        }
        break;
    case Geraet::Leistung:
        for (qsizetype e = m_eingang.indexOf(LeistungEnde); e >= 0; e = m_eingang.indexOf(LeistungEnde)) {
            const qsizetype s = m_eingang.lastIndexOf(LeistungStart, e);
            // For the power control, the frame runs from the start byte through the check digits.
            // The digits are computed over the start byte and the text, and a frame whose digits
            // do not fit is not counted at all.
            const QByteArray rahmen = s >= 0 ? m_eingang.mid(s, e - s) : QByteArray();
            m_eingang.remove(0, e + 1);
            if (rahmen.size() < 3)
                continue;
            const QByteArray text = rahmen.left(rahmen.size() - 2);
            if (pruefziffern(text) == rahmen.right(2))
                befehlGesehen(text.mid(1), 0);
        }
        break;
    case Geraet::Entfernung:
        for (qsizetype lf = m_eingang.indexOf('\n'); lf >= 0; lf = m_eingang.indexOf('\n')) {
            // Lines end at LF and are trimmed; empty lines are skipped.
            const QByteArray zeile = m_eingang.left(lf).trimmed();
            m_eingang.remove(0, lf + 1);
            if (!zeile.isEmpty())
                befehlGesehen(zeile, 0);
        }
        break;
    }
}

QByteArray Geraetemodell::antwortText(const GesehenerBefehl& b) const
{
    switch (m_ablauf.geraet) {
    case Geraet::Empfaenger: {
        // Called only for heard commands, so for the receiver b.modus is 223 or 95 and the modulus
        // below is never zero.
        const char buchstabe = b.text[4];
        // M, J and S map to m, j and s, and T stays T. Any other letter gets no reply.
        const char typ = buchstabe == 'M' ? 'm' : buchstabe == 'J' ? 'j' : buchstabe == 'S' ? 's' : buchstabe;
        if (!QByteArrayView("mjsT").contains(typ))
            return {};
        // Detector, the number's last digit, the key, the state, the type.
        QByteArray text;
        // For command 27 the text starts "17K0", followed by the type letter.
        text.append('1').append(char('0' + b.nr % 10)).append('K').append('0').append(typ);
        if (typ == 'm' || typ == 'j')
            text += " 250000 250000 " + ziffern(b.nr % 100000, 5) + " 85";
        else if (typ == 's')
            text += " 123454 " + ziffern(b.nr % 1000000, 6) + " 0215 80 OK  ";
        return RahmenStart + text + pruefzeichen(text, b.modus) + RahmenEnde;
    }
    case Geraet::Leistung: {
        QByteArray text(1, AntwortStart);
        if (b.text.startsWith("GP"))
            text += "GP" + QByteArray::number(b.nr) + '\t';
        else if (b.text.startsWith("SP4\t") || b.text == "SE")
            text += "AK" + QByteArray::number(b.nr) + '\t';
        else
            return {};
        return text + pruefziffern(text) + LeistungEnde;
    }
    case Geraet::Entfernung:
        if (b.text == "g")
            return "31..00+" + ziffern(b.nr, 8) + " 51....+0000+00 \r\n";
        if (b.text == "p" || b.text == "o" || b.text == "c")
            return "?\r\n";
        return {};
    }
    return {};
}

void Geraetemodell::befehlGesehen(const QByteArray& text, int modus)
{
    GesehenerBefehl b;
    // Every counted frame takes the next number, whether heard or not.
    b.nr = int(m_befehle.size()) + 1;
    b.um = m_jetzt;
    b.folge = m_folge;
    b.text = text;
    b.modus = modus;
    b.zeitgrenze = versuchsZeit(m_ablauf.geraet, text);
    // A reading or a command with an effect takes its own plan while
    // there is one.
    const Geraet g = m_ablauf.geraet;
    const QList<Antwortplan>* eigene = istLesung(g, text) ? &m_ablauf.lesungen
                                       : hatWirkung(g, text) ? &m_ablauf.quittungen
                                                             : nullptr;
    // Slot 0 counts readings and slot 1 counts commands with an effect; the counter is raised only
    // when the command has its own list. With two reading plans, the third reading falls back to
    // planFuer by its command number.
    int& gezaehlt = m_eigeneGezaehlt[eigene == &m_ablauf.lesungen ? 0 : 1];
    const Antwortplan& plan = eigene && gezaehlt < eigene->size() ? (*eigene)[gezaehlt]
                                                                   : planFuer(m_ablauf, b.nr - 1);
    if (eigene)
        ++gezaehlt;
    const int modi = m_ablauf.modi;
    // Only the receiver filters by mode: the mode found in the frame must be one of the bits in
    // the schedule's modi.
    const bool modusPasst = m_ablauf.geraet != Geraet::Empfaenger || (modus == 223 && (modi & Modus223))
                            || (modus == 95 && (modi & Modus95));
    // Busy: a reply it owes is not out yet.
    const bool beschaeftigt = m_ablauf.taubWennBeschaeftigt && m_frei > m_jetzt;
    b.gehoert = plan.gehoert && modusPasst && !beschaeftigt;
    const QByteArray antwort = b.gehoert ? antwortText(b) : QByteArray();
    if (!antwort.isEmpty()) {
        GesendeteAntwort a;
        a.befehlNr = b.nr;
        a.bytes = antwort;
        a.plan = plan;
        // A lateness of 1.6 time-outs with a zeitgrenze of 0.5 gives 0.8 seconds.
        const double spaet = plan.spaet * (plan.inZeitgrenzen ? b.zeitgrenze : 1.0);
        const bool lesung = m_ablauf.geraet == Geraet::Empfaenger && (b.text.endsWith('M') || b.text.endsWith('J'));
        // It works through what it heard in order: it begins on this one
        // once the reply before it is out.
        a.faellig = std::max(b.um, m_frei) + std::clamp(spaet, 0.001, MaxSpaet * b.zeitgrenze)
                    + (lesung ? m_ablauf.messzeit : 0.0);
        // One wire: it goes out once the reply before it is out, and with it
        // in one piece when it is to come in the same read.
        const double start = plan.mitVoriger && m_frei > b.um ? m_frei : std::max(a.faellig, m_frei);
        // Marked whenever it starts exactly when the wire frees and there is an earlier reply,
        // even when its own due time happens to equal that moment.
        a.mitVoriger = !m_antworten.isEmpty() && start == m_frei;
        QByteArray rauschen;
        for (int i = 0; i < plan.rauschen; ++i)
            rauschen.append(Rauschen[(b.nr + 3 * i) % int(sizeof Rauschen)]);
        // Every reply built here is at least three bytes, so the range is never empty: a 20-byte
        // reply with teil 30 is split after 19 bytes.
        const int teil = int(std::clamp<qsizetype>(plan.teil, 1, antwort.size() - 1));
        switch (plan.form) {
        case Form::Ganz: a.stuecke = {{start, rauschen + antwort}}; break;
        case Form::Geteilt:
            a.stuecke = {{start, rauschen + antwort.left(teil)},
                         {start + std::max(plan.luecke, 0.0), antwort.mid(teil)}};
            break;
        case Form::Abgebrochen:
            a.stuecke = {{start, rauschen + antwort.left(teil)}};
            a.ganz = false;
            break;
        }
        a.fertig = a.stuecke.last().um;
        // The next reply cannot start before this one's last piece.
        m_frei = a.fertig;
        b.antwort = int(m_antworten.size());
        // Each reply starts no earlier than m_frei, and its second piece no earlier than its
        // first, so deliveries are appended in time order, as vorruecken requires.
        for (int i = 0; i < a.stuecke.size(); ++i)
            m_lieferungen.append(Lieferung{a.stuecke[i].um, b.antwort, i});
        m_antworten.append(a);
    }
    // Each command is recorded, heard or not; antwort stays -1 when nothing was sent.
    m_befehle.append(b);
}

} // namespace lunqar::modell
