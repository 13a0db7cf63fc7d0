#pragma once
// Number reading and rounding as the instrument replies and the settings need
// them. The reading itself is the program's one Val/StrToDbl (core/formate.h).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace lunqar::instr {

// Reads a reply field or a stored number as Val does (reply bytes are Latin-1).
double val(const QByteArray& text);
double val(const QString& text);

// As val, after the first "," has been turned into "." (typed and stored numbers).
double strToDbl(const QString& text);

// The whole trimmed text is one number (with "," or "." as decimal point);
// nullopt otherwise. Used where a stored text must really be a number.
std::optional<double> alsZahl(const QString& text);

// Rounds halves to even, as every conversion to a whole number does. Returns
// nullopt when the result leaves the range [lo, hi] (an overflow).
std::optional<qint64> runden(double v, qint64 lo, qint64 hi);
inline std::optional<qint64> rundenInt16(double v) { return runden(v, -32768, 32767); }
inline std::optional<qint64> rundenInt32(double v) { return runden(v, -2147483648LL, 2147483647LL); }

// A value field of an instrument reply that is a number as a whole: blanks
// around it, then an optional sign, digits and at most one decimal point. Its
// value is the one val reads; nullopt for an empty field, a blank or a letter
// inside it, or anything else a damaged reply may carry.
std::optional<double> zahlFeld(QByteArrayView feld);

// Characters from..to (1-based, inclusive) of a text; positions beyond the end read as empty.
QByteArray zeichen(const QByteArray& text, int von, int bis);

// Highest 1-based position p <= start where text[p] == c, 0 when none.
int letztePos(const QByteArray& text, char c, int start);

} // namespace lunqar::instr
