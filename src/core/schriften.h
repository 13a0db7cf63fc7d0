#pragma once
// Faces for Chinese and Japanese wording. The program writes in Arial (or its
// stand-in, Liberation Sans), which has no CJK glyphs; each font the program
// makes names these faces after its own, so a glyph its face lacks comes from
// the first of them that is installed, on screen and in the PDF protocols
// alike (the PDF then embeds that face and keeps the text readable).
#include <QString>
#include <QStringList>

namespace lunqar {

// The CJK faces in order of preference: WenQuanYi Micro Hei (the Debian
// package fonts-wqy-microhei, installed by scripts/install-deps.sh) covers
// Simplified Chinese and the Japanese kana and kanji; the others are taken
// where it is missing.
const QStringList& CjkSchriften();

// familie followed by the CJK faces, for QFont::setFamilies.
QStringList SchriftMitCjk(const QString& familie);

} // namespace lunqar
