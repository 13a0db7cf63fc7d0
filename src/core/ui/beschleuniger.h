#pragma once
// Menu accelerators: each entry of a menu bar and of every menu under it gets
// a key of its own within its menu, one that the keyboard of the dialogue
// language types. Western languages mark a letter of the word ("&Datei",
// "S&venska"); Chinese and Japanese add the key after the name, "测量(&M)".
// An accelerator the dictionary gives is kept when it is free and typed.
#include <QChar>
#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

namespace lunqar::ui {

// Whether the keyboard of the language (0 Deutsch ... 7 Japanese) types the
// character as a key of its own: the Latin letters and digits everywhere,
// and in the Western languages their own letters (ä ö ü, é è ç à ù, ...).
bool BeschleunigerTippbar(QChar c, int sprache);

// The character the accelerator of a caption marks ("&&" is a plain "&"),
// null for none.
QChar BeschleunigerZeichen(const QString& text);

// Every menu bar in the window, its menus and their entries, for the current
// dialogue language. Run after a window has set its captions.
void BeschleunigerVergeben(QWidget* fenster);
void BeschleunigerVergeben(QMenuBar* leiste);
void BeschleunigerVergeben(QMenu* menu);

} // namespace lunqar::ui
