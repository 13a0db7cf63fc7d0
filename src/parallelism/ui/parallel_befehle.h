#pragma once
// The document commands of the parallelism and squareness window (new, open,
// save, save as, the question before changes are lost), its file-info
// dialog, the loading of a "*.P" or "*.R" chosen in the main window, and the
// line-name field.
//
// The commands work on the shared records (ParKopf, ParX, ParY, ParDatei and
// the working line store) and reach the window only through the hooks of
// DokumentAnschluss, so they are tested without a measuring window. The
// document path is kept whole beside the header's 75 characters.
#include "core/ui/datei_info_dialog.h"
#include "core/ui/dokument_befehle.h"
#include "parallelism/p_linienspeicher.h"

#include <QString>

class QLineEdit;

namespace lunqar::ui {

// The document path of the live parallelism header.
QString p_DokumentPfad();
void p_DokumentPfadSetzen(const QString& pfad);

// Loads a "*.P" or "*.R" file of the kind art (2 parallelism, 3 squareness)
// into ParDatei and the working line store; on success the file record names
// the file opened (whole, beside its 75 characters) and is marked loaded
// (DateiStatus 1). A refused file leaves the measurement, its records, its
// line store and its path as they were. True when loaded.
bool p_DateiOeffnen(const QString& pfad, int art);

// The kind of measurement a file name gives by its last letter: "R"
// squareness, anything else parallelism.
int p_ArtVonDatei(const QString& pfad);

// The file-info dialog of parallelism and squareness files, on ParKopf.
class FormDateiInfoP : public DateiInfoDialog {
    Q_OBJECT
public:
    FormDateiInfoP(int art, const QString& dateiTitel, QWidget* parent = nullptr);
    // Shows the dialog modally; 0 save, 1 cancel (DateiInfoIndex).
    static int zeigen(int art, const QString& dateiTitel, QWidget* parent);
};

class PDateiBefehle : public DokumentBefehle {
public:
    PDateiBefehle(int art, DokumentAnschluss anschluss);

    // The window caption of a measurement under the given path.
    static QString titel(int art, const QString& pfad);

protected:
    DateiStand& stand() override;
    QString pfad() const override;
    void pfadSetzen(const QString& pfad) override;
    bool schreiben(QString& pfad) override;
    bool laden(const QString& pfad) override;
    int dateiInfoZeigen(const QString& dateiTitel) override;
    QString fensterTitel(const QString& pfad) const override { return titel(art_, pfad); }
    QString boxTitel() const override;
    QString maske() const override;
    QString artName() const override;

private:
    int art_;
};

// A user's edit of the line name (TextML): the name of the current line, cut
// to 40 characters, and the measurement marked modified.
void p_LinienNameEingegeben(const QString& text);

// The line-name field: every edit goes to the line (p_LinienNameEingegeben);
// on getting the focus its text loses leading and trailing blanks.
void p_LinienNameFeldAnschliessen(QLineEdit* feld);

} // namespace lunqar::ui
