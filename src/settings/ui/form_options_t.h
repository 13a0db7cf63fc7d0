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
    bool feldPruefen(int index, bool mitFolgen) override;
    bool hatPruefung(int index) const override;
    void speichern() override;
    void showEvent(QShowEvent* e) override;

private:
    void aufbauen();
    void setCaptions();
    void laden();

    bool fensterOffen_ = false;
    bool erstAufruf_ = true;
};

} // namespace lunqar::ui
