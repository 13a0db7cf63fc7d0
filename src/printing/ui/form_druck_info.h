#pragma once
// The print dialogs of the protocols: straightness (FormDruckInfoG),
// statistics (FormDruckInfoGS), parallelism and squareness (FormDruckInfoP)
// and position (FormDruckInfoO). Each shows the document data of the
// measurement, its description, operator and comment to edit, the diagrams
// and tables to print. Print writes the switches and the texts the user
// edited into the header it was given (the others keep their bytes as read)
// and prints; with no diagram and no table ticked it says so and the dialog
// stays, writing nothing. Cancel writes nothing. Fixed design size, not
// scaled.
#include "core/records_g.h"
#include "core/records_o.h"
#include "core/records_p.h"
#include "statistics/gs_satz.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lunqar::ui {

// Where a dialog's fields live in its header.
struct DruckInfoFelder {
    FestText<75>* bezeichnung = nullptr;
    FestText<75>* bediener = nullptr;
    FestText<75>* kommentar = nullptr;
    const FestText<40>* messart = nullptr;
    const FestText<40>* datum = nullptr;
    Integer* geaendert = nullptr;         // none: Print never marks the document
    Integer* diagramm[2] = {};            // X, Y; only [0] for the one XY box
    Integer* tabelle[2] = {};
    Integer* messlinien = nullptr;        // parallelism: all measuring lines
    const FestText<75>* pfad = nullptr;   // position: the stored path (width rule)
};

// The fields of the headers of the kinds (geaendert false: Print leaves the
// modified mark alone, as for a statistics set).
DruckInfoFelder druckInfoFelder(MessKopf_G& kopf, bool geaendert);
DruckInfoFelder druckInfoFelder(MessKopf_P& kopf);
DruckInfoFelder druckInfoFelder(MessKopf_O& kopf);

class FormDruckInfo : public QDialog {
    Q_OBJECT
public:
    enum class Art { Geradheit, Statistik, Parallel, Position };

    // kopf: the live header the texts and switches go into; dateiTitel: the
    // name shown in the path row (straightness only); drucken: the protocol
    // run, called after the header has been written.
    FormDruckInfo(Art art, MessKopf_G& kopf, const QString& dateiTitel, std::function<void()> drucken,
                  QWidget* parent = nullptr);
    // The same on the fields of any header; dateiTitel: the measurement's own
    // file name (empty: the kind's mask); titel: the caption's kind name.
    FormDruckInfo(Art art, const DruckInfoFelder& felder, const QString& dateiTitel, const QString& titel,
                  std::function<void()> drucken, QWidget* parent = nullptr);

    QLineEdit* textFeld(int i) const { return text_[i]; }      // 0 designation, 1 operator, 2 comment
    QLabel* infoFeld(int i) const { return info_[i]; }         // 0 kind, 1 file, 2 date, 3 print stamp
    QCheckBox* diagramm(int i) const { return diagramm_[i]; }  // 0 X, 1 Y
    QCheckBox* tabelle(int i) const { return tabelle_[i]; }
    QCheckBox* messlinien() const { return messlinien_; }     // parallelism only
    QPushButton* befehl(int i) const { return knopf_[i]; }     // 0 print, 1 cancel
    bool geaendert() const { return geaendert_; }

    // CommandDruckAbbrechen(index): 0 print, 1 cancel.
    void knopfGedrueckt(int index);
    // Fills the controls; done once, at the first showing.
    void erstesZeichnen();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

    // The path row of a measurement without a file name: the kind's pattern.
    QString maske_;

private:
    void bauen(const QString& titel);

    Art art_;
    DruckInfoFelder f_;
    QString dateiTitel_;
    std::function<void()> drucken_;
    bool erstesMal_ = true;
    bool geaendert_ = false;
    QLineEdit* text_[3]{};
    QLabel* info_[4]{};
    QCheckBox* diagramm_[2]{};
    QCheckBox* tabelle_[2]{};
    QCheckBox* messlinien_ = nullptr;
    QPushButton* knopf_[2]{};
};

// The straightness print dialog on GerKopf; Print runs the straightness
// protocol to the printer or PDF. dateiTitel: the measurement's own file name.
class FormDruckInfoG : public FormDruckInfo {
    Q_OBJECT
public:
    explicit FormDruckInfoG(const QString& dateiTitel, QWidget* parent = nullptr);
};

// Shows FormDruckInfoG modally (the straightness window's print command).
void druckeGeradheit(QWidget* parent, const QString& dateiTitel);

// Prints the straightness protocol of the live records to the printer or PDF.
bool g_ProtokollDruckenAusgabe(QWidget* parent, const QString& dateiTitel);

// The statistics print dialog on the set's own header; Print runs the
// statistics protocol of the set. dateien: the entries of the statistics
// window's file list.
class FormDruckInfoGS : public FormDruckInfo {
    Q_OBJECT
public:
    FormDruckInfoGS(StatSatz& satz, const QStringList& dateien, QWidget* parent = nullptr);
};

// Shows FormDruckInfoGS modally (the statistics window's print command).
void druckeStatistik(QWidget* parent, StatSatz& satz, const QStringList& dateien);

// Prints the statistics protocol of the set to the printer or PDF.
bool gs_ProtokollDruckenAusgabe(QWidget* parent, const StatSatz& satz, const QStringList& dateien);

// The parallelism and squareness print dialog on ParKopf; Print runs the
// protocol of the kind art (2 parallelism, 3 squareness) on the shared line
// store, with no busy pointer.
class FormDruckInfoP : public FormDruckInfo {
    Q_OBJECT
public:
    FormDruckInfoP(int art, const QString& dateiTitel, QWidget* parent = nullptr);
};

// Shows FormDruckInfoP modally (the parallelism window's print command);
// dateiTitel: the measurement's own file name.
void druckeParallel(QWidget* parent, int art, const QString& dateiTitel);
bool p_ProtokollDruckenAusgabe(QWidget* parent, int art, const QString& dateiTitel);

// The position print dialog on PosKopf; Print runs the position protocol.
class FormDruckInfoO : public FormDruckInfo {
    Q_OBJECT
public:
    explicit FormDruckInfoO(const QString& dateiTitel, QWidget* parent = nullptr);
};

// Shows FormDruckInfoO modally (the position window's print command).
void druckePosition(QWidget* parent, const QString& dateiTitel);
bool o_ProtokollDruckenAusgabe(QWidget* parent, const QString& dateiTitel);

} // namespace lunqar::ui
