#include "instruments/level_com.h"
#include "core/utilities.h"

#include "instruments/lunqar_com.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/werte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cmath>

namespace lunqar {

using namespace instr;

namespace {
constexpr char Start = char(0xC1);
constexpr char Ende = 0x03;

char hexZiffer(int v)
{
    return v < 10 ? char('0' + v) : char('A' + v - 10);
}

// Integer field from a value; false (counted) on overflow.
bool int16Setzen(LevelStatus& r, qint16& feld, double v)
{
    const auto g = rundenInt16(v);
    if (!g) {
        fehlerZaehlen(r, Fehler::Ueberlauf);
        return false;
    }
    feld = qint16(*g);
    return true;
}

// The whole text as a number (fields whose value must be all of the text).
template <typename T>
bool ganzerText(LevelStatus& r, T& feld, const QByteArray& text, qint64 lo, qint64 hi)
{
    const auto z = alsZahl(QString::fromLatin1(text));
    if (!z) {
        fehlerZaehlen(r, Fehler::Typ);
        return false;
    }
    const auto g = runden(*z, lo, hi);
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

bool LevelCK(const QByteArray& text, QByteArray& ziffern)
{
    int s = 0;
    for (char c : text) {
        s += quint8(c);
        if (s > 32767)
            return false;
    }
    const int c = 255 - (s % 256);
    ziffern = QByteArray(1, hexZiffer(c / 16)) + hexZiffer(c % 16);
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
    if (port.istOffen())
        port.schliessen();
    return kanalOeffnen(port, portNr, settings, id, r);
}

void LevelSchliessen(SerialPortControl& port)
{
    if (port.istOffen())
        port.schliessen();
}

int LevelAntwort(const QByteArray& text, LevelStatus& r, int paramNr)
{
    if (text.isEmpty())
        return 0;
    const QByteArray code = zeichen(text, 2, 3);
    int pos = 4;
    auto naechstesFeld = [&]() {
        const int tab = int(text.indexOf('\t', pos - 1)) + 1; // 1-based, 0 when none
        QByteArray feld;
        if (tab > 0) {
            feld = zeichen(text, pos, tab - 1);
            pos = tab + 1;
        } else {
            pos = 1;
        }
        return feld;
    };
    if (code == "AK")
        return -1;
    if (code == "PN") {
        r.PNText1 = QString::fromLatin1(naechstesFeld());
        r.PNText2 = QString::fromLatin1(naechstesFeld());
        const auto g = rundenInt32(val(naechstesFeld()));
        naechstesFeld();
        if (!g) {
            fehlerZaehlen(r, Fehler::Ueberlauf);
            return 0;
        }
        r.Param0 = qint32(*g);
        return -1;
    }
    if (code == "GP") {
        const QByteArray f = naechstesFeld();
        switch (paramNr) {
        case 0: return ganzerText(r, r.Param0, f, -2147483648LL, 2147483647LL) ? -1 : 0;
        case 1: return ganzerText(r, r.Param1, f, -32768, 32767) ? -1 : 0;
        case 2: return int16Setzen(r, r.Param2, val(f)) ? -1 : 0;
        case 3: return int16Setzen(r, r.Param3, val(f)) ? -1 : 0;
        case 4: return int16Setzen(r, r.Param4, val(f)) ? -1 : 0;
        case 7: return int16Setzen(r, r.Param7, val(f)) ? -1 : 0;
        default: return -1;
        }
    }
    if (code == "XA") {
        bool ok = int16Setzen(r, r.XAStatus, val(naechstesFeld()));
        r.XAWert = val(naechstesFeld());
        ok = int16Setzen(r, r.XA3, val(naechstesFeld())) && ok;
        ok = int16Setzen(r, r.XA4, val(naechstesFeld())) && ok;
        r.XAAnalog1 = std::round(val(naechstesFeld()) * 2.8571 / 2048.0 * 10000.0) / 10000.0;
        r.XAAnalog2 = std::round(val(naechstesFeld()) * 4.3636 / 4096.0 * 1000.0) / 1000.0;
        ok = int16Setzen(r, r.XA7, val(naechstesFeld())) && ok;
        return ok && r.XAStatus >= 0 ? -1 : 0;
    }
    return 0;
}

int LevelLese(SerialPortControl& port, LevelStatus& r, int paramNr)
{
    eingangZaehlen(port, r);
    Warten(instrumente().levelLesePause, true);
    r.Puffer = port.eingangLesen();
    if (const int f = port.fehlerAbholen()) {
        fehlerZaehlen(r, f);
        r.Puffer.clear();
        return 0;
    }
    if (r.Puffer.isEmpty())
        return 0;
    const QByteArray text = r.Puffer;
    r.RahmenText = QString::fromLatin1(text);
    r.Puffer.clear();
    int erg = 0;
    if (text.size() >= 3) {
        const QByteArray vorher = text.left(text.size() - 3);
        QByteArray ck;
        if (!LevelCK(vorher, ck)) {
            fehlerZaehlen(r, Fehler::Ueberlauf);
            return 0;
        }
        if (text.mid(text.size() - 3, 2).toUpper() == ck)
            return LevelAntwort(text, r, paramNr);
    }
    r.Zustand = QStringLiteral("9");
    ++r.AnzCK;
    return erg;
}

namespace {
int levelWarte(SerialPortControl& port, double timeout, LevelStatus& r, int paramNr)
{
    // Each reading pass of the power control waits its own pass length.
    return antwortAbwarten(
        port, timeout, r, [&] { return LevelLese(port, r, paramNr); },
        [&] {
            if (r.AnzCOM == 0 && r.AnzCK == 0)
                fehlerZaehlen(r, Fehler::KeineAntwort);
        },
        false);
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
        const double z = QRandomGenerator::global()->generateDouble() * 2.0;
        r.XAWert = double(*runden(z, 0, 2));
        EreignisseOhneEingaben();
        return -1;
    }
    int erg = 0;
    for (int versuch = 1; versuch <= 3; ++versuch) {
        port.eingangVerwerfen();
        int fehler = 0;
        if (port.schreiben(LevelRahmen(befehl), &fehler)) {
            erg = levelWarte(port, timeout, r, paramNr);
        } else {
            fehlerZaehlen(r, fehler);
            erg = 0;
        }
        if (erg == -1)
            break;
    }
    return erg;
}

} // namespace lunqar
