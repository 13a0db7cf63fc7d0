#pragma once
// The print dialogs of the straightness protocol (FormDruckInfoG) and of the
// statistics protocol (FormDruckInfoGS): the document data of the
// measurement or set, its description, operator and comment to edit, the
// diagrams and tables to print. Print writes texts and switches into the
// header it was given and prints; Cancel writes nothing. Fixed design size,
// not scaled.
#include "core/records_g.h"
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

class FormDruckInfo : public QDialog {
    Q_OBJECT
public:
    enum class Art { Geradheit, Statistik };

    // kopf: the live header the texts and switches go into; dateiTitel: the
    // name shown in the path row (straightness only); drucken: the protocol
    // run, called after the header has been written.
    FormDruckInfo(Art art, MessKopf_G& kopf, const QString& dateiTitel, std::function<void()> drucken,
                  QWidget* parent = nullptr);

    QLineEdit* textFeld(int i) const { return text_[i]; }      // 0 designation, 1 operator, 2 comment
    QLabel* infoFeld(int i) const { return info_[i]; }         // 0 kind, 1 file, 2 date, 3 print stamp
    QCheckBox* diagramm(int i) const { return diagramm_[i]; }  // 0 X, 1 Y
    QCheckBox* tabelle(int i) const { return tabelle_[i]; }
    QPushButton* befehl(int i) const { return knopf_[i]; }     // 0 print, 1 cancel
    bool geaendert() const { return geaendert_; }

    // CommandDruckAbbrechen(index): 0 print, 1 cancel.
    void knopfGedrueckt(int index);
    // Fills the controls; done once, at the first showing.
    void erstesZeichnen();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Art art_;
    MessKopf_G& kopf_;
    QString dateiTitel_;
    std::function<void()> drucken_;
    bool erstesMal_ = true;
    bool geaendert_ = false;
    QLineEdit* text_[3]{};
    QLabel* info_[4]{};
    QCheckBox* diagramm_[2]{};
    QCheckBox* tabelle_[2]{};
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

} // namespace lunqar::ui
