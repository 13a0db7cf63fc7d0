#pragma once
// Accelerators as a user meets them: within each menu (the menu bar, every
// menu under it) and within each dialog (its buttons, labels with a buddy,
// group box titles, tabs) no two captions mark the same key, and every
// marked key is one the keyboard of the language types: a Latin letter or
// digit, or in a Western language one of its own letters (ä, é, ñ, å, ...);
// Chinese and Japanese mark a Latin letter after the name, "测量(&M)". Menu
// entries without an accelerator are found too. One line per finding,
// naming the window, the menu or control and the captions.
#include <QString>
#include <QStringList>

class QWidget;

namespace lunqar::test {

QStringList beschleunigerBefunde(QWidget* fenster, int sprache, const QString& name = {});

} // namespace lunqar::test
