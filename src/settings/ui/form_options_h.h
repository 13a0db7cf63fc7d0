#pragma once
// The device settings dialog: the receiver's port, baud rate, measuring time
// and mounting, the transmitter's power control, the distance meter, and the
// general texts. While a position measurement is open the ports, baud rates
// and transmitter settings belong to it and cannot be changed here.
#include "settings/h_einstellungen.h"
#include "settings/ui/einstellungs_dialog.h"

namespace lunqar::ui {

class FormOptionsH : public EinstellungsDialog {
    Q_OBJECT
public:
    explicit FormOptionsH(QWidget* parent = nullptr);

protected:
    bool feldPruefen(int index, bool) override { return feldAllein(index, hFeldPruefen); }
    bool hatPruefung(int index) const override { return hHatPruefung(index); }
    bool speichern() override;
    void geklickt(const QString& name, bool an) override;

private:
    void aufbauen();
    void setCaptions();
    void laden();

    bool positionOffen_ = false;
};

// Whether the position measurement window is open: then the position and
// device dialogs edit its measurement. The live three-axis display and the
// environment analysis are windows of the same kind, but they hold no
// position measurement: opened from them, a dialog only writes the settings,
// and the ports and the distance meter stay editable.
bool positionsMessungOffen();

// The distance-meter switch of the position and device dialogs: takes effect
// at the click ("DistoON" written at once, a restart note when switched on,
// the header flag cleared when switched off); cancel does not undo it. False
// when "DistoON" could not be written: the user has been told why, nothing
// took effect, and the switch is to go back.
bool distoSchalterGeklickt(bool an, qint16& kopfFlag);

} // namespace lunqar::ui
