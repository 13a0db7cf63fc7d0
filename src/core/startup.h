#pragma once
// The start-up of the program as far as it needs no window: the line-break
// strings, the screen factors, the stored language and unit system, and the
// check of the settings tree with its questions. The main window (core/ui)
// calls these from its load step and supplies what touches widgets through
// StartAnzeige.
#include <QString>
#include <functional>

namespace lunqar {

// What the start-up asks of the main window.
struct StartAnzeige {
    std::function<void(int)> spracheMarkieren;   // check mark on language item 0..7
    std::function<void(int)> massArtMarkieren;   // check mark on unit item 0..1
    std::function<void()> setCaptions;           // recaption menus and toolbar
    std::function<void(int)> spracheAnwenden;    // Qt's texts and the open windows in language 0..7
};

enum class StartErgebnis {
    Weiter,           // the main window is shown
    Fehlgeschlagen,   // "Start-Init failed" was shown; the program ends
    KeinBaum,         // the settings could not be deleted or written (text 601 shown); the program ends
    DateiAbgelehnt,   // the settings file cannot be read or is none (text 630 to 632 shown, the file
                      // untouched); the program ends
};

// Title and text of the failed-start box.
inline constexpr const char* kStartFehlerTitel = "LUNQAR-Start Init-ERR";
inline constexpr const char* kStartFehlerText = "Start-Init failed";

// Step 1 of the load step: line breaks, ErstStart := 0.
void StartGlobaleSetzen();

// Screen factors from the available screen size in device-independent pixels
// (15 twips a pixel): ScaleX = width in twips / 1280 / 10, ScaleY likewise / 1024.
void StartScreenFaktoren(double breitePixel, double hoehePixel);

// A stored number as a 16-bit integer: read like Val, rounded half to even.
// *passt is false when the value does not fit 16 bits.
int SpeicherZahl16(const QString& text, bool* passt);

// Language selection (menu and load step): check mark, sets the dictionary
// column, Qt's texts and the open windows, recaptions. SpracheWaehlen (the
// menu) writes Sprache first and applies it only when it was stored; when
// not, it says why and the mark goes back to the language in force (false).
void SpracheAnwenden(int index, const StartAnzeige& anzeige);
bool SpracheWaehlen(int index, const StartAnzeige& anzeige);
// Unit selection (menu and load step): check mark, sets the global,
// recaptions; MassArtWaehlen writes MassArt first, as SpracheWaehlen.
void MassArtAnwenden(int index, const StartAnzeige& anzeige);
bool MassArtWaehlen(int index, const StartAnzeige& anzeige);

// Steps 5 to 8 of the load step. First what stands at the settings path: a
// file that cannot be read, a folder, a FIFO or any other non-regular file,
// or one over the size limit is named (texts 630, 631, 632) and left alone,
// and the start ends. Then the stored language (outside 0..7 -> 0) and unit
// system (outside 0..1 -> 0) apply to the running program, and the
// settings-tree check:
//  - a tree with Version "v6301" is used as it is, and nothing is written
//    (a language or unit outside the menu applies as its first item);
//  - any other tree, or none at all: question 602; Yes replaces the file by
//    the default tree (ErstStart := -1), No ends the start.
// A start writes only what its user answered (the default tree after Yes),
// so it never undoes a choice another program stored meanwhile: on No the
// file stays byte for byte. The default tree is written beside the
// old file and takes its place only when complete, so a tree that cannot be
// written (a full disk) gives the warning 601, with the cause, and leaves the
// old file as it was. Once the default tree is written, its language and unit system apply.
// The dictionary must be open.
StartErgebnis StartEinstellungen(const StartAnzeige& anzeige);

} // namespace lunqar
