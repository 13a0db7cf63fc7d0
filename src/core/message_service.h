#pragma once
// The one way the program shows message boxes, asks questions, beeps and asks
// for file names. Pure code calls it; the widget implementation lives in
// core/ui, and tests install a ScriptedMessages that answers by script.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace lunqar {

// Button sets and icons, combined as the historical style values
// (48 = exclamation + OK, 35 = question + Yes/No/Cancel, ...).
namespace MsgStil {
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
} // namespace MsgStil

// Buttons pressed.
namespace MsgAntwort {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgAntwort

struct DateiDialogAnfrage {
    bool speichern = false;     // save dialog, else open
    QString titel;
    QString ordner;             // initial folder
    QString dateiName;          // proposed name
    QString filter;             // e.g. "*.G"
    QString standardEndung;     // e.g. "G"
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a box and returns the button pressed (MsgAntwort). Exclamation
    // boxes are preceded by a beep, as everywhere in the program.
    virtual int msgBox(const QString& text, int stil, const QString& titel) = 0;
    virtual void beep() = 0;
    // Asks for a file name; nullopt when the user cancels.
    virtual std::optional<QString> dateiDialog(const DateiDialogAnfrage& anfrage) = 0;
};

// The service in use. Never null: until one is installed, a scripted service
// that answers every box with its first button is used (headless runs).
MessageService& meldungen();
// Installs a service (not owned); nullptr restores the default.
void setMeldungen(MessageService* service);

// Convenience forms used throughout the program.
void Warnung(const QString& titel, const QString& text);                     // beep, exclamation, OK
int Frage(const QString& titel, const QString& text, int stil);              // returns MsgAntwort

// Records every box and answers from a queue; when the queue is empty it
// answers with the first button of the box (OK, Yes). Beeps are counted.
class ScriptedMessages : public MessageService {
public:
    struct Box {
        QString titel;
        QString text;
        int stil = 0;
    };
    std::vector<Box> boxes;
    std::deque<int> antworten;
    std::deque<std::optional<QString>> dateiAntworten;
    std::vector<DateiDialogAnfrage> dateiAnfragen;
    int beeps = 0;

    int msgBox(const QString& text, int stil, const QString& titel) override;
    void beep() override;
    std::optional<QString> dateiDialog(const DateiDialogAnfrage& anfrage) override;
};

// Installs a ScriptedMessages for the lifetime of the guard (tests).
class ScopedMessages {
public:
    ScopedMessages() { setMeldungen(&script); }
    ~ScopedMessages() { setMeldungen(nullptr); }
    ScriptedMessages script;
};

} // namespace lunqar
