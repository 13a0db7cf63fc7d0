#pragma once
// The multi-point frame of the straightness and the parallelism windows
// ("Mehrpunktmessung"): the choice of 3 or 18 (4) points, the prompt, the
// lists of the points taken, the distance reading, the centre and the three
// buttons (take a point, accept the centre, cancel). It lies in the window's
// X diagram, hidden while no determination is open. The frame shows; the
// window measures and decides (it holds the determination in kern()).
#include "core/mehrpunkt.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lunqar::ui {

class MessFenster;

class MehrpunktRahmen : public QGroupBox {
    Q_OBJECT
public:
    // Placed at its design place in the diagram `eltern` of the window
    // `fenster`, hidden.
    MehrpunktRahmen(MehrpunktArt art, MessFenster& fenster, QWidget* eltern);

    Mehrpunkt& kern() { return kern_; }
    const Mehrpunkt& kern() const { return kern_; }

    // The captions of the design in the current language.
    void captionsSetzen();
    // The window's set-up of a new or loaded measurement: the count of the
    // given box ticked, both boxes usable again.
    void anzahlZuruecksetzen(bool ersteBox);

    // A new determination: no points, no centre, the caption with the MP.
    void oeffnen(int aktMP);
    // A point is being taken: its button waits, and no key in the frame
    // takes anything until the next point may be taken.
    void punktLaeuft();
    // Adds a point (mm, receiver axes) to the determination and its lists;
    // false when all points are taken already. The next point's button
    // opens once the window's measurement has ended (an adaptive point adds
    // its mean before): what was pressed during the point finds it closed.
    bool punktHinzu(double x, double y, bool imperial);
    // Shows a centre (values, labels, colour); a refused centre is shown as well.
    void mitteZeigen(const MehrpunktMitte& m, bool imperial);
    // The centre may be accepted: take disabled, accept enabled and focused.
    void ergebnisBereit();
    // The distance reading beside the centre; hidden when `sichtbar` is false.
    void distanzZeigen(bool sichtbar, const QString& text = {});
    // Take and accept disabled (only cancelling is left).
    void nurAbbrechen();

    QCheckBox* box(int i) const { return box_[std::size_t(i)]; }
    QLabel* label(int i) const { return label_[std::size_t(i)]; }
    QListWidget* liste(bool istX) const { return istX ? lstX_ : lstY_; }
    QLabel* mitte(bool istX) const { return istX ? mitteX_ : mitteY_; }
    QLabel* distanz() const { return distanz_; }
    QPushButton* knopf(int i) const { return cmd_[std::size_t(i)]; }

signals:
    // One of the three buttons: 0 take a point (its button already closed,
    // punktLaeuft()), 1 accept, 2 cancel. A click on the first while the
    // window measures beeps and is not told.
    void geklickt(int index);

protected:
    // A press on take or accept made before the button last opened takes
    // nothing, however late the system hands it over: it was made during a
    // point's reading, or before the centre showed.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void knopfGeklickt(int index);
    void anzahlGeklickt(int index);
    void boxenZeigen();
    void naechsterPunktFrei();

    Mehrpunkt kern_;
    MessFenster& fenster_;
    bool knopfWartet_ = false;   // the next point's button opens at the end of the measurement
    double offenSeit_ = 0;       // when take or accept last opened (MonotonSekunden)
    std::array<QCheckBox*, 2> box_{};
    std::array<QLabel*, 8> label_{};
    QListWidget* lstX_ = nullptr;
    QListWidget* lstY_ = nullptr;
    QLabel* distanz_ = nullptr;
    QLabel* mitteX_ = nullptr;
    QLabel* mitteY_ = nullptr;
    std::array<QPushButton*, 3> cmd_{};
};

} // namespace lunqar::ui
