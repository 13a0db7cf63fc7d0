#pragma once
// The document commands of the straightness window (new, open, save, save
// as, the question before losing changes), the file-info dialog that save-as
// shows before writing, and the "*.G" row of the main window's open command.
//
// The commands work on the shared records (GerKopf, GerX, GerY, GerDatei) and
// reach the window only through the hooks of GDateiAnschluss, so they are
// tested without a measuring window.
//
// The document path: the header keeps 75 characters of it (that is all the
// file record holds). The full path chosen is kept beside it and used for
// saving in place as long as the header still names it, so a long path is
// cut in the record only, never in the file written.
#include "core/ui/datei_info_dialog.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lunqar::ui {

class MainWindow;

// The document path of the live straightness header: the full path while the
// header still holds its first 75 characters, else what the header holds.
QString g_DokumentPfad();
// Sets the document path: the header gets its first 75 characters.
void g_DokumentPfadSetzen(const QString& pfad);

// The file-info dialog of straightness files, on GerKopf unless another
// header is given (the statistics set's own).
class FormDateiInfoG : public DateiInfoDialog {
    Q_OBJECT
public:
    // dateiTitel: the name (without folder) of the file chosen in the last
    // file dialog.
    explicit FormDateiInfoG(const QString& dateiTitel, QWidget* parent = nullptr, MessKopf_G* kopf = nullptr);

    // Shows the dialog modally; 0 save, 1 cancel (DateiInfoIndex).
    static int zeigen(const QString& dateiTitel, QWidget* parent, MessKopf_G* kopf = nullptr);
};

// What the document commands need of the window that shows the measurement.
struct GDateiAnschluss {
    std::function<void()> neuesDokument;          // a new, empty measurement
    std::function<void()> dateiUebernehmen;       // take GerDatei over
    std::function<void(int)> aktualisieren;       // redraw (-1 also marks modified)
    std::function<void(const QString&)> titelSetzen;
    // The file-info dialog; by default FormDateiInfoG shown modally. Returns
    // DateiInfoIndex (0 save).
    std::function<int(const QString& dateiTitel)> dateiInfo;
    QWidget* eltern = nullptr;
    // The commands of the open straightness window: the main window's open
    // command hands a file to them.
    bool fuerFenster = false;
};

class GDateiBefehle {
public:
    explicit GDateiBefehle(GDateiAnschluss anschluss);
    ~GDateiBefehle();
    GDateiBefehle(const GDateiBefehle&) = delete;
    GDateiBefehle& operator=(const GDateiBefehle&) = delete;

    // The menu commands.
    void neu();                              // M_Neu
    void oeffnen();                          // M_Oeffnen
    void speichern();                        // M_Speichern
    void speichernUnter();                   // M_SpeichernUnter
    // Opens a file already chosen (the main window's open command while the
    // window is open): the question first, then as M_Oeffnen.
    void oeffnen(const QString& pfad);

    // True when the command may replace the document: not modified, or the
    // user answered No, or Yes and the save succeeded.
    bool weiterNachFrage();
    // Saves under the current name, or asks for one (save-as) when the
    // document has none yet.
    bool Speichern_G();
    bool SpeichernUnter_G();

    // The window caption of a saved document.
    static QString titel(const QString& pfad);

private:
    bool laden(const QString& pfad);
    int dateiInfo(const QString& dateiTitel);

    GDateiAnschluss a_;
};

// The "*.G" row of the main window's open command (Pfad := the path,
// g_DateiLaden; on success DateiStatus 1, AktMessArt 0 and the window shown;
// a failed load leaves the header's path as it was). While the straightness
// window is open the file goes to its own open command. Returns whether the
// file was loaded.
bool GeradheitDateiOeffnen(MainWindow& fenster, const QString& pfad);

// Attaches the "*.G" loader to the main window's command table and the
// window's question about unsaved changes to the end of the program.
void wireStraightnessFiles(MainWindow& fenster);

} // namespace lunqar::ui
