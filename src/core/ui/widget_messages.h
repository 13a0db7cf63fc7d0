#pragma once
// The message service of the running program: message boxes over QMessageBox,
// the beep, and the open and save dialogs over QFileDialog.
#include "core/message_service.h"

class QLabel;
class QMessageBox;

namespace lunqar::ui {

class WidgetMessages : public MessageService {
public:
    // Warnings with the OK button are preceded by a beep; the device warning
    // (exclamation with OK and Cancel) is not.
    int msgBox(const QString& text, int stil, const QString& titel) override;
    void beep() override;
    // The filter may be a single pattern ("*.G") or pairs of name and pattern
    // separated by "|" ("Straightness(*.G)|*.G|Parallelism(*.P)|*.P").
    std::optional<QString> dateiDialog(const DateiDialogAnfrage& anfrage) override;

    // Fills a box with text, icon and buttons of the style and its title,
    // and keeps it wide enough for the title bar to show the whole title: a
    // short question under a long title would otherwise get a box so narrow
    // that the window manager cuts the title. A run of more than 1000
    // characters without a blank (a path near the longest the system takes,
    // 4095 bytes) shows its first and last 480 with "…" between, the folder
    // it starts in and the file's name: whole, it would make the box taller
    // than the screen and push its buttons off it. A shorter run wider than
    // the box (a long file name, a path) may break after each folder and,
    // where a piece is still too wide, between any two characters, so the
    // box wraps it at its width and shows it whole; what the box copies
    // holds the text as given.
    // The text shows in a label of ours, as wide as its longest line or
    // about 60 characters, at most two fifths of the screen, where it wraps.
    static void boxEinrichten(QMessageBox& box, const QString& text, int stil, const QString& titel);
    // That label (null when the box shows its text as Qt lays it out).
    static QLabel* textLabel(const QMessageBox& box);
    static constexpr const char* TextLabelName = "boxText";
};

// Qt name filters from a filter of either form above.
QStringList qtFilter(const QString& filter);

// Answers every box from a list and prints it to standard error, one line per
// box ("BOX<TAB>title<TAB>text<TAB>style"). Used when the program runs under
// test or benchmark with LUNQAR_SCRIPT_ANSWERS set (e.g. "6,7": Yes, then No;
// further boxes get their first button).
class KonsolenMeldungen : public ScriptedMessages {
public:
    explicit KonsolenMeldungen(const QString& antwortListe);
    int msgBox(const QString& text, int stil, const QString& titel) override;
};

} // namespace lunqar::ui
