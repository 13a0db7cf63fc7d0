#pragma once
// The multi-segment mode of the straightness window: a long line measured
// in S overlapping segments of n MPs. Behind the window's MULTI_SEGM key it
// shows its frame (toolbar TbrQVS, counters, the segment's list) over the Y
// diagram and the progress grid over the X diagram, takes the window's
// readings into the segment record while it runs, saves every segment as a
// file of its own, and finally joins the segments into the line, saved as
// one straightness file. The arithmetic is pure code in straightness/g_qvs.h.
//
// Off (aktiv() false) it changes nothing of the window.
#include "instruments/kanaele.h"
#include "straightness/g_qvs.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QToolBar;

namespace lunqar::ui {

class FormGeradheit;
class QvsGitterRahmen;

// The keys of TbrQVS, left to right.
enum class QvsTaste { XYMPNN, XYMP1, ZL, ZR, Speichern, Kalk, End, Laden, Anzahl };

class QvsModus : public QObject {
    Q_OBJECT
public:
    explicit QvsModus(FormGeradheit& fenster);
    ~QvsModus() override;

    bool aktiv() const { return modus_ != 0; }

    // StartQVS: reads the settings, checks the geometry against the line and
    // switches the window into the mode; false after the failure box (the
    // window as it was).
    bool starten();
    // A single reading of the window's cycle (MPUebernehmen_QVS).
    void mpUebernehmen(EmpfaengerAntwort& r);
    // The mean of an adaptive point (raw counts, unturned), stored as a
    // single reading is, without the pause; then the step.
    void mittelSpeichern(EmpfaengerAntwort& mittel);
    // A key of TbrQVS (also the receiver's L and R keys while the mode runs).
    void taste(QvsTaste t);
    // A measurement runs: TbrQVS disabled and its single key pressed.
    void messend(bool an);
    // The captions of the frame, its keys and the grid in the current language.
    void setCaptions();

    // --- state, for the window and the tests -------------------------------
    QvsDaten& daten() { return d_; }
    const QvsGeometrie& geometrie() const { return g_; }
    int segment() const { return segment_; }
    bool gespeichert() const { return gespeichert_; }
    const QString& basisDatei() const { return basis_; }
    const QvsFortschritt& fortschritt() const { return fortschritt_; }
    QGroupBox* rahmen() const { return frm_; }
    QvsGitterRahmen* gitter() const { return gitter_; }
    QToolBar* leiste() const { return tbr_; }
    QAction* knopf(QvsTaste t) const { return knoepfe_[size_t(t)]; }
    QListWidget* liste() const { return liste_; }
    QLabel* anzSegmente() const { return lblAnzSegmente_; }
    QLabel* aktAnzMPs() const { return lblAktAnzMPs_; }
    QLabel* ueberlappung() const { return lblUeberlappung_; }
    QLabel* bildAlle() const { return imgQvs1_; }
    QLabel* bildSegment() const { return imgQvs2_; }

    // The file-info dialog before a segment file is written; by default the
    // window's FormDateiInfoG. Returns DateiInfoIndex (0 save).
    static std::function<int(const QString& dateiTitel)>& dateiInfo();

private:
    void baueRahmen();
    void layoutEin();
    void gitterRahmenBemessen();
    void beenden(bool mitLinie);
    bool mpSpeichern(EmpfaengerAntwort& r);
    void distanzSichern();
    void setAktuellerMP(int schritt);
    void positionZeigen();
    void segmentListe();
    void listeDoppelklick(int zeile);
    void einzelmessung();
    bool segmentSpeichern(int& k);
    bool segmentDateiSpeichern(int k);
    void kalk();
    void ende();
    bool verbinden(bool yZuerst);
    void laden();
    // The start's failure box; grund says what does not fit.
    void fehlerBox(const QString& grund);
    QString titel() const;

    FormGeradheit& f_;
    QvsDaten d_;
    QvsGeometrie g_;
    QvsFortschritt fortschritt_;
    int modus_ = 0;              // QVSModus: -1 while the mode runs
    int segment_ = 1;            // QVSSegment
    bool gespeichert_ = false;   // QVSGespeichert
    QString basis_;              // QVSBasisDatei, the full path
    bool rahmenFertig_ = false;  // QVSRahmenFertig

    QGroupBox* frm_ = nullptr;
    QToolBar* tbr_ = nullptr;
    std::array<QAction*, size_t(QvsTaste::Anzahl)> knoepfe_{};
    QListWidget* liste_ = nullptr;
    QLabel* lblSegmente_ = nullptr;
    QLabel* lblAnzSegmente_ = nullptr;
    QLabel* lblAnzMPperSeg_ = nullptr;
    QLabel* lblAktAnzMPs_ = nullptr;
    QLabel* lblAnzUeberlap_ = nullptr;
    QLabel* lblUeberlappung_ = nullptr;
    QLabel* imgQvs1_ = nullptr;
    QLabel* imgQvs2_ = nullptr;
    std::array<QLabel*, 4> koepfe_{};   // the list's heads MP, Xn, Yn, Zn
    QvsGitterRahmen* gitter_ = nullptr;
};

} // namespace lunqar::ui
