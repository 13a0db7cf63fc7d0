#pragma once
// The open measuring windows, one per kind, as the rest of the program sees
// them. Commands that start another window, the settings dialogs and the end
// of the program ask here whether a window of a kind is open, whether it is
// idle, and let it hand its serial ports over while another window drives
// the instruments. No two windows ever drive one port.
//
// A measuring window registers itself when it opens (fensterAnmelden) and
// deregisters when it closes (fensterAbmelden). Pure: no widgets.
namespace lunqar {

// What an open measuring window answers the rest of the program.
class OffenesFenster {
public:
    virtual ~OffenesFenster() = default;
    // Idle: no measurement, adjustment, multi-point or multi-segment running.
    // A poll of the instruments in flight does not count: the commands that
    // ask never run inside an exchange.
    virtual bool untaetig() const = 0;
    // Stops the timers and closes every port.
    virtual void instrumenteFreigeben() = 0;
    // Opens the ports again and starts the timers.
    virtual void instrumenteWiederOnline() = 0;
    // Raises and activates the window.
    virtual void nachVorn() = 0;
};

// art: the measurement kind (MessArt, 0..4). Other kinds are ignored.
void fensterAnmelden(int art, OffenesFenster* f);
// Deregisters f; a window registered since under the same kind stays.
void fensterAbmelden(int art, OffenesFenster* f);
// The open window of the kind; nullptr when none is open.
OffenesFenster* offenesFenster(int art);

} // namespace lunqar
