#pragma once
// The document commands every measuring window has alike: new, open, save,
// save as and the question before changes are lost. A kind of measurement
// brings what differs (its header's document state, its path, how its file
// is read and written, its file-info dialog, its captions) by deriving; the
// window reaches the commands only through the hooks of DokumentAnschluss,
// so the commands are tested without a window.
//
// The rules they keep for every kind:
//   - the path names a file only once it is loaded or written: a refused
//     open, a cancelled or a failed save-as leave the path (and the
//     document's state) as they were;
//   - the header keeps 75 characters of the path, the full path is kept
//     beside it (core/dokument_pfad.h), so a long path is cut only in the
//     record, never in the file written.
#include "core/records_g.h"

#include <QString>
#include <functional>

class QWidget;

namespace lunqar::ui {

// What the commands need of the window that shows the measurement.
struct DokumentAnschluss {
    std::function<void()> neuesDokument;          // a new measurement
    std::function<void()> dateiUebernehmen;       // take the loaded file over
    std::function<void(int)> aktualisieren;       // refresh (-1 also marks modified)
    std::function<void()> diagrammNeuZeichnen;    // the next refresh draws everything
    std::function<void(const QString&)> titelSetzen;
    // The file-info dialog; by default the kind's own dialog shown modally.
    // Returns DateiInfoIndex (0 save).
    std::function<int(const QString& dateiTitel)> dateiInfo;
    QWidget* eltern = nullptr;
};

class DokumentBefehle {
public:
    explicit DokumentBefehle(DokumentAnschluss anschluss);
    virtual ~DokumentBefehle() = default;
    DokumentBefehle(const DokumentBefehle&) = delete;
    DokumentBefehle& operator=(const DokumentBefehle&) = delete;

    // The menu commands.
    void neu();                              // M_Neu
    void oeffnen();                          // M_Oeffnen: file dialog, then load
    void oeffnen(const QString& pfad);       // a file already chosen
    void speichern();                        // M_Speichern
    void speichernUnter();                   // M_SpeichernUnter

    // True when the command may replace the document: not modified, or the
    // user answered No, or Yes and the save succeeded.
    bool weiterNachFrage();
    // Saves under the current name, or asks for one (save as) when the
    // document has none of this window's yet.
    bool sichern();
    bool sichernUnter();

    // The name (without folder) of a path.
    static QString dateiTitelVon(const QString& pfad);
    // A measuring window's title: the name of its kind and, after a blank,
    // the file it shows in brackets, the path without its trailing blanks.
    static QString fensterTitelAus(const QString& art, const QString& pfad);
    // The title after a change of language: the kind's name in the new one,
    // the file the title named kept.
    static QString titelUmbenannt(const QString& titel, const QString& art);
    // The folder of the setting PfadMessFile, where the file dialogs start.
    static QString messOrdner();
    // The question before a file of an older or foreign layout is taken over
    // (Yes, No, Cancel). True for Yes. The loaders never ask themselves: the
    // file commands of a window ask and call the loader again.
    static bool umwandelnFragen(const QString& titel, const QString& text);

protected:
    // --- what the kind brings ---------------------------------------------------
    virtual DateiStand& stand() = 0;                       // of the live header
    virtual QString pfad() const = 0;                      // the document path, whole
    virtual void pfadSetzen(const QString& pfad) = 0;
    virtual bool schreiben(QString& pfad) = 0;             // the file writer (shows its own box)
    // Loads the chosen file into the kind's file record; on success the record
    // names the file opened. A refused file leaves everything as it was.
    virtual bool laden(const QString& pfad) = 0;
    virtual int dateiInfoZeigen(const QString& dateiTitel) = 0;   // the kind's dialog, modal
    virtual QString fensterTitel(const QString& pfad) const = 0;
    virtual QString boxTitel() const = 0;                  // of the question about changes
    virtual QString maske() const = 0;                     // "*.G"
    virtual QString artName() const = 0;                   // the filter's name
    // The filter of the open and save-as dialogs: one row, the kind's name
    // and its pattern, so the folder's files of the kind are listed whatever
    // name is proposed.
    QString dateiFilter() const;
    // The path proposed by save-as: the document's own, folder and name,
    // wherever it was opened from or last saved to; the kind's pattern in
    // the measurement folder for a new one.
    QString speichernVorschlag();

    DokumentAnschluss a_;

private:
    bool ladenUndUebernehmen(const QString& pfad);
    int dateiInfo(const QString& dateiTitel);
    void nachBefehl();
};

} // namespace lunqar::ui
