#pragma once
// The adaptation-error dialog of adaptive measuring (straightness and
// parallelism windows): the accuracies reached and required, and a longer
// maximum measuring time proposed for the following points. Modal, closed
// only by its two buttons. The window writes an accepted time into its header
// and settings; the point that opened the dialog ends unstored either way.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace lunqar::ui {

class FormAdaptFehlerG : public QDialog {
    Q_OBJECT
public:
    struct Werte {
        double genauX = 0, genauY = 0;   // reached, mm
        double limitX = 0, limitY = 0;   // required, mm
        double zeitMax = 0;              // MessZeitMax, s
        bool metrisch = true;            // mm, else mil
    };
    explicit FormAdaptFehlerG(const Werte& w, QWidget* parent = nullptr);

    // The proposal in whole seconds; accept is enabled only when it is at most 99.
    double vorschlag() const { return vorschlag_; }
    bool angenommen() const { return angenommen_; }
    QLabel* meldung(int i) const { return lbl_[std::size_t(i)]; }
    QPushButton* knopf(int i) const { return cmd_[std::size_t(i)]; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override {}   // no Escape, no close box: one of the two buttons

private:
    Werte w_;
    double vorschlag_ = 0;
    bool angenommen_ = false;
    bool erstAufruf_ = true;
    std::array<QLabel*, 11> lbl_{};
    std::array<QPushButton*, 2> cmd_{};
};

} // namespace lunqar::ui
