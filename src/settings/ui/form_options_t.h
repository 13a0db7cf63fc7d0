#pragma once
// The remote-control settings dialog: the receiver's port, baud rate,
// measuring time and mounting, the TCP port and address the remote-control
// window listens on, and the texts of a new position measurement. While the
// remote-control window is open its receiver port and baud rate cannot be
// changed here; a new measuring time and mounting go into its live header.
#include "settings/t_einstellungen.h"
#include "settings/ui/einstellungs_dialog.h"

namespace lunqar::ui {

class FormOptionsT : public EinstellungsDialog {
    Q_OBJECT
public:
    explicit FormOptionsT(QWidget* parent = nullptr);

protected:
    bool feldPruefen(int index, bool) override { return feldAllein(index, tFeldPruefen); }
    bool hatPruefung(int index) const override { return tHatPruefung(index); }
    bool speichern() override;

private:
    void aufbauen();
    void setCaptions();
    void laden();

    bool fensterOffen_ = false;
};

} // namespace lunqar::ui
