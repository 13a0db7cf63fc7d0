#pragma once
// The straightness settings dialog: measuring object (points, length,
// spacing, tolerances), instrument (port, mounting, measuring time, adaptive
// measuring), display and protocol, general texts, and the multi-segment set-up
// with its preview. It writes the straightness settings and, while a
// straightness measurement is open, edits that measurement, asking before its
// readings are thrown away.
#include "settings/g_einstellungen.h"
#include "settings/ui/einstellungs_dialog.h"

class QGroupBox;

namespace lunqar::ui {

class QvsVorschauFlaeche;

class FormOptionsG : public EinstellungsDialog {
    Q_OBJECT
public:
    explicit FormOptionsG(QWidget* parent = nullptr);

    const GArbeitswerte& arbeitswerte() const { return arbeit_; }
    QvsVorschauFlaeche* vorschau() const { return vorschau_; }
    QLabel* infoLabel() const { return lblInfoMessObj_; }
    QGroupBox* rahmenMessen() const { return frmMessen_; }
    QGroupBox* rahmenMultiSegment() const { return frmMultiSegm_; }
    // True while the points-per-segment box shows a count that is not whole.
    bool segmentZahlRot() const { return rot_; }

protected:
    bool feldPruefen(int index, bool mitFolgen) override;
    bool hatPruefung(int index) const override;
    bool speichern() override;
    bool speichernPruefen() override;
    void rechnen() override;
    void geklickt(const QString& name, bool an) override;
    void feldVerlassen(int index, bool angenommen) override;
    bool speichernAnbieten() const override;

private:
    void aufbauen();
    void setCaptions();
    void laden();
    void qvsParameterBerechnen();
    void qvsVorschau(bool mitSegmenten);
    void infoSchreiben();

    bool fensterOffen_ = false;
    GArbeitswerte arbeit_;
    bool rot_ = false;
    QvsVorschauFlaeche* vorschau_ = nullptr;
    QLabel* lblInfoMessObj_ = nullptr;
    QGroupBox* frmMessen_ = nullptr;
    QGroupBox* frmMultiSegm_ = nullptr;
};

} // namespace lunqar::ui
