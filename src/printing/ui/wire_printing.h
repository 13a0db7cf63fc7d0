#pragma once
// The print commands of the measuring windows and of the statistics window.
// Printing reads every kind of measurement, so it sits above the windows and
// hands each its print dialog here, when the program attaches its layers;
// a window's own library never reaches the printing layer.
namespace lunqar::ui {

// Attaches the print dialogs of straightness, parallelism, squareness,
// position and statistics. Calling it again changes nothing.
void druckDialogeAnmelden();

} // namespace lunqar::ui
