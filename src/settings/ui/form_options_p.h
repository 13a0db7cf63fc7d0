#pragma once
// The parallelism and squareness settings dialog, one dialog for both kinds
// (AktMessArt 2 or 3 when it opens): base line and measuring lines with their
// tolerances, the parallelism or squareness tolerance, the instrument, the
// pentaprism (error, measuring plane, direction of travel), display and
// protocol, and the general texts.
#include "settings/p_einstellungen.h"
#include "parallelism/p_linienspeicher.h"
#include "settings/ui/einstellungs_dialog.h"

#include <functional>

class QGroupBox;

namespace lunqar::ui {

class FormOptionsP : public EinstellungsDialog {
    Q_OBJECT
public:
    explicit FormOptionsP(QWidget* parent = nullptr);

    int messArt() const { return art_; }
    // The open measurement the dialog shows and edits; the program's shared
    // records unless a test gives its own.
    static std::function<ParArbeit()>& arbeit();
    QGroupBox* rahmenMessen() const { return frmMessen_; }

protected:
    bool feldPruefen(int index, bool mitFolgen) override;
    bool hatPruefung(int index) const override;
    bool speichern() override;
    void geklickt(const QString& name, bool an) override;

private:
    void aufbauen();
    void setCaptions();
    void laden();

    int art_ = 2;
    bool fensterOffen_ = false;
    QGroupBox* frmMessen_ = nullptr;
};

} // namespace lunqar::ui
