#pragma once
// Helpers shared by every test folder.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QMenuBar;
class QWidget;

namespace lunqar::test {

// Absolute path of a file in the source tree (fixtures) and in the build's bin folder.
QString sourcePath(const QString& relative);
QString binPath(const QString& relative);

// Whole file as bytes; empty when it cannot be read.
QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);
// Every file in a folder, hidden ones and leftovers of a save included, by name.
QStringList alleDateien(const QString& ordner);

// A dictionary text as the text exports write it (trailing blanks dropped),
// and the lines of an export split at CR LF (the empty last one included).
QString exportText(int n);
QStringList exportZeilen(const QByteArray& text);

// The dialogue language (and with it the code page of files and exports)
// for one test; the one before comes back at the end.
class SpracheWaehrend {
public:
    explicit SpracheWaehrend(int sprache);
    ~SpracheWaehrend();
    SpracheWaehrend(const SpracheWaehrend&) = delete;
    SpracheWaehrend& operator=(const SpracheWaehrend&) = delete;

private:
    QString vorher_;
};

// The environment of this test program started again as a child (with a
// --gtest_filter of its own): this one's, without what gtest shards a run
// by. A child that inherited them would run only its shard of the filtered
// tests, often none, and end at once with success.
QProcessEnvironment testKindUmgebung();

// While it lives, the dictionary is a copy of the program's without the
// rows given, as a damaged or foreign dictionary gives nothing for them (its
// look-ups of those numbers give the placeholder "[#n]"); the program's
// dictionary in the language before comes back at the end.
class WoerterbuchOhne {
public:
    explicit WoerterbuchOhne(const QList<int>& nummern);
    ~WoerterbuchOhne();
    WoerterbuchOhne(const WoerterbuchOhne&) = delete;
    WoerterbuchOhne& operator=(const WoerterbuchOhne&) = delete;
    bool gueltig() const { return gueltig_; }

private:
    QTemporaryDir dir_;
    QString sprache_;
    bool gueltig_ = false;
};

// A loaded machine (sanitizers, a parallel build) is slower, not wrong: every
// deadline of a test is its time on an idle machine times one factor,
// LUNQAR_TEST_TIME_FACTOR (default 1, at least 1).
double zeitFaktor();
int frist(int ms);

// Threads of a QThreadPool this process runs now (their system name).
int gepoolteFaeden();

// Runs the event loop until the condition holds; false when the scaled
// deadline passed first. Tests wait for what they need, never for a time. The
// deadline only ends a test that is failing anyway, so it is generous: on a
// machine running a parallel build beside the whole suite, a 31 ms poll of the
// straightness window was seen to take 400 ms.
bool warten(const std::function<bool()>& bedingung, int ms = 30000);

// Once the modal dialog of that object name is shown (by a command that
// blocks in exec()), runs aktion on it from the dialog's own event loop;
// gives up after the scaled deadline.
void amModalenDialog(const QString& name, const std::function<void(QWidget*)>& aktion, int ms = 30000);

// True when every menu of the bar is disabled (a modal window is open): the
// bar itself stays usable, its corner holds a maximised window's close box.
bool menuesGesperrt(const QMenuBar* leiste);
// True when every menu of the bar is usable.
bool menuesFrei(const QMenuBar* leiste);

// The darkest grey (0 black .. 255 white) a widget shows on screen inside a
// margin of `rand` pixels, past its frame: below 80 where a dark text stands
// on a light or coloured ground, the ground's own grey where the text is as
// pale as the ground.
int dunkelsterGrauwert(QWidget* w, int rand = 4);

// Every match of a pattern in the program's sources (src, *.cpp and *.h), as
// "path:line: match", for the tests that keep a way of writing out of the code.
QStringList quelltextFunde(const QRegularExpression& muster);

} // namespace lunqar::test
