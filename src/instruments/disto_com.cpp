#include "instruments/disto_com.h"
#include "core/utilities.h"

#include "core/message_service.h"
#include "instruments/lunqar_com.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/werte.h"

#include <QElapsedTimer>

namespace lunqar {

using namespace instr;

namespace {

// Longest line the meter sends; anything longer without a line end is noise.
constexpr int MaxZeile = 256;
} // namespace

int DistoOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                 DistoAntwort& r)
{
    KommReset(r);
    DistoSchliessen(port);
    return kanalOeffnen(port, portNr, settings, id, r);
}

void DistoSchliessen(SerialPortControl& port)
{
    if (port.istOffen())
        port.schliessen();
    Warten(instrumente().distoPauseSchliessen, true);
}

int DistoLese(SerialPortControl& port, DistoAntwort& r)
{
    if (!eingangAnhaengen(port, r))
        return 0;
    // Only complete lines are read; a reply still arriving waits for its line end.
    for (;;) {
        const int lf = int(r.Puffer.indexOf('\n'));
        if (lf < 0) {
            if (r.Puffer.size() > MaxZeile) {
                r.Puffer.clear();
                fehlerZaehlen(r, Fehler::Typ);
            }
            return 0;
        }
        const QByteArray zeile = r.Puffer.left(lf + 1);
        r.Puffer.remove(0, lf + 1);
        QByteArray inhalt = zeile.left(zeile.size() - 1);
        if (inhalt.endsWith('\r'))
            inhalt.chop(1);
        if (zeile.size() == 3 && zeile.contains('?')) {
            r.Puffer.clear();
            return -1;
        }
        if (inhalt.size() <= 3)
            continue;
        if (inhalt.startsWith("31..")) {
            if (inhalt.size() < 15) {
                // A distance line without all its digits is no distance.
                fehlerZaehlen(r, Fehler::Typ);
                continue;
            }
            const QByteArray ziffern = zeichen(inhalt, 8, 15);
            r.RahmenText = QString::fromLatin1(ziffern);
            r.Wert3 = val(ziffern);
            r.Puffer.clear();
            return -1;
        }
        const auto nr = runden(val(zeichen(inhalt, 3, 5)), -2147483648LL, 2147483647LL);
        fehlerZaehlen(r, nr ? int(*nr) : Fehler::Typ);
    }
}

namespace {
int distoWarte(SerialPortControl& port, double timeout, DistoAntwort& r)
{
    return antwortAbwarten(
        port, timeout, r, [&] { return DistoLese(port, r); },
        [&] {
            if (r.AnzCOM == 0)
                fehlerZaehlen(r, r.Puffer.isEmpty() ? Fehler::KeineAntwort : Fehler::Unvollstaendig);
        });
}
} // namespace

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
    if (!DistoOeffnen(port, portNr, settings, QStringLiteral("99"), r))
        return 0; // no device: no new distance, and the caller learns it
    port.eingangVerwerfen();
    int fehler = 0;
    if (!port.schreiben(befehl.toLatin1(), &fehler)) {
        fehlerZaehlen(r, fehler);
        return 0;
    }
    Warten(instrumente().distoPauseSenden, true);
    return distoWarte(port, timeout, r);
}

} // namespace lunqar
