#pragma once
// The faces that draw each face the program names (Arial, MS Sans Serif,
// System and the toolkit's default face), in order, from the font packages
// scripts/install-deps.sh installs: the program chooses them, so a face a
// machine happens to have never draws a character in their place.
#include <QString>
#include <QStringList>

namespace lunqar {

// The faces for Chinese and Japanese characters, in the order of the current
// dialogue language (the code page the dictionary sets with it): Japanese
// takes IPAGothic (fonts-ipafont-gothic) first, whose glyph forms are
// Japanese, every other language WenQuanYi Micro Hei (fonts-wqy-microhei),
// whose forms are Chinese; each stands behind the other.
QStringList CjkSchriften();
// The faces that stand in for a named face, in order: its stand-in with the
// same widths where the packages have one (Liberation Sans for Arial, and for
// MS Sans Serif, whose widths are close to Arial's), DejaVu
// Sans for the symbols the Latin faces lack (⊥, arrows, ℃, ℉; WenQuanYi Micro
// Hei maps ℃, ℉ and a few more to empty outlines), then CjkSchriften().
// Any other name gets DejaVu Sans and the CJK faces. The protocols take the
// same faces behind their own (printing/druck_seite.h).
QStringList ErsatzSchriften(const QString& gesicht);

} // namespace lunqar
