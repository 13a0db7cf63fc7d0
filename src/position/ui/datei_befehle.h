#pragma once
// The document commands of the position window (new, open, save, save as,
// clearing the series, the question before losing changes) and the file-info
// dialog of position files that save-as shows before writing.
//
// The commands work on the shared records (PosKopf, PosX, PosY, the series,
// PosDatei) and reach the window only through the hooks of ODateiAnschluss,
// so they are tested without a measuring window. The document path is kept
// whole beside the header's 75 characters (core/dokument_pfad.h).
#include "core/app_state.h"
#include "core/ui/datei_info_dialog.h"

#include <QString>
#include <functional>

namespace lunqar::ui {

// The document path of the live position header.
QString o_DokumentPfad();
void o_DokumentPfadSetzen(const QString& pfad);

// The file-info dialog of position files, on PosKopf.
class FormDateiInfoO : public DateiInfoDialog {
    Q_OBJECT
public:
    explicit FormDateiInfoO(const QString& dateiTitel, QWidget* parent = nullptr);
    // Shows the dialog modally; 0 save, 1 cancel (DateiInfoIndex).
    static int zeigen(const QString& dateiTitel, QWidget* parent);
};

// What the document commands need of the window that shows the measurement.
struct ODateiAnschluss {
    std::function<void()> neuesDokument;          // a new measurement from the settings
    std::function<void()> dateiUebernehmen;       // take PosDatei over
    std::function<void(int)> aktualisieren;       // refresh (-1 also marks modified)
    std::function<void()> diagrammNeuZeichnen;    // the next refresh draws everything
    std::function<void()> offsetLoesen;           // release the toolbar key OFFSET
    std::function<void(const QString&)> titelSetzen;
    // The file-info dialog; by default FormDateiInfoO shown modally. Returns
    // DateiInfoIndex (0 save).
    std::function<int(const QString& dateiTitel)> dateiInfo;
    QWidget* eltern = nullptr;
};

class ODateiBefehle {
public:
    explicit ODateiBefehle(ODateiAnschluss anschluss);

    // The menu commands.
    void neu();                              // M_Neu
    void oeffnen();                          // M_Oeffnen
    void oeffnen(const QString& pfad);       // a file already chosen
    void speichern();                        // M_Speichern, F3
    void speichernUnter();                   // M_SpeichernUnter
    void messreiheLoeschen();                // LOESCHEN, M_MessLöschen

    // True when the command may replace the document: not modified, or the
    // user answered No, or Yes and the save succeeded.
    bool weiterNachFrage();
    // Saves under the current name, or asks for one when the document has none.
    bool Speichern_O();
    bool SpeichernUnter_O();

    // The window caption of a saved document.
    static QString titel(const QString& pfad);

private:
    bool laden(const QString& pfad);
    int dateiInfo(const QString& dateiTitel);
    void nachBefehl();

    ODateiAnschluss a_;
};

// Loads a position file chosen in the main window into the live records: the
// path is set, the file loaded and its header held to its ranges. A refused
// file leaves the path and the measurement as they were. True when loaded.
bool o_DateiOeffnenFuerFenster(const QString& pfad);

// The series emptied with its zero point (LOESCHEN), on the shared records.
void o_MessreiheLeeren(SharedRecords& r);

} // namespace lunqar::ui
