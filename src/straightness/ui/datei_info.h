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
#include "core/ui/dokument_befehle.h"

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
struct GDateiAnschluss : DokumentAnschluss {
    // The commands of the open straightness window: the main window's open
    // command hands a file to them.
    bool fuerFenster = false;
};

class GDateiBefehle : public DokumentBefehle {
public:
    explicit GDateiBefehle(GDateiAnschluss anschluss);
    ~GDateiBefehle() override;

    bool Speichern_G() { return sichern(); }
    bool SpeichernUnter_G() { return sichernUnter(); }

    // The window caption of a saved document.
    static QString titel(const QString& pfad);

protected:
    DateiStand& stand() override;
    QString pfad() const override;
    void pfadSetzen(const QString& pfad) override;
    bool schreiben(QString& pfad) override;
    bool laden(const QString& pfad) override;
    int dateiInfoZeigen(const QString& dateiTitel) override;
    QString fensterTitel(const QString& pfad) const override { return titel(pfad); }
    QString boxTitel() const override;
    QString maske() const override { return QStringLiteral("*.G"); }
    QString artName() const override;
};

// The filter of every dialog that opens or saves a straightness file: one
// row, the kind's name and "*.G".
QString g_DateiFilter();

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
