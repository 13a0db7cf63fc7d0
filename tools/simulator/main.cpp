// lunqar-sim: the instruments' side of the three serial links, each on its own
// pseudo-terminal, so the program and its tests run without hardware.
//
// This file is written from the instruments' point of view and shares no code
// with the program's protocol modules.
#include "geraet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace simulator;

namespace {

// Receiver: frames 0x17 text check 0x1B; check = (sum of text) mod 223 (or 95) + 32.
class Empfaenger : public Geraet {
public:
    // The name passed here is the word main prints first on this device's ready line, and the same
    // word selects the receiver in --devices.
    Empfaenger() : Geraet(QStringLiteral("receiver"), opt.empfaengerBaud) {}

    // Picks the key character for the next reply, and each call uses up at most one queued key.
    // Keys from --keys become due once their second has passed. --key-every adds an M every so
    // many seconds. Queued keys go out one per reply in order. With nothing queued, the held key
    // is sent, or K otherwise. Example: with --keys M@2,J@2, the first two replies after second 2
    // carry M and then J.
    char taste()
    {
        const double t = seitStart.elapsed() / 1000.0;
        // This works because opt.tasten is kept sorted by time, so only the head of the list needs
        // checking. Keys added by the control command "key" sit at time 0 at the front, so they
        // are due at once.
        while (!opt.tasten.isEmpty() && opt.tasten.first().first <= t)
            m_warteTasten.append(opt.tasten.takeFirst().second);
        // m_letzteAutoTaste starts at 0, so the first automatic M comes on the first reply at or
        // after tasteAlle seconds, not at start.
        if (opt.tasteAlle > 0 && t - m_letzteAutoTaste >= opt.tasteAlle) {
            m_letzteAutoTaste = t;
            m_warteTasten.append('M');
        }
        if (!m_warteTasten.isEmpty())
            return m_warteTasten.takeFirst();
        // A receiver of the other kind: it tells a key held down in every
        // reply while it is held.
        return opt.gehalten != 0 ? opt.gehalten : 'K';
    }

protected:
    // The check character is the byte sum of the text, mod the modulus, plus 32. Example: for
    // "abc" the sum is 294, 294 mod 223 = 71, and 71 + 32 gives 103 ('g').
    static char pruefzeichen(const QByteArray& text, int modul)
    {
        int s = 0;
        for (char c : text)
            s += quint8(c);
        return char(s % modul + 32);
    }

    // Handles every complete frame in the buffer and leaves an unfinished tail for the next call.
    // Each frame is taken as the last 0x17 before the first 0x1B. Any bytes in front of it are
    // thrown away with the frame.
    void eingang(QByteArray& puffer) override
    {
        for (;;) {
            const int ende = int(puffer.indexOf(char(0x1B)));
            if (ende < 0)
                return;
            const int start = int(puffer.lastIndexOf(char(0x17), ende));
            // If no start byte comes before the end byte, the frame is empty. The size test below
            // then drops it, but the bytes are still removed from the buffer.
            const QByteArray rahmen = start >= 0 ? puffer.mid(start + 1, ende - start - 1) : QByteArray();
            puffer.remove(0, ende + 1);
            // The six bytes are a five-byte command plus one check character. Frames of any other
            // length are not counted and not answered.
            if (rahmen.size() != 6)
                continue;
            befehlGezaehlt();
            const QByteArray befehl = rahmen.left(5);
            int modul = 0;
            // With --check 95 only modulus 95 is tried, and with 223 only 223. Any other value
            // tries 223 first and then 95. The reply uses the same modulus the command matched. A
            // check character that matches neither leaves modul at 0, and the command goes
            // untraced and unanswered.
            if (opt.pruefung != QLatin1String("95") && pruefzeichen(befehl, 223) == rahmen[5])
                modul = 223;
            else if (opt.pruefung != QLatin1String("223") && pruefzeichen(befehl, 95) == rahmen[5])
                modul = 95;
            // This runs for every correctly sized frame, even one that fails the check. The
            // returned time is what the trace prints as the command's ms.
            const qint64 um = befehlGesehen();
            if (modul != 0 && opt.protokoll)
                QTextStream(stdout) << "receiver cmd " << befehl << ' ' << um << Qt::endl;
            if (modul == 0 || bleibtUnbeantwortet())
                continue;
            befehlAusfuehren(befehl, modul);
        }
    }

private:
    // Builds the five-character reply header: detector, second status character, key, battery
    // flag, reply type. Example: with detector 1, not numbered, no key pending and battery 80, an
    // M command gives "10K0m". With battery 14 the fourth character becomes B.
    QByteArray kopf(char typ)
    {
        QByteArray k;
        // With --numbered, this character is the last digit of the command count, as the
        // --numbered help describes.
        const char status2 = opt.nummeriert ? char('0' + nummer() % 10) : '0';
        k.append(opt.detektor).append(status2).append(taste()).append(opt.batterie < 15 ? 'B' : '0').append(typ);
        return k;
    }

    // Maps a position in mm to the six-digit raw value: 250000 at 0 mm and 10000 per mm. Example:
    // 1.5 mm gives 265000. Anything below -25 mm clamps to 0, and anything from 74.9999 mm up
    // clamps to 999999, so the field always fits six digits.
    static long roh(double mm)
    {
        const double r = 250000.0 + mm * 10000.0;
        return std::lround(std::clamp(r, 0.0, 999999.0));
    }

    // The command's fifth byte selects the reply: M and J measure, S gives status and T gives the
    // header alone. The text is then framed with a check character in the command's modulus. The
    // reply may be damaged on purpose, or cut in half when the receiver is set to vanish.
    void befehlAusfuehren(const QByteArray& befehl, int modul)
    {
        QByteArray text;
        const char letter = befehl[4];
        if (letter == 'M' || letter == 'J') {
            auto* g = &zufallsQuelle();
            auto normal = [g]() {
                // Box-Muller: the beam's noise.
                const double u1 = std::max(1e-12, g->generateDouble()), u2 = g->generateDouble();
                // u1 is held at 1e-12 or above so log never sees 0. A standard normal sample is
                // then scaled by --noise.
                return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * M_PI * u2);
            };
            // m_wechsel starts false, so the first measurement has no offset. The second adds
            // --alternate-x, and from then on the offset alternates.
            const double x = opt.x + (m_wechsel ? opt.xWechsel : 0.0) + opt.rauschen * normal();
            m_wechsel = !m_wechsel;
            const double y = opt.y + opt.rauschen * normal();
            text = kopf(letter == 'M' ? 'm' : 'j');
            if (opt.protokoll)
                QTextStream(stdout) << "receiver reply " << (letter == 'M' ? 'm' : 'j') << ' ' << roh(x) << ' '
                                    << roh(y) << ' ' << seitStart.elapsed() << Qt::endl;
            // The reply body is raw X, raw Y, a five-digit counter (count mod 100000 when
            // numbered, else 0) and a two-digit intensity clamped to 0..99. Example: 10K0m 250000
            // 250000 00000 85.
            text += QStringLiteral(" %1 %2 %3 %4")
                        .arg(roh(x), 6, 10, QLatin1Char('0'))
                        .arg(roh(y), 6, 10, QLatin1Char('0'))
                        .arg(opt.nummeriert ? nummer() % 100000 : 0, 5, 10, QLatin1Char('0'))
                        .arg(std::clamp(opt.intensitaet, 0, 99), 2, 10, QLatin1Char('0'))
                        .toLatin1();
        } else if (letter == 'S') {
            text = kopf('s');
            // The status value is the command count mod 1000000 when numbered, else --status76.
            // The temperature is four digits in tenths, e.g. 0215. The battery is clamped to
            // 0..99.
            text += QStringLiteral(" %1 %2 %3 %4 OK  ")
                        .arg(opt.serie, 6, 10, QLatin1Char('0'))
                        .arg(opt.nummeriert ? nummer() % 1000000 : opt.status76, 6, 10, QLatin1Char('0'))
                        .arg(opt.temperatur, 4, 10, QLatin1Char('0'))
                        .arg(std::clamp(opt.batterie, 0, 99), 2, 10, QLatin1Char('0'))
                        .toLatin1();
        } else if (letter == 'T') {
            text = kopf('T');
        } else {
            unbeantwortet(QStringLiteral("unknown")); // a letter this receiver does not know
            return;
        }
        QByteArray antwort;
        // A wrong check character comes either by chance through zufall with the --bad-check
        // fraction, or from a queued "bad-check receiver". Swapping between A and B always gives a
        // character that differs from the right one.
        char pz = pruefzeichen(text, modul);
        const bool falsch = opt.naechsteFalschePruefung > 0;
        if (zufall(opt.falschePruefung) || falsch)
            pz = char(pz == 'A' ? 'B' : 'A');
        antwort.append(char(0x17)).append(text).append(pz).append(char(0x1B));
        // A queued bad check takes priority. When both are queued, this reply gets only the wrong
        // check, and the corruption waits for the next reply.
        const bool verfaelscht = !falsch && opt.naechsteVerfaelscht > 0;
        // Index 0 is the start byte, so this flips bit 0x04 of a text byte near the middle.
        // Example: a T reply has 5 text bytes, so index 3 is hit, which is the key character.
        if (verfaelscht)
            antwort[1 + text.size() / 2] = char(antwort[1 + text.size() / 2] ^ 0x04);
        if (falsch || verfaelscht) {
            // Only the counter whose damage was applied is used up, so several queued damages hit
            // consecutive replies.
            --(falsch ? opt.naechsteFalschePruefung : opt.naechsteVerfaelscht);
            if (opt.protokoll)
                QTextStream(stdout) << "receiver damaged " << seitStart.elapsed() << Qt::endl;
        }
        ++m_antworten;
        // m_antworten counts replies built, including this one. With --vanish-after 0 the first
        // reply already exceeds it. The default of -1 turns this off.
        if (opt.verschwindenNach >= 0 && m_antworten > opt.verschwindenNach) {
            schreiben(antwort.left(antwort.size() / 2));
            QTimer::singleShot(20, this, [this] { verschwinden(); });
            return;
        }
        // 8 is the byte length of a receiver command: start byte, five command bytes, check
        // character and end byte. Only M and J replies get the extra --measure-delay.
        antworten(antwort, 8, true, letter == 'M' || letter == 'J' ? opt.messVerzoegerung : 0);
    }

    // This toggle drives the --alternate-x offset. It flips on every M or J reply, whichever of
    // the two it is.
    bool m_wechsel = false;
    // Keys that are due but not yet sent. Each reply header takes one.
    QList<char> m_warteTasten;
    // The time in seconds of the last automatic M.
    double m_letzteAutoTaste = 0;
    // The number of replies built so far. It is compared against --vanish-after.
    int m_antworten = 0;
};

// Power-control channel: frames 0xC1 command checkdigits 0x03, check digits =
// 255 - (sum mod 256) in hex; replies start byte, code, fields each ended by TAB,
// check digits, end byte.
class Leistung : public Geraet {
public:
    Leistung() : Geraet(QStringLiteral("level"), opt.levelBaud) {}

protected:
    // The check digits are 255 minus the byte sum mod 256, in two uppercase hex digits. Example: a
    // sum of 300 gives 300 mod 256 = 44, then 211, which is "D3". A sum of 255 gives 0, padded to
    // "00".
    static QByteArray pruefziffern(const QByteArray& text)
    {
        int s = 0;
        for (char c : text)
            s += quint8(c);
        return QByteArray::number(255 - s % 256, 16).toUpper().rightJustified(2, '0');
    }

    // A frame runs from the last 0xC1 before the first 0x03 up to that end byte. The last two
    // bytes before 0x03 are the check digits. They cover the start byte as well as the command.
    void eingang(QByteArray& puffer) override
    {
        for (;;) {
            const int ende = int(puffer.indexOf(char(0x03)));
            if (ende < 0)
                return;
            const int start = int(puffer.lastIndexOf(char(0xC1), ende));
            QByteArray rahmen = start >= 0 ? puffer.mid(start, ende - start) : QByteArray();
            puffer.remove(0, ende + 1);
            // With fewer than three bytes there is no room for a start byte and two check digits,
            // so the frame is thrown away with its bytes.
            if (rahmen.size() < 3)
                continue;
            const QByteArray text = rahmen.left(rahmen.size() - 2);
            // A frame with wrong check digits is neither counted nor traced nor answered, so it
            // looks to a test as if it was never sent.
            if (pruefziffern(text) != rahmen.right(2))
                continue;
            befehlGezaehlt();
            // Traced whether answered or not, as the other devices' commands
            // are: a test reads from the trace when each command went out.
            if (opt.protokoll) {
                QByteArray gesehen = text.mid(1);
                // A TAB inside the command would split the trace line's fields, so it is printed
                // as a blank.
                gesehen.replace('\t', ' ');
                QTextStream(stdout) << "level cmd " << gesehen << ' ' << befehlGesehen() << Qt::endl;
            } else {
                befehlGesehen();
            }
            if (bleibtUnbeantwortet())
                continue;
            // The command passed on leaves out the start byte. The byte count adds the end byte
            // that mid left out.
            befehlAusfuehren(text.mid(1), int(rahmen.size()) + 1);
        }
    }

private:
    // GP0 reads the serial number. GPn reads parameter n: 2 gives --power, 4 gives the last SP4
    // value, and any other n gives 0. SP4 TAB value stores the value. SE only acknowledges. GP and
    // set commands are answered with AK. Under --numbered the count replaces every GP value and is
    // added as a field of every AK.
    void befehlAusfuehren(const QByteArray& befehl, int befehlsBytes)
    {
        QByteArray code;
        QList<QByteArray> felder;
        if (befehl == "GP0") {
            code = "GP";
            felder << QByteArray::number(opt.nummeriert ? nummer() : opt.serie);
        } else if (befehl.startsWith("GP")) {
            code = "GP";
            const int nr = befehl.mid(2).toInt();
            // A GP without digits, such as "GP", parses as parameter 0 and reads 0.
            felder << QByteArray::number(opt.nummeriert ? nummer() : nr == 2 ? opt.leistung : nr == 4 ? m_gesetzt : 0);
        } else if (befehl.startsWith("SP4\t")) {
            bool ok = false;
            // The value is the text after "SP4" and the TAB.
            const int v = befehl.mid(4).toInt(&ok);
            if (!ok) {
                unbeantwortet(QStringLiteral("unknown")); // not a number: the transmitter ignores it
                return;
            }
            m_gesetzt = v;
            code = "AK";
        } else if (befehl == "SE") {
            code = "AK";
        } else {
            unbeantwortet(QStringLiteral("unknown"));
            return;
        }
        if (code == "AK" && opt.nummeriert)
            felder << QByteArray::number(nummer());
        // A reply is 0x02, the code, each field followed by a TAB, the check digits over all of
        // that including 0x02, and then 0x03. Example: GP2 with power 100 gives the text 0x02
        // "GP100" TAB.
        QByteArray text(1, char(0x02));
        text += code;
        for (const QByteArray& f : felder)
            text += f + '\t';
        QByteArray ziffern = pruefziffern(text);
        if (opt.naechsteLevelFalsch > 0) {
            --opt.naechsteLevelFalsch;
            // Only the second check digit is changed, to 1 if it was 0 and to 0 otherwise, so it
            // always differs from the correct one.
            ziffern[1] = char(ziffern[1] == '0' ? '1' : '0');
            if (opt.protokoll)
                QTextStream(stdout) << "level damaged " << seitStart.elapsed() << Qt::endl;
        }
        antworten(text + ziffern + char(0x03), befehlsBytes);
    }

    // The value set by the last valid SP4 command. It starts at 0 and is read back by GP4.
    int m_gesetzt = 0;
};

// Distance meter: one letter and CR LF; "?" CR LF acknowledges, "31.." lines carry the distance.
class Entfernung : public Geraet {
public:
    Entfernung() : Geraet(QStringLiteral("disto"), opt.distoBaud) {}

protected:
    // The device is line-based: each LF ends a command, and trimming removes the CR. Only the
    // first letter counts, so "go" is handled like "g".
    void eingang(QByteArray& puffer) override
    {
        for (;;) {
            const int lf = int(puffer.indexOf('\n'));
            if (lf < 0)
                return;
            const QByteArray zeile = puffer.left(lf).trimmed();
            puffer.remove(0, lf + 1);
            // Every line is stamped, empty ones too. Only non-empty lines are counted. These lines
            // are traced only under --trace-replies.
            const qint64 um = befehlGesehen();
            if (!zeile.isEmpty())
                befehlGezaehlt();
            if (opt.antwortSpur && !zeile.isEmpty())
                QTextStream(stdout) << "disto cmd " << zeile << ' ' << um << Qt::endl;
            if (zeile.isEmpty() || bleibtUnbeantwortet())
                continue;
            const char c = zeile[0];
            if (c == 'g') {
                if (opt.distoFehler > 0)
                    antworten(QStringLiteral("@E%1\r\n").arg(opt.distoFehler, 3, 10, QLatin1Char('0')).toLatin1(), 3);
                else
                    antworten(QStringLiteral("31..00+%1 51....+0000+00 \r\n")
                                  .arg(opt.nummeriert ? nummer() : opt.distanz, 8, 10, QLatin1Char('0'))
                                  .toLatin1(),
                              3);
            } else if (c == 'o' || c == 'p' || c == 'c') {
                // 3 here, as for g, is the length of a one-letter command with CR LF.
                antworten(QByteArrayLiteral("?\r\n"), 3, false);
            } else {
                unbeantwortet(QStringLiteral("unknown"));
            }
        }
    }
};

// Parses letter@seconds pairs into a list sorted by time. Example: "J@5,M@2" gives [(2, M), (5,
// J)]. An entry without exactly one @ or with no letter is skipped. A time that is not a number
// reads as 0, so that key is due at once.
QList<QPair<double, char>> tastenLesen(const QString& text)
{
    QList<QPair<double, char>> l;
    for (const QString& teil : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = teil.split(QLatin1Char('@'));
        if (p.size() == 2 && !p[0].isEmpty())
            l.append({p[1].toDouble(), p[0].at(0).toLatin1()});
    }
    // taste relies on this order to take due keys from the head. Equal times are sorted by letter.
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    // A test that is killed (time-out, crash) cannot stop its simulator any more; without this the orphan keeps its
    // terminals and timers running for ever and loads the machine the next tests run on.
    const pid_t eltern = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before prctl ran, and then no signal will ever come. Once the
    // parent has changed, the process exits at once.
    if (::getppid() != eltern)
        return 0;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lunqar-sim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulates the receiver, the transmitter's power-control channel and the distance meter on "
        "pseudo-terminals. Prints one line per device: its name and its device path, then \"ready\"."));
    p.addHelpOption();
    auto opt1 = [&](const char* name, const char* hilfe, const char* wert) {
        p.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(hilfe), QString::fromLatin1(wert)));
    };
    opt1("devices", "devices to create: receiver,level,disto (default all three)", "list");
    opt1("x", "beam position X in mm (default 0)", "mm");
    opt1("y", "beam position Y in mm (default 0)", "mm");
    opt1("noise", "standard deviation of the beam position in mm (default 0.001)", "mm");
    opt1("intensity", "beam intensity in percent (default 85)", "pct");
    opt1("detector", "detector character: 1 = 2.1 mm range, 2 = 7.1 mm (default 1)", "c");
    opt1("receiver-baud", "baud rate the receiver listens at, 0 = any (default 115200)", "baud");
    opt1("check", "check-character modulus the receiver uses: 223, 95 or both (default 223)", "m");
    opt1("serial", "transmitter serial number (default 123454)", "n");
    opt1("status76", "status value of the status reply (default 0)", "n");
    opt1("temperature", "receiver temperature in tenths of a degree (default 215)", "n");
    opt1("battery", "battery charge in percent (default 80)", "n");
    opt1("power", "transmitter power parameter (default 100)", "n");
    opt1("level-baud", "baud rate of the power-control channel, 0 = any (default 115200)", "baud");
    opt1("disto-baud", "baud rate of the distance meter, 0 = any (default 9600)", "baud");
    opt1("distance", "distance the meter reports, whole mm (default 1234)", "mm");
    opt1("disto-error", "answer every distance request with this error number", "n");
    opt1("keys", "receiver keys pressed at given seconds, e.g. M@2,J@5", "list");
    opt1("key-every", "press M on the receiver every given seconds", "s");
    opt1("key-line", "file that carries the receiver's key line (1 held, 0 released)", "file");
    opt1("key-line-every", "hold the key line for 0.3 s every given seconds", "s");
    opt1("corrupt", "fraction of replies with one corrupted byte (0..1)", "f");
    opt1("bad-check", "fraction of receiver replies with a wrong check character", "f");
    opt1("truncate", "fraction of replies cut off halfway", "f");
    opt1("silent", "devices that never answer: receiver,level,disto or all", "list");
    opt1("vanish-after", "receiver: after this many replies send half a reply and hang up", "n");
    opt1("reply-delay", "delay of every reply in ms (default 1)", "ms");
    opt1("drop", "the first n commands the named devices do not hear, e.g. level=1", "list");
    opt1("late", "further delay of every reply of the named devices, e.g. receiver=300,level=1200", "list");
    opt1("split", "send every reply of the named devices in two pieces: the first n bytes, the rest ms later, "
                  "e.g. level=5:1050", "list");
    opt1("measure-delay", "further delay of every m and j reply in ms (default 0)", "ms");
    opt1("alternate-x", "mm added to X of every second m and j reply (default 0)", "mm");
    opt1("seed", "seed of the random numbers", "n");
    p.addOption(QCommandLineOption(QStringLiteral("numbered"), QStringLiteral(
        "count every command a device is sent, heard or not, from 1, and put that number in its reply: "
        "the third value of an m or j reply and the status value of an s reply, the last digit as the "
        "second status character of every receiver reply, the value of a GP reply and a field of an AK "
        "reply, the distance of a distance reply")));
    p.addOption(QCommandLineOption(QStringLiteral("trace"), QStringLiteral(
        "print every receiver command seen (\"receiver cmd <command> <ms>\"), every power-control command answered "
        "(\"level cmd <command, TAB as blank> <ms>\"), the raw X and Y of every m and j "
        "reply (\"receiver reply <m|j> <x> <y> <ms>\") and when another process opens or "
        "closes a device (\"<device> open|closed <ms>\")")));
    p.addOption(QCommandLineOption(QStringLiteral("trace-replies"), QStringLiteral(
        "also print when a device's reply has gone out whole, with the time of the command it answers "
        "(\"<device> sent <ms> for <command ms>\"), and every distance-meter line seen (\"disto cmd <line> <ms>\")")));
    p.addOption(QCommandLineOption(QStringLiteral("control"), QStringLiteral(
        "read commands from standard input, one a line: \"silent <device>\", \"answer <device>\", "
        "\"key <letter>\", \"hold <letter>\" (the key in every receiver reply until \"release\"), "
        "\"vanish receiver\", \"intensity <pct>\", \"beam <x> <y>\", \"noise <mm>\", "
        "\"distance <mm>\", \"measure-delay <ms>\", \"late <device> <ms>\", \"split <device> <bytes> <ms>\" (0 bytes: whole), "
        "\"drop <device> <n>\" (its next n commands not heard), \"cut <device> <n>\" (its next reply ends after n bytes, "
        "the rest never sent, traced as \"<device> cut <ms>\"), "
        "\"corrupt receiver\" and \"bad-check receiver\" (the next receiver reply with one "
        "corrupted byte or a wrong check character, traced as \"receiver damaged <ms>\"), \"bad-check level\" "
        "(the next power-control reply with wrong check digits, traced as \"level damaged <ms>\"); with --trace each "
        "line is echoed as \"control <line> <ms>\" once taken")));
    p.addOption(QCommandLineOption(QStringLiteral("wire"), QStringLiteral(
        "delay replies by the wire time of command and reply at the line speed the program set")));
    p.process(app);

    auto zahl = [&](const char* name, double vorgabe) {
        return p.isSet(QString::fromLatin1(name)) ? p.value(QString::fromLatin1(name)).toDouble() : vorgabe;
    };
    opt.x = zahl("x", opt.x);
    opt.y = zahl("y", opt.y);
    opt.rauschen = zahl("noise", opt.rauschen);
    opt.intensitaet = int(zahl("intensity", opt.intensitaet));
    if (p.isSet(QStringLiteral("detector")) && !p.value(QStringLiteral("detector")).isEmpty())
        opt.detektor = p.value(QStringLiteral("detector")).at(0).toLatin1();
    opt.empfaengerBaud = int(zahl("receiver-baud", opt.empfaengerBaud));
    if (p.isSet(QStringLiteral("check")))
        opt.pruefung = p.value(QStringLiteral("check"));
    opt.serie = qint64(zahl("serial", double(opt.serie)));
    opt.status76 = qint64(zahl("status76", double(opt.status76)));
    opt.temperatur = int(zahl("temperature", opt.temperatur));
    opt.batterie = int(zahl("battery", opt.batterie));
    opt.leistung = int(zahl("power", opt.leistung));
    opt.levelBaud = int(zahl("level-baud", opt.levelBaud));
    opt.distoBaud = int(zahl("disto-baud", opt.distoBaud));
    opt.distanz = qint64(zahl("distance", double(opt.distanz)));
    opt.distoFehler = int(zahl("disto-error", 0));
    opt.tasten = tastenLesen(p.value(QStringLiteral("keys")));
    opt.tasteAlle = zahl("key-every", 0);
    opt.tasteLeitung = p.value(QStringLiteral("key-line"));
    opt.tasteLeitungAlle = zahl("key-line-every", 0);
    opt.verfaelscht = zahl("corrupt", 0);
    opt.falschePruefung = zahl("bad-check", 0);
    opt.abgeschnitten = zahl("truncate", 0);
    opt.stumm = p.value(QStringLiteral("silent")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // -1 means the receiver never vanishes. See the test in Empfaenger::befehlAusfuehren.
    opt.verschwindenNach = int(zahl("vanish-after", -1));
    opt.antwortVerzoegerung = int(zahl("reply-delay", opt.antwortVerzoegerung));
    // --drop and --late take device=n pairs. A malformed pair is ignored without a message.
    for (const QString& teil : p.value(QStringLiteral("drop")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList w = teil.split(QLatin1Char('='));
        if (w.size() == 2)
            opt.ueberhoeren.insert(w[0], w[1].toInt());
    }
    for (const QString& teil : p.value(QStringLiteral("late")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList w = teil.split(QLatin1Char('='));
        if (w.size() == 2)
            opt.spaet.insert(w[0], w[1].toInt());
    }
    // --split takes device=bytes:ms, e.g. level=5:1050. w.value(1) gives an empty string when = is
    // missing, so z has one element and the entry is skipped.
    for (const QString& teil : p.value(QStringLiteral("split")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList w = teil.split(QLatin1Char('='));
        const QStringList z = w.value(1).split(QLatin1Char(':'));
        if (w.size() == 2 && z.size() == 2)
            opt.teilung.insert(w[0], Optionen::Teilung{z[0].toInt(), z[1].toInt()});
    }
    opt.messVerzoegerung = int(zahl("measure-delay", 0));
    opt.xWechsel = zahl("alternate-x", 0);
    opt.leitungsZeit = p.isSet(QStringLiteral("wire"));
    opt.protokoll = p.isSet(QStringLiteral("trace"));
    opt.antwortSpur = p.isSet(QStringLiteral("trace-replies"));
    opt.nummeriert = p.isSet(QStringLiteral("numbered"));
    if (p.isSet(QStringLiteral("seed")))
        zufallsQuelle().seed(quint32(zahl("seed", 1)));
    // A rate of 0 means any rate and is not checked. Any other rate must map to a termios
    // constant. baudKonstante returning B0 marks the rate as unsupported, and the program stops
    // before any device is created.
    for (int b : {opt.empfaengerBaud, opt.levelBaud, opt.distoBaud})
        if (b != 0 && baudKonstante(b) == B0) {
            QTextStream(stderr) << "unsupported baud rate " << b << Qt::endl;
            return 1;
        }
    // Every time in the trace and every --keys time is measured from here, after option parsing.
    seitStart.start();

    QStringList geraete = p.isSet(QStringLiteral("devices"))
                              ? p.value(QStringLiteral("devices")).split(QLatin1Char(','), Qt::SkipEmptyParts)
                              : QStringList{QStringLiteral("receiver"), QStringLiteral("level"), QStringLiteral("disto")};
    QList<Geraet*> liste;
    // Devices are created in the order listed, and the ready lines follow that same order.
    for (const QString& g : geraete) {
        if (g == QLatin1String("receiver"))
            liste << new Empfaenger;
        else if (g == QLatin1String("level"))
            liste << new Leistung;
        else if (g == QLatin1String("disto"))
            liste << new Entfernung;
        else {
            QTextStream(stderr) << "unknown device " << g << Qt::endl;
            return 1;
        }
    }

    if (!opt.tasteLeitung.isEmpty()) {
        auto setzen = [](bool an) {
            // The value is written to a .tmp file and renamed over the key-line file. On POSIX
            // that rename is atomic, so a reader sees either the old or the new content, never a
            // half-written one.
            QFile f(opt.tasteLeitung + QStringLiteral(".tmp"));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                f.write(an ? "1\n" : "0\n");
                f.close();
                ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(opt.tasteLeitung).constData());
            }
        };
        // The line starts as released, so the file exists from the start.
        setzen(false);
        if (opt.tasteLeitungAlle > 0) {
            // Every tasteLeitungAlle seconds the line is held for 300 ms. The interval is cut to
            // whole milliseconds.
            auto* t = new QTimer(&app);
            QObject::connect(t, &QTimer::timeout, &app, [setzen] {
                setzen(true);
                QTimer::singleShot(300, [setzen] { setzen(false); });
            });
            t->start(int(opt.tasteLeitungAlle * 1000));
        }
    }

    if (p.isSet(QStringLiteral("control"))) {
        // Commands arrive on standard input and are read whenever the event loop reports it
        // readable. They are read without blocking the devices' timers.
        auto* eingabe = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        // This buffer holds an unfinished line across reads. It lives as long as the process.
        auto* zeilen = new QByteArray;
        QObject::connect(eingabe, &QSocketNotifier::activated, &app, [eingabe, zeilen] {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // A return of 0 means end of input and a negative one means an error. Either way the
            // notifier is switched off so it does not fire again.
            if (n <= 0) {
                eingabe->setEnabled(false); // end of input: no more commands
                return;
            }
            zeilen->append(buf, int(n));
            // Each complete line is handled in turn, and a partial line waits in the buffer for
            // the next read.
            for (int lf = int(zeilen->indexOf('\n')); lf >= 0; lf = int(zeilen->indexOf('\n'))) {
                const QList<QByteArray> w = zeilen->left(lf).trimmed().split(' ');
                // Acknowledged before it applies, within the same turn of the
                // event loop: every command read after the echo sees it.
                if (opt.protokoll)
                    QTextStream(stdout) << "control " << zeilen->left(lf).trimmed() << ' ' << seitStart.elapsed()
                                        << Qt::endl;
                zeilen->remove(0, lf + 1);
                bool ok1 = false, ok2 = false;
                // Commands with three or four words are matched first. Numbers that fail to parse
                // or are negative are ignored, but the line still counts as taken.
                if (w.size() == 3 && w[0] == "late") {
                    const int ms = w[2].toInt(&ok1);
                    if (ok1 && ms >= 0)
                        opt.spaet.insert(QString::fromLatin1(w[1]), ms);
                    continue;
                }
                if (w.size() == 3 && w[0] == "cut") {
                    const int n = w[2].toInt(&ok1);
                    if (ok1 && n >= 0)
                        opt.kappen.insert(QString::fromLatin1(w[1]), n);
                    continue;
                }
                if (w.size() == 3 && w[0] == "drop") {
                    const int n = w[2].toInt(&ok1);
                    if (ok1 && n >= 0)
                        opt.ueberhoeren.insert(QString::fromLatin1(w[1]), n);
                    continue;
                }
                if (w.size() == 4 && w[0] == "split") {
                    const int n = w[2].toInt(&ok1), ms = w[3].toInt(&ok2);
                    if (ok1 && ok2 && n >= 0 && ms >= 0)
                        opt.teilung.insert(QString::fromLatin1(w[1]), Optionen::Teilung{n, ms});
                    continue;
                }
                if (w.size() == 1 && w[0] == "release") {
                    opt.gehalten = 0;
                    continue;
                }
                if (w.size() == 3 && w[0] == "beam") {
                    const double x = w[1].toDouble(&ok1), y = w[2].toDouble(&ok2);
                    if (ok1 && ok2) {
                        opt.x = x;
                        opt.y = y;
                    }
                    continue;
                }
                // Every remaining command has exactly one argument. Lines with any other word
                // count, and unknown commands, are dropped after the echo.
                if (w.size() != 2 || w[1].isEmpty())
                    continue;
                if (w[0] == "noise") {
                    const double r = w[1].toDouble(&ok1);
                    if (ok1 && r >= 0)
                        opt.rauschen = r;
                    continue;
                }
                if (w[0] == "measure-delay") {
                    const int ms = w[1].toInt(&ok1);
                    if (ok1 && ms >= 0)
                        opt.messVerzoegerung = ms;
                    continue;
                }
                if (w[0] == "distance") {
                    const double d = w[1].toDouble(&ok1);
                    // Distances at or above 1e8 would not fit the eight-digit field, so they are
                    // ignored.
                    if (ok1 && d >= 0 && d < 1e8)
                        opt.distanz = qint64(std::llround(d));
                    continue;
                }
                const QString was = QString::fromLatin1(w[1]);
                // "silent" does not add a device twice, and "answer" removes it however often it
                // appears.
                if (w[0] == "silent" && !opt.stumm.contains(was))
                    opt.stumm << was;
                else if (w[0] == "answer")
                    opt.stumm.removeAll(was);
                else if (w[0] == "vanish" && was == QLatin1String("receiver"))
                    opt.verschwindenNach = 0; // the next reply is the last, cut in half
                else if (w[0] == "key")
                    opt.tasten.prepend({0.0, w[1].at(0)});
                else if (w[0] == "hold")
                    opt.gehalten = w[1].at(0);
                else if (w[0] == "intensity")
                    opt.intensitaet = w[1].toInt();
                else if (w[0] == "corrupt" && was == QLatin1String("receiver"))
                    ++opt.naechsteVerfaelscht;
                else if (w[0] == "bad-check" && was == QLatin1String("receiver"))
                    ++opt.naechsteFalschePruefung;
                else if (w[0] == "bad-check" && was == QLatin1String("level"))
                    ++opt.naechsteLevelFalsch;
            }
        });
    }

    QTextStream aus(stdout);
    for (Geraet* g : liste)
        aus << g->name() << ' ' << g->pfad() << '\n';
    // Qt::endl flushes, so whoever reads standard output sees every device line together with
    // "ready" before any command can reach a device.
    aus << "ready" << Qt::endl;
    return app.exec();
}
