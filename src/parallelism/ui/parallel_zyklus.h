#pragma once
// The measuring cycle of the parallelism and squareness window: the poll's
// key handling, the single measurement with its pause and step, the precision
// and quick adjustments on the 15 ms timer, adaptive points with their
// progress bar and adaptation-error dialog, the intensity check with the
// power loop, the automatic line change, and the line commands that work on
// the readings (delete the current line, a straightness file as the
// reference line). The decisions are pure code in parallelism/p_messzyklus.h
// and core/adapt_messung.h; this unit drives the timers and widgets of
// FormParallel, which forwards its ticks and measuring commands here.
#include "core/adapt_messung.h"
#include "core/mehrpunkt.h"
#include "core/records_g.h"
#include "core/ui/messfenster.h"
#include "instruments/kanaele.h"
#include "instruments/mess_anfrage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QLabel;
class QEvent;

namespace lunqar::ui {

class FormParallel;
class MehrpunktRahmen;

class PZyklus : public QObject {
    Q_OBJECT
public:
    // Waits in seconds; the tests shorten them.
    struct Pausen {
        double nachMP = 1.5;       // after a stored single reading, before the step
        double keinStrahl = 1.0;   // a multi-point reading without a beam
    };
    static Pausen& pausen();
    // The clock of adaptive points; empty: the monotonic clock. Tests drive it.
    static std::function<double()>& adaptUhr();

    explicit PZyklus(FormParallel& f);
    ~PZyklus() override;

    // After every set-up of the window: filter, direction, power, direction key.
    void eingerichtet();
    // The key AUTO_MESSRICHTUNG from the setting "BiDi_Messen", and the
    // forward direction it shows.
    void richtungsTasteSetzen();

    // The measuring keys XYMP1, XYMPN and XYMPNN (their menus and shortcuts):
    // the request they leave.
    void messTaste(Anfrage a);
    // XYMPKMP: the multi-point frame opens.
    void mehrpunktTaste() { mehrpunktStart(); }
    // AUTO_MESSRICHTUNG: forward and backward measuring.
    void richtungsTasteGedrueckt();

    // Ticks forwarded by the window.
    void pollingTick();
    void justageTick();
    void adaptTick();
    void tasteLeitung();
    void messungBeenden();
    bool untaetig() const;
    // A measurement runs (an adjustment, an adaptive point) or a request
    // waits: the measuring keys pressed meanwhile are not taken
    // (MessFenster::messTaste); only the adjustment keys act during an
    // adjustment, and end it. The single measurement's key ends an
    // adaptive point (MessFenster::adaptEnde).
    bool misst() const;
    // The request that waits starts an adaptive point of the line.
    bool adaptivAngefragt() const;

    // What the tests and the multi-point frame look at.
    quint32 wertFarbe() const { return wertFarbe_; }
    bool autoML() const;
    bool letzterMPGemessen() const { return letzterMPGemessen_; }
    QProgressBar* adaptProgress() const { return adaptProgress_; }
    const AdaptMessung* adapt() const { return adapt_.get(); }
    QString diagnoseZeile2() const;

    // The multi-point frame and whether it is open.
    MehrpunktRahmen* mehrpunktRahmen() const { return mpm_; }
    bool mehrpunktOffen() const { return mpAktiv_; }

    // Line commands.
    void linieLoeschen();
    void geradheitImportieren();
    // The import of a chosen file (the file dialog is the only difference).
    bool geradheitImportieren(const QString& pfad);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // regeln false judges a reading as it is, without the power loop (whose
    // fresh reading would replace it).
    bool pruefeIntensitaet(EmpfaengerAntwort& r, bool regeln = true);
    void intensitaetAnzeigen(EmpfaengerAntwort& r, bool regeln = true);
    void mpUebernehmen(EmpfaengerAntwort& r);
    void setWertFarbe(quint32 rgb);

    // Multi-point centre determination.
    void mehrpunktAnlegen();
    void mehrpunktZuruecksetzen();
    void mehrpunktStart();
    void mehrpunktKlick(int index);
    void mehrpunktPunktMessen();
    void mehrpunktAdaptPunkt(double mmX, double mmY, const EmpfaengerAntwort& r);
    void mehrpunktNachAdapt();
    void mehrpunktMitte();
    void mehrpunktUebernehmen();
    void mehrpunktRahmenZu();
    void mehrpunktSchliessen();
    void mehrpunktAbbrechen();
    // True while the frame is open and the poll must not act on its request.
    bool mehrpunktPollFiltern();

    // Start of a tick of tmrJ or tmrMj: its timer and the poll stopped, a J
    // reading taken within the returned transaction. None when the window is
    // closing or the receiver failed (its recovery has run).
    std::optional<MessFenster::Transaktion> jLesung(MessFenster::Uhr eigene);
    void einzelMessung();
    void praezisionStarten();
    void schnellStarten();
    void adaptStarten();
    // One adaptive reading: true when the point has ended.
    bool adaptSchritt(EmpfaengerAntwort& r);
    void adaptFehlerZeigen(bool& weiter);
    void justageWert(EmpfaengerAntwort& r);
    void mpSpeichern(EmpfaengerAntwort& r);
    void wertPanelsLeer();
    QList<QLabel*> wertPanels() const;
    void montageUndFilterZeigen();
    void messKnoepfeFrei();
    // A single or adaptive measurement begins (true): its keys take nothing
    // and its menu commands are disabled until it has ended, but the single
    // measurement's of an adaptive point that its key ends (durchTaste);
    // false gives the menu commands back (messungBeenden() does both).
    void messTastenSperren(bool an, bool durchTaste = false);
    void latchNeu();

    FormParallel& f_;
    enum class Lauf { Keiner, Justage, Adaptiv } lauf_ = Lauf::Keiner;
    // The quick adjustment's parameter character while it runs, else empty:
    // its readings carry it in place of the header's code.
    QString schnellCode_;
    quint32 wertFarbe_ = 0xFFFF00;
    bool letzterMPGemessen_ = false;
    std::unique_ptr<AdaptMessung> adapt_;
    QProgressBar* adaptProgress_ = nullptr;
    MehrpunktRahmen* mpm_ = nullptr;
    bool mpAktiv_ = false;
    bool mpAngefordert_ = false;   // the next poll starts an adaptive point of the frame
    struct {
        int mp = 1;
        MPFeld x{}, y{};           // whole: a count the store raised goes back too
    } mpAlt_;                      // the MP and the axes when the frame opened
    MehrpunktMitte mpMitte_;
    EmpfaengerAntwort mpKanal_;    // the last reading of a point
};

} // namespace lunqar::ui
