#pragma once
// The file commands of the statistics window: a new set from the settings,
// adding a straightness file, the check of the set after every change, the
// list texts, save-as and save of the text export, and the question before
// closing. They work on the set they own and reach the window only through
// the hooks of GsAnschluss, so they are tested without a window.
//
// The set keeps its own header and load buffer: nothing here touches the
// records of the straightness window.
#include "core/dokument_pfad.h"
#include "core/lade_befund.h"
#include "statistics/gs_satz.h"

#include <QString>
#include <functional>

namespace lunqar::ui {

struct GsAnschluss {
    std::function<void(int flag)> aktualisieren;    // redraw (-1 also clears the modified mark)
    // After every check: "STATISTIK" pressed, the header's display switches
    // brought onto the toolbar, the panel sets filled.
    std::function<void()> anzeigeUebernehmen;
    std::function<void()> aktuellenMPZeigen;        // position and length of the current MP
    std::function<void(const QString&)> titelSetzen;
    std::function<void()> schliessenAnfordern;      // the set was dropped: the timer closes the window
    std::function<void(const QString& eintrag)> listeHinzufuegen;
    std::function<void()> listeLeeren;              // emptied and hidden
    std::function<void()> mpRahmenVerbergen;
    std::function<void(bool)> oeffnenErlaubt;       // M_Oeffnen and "LADEN"
    // The file-info dialog for the set's header; 0 save, 1 cancel.
    std::function<int(const QString& dateiTitel, MessKopf_G& kopf)> dateiInfo;
};

class GsDokument {
public:
    explicit GsDokument(GsAnschluss anschluss);

    StatSatz& satz() { return satz_; }
    const StatSatz& satz() const { return satz_; }
    double& xBereichMax() { return xBereichMax_; }
    double& yBereichMax() { return yBereichMax_; }
    bool bereit() const { return bereit_; }

    // The window's load step: empty set, ranges 0, not ready.
    void laden();
    // A new set from the settings (first paint, M_Neu).
    void neuesDokument();
    void neu();                        // M_Neu and "NEU"
    // M_Oeffnen and "LADEN": asks for a file, and before an older version is
    // converted (No and Cancel leave the set as it was).
    void oeffnen();
    // Adds a file without asking anything (a batch of files, a caller
    // without a user): an older version is converted by default, which
    // changes nothing on disk and marks the set modified. False when not
    // loaded (the loader's message was shown, or the conversion refused).
    bool hinzufuegen(const QString& pfad, AltesFormat altesFormat = AltesFormat::Umwandeln);
    bool speichernUnter();             // SpeichernUnter_GS
    bool speichern();                  // Speichern_GS
    void menueSpeichernUnter();        // M_SpeichernUnter
    // The question before closing: true to close (also after a save), false
    // to stay.
    bool schliessenFragen();

    // Caption of the window: the path of the file last added or saved, whole
    // (the header keeps 75 characters of it).
    QString titel() const;
    // That path, whole; after a save-as (DateiStatus 2, until a file is
    // added) the file that save writes.
    QString pfad() const { return pfad_.lesen(satz_.Kopf.FirmaPfad.Pfad); }

private:
    bool aufnehmen(const QString& pfad, const std::function<bool()>& laden);
    void statistikPruefen();
    void verwerfen(int titelText);
    void oeffnenFreigeben();

    GsAnschluss a_;
    StatSatz satz_;
    double xBereichMax_ = 0;
    double yBereichMax_ = 0;
    bool bereit_ = false;
    DokumentPfad pfad_;
};

} // namespace lunqar::ui
