#pragma once
// The measuring-time code of a receiver command, "0" to "4": the character
// after the receiver's id in every command. A measurement's header holds it
// (in parallelism one per kind of line, and the current line's beside them);
// every command, reading, time-out, caption and export takes it from there.
#include "core/codepage.h"

#include <QString>

namespace lunqar {

struct Einstellung;

// Whether code is one of "0".."4": one character, nothing around it. Every
// function here judges a code by this rule alone (a blank beside a digit is
// no code): the header's field holds one character, and a settings row is
// read as a number (EinstellungsMesscode), so neither brings one.
bool IstMesscode(const QString& code);
inline bool IstMesscode(const FestText<1>& filter)
{
    return IstMesscode(filter.text());
}

// The code's number, 0..4; -1 for anything that is no code.
int MesscodeStufe(const QString& code);

// The measuring time as the text exports write it: "0.5s", "1s", "2s", "5s",
// "10s"; empty for anything that is no code.
QString MesszeitText(const QString& code);

// Reply time-outs in seconds: of a single reading (M) and of a continuous
// one (J), 2/2, 3/2, 5/3, 10/4, 20/5 for the codes 0 to 4, and 5/3 for
// anything that is no code.
struct Antwortzeiten {
    int m = 5;
    int j = 3;
};
Antwortzeiten AntwortzeitenFuer(const QString& code);

// The parameter character of the quick adjustment: "0".."2" give "5".."7",
// anything else "7". It goes into the command only; the header keeps its code.
QString SchnellCode(const QString& code);

// The code of the settings row zeile (of kind art where the row is kept per
// kind), read as the number the settings dialog shows and held to 0..4 by
// the row's range: "12" is "4", " 2" is "2", a text without a number the
// row's default. A new measurement's header takes it as it is.
QString EinstellungsMesscode(const Einstellung& zeile, int art = -1);

// A window takes up the code of the measurement it loaded: the header's
// (filter) when it holds one, else the settings' (EinstellungsMesscode),
// which the header then holds. So the receiver is asked with the file's
// code, or the settings' where the file has none, and never with what a
// window before left or with none at all.
void MesscodeUebernehmen(FestText<1>& filter, const Einstellung& zeile, int art = -1);

} // namespace lunqar
