#pragma once
// The adaptation-error dialog of adaptive measuring (straightness and
// parallelism windows): the accuracies reached and required, and a longer
// maximum measuring time proposed. Modal; Escape (and a close the window
// system asks for) ends the point as its end button does.
// What accepting means is the window's: it writes the time into its header
// (and restarts or ends the point); the settings section it names receives
// the time from the dialog itself, which stays open, with the reason shown,
// when the time cannot be stored.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace lunqar {
class AdaptMessung;
struct Einstellung;
struct AdaptParameter;
} // namespace lunqar

namespace lunqar::ui {

class FormAdaptFehlerG : public QDialog {
    Q_OBJECT
public:
    struct Werte {
        double genauX = 0, genauY = 0;   // reached, mm
        double limitX = 0, limitY = 0;   // required, mm
        double zeitMax = 0;              // MessZeitMax, s
        bool metrisch = true;            // mm, else mil
        QString name;                    // object name, default FormAdaptFehlerG
        const Einstellung* zeitMaxEinstellung = nullptr;   // gets the proposal on accept; null: none
        int art = -1;                                      // its measurement kind
        double vorschlagMin = 0;         // no shorter proposal than this, s

        // The values of a point that missed its accuracy: reached (from the
        // point), required and time (from the header's parameters), units.
        static Werte aus(const AdaptMessung& punkt, const AdaptParameter& ap, int massArt);
    };
    explicit FormAdaptFehlerG(const Werte& w, QWidget* parent = nullptr);

    // The proposal in whole seconds; accept is enabled only when it is at most 99.
    double vorschlag() const { return vorschlag_; }
    bool angenommen() const { return angenommen_; }
    QLabel* meldung(int i) const { return lbl_[std::size_t(i)]; }
    QPushButton* knopf(int i) const { return cmd_[std::size_t(i)]; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Werte w_;
    double vorschlag_ = 0;
    bool angenommen_ = false;
    bool erstAufruf_ = true;
    std::array<QLabel*, 11> lbl_{};
    std::array<QPushButton*, 2> cmd_{};
};

} // namespace lunqar::ui
