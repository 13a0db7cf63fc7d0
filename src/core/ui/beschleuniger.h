#pragma once
// Menu accelerators: each entry of a menu bar and of every menu under it gets
// a key of its own within its menu, one that the keyboard of the dialogue
// language types. Western languages mark a letter of the word ("&Datei",
// "S&venska"); Chinese and Japanese add the key after the name, and take the
// key the English menu marks, as Chinese and Japanese software does
// ("文件(&F)", "ファイル(&F)"). An accelerator the dictionary gives is kept
// when it is free and typed.
//
// A measuring window shows its menu bar in the main window's work area,
// below the main window's own: Alt and a letter reach both bars while the
// window has the focus. Its bar therefore leaves the main bar's letters to
// the main bar ("E&xtras" beside the main window's "&Extras"), so that one
// letter opens one menu whichever window is open.
#include <QChar>
#include <QSet>
#include <QString>

class QAction;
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

// A menu entry's caption: text n of the dictionary in the current language
// (a menu's title: its menuAction()). The entry keeps the number: each
// assignment starts again from the dictionary's wording, and Chinese and
// Japanese take the key of the English wording.
void MenueText(QAction* eintrag, int n);

// Every menu bar in the window, its menus and their entries, for the current
// dialogue language. Run after a window has set its captions. In the main
// window it also gives the bars of the windows in its work area their keys
// again, after its own.
void BeschleunigerVergeben(QWidget* fenster);
// A bar whose top entries leave the keys in `belegt` to another bar.
void BeschleunigerVergeben(QMenuBar* leiste, const QSet<QChar>& belegt = {});
void BeschleunigerVergeben(QMenu* menu);

} // namespace lunqar::ui
