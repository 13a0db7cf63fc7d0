#pragma once
// The file-info dialog that save-as shows before writing a measurement:
// designation, operator and comment for editing, the kind of measurement, the
// chosen file's name, today's date and the time. On leaving, the header's
// DateiInfoIndex holds 0 (save) or 1 (cancel, also when the dialog is closed
// any other way); on save the texts the user edited are in the header, cut
// to 75 bytes in the current code page, and the others keep their bytes as
// read. It writes nothing else.
//
// Each measurement kind shows it on its own header (FormDateiInfoG for
// straightness, FormDateiInfoO for position files).
#include "core/codepage.h"
#include "core/records_g.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lunqar::ui {

// The header fields the dialog reads and writes.
struct DateiInfoFelder {
    FestText<75>* bezeichnung = nullptr;
    FestText<75>* bediener = nullptr;
    FestText<75>* kommentar = nullptr;
    const FestText<40>* messart = nullptr;
    Integer* dateiInfoIndex = nullptr;
};

class DateiInfoDialog : public QDialog {
    Q_OBJECT
public:
    // objektName: the dialog's name; artText: the title's kind text after
    // "<text 3067>: "; dateiTitel: the file's name without folder.
    DateiInfoDialog(const QString& objektName, const QString& artText, DateiInfoFelder felder,
                    const QString& dateiTitel, QWidget* parent = nullptr);

    QLineEdit* textFeld(int i) const { return text_[i]; }    // 0 designation, 1 operator, 2 comment
    QLabel* infoFeld(int i) const { return info_[i]; }       // 0 kind, 1 file, 2 date, 3 time
    QPushButton* befehl(int i) const { return knopf_[i]; }   // 0 save, 1 cancel

    // CommandSpeichern(index).
    void knopfGedrueckt(int index);

    // Escape and the window's close: the same as cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void erstesZeichnen();

    DateiInfoFelder felder_;
    QString dateiTitel_;
    bool erstesMal_ = true;
    QLineEdit* text_[3]{};
    QLabel* info_[4]{};
    QPushButton* knopf_[2]{};
};

} // namespace lunqar::ui
