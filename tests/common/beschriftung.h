#pragma once
// Captions that do not fit: every text a window shows, measured in the font
// it is drawn in against the room its control leaves for it. A finding names
// the window, the control (object name and class), the text and how many
// pixels it needs and has, so a failing test says what to shorten or widen.
//
// Looked at: labels (one line or wrapped, plain or rich), push buttons, check
// boxes and option buttons, group box titles, every entry of a combo box,
// the text of a line edit, tab bars, the headings and cells of item views,
// the title of a top-level window against its width, and the captions a
// control paints itself where it names them (a Q_INVOKABLE QVariantList
// beschriftungen() of {"text", "schrift", "kasten"}: each keeps clear of its
// box's border). A label's text is also checked against the controls beside
// it, so a text that runs under its neighbour is found even when the label
// itself is wide enough, and a label that made its text fit by shrinking its
// type below the size it is designed in ("vollePunkte") is reported too.
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;
class QFont;

namespace lunqar::test {

// The title bar the window manager draws over a dialog: its type and the
// room its icon and its buttons take.
QFont titelleistenSchrift();
inline constexpr int TitelleistenRand = 120;

// Everything below fenster that does not fit, one line per finding; empty
// when every caption is whole. Pages of tab widgets and stacked widgets are
// looked at whichever is shown; other hidden controls are not. abstand: the
// pixels a drawn text keeps from the controls left and right of it (0: it
// may touch them, a pixel of overlap passes).
QStringList abgeschnitteneTexte(QWidget* fenster, const QString& name = {}, int abstand = 0);

// With LUNQAR_CAPTION_PICTURES set to a folder, saves the window as it is
// laid out there (<name>.png), to look at what a test measured.
void beschriftungsBild(QWidget* fenster, const QString& name);

// Every caption and tooltip a window holds, shown or hidden, by the control
// that holds it: "title", "tab 2", "tab 2 tooltip", "<object>", "<object>
// tooltip", "<combo>[3]", "<view>[row,column]", "<action> action" and
// "<action> action tooltip" ("... #2" for a second control of that name).
// Empty texts are left out.
QMap<QString, QString> fensterTexte(QWidget* fenster);

// Blanks where no language writes one, as a number or a text joined in
// brings them: after a full-width colon ("错误代码： 32000"), inside a bracket
// before a number ("X-MP( 2)"), and a Latin blank after any other full-width
// mark of Chinese and Japanese ("多点测量（中心）  /  测点"), which holds its
// own room. What is wrong in text, one finding each; empty when nothing is.
QStringList leerBefunde(const QString& text);
// The same for every text of fensterTexte.
QStringList leerBefunde(QWidget* fenster, const QString& name);

} // namespace lunqar::test
