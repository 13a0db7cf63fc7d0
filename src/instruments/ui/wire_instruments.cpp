/*
 * Runs the device searches of the first activation and hooks them and the info box into the main
 * window. instrumenteSuchen runs up to three searches in a fixed order, each with its own
 * ScanFenster on the stack. For each one it shows the window, waits for its first paint, connects
 * the search's bereich and fortschritt callbacks to it, runs the scan, and clears the callbacks
 * before the window is destroyed. A cancelled search, or Cancel in a device warning, ends the
 * whole run with false. hauptPortSuche is one function-local static, shared by the activation and
 * its abort hook.
 */
#include "instruments/ui/wire_instruments.h"
#include "core/einstellungen.h"
#include "core/utilities.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_suche.h"
#include "instruments/ui/info_box.h"
#include "instruments/ui/scan_fenster.h"

#include <QPalette>
#include <QWidget>

namespace lunqar::ui {

namespace {

// Device warning: exclamation, OK and Cancel. True for OK.
bool geraeteWarnung(int text)
{
    app().MsgText = DicText(text);
    // An empty MsgTitel falls back to text 600, the same caption the progress windows use.
    const QString titel = app().MsgTitel.isEmpty() ? DicText(600) : app().MsgTitel;
    // Any answer other than Cancel counts as OK.
    return meldungen().msgBox(app().MsgText, MsgStil::OkCancel | MsgStil::Exclamation, titel) != MsgAntwort::Cancel;
}

void anbinden(PortSuche& suche, ScanFenster& f)
{
    // Both lambdas hold the window by reference. loesen must therefore run before the window
    // leaves its scope, or a later callback would reach a destroyed dialog.
    suche.bereich = [&f](int lo, int hi) { f.setBereich(lo, hi); };
    suche.fortschritt = [&f](int w) { f.setWert(w); };
}

void loesen(PortSuche& suche)
{
    suche.bereich = nullptr;
    suche.fortschritt = nullptr;
}

// The search runs in the foreground: its window is on the screen before the
// first port is tried. A window the system never paints (hidden, off screen)
// holds the search up no longer than bisMalen.
void zeigen(ScanFenster& f, double bisMalen)
{
    f.show();
    Warten(bisMalen, true, [&f] { return f.gemalt(); });
}
} // namespace

PortSuche& hauptPortSuche()
{
    // The object is built on the first call and then kept for the rest of the run. Because of
    // this, the abort hook in wireInstruments reaches the same search that instrumenteSuchen is
    // running.
    static PortSuche suche;
    return suche;
}

bool instrumenteSuchen(QWidget* owner, PortSuche& suche, double bisMalen)
{
    suche.neueSuche();
    {
        ScanFenster f(ScanFenster::Empfaenger, owner);
        zeigen(f, bisMalen);
        anbinden(suche, f);
        const int gefunden = suche.ScanKameraRS();
        loesen(suche);
        if (suche.abgebrochen())
            return false;
        // A receiver that is not found leads to a warning. OK goes on to the next searches.
        if (!gefunden && !geraeteWarnung(DicNr(603)))
            return false;
    }
    if (IstWahr(einstellungText(E::LaserPowerControl))) {
        ScanFenster f(ScanFenster::Leistung, owner);
        zeigen(f, bisMalen);
        anbinden(suche, f);
        const int gefunden = suche.ScanLevelRS();
        loesen(suche);
        if (suche.abgebrochen())
            return false;
        const LevelStatus& l = instrumente().LevelKanal;
        if (gefunden) {
            // LaserFaktor is computed only when the level channel's Param0 matches the camera's
            // SenderSerie. A mismatch confirmed with OK stores InstrLeerWert instead. When the
            // device is not found and the user picks OK, LaserFaktor is left as it was.
            if (l.Param0 == instrumente().KameraKanal.SenderSerie) {
                app().LaserFaktor =
                    laserFaktorBerechnen(l.Param2, einstellungText(E::NormInt_Laser));
            } else {
                if (!geraeteWarnung(DicNr(615)))
                    return false;
                app().LaserFaktor = InstrLeerWert;
            }
        } else if (!geraeteWarnung(DicNr(614))) {
            return false;
        }
    }
    if (IstWahr(einstellungText(E::DistoON))) {
        ScanFenster f(ScanFenster::Entfernung, owner);
        zeigen(f, bisMalen);
        anbinden(suche, f);
        const int gefunden = suche.ScanDistoRS();
        loesen(suche);
        if (suche.abgebrochen())
            return false;
        if (!gefunden) {
            // DistoON is stored as "0" before the warning is shown, so it stays recorded even if
            // the user then picks Cancel.
            einstellungVermerken(E::DistoON, QStringLiteral("0"));
            if (!geraeteWarnung(DicNr(607)))
                return false;
        }
    }
    // The main window repaints where the last progress window was.
    EreignisseOhneEingaben();
    return true;
}

void wireInstruments(MainWindow& fenster)
{
    // The first callback runs the searches. The second stops them through the same shared
    // hauptPortSuche.
    fenster.setErstAktivierung([&fenster] { return instrumenteSuchen(&fenster, hauptPortSuche()); },
                               [] { hauptPortSuche().abbrechen(); });
    fenster.setzeBefehl({QStringLiteral("M_Info")}, [&fenster] {
        InfoBox box(&fenster);
        box.exec();
    });
}

void LedBlinken(QWidget* led, quint32 farbe)
{
    if (!led)
        return;
    QPalette pal = led->palette();
    const QColor grau(0xC0, 0xC0, 0xC0);
    // Only an exact light grey (C0C0C0) turns into farbe; every other colour turns back to grey,
    // so repeated calls alternate. farbe is read as a QRgb, so its top byte is taken as alpha.
    const QColor neu = pal.color(QPalette::Window) == grau ? QColor::fromRgb(QRgb(farbe)) : grau;
    pal.setColor(QPalette::Window, neu);
    // Without auto-fill, the widget would not paint its Window role, and the changed palette would
    // not show.
    led->setAutoFillBackground(true);
    led->setPalette(pal);
}

} // namespace lunqar::ui
