#pragma once
// Accelerators as a user meets them: within each menu (the menu bar, every
// menu under it) and within each dialog (its buttons, labels with a buddy,
// group box titles, tabs) no two captions mark the same key, and every
// marked key is one the keyboard of the language types: a Latin letter or
// digit, or in a Western language one of its own letters (ä, é, ñ, å, ...);
// Chinese and Japanese mark a Latin letter after the name, "测量(&M)". Menu
// entries without an accelerator are found too. A window shown in the main
// window's work area has its bar checked together with the main window's:
// Alt and a letter reach both. One line per finding, naming the window, the
// menu or control and the captions.
#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

namespace lunqar::test {

QStringList beschleunigerBefunde(QWidget* fenster, int sprache, const QString& name = {});

// The key each menu entry of the window's bars marks (upper case, null for
// none), by its place: the bar's window and the entry's position in each
// menu ("FormGeradheit/1/0"), the same in every language.
QMap<QString, QChar> beschleunigerTasten(QWidget* fenster);

} // namespace lunqar::test
