#pragma once
// The position settings dialog: the instrument (receiver port and baud rate
// shown only, mounting, measuring time), the automatic measuring of an open
// position measurement with a running clock, display and protocol, the
// general texts with the dynamic data file, and the distance meter.
#include "settings/o_einstellungen.h"
#include "settings/ui/einstellungs_dialog.h"

#include <functional>

class QGroupBox;
class QTimer;

namespace lunqar::ui {

class FormOptionsO : public EinstellungsDialog {
    Q_OBJECT
public:
    explicit FormOptionsO(QWidget* parent = nullptr);

    QGroupBox* rahmenMessen() const { return frmMessen_; }
    QTimer* uhr() const { return uhr_; }
    // Releases the position window's "OFFSET" button after its series has
    // been cleared on the user's Yes; the position window sets it.
    static std::function<void()>& offsetLoesen();

protected:
    bool feldPruefen(int index, bool) override { return feldAllein(index, oFeldPruefen); }
    bool hatPruefung(int index) const override { return oHatPruefung(index); }
    bool speichern() override;
    void geklickt(const QString& name, bool an) override;

private:
    void aufbauen();
    void setCaptions();
    void laden();
    void uhrTick();

    bool positionOffen_ = false;
    QGroupBox* frmMessen_ = nullptr;
    QTimer* uhr_ = nullptr;
};

} // namespace lunqar::ui
