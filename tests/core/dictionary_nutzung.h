#pragma once
// Where the program's sources ask the dictionary for a text, read from the
// sources themselves: the numbers written into DicText(...), DicNr(...) and
// the other look-ups, and the numbers that reach a look-up through a helper
// (a wrapper taking the text number, a lambda, a constant, a local variable).
//
// The sources are split into names, numbers and marks, with comments and
// string literals left out, so a number in a comment or a quoted example
// counts for nothing. A function or lambda that passes one of its whole-number
// parameters on to a look-up (or to another such function) is a text helper;
// a number written at that parameter's place in a call, or into a constant or
// variable that reaches a look-up, must be marked DicNr(...) so that the next
// reader, and this scan, see it as a text number. Each unmarked one is
// reported; it is counted as used all the same.
#include <QMap>
#include <QString>
#include <QStringList>

namespace lunqar::test {

struct DicNutzung {
    QMap<int, QString> nummern;   // text number -> where it is first used ("src/...:line")
    QStringList unmarkiert;       // "src/...:line: ..." for a text number written without DicNr
};

// Over the given sources (path -> text).
DicNutzung dicNutzungSammeln(const QMap<QString, QString>& quellen);
// Over every *.cpp and *.h below src/.
DicNutzung dicNutzungImQuelltext();

} // namespace lunqar::test
