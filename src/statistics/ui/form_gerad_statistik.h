#pragma once
// The straightness statistics window: up to 21 straightness files of one
// geometry, evaluated MP by MP and drawn together; the text export of the
// result. A top-level window the main window shows modally, maximized.
//
// The set (header, load buffer, records) belongs to the window's document
// (GsDokument); the straightness window's records are never touched.
#include "statistics/ui/gs_dokument.h"
#include "statistics/ui/gs_maler.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QTimer;
class QToolBar;

namespace lunqar::ui {

class BereichLeiste;
class TwipsKlient;

class FormGeradStatistik : public QDialog {
    Q_OBJECT
public:
    explicit FormGeradStatistik(QWidget* eltern = nullptr);
    ~FormGeradStatistik() override;

    // The print command, set by the protocol printing: shown enabled once
    // set; it gets the window and a snapshot of the set.
    using Drucken = std::function<void(QWidget* eltern, const StatSatz& schnappschuss)>;
    static void setDrucken(Drucken drucken);

    void tasteGedrueckt(const QString& key);   // toolbar dispatcher by key
    void aktualisieren(int flag);
    void setAktuellerMP(int schritt);
    void zeigeToleranz();
    void anzeigeSchalterUebernehmen();

    GsDokument& dokument() { return *dok_; }
    QAction* knopf(const QString& key) const { return knoepfe_.value(key); }
    QAction* menue(const QString& name) const { return menues_.value(name); }
    BereichLeiste* bereichLeiste(bool istX) const { return istX ? leisteX_ : leisteY_; }
    QLabel* statistikPanel(bool istX, int i) const { return (istX ? statX_ : statY_)[std::size_t(i)]; }
    QLabel* mpPanel(bool istX, int i) const { return (istX ? mpX_ : mpY_)[std::size_t(i)]; }
    QGroupBox* mpRahmen(bool istX) const { return istX ? rahmenX_ : rahmenY_; }
    QLabel* panelMessPkt() const { return messPkt_; }
    QLabel* txtDistanz() const { return txtDistanz_; }
    QLabel* lblDistanzMax() const { return distanzMax_; }
    QListWidget* liste() const { return liste_; }
    QWidget* diagramm(bool istX) const { return istX ? diagX_ : diagY_; }
    const GsMaler& maler(bool istX) const { return istX ? malerX_ : malerY_; }
    bool eingerichtet() const { return !erstAufruf_; }
    bool schliessenAngefordert() const { return schliessenAngefordert_; }
    QTimer* tmrPolling() const { return tmrPolling_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void baueMenues(QMenuBar* leiste);
    void baueWerkzeugleiste();
    void baueDiagramme(QWidget* pnlXY);
    void baueUntereLeiste(QWidget* panelForm);
    void setCaptions();
    void ersteEinrichtung();
    void pollingTick();
    void statistikKnopf(const QString& key);
    void sigmaMP();
    void xyAmpl();
    void panelsZeigen(int von, int bis, bool sichtbar);
    void mpRahmenSetzen(const GsDiagrammWerte& w);
    void zeigeMPNummer();
    void listeHinzufuegen(const QString& eintrag);
    void druckenAusfuehren();

    std::unique_ptr<GsDokument> dok_;
    QToolBar* tbr_ = nullptr;
    TwipsKlient* klient_ = nullptr;
    QHash<QString, QAction*> knoepfe_;
    QHash<QString, QAction*> menues_;
    QWidget* diagX_ = nullptr;
    QWidget* diagY_ = nullptr;
    GsMaler malerX_;
    GsMaler malerY_;
    std::array<QLabel*, GsPanel::Anzahl> statX_{};
    std::array<QLabel*, GsPanel::Anzahl> statY_{};
    std::array<QLabel*, GsPanel::MPAnzahl> mpX_{};
    std::array<QLabel*, GsPanel::MPAnzahl> mpY_{};
    QGroupBox* rahmenX_ = nullptr;
    QGroupBox* rahmenY_ = nullptr;
    BereichLeiste* leisteX_ = nullptr;
    BereichLeiste* leisteY_ = nullptr;
    QWidget* panelForm_ = nullptr;
    QListWidget* liste_ = nullptr;
    QLabel* messPkt_ = nullptr;
    QLabel* txtDistanz_ = nullptr;
    QLabel* distanzMax_ = nullptr;
    QTimer* tmrPolling_ = nullptr;
    double listenBreite_ = 0;
    bool erstAufruf_ = true;
    bool schliessenAngefordert_ = false;
};

} // namespace lunqar::ui
