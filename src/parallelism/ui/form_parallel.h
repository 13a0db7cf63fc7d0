#pragma once
// The parallelism and squareness window: a reference line and up to 25
// measuring lines, both deviation diagrams, the receiver polled every 31 ms.
// Shown maximised and modal in the main window's work area (a row of its
// command table): the shared records of the measurement must not change
// under it while it is open; an open straightness window lends its ports.
#include "core/ui/messfenster.h"
#include "instruments/mess_anfrage.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/ui/parallel_tasten.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QToolBar;

namespace lunqar::ui {

class MainWindow;
class PDateiBefehle;
class PLinien;
class PPositionen;
class PZyklus;

class FormParallel : public MessFenster {
    Q_OBJECT
public:
    // art: 2 parallelism, 3 squareness (AktMessArt).
    explicit FormParallel(int art, QWidget* parent = nullptr);
    ~FormParallel() override;

    // The open parallelism or squareness window, if any.
    static FormParallel* offen();

    bool untaetig() const override;
    void instrumenteFreigeben() override;
    void instrumenteWiederOnline() override;

    void neuesDokument();
    void dateiUebernehmen();
    void einstellungenUebernehmen();
    void aktualisieren(int flag);
    void onlineGehen();     // M_ZQKOnline
    void simulationGehen(); // M_ZQKSimulation

    bool eingerichtet() const { return einrichtungBegonnen() && anzeigeBereit_; }
    bool istOnline() const { return verbindung_->istOnline(); }
    quint32 ledFarbe() const;
    QString tastenstatus() const { return QString(anfrageBuchstabe(tastenstatus_)); }
    QAction* knopf(const QString& key) const { return knoepfe_.value(key); }
    QAction* menue(const QString& name) const { return menues_.value(name); }
    QAction* knopf(PTaste t) const { return knoepfe_.value(pTastenName(t)); }
    QAction* menue(PMenue m) const { return menues_.value(pMenueName(m)); }
    QWidget* diagramm(bool istX) const { return istX ? diagX_ : diagY_; }
    // The diagrams, their panels and the keys that change only what is shown.
    class ParallelAnzeige& anzeige() { return *anzeige_; }
    QLabel* squarenessMarke(int i) const { return logoTolR_[size_t(i)]; }
    QLabel* mlmp() const { return pnlMLMP_; }
    QLineEdit* textML() const { return textML_; }
    InstrumentVerbindung& verbindung() { return *verbindung_; }
    PDateiBefehle& dateiBefehle() { return *datei_; }
    PLinien& linien() { return *linien_; }
    PPositionen& positionen() { return *positionen_; }
    QLineEdit* txtDistanz() const { return txtDistanz_; }
    // The current MP stepped by schritt, kept on the line, shown, and the
    // diagrams redrawn marking the measurement modified.
    void setAktuellerMP(int schritt);
    // The toolbar's handler for a key, as a click on it runs it.
    void tasteKlicken(PTaste t) { knopfKlick(t); }
    // The same by the key's name; false (and a message on the program's
    // error output) for a name the toolbar does not have.
    bool tasteKlicken(const QString& key);
    PZyklus* zyklus() const { return zyklus_; }
    using MessFenster::timer;

signals:
    void eingerichtetSignal();

protected:
    void ersteEinrichtung() override;
    void pollingTick() override;
    void justageTick() override;
    void adaptTick() override;
    void tasteLoslassen() override;
    bool misst() const override;
    bool adaptivAngefragt() const override;
    bool schliessenBestaetigt() override;
    void nachSchliessAnfrage() override;

private:
    friend class PZyklus;   // the measuring cycle drives the window's timers and controls
    void baueMenues();
    void baueWerkzeugleiste();
    void baueDiagramme();
    void baueStatusleiste();
    void baueVerbindung();
    void setCaptions();
    void knopfKlick(PTaste t);
    void menueKlick(PMenue m);
    void mlmpZeigen();
    void messungBeenden();
    void montageAnzeigen();
    void baueLinienUndPositionen();
    void einstellungenNachDialog();

    int art_;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* tbr_ = nullptr;
    QHash<QString, QAction*> knoepfe_;
    QHash<QString, QAction*> menues_;
    QWidget* pnlXY_ = nullptr;
    QWidget* diagX_ = nullptr;
    QWidget* diagY_ = nullptr;
    std::array<QLabel*, 4> logoTolR_{};
    class ParallelAnzeige* anzeige_ = nullptr;
    QLabel* lblLedKomm_ = nullptr;
    QLabel* imgInfo_ = nullptr;
    QLabel* imgMontage_ = nullptr;
    QLabel* lblKamera_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QLabel* lblDistanzLbl_ = nullptr;
    QLineEdit* txtDistanz_ = nullptr;
    QLabel* lblDistanzMax_ = nullptr;
    QLabel* pnlMLMP_ = nullptr;
    QLineEdit* textML_ = nullptr;
    std::array<QLabel*, 2> lblMSCommInput_{};
    InstrumentVerbindung* verbindung_ = nullptr;
    std::unique_ptr<PDateiBefehle> datei_;
    std::unique_ptr<PLinien> linien_;
    PPositionen* positionen_ = nullptr;
    PZyklus* zyklus_ = nullptr;
    Anfrage tastenstatus_ = Anfrage::Keine;
    bool anzeigeBereit_ = false;
};

} // namespace lunqar::ui
