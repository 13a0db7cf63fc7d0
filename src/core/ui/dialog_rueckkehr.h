#pragma once
// After a modal dialog or question box the window that opened it has the
// keyboard again.
//
// Which window a window system activates when a modal window goes is its
// own choice: some give the keyboard back to the window the dialog stood
// over, some to none (a window manager that gave it to a dialog gone a
// moment later, a question box over a dialog that closes right after it; a
// screen without a window manager; the offscreen platform). A program whose
// window has no keyboard takes no key: a measuring window's shortcuts
// (Ctrl+M, F3) and its buttons would be dead until the user clicks into it.
//
// So the program gives the keyboard back itself: when a modal window that
// had it is hidden, the window that opened it (the dialog's parent, or the
// window that had the keyboard when the dialog came) is activated again, and
// with it the control that had the focus there (and, in the main window's
// work area, the measuring window that was active). Nested dialogs go back
// one at a time: a question box to the settings dialog, the dialog to the
// measuring window. A dialog the user had left for another program gives
// nothing back: the program takes no keyboard the user gave elsewhere.
namespace lunqar::ui {

// Installs the one watch for the whole program; further calls do nothing.
// The main window and every measuring window call it when they are made.
void DialogRueckkehrEinrichten();

} // namespace lunqar::ui
