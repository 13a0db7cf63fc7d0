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
#include "position/pos_arbeit.h"
#include "core/ui/datei_info_dialog.h"
#include "core/ui/dokument_befehle.h"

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
struct ODateiAnschluss : DokumentAnschluss {
    std::function<void()> offsetLoesen;           // release the toolbar key OFFSET
};

class ODateiBefehle : public DokumentBefehle {
public:
    explicit ODateiBefehle(ODateiAnschluss anschluss);

    void messreiheLoeschen();                // LOESCHEN, M_MessLöschen

    bool Speichern_O() { return sichern(); }
    bool SpeichernUnter_O() { return sichernUnter(); }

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
    QString maske() const override { return QStringLiteral("*.O"); }
    QString artName() const override;

private:
    std::function<void()> offsetLoesen_;
};

// o_DateiLaden for a user: a record longer than its length (saved over a
// longer file) is taken over as its first 2858 bytes after the question
// (text 6010) was answered Yes; No and Cancel leave everything as it was,
// without a further box. A shorter one is refused without the question.
// True when loaded.
bool o_DateiLadenMitFrage(QString& pfad, const PosArbeit& arbeit);

// Loads a position file chosen in the main window into the live records: the
// path is set, the file loaded and its header held to its ranges. A refused
// file leaves the path and the measurement as they were. True when loaded.
bool o_DateiOeffnenFuerFenster(const QString& pfad);

// The series emptied with its zero point (LOESCHEN), on the records of `a`.
void o_MessreiheLeeren(const PosArbeit& a);

} // namespace lunqar::ui
