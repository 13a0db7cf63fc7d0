#pragma once
// Changing the current line of the parallelism window (MLL, MLR, the set-up)
// and the evaluation mode that follows it (BEZUG): each line by itself, or a
// measuring line relative to the reference line.
//
// The unit works on the shared records and the line store and reaches the
// window's controls only through the hooks of PLinienAnschluss, so it is
// tested with plain actions and without a measuring window.
#include <QString>
#include <functional>

class QAction;

namespace lunqar::ui {

struct PLinienAnschluss {
    std::function<QAction*(const QString& key)> knopf;    // a key of the main toolbar
    std::function<void(const QString& key)> klick;        // the toolbar's handler for a key
    std::function<QAction*(const QString& name)> menue;   // a menu command
    std::function<bool()> online;                         // the receiver link is online
    std::function<void()> montageAnzeigen;                // mounting picture and receiver label
    // The tolerance panels of both axes for the switch t and the mode (-1 each
    // line by itself); the record switches are set by the unit itself.
    std::function<void(bool t, int modus)> toleranzPanels;
    std::function<void(int schritt)> setAktuellerMP;
};

class PLinien {
public:
    explicit PLinien(PLinienAnschluss anschluss);

    // step -1 the previous line, 0 the current line stored and read back, +1
    // the next line. A refused change beeps and changes nothing. False then.
    bool updateML(int schritt);
    // -1 each line by itself, 0 relative to the reference line.
    void setGerOrPar(int modus);

private:
    bool gedrueckt(const char* key) const;
    void setzen(const char* key, bool gedrueckt, bool klicken);
    void freigeben(const char* key, bool an);
    void toleranzPanels(int modus);

    PLinienAnschluss a_;
};

} // namespace lunqar::ui
