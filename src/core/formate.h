#pragma once
// Number formats, time stamps, number reading, the entry checks of the
// settings dialogs and the names, patterns and suffixes of the measurement
// kinds.
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace lunqar {

// The user's regional settings: the decimal separator of the number patterns
// and the date and time separators of what the program writes. They are the
// system's, whatever the dialogue language: that one is Qt's default locale
// (QLocale(), set by core/ui/sprache.h) and formats only Qt's own dialogs.
QLocale Regionaleinstellungen();
// Takes other regional settings in place of the system's (a test standing in
// for another system); QLocale::system() gives the system's back.
void RegionaleinstellungenSetzen(const QLocale& ort);

// "0.0", "0.00", "0.000" for 0..2, "0.0000" for every other index.
QString ZahlFormat(int nkStellen);
// Placeholder of a missing value: "-.-", "-.--", "-.---", "-.----".
QString LeerFormat(int nkStellen);
// Formats a value with a pattern such as "0", "0.0" .. "0.0000": rounded half
// away from zero to as many decimals as there are "0" after the ".", shown
// with the decimal separator of the regional settings. Characters
// before the pattern's first digit print after the sign (" 0.0" gives " 1.5"
// and "- 1.5"). NaN and infinities give "?.?".
QString Format(double wert, const QString& muster);
// Format() for a column of values of one pattern: the pattern and the
// regional decimal separator are read once, and the digits are appended to
// the text without a text of their own per value. Gives exactly Format().
class ZahlFormatierer {
public:
    explicit ZahlFormatierer(const QString& muster);
    void anhaengen(QString& ziel, double wert) const;
    QString text(double wert) const;

private:
    int m_dezimalen;
    QString m_punkt;  // the regional decimal separator when the pattern was read
    QString m_vor;    // what the pattern has before its first digit
};
// The alternative text when the value is exactly 0, else Format(wert, muster).
QString FormatWert(double wert, const QString& muster, const QString& alternative);

// "d.mm yyyy / hh:mm:ss" of now, or of the given time.
QString ZeitStempel();
QString ZeitStempel(const QDateTime& zeit);
// "--.--- ---- / --:--:--": the stamp of a document never saved.
QString LeerZeitStempel();

// Degrees, minutes and seconds, the sign on the first unit shown; the total
// seconds are rounded to the decimals shown first, so a value just below a
// whole minute or degree carries over ("1° 0' 0.000\"" rather than 59' 60").
QString GradMinSekText(double grad, int nkStellen);

// Reads a number as stored settings and files have always been read: blanks,
// tabs and line feeds skipped anywhere; sign, digits, one ".", exponent "E" or
// "D"; stops at the first other character; "&H"/"&O" read hexadecimal/octal
// integers; nothing readable gives 0, and so does a number too large for a
// Double ("1e400").
double Val(const QString& text);
// Val after the first "," has become ".".
double StrToDbl(const QString& text);
// Whether the number StrToDbl reads is too large for a Double (it gives 0).
bool StrToDblUeberlauf(const QString& text);
// A number read from a setting as a whole number: rounded half to even, held
// to the range of int; not a number gives 0.
int RundeGerade(double v);
// Strict reading for the entry checks: after the first "," has become ".",
// the whole text (blanks aside) must be a number; otherwise false.
bool StrToDblStreng(const QString& text, double& wert);
// Every "." and "," replaced by ":".
QString ZeitTrenner(const QString& text);
// The text without its trailing blanks (a fixed-length field, a dictionary
// text as the text exports write it, a path as typed).
QString OhneEndBlanks(QString text);
// Shortest decimal form with "." as point, a blank before values >= 0.
QString Str(double wert);
// Title of a file-error box, text 8040: "Fehler (g_DateiLaden): 53". The
// number goes in without the blank Str sets for its sign: inside a sentence
// it only widens the gap, and after a full-width colon it stands alone.
QString FehlerTitel(const QString& prozedur, int nummer);
// The general number format of the text exports: at most 15 significant
// digits, no trailing zeros, no thousands separator, whole numbers without a
// decimal separator (2000), others with the regional one (78.740157480315).
QString AllgemeinFormat(double wert);

// Entry checks: true when accepted (the entry is rewritten in its standard
// form), false when rejected (a beep and an information box through the
// message service; the entry stays as typed). A text that is not a number is
// rejected, not read as 0.
// PruefeReal: limits in mm; in the imperial unit system they are divided by
// 25.4 (the entry is in inches).
bool PruefeReal(const QString& format, QString& eingabe, double min, double max, bool leerErlaubt);
bool PruefeInt(QString& eingabe, int min, int max, bool leerErlaubt);
// A small length: 0..10 mm ("0.000"), imperial 0..393.7 mil ("0.00"); blank allowed.
bool PruefeLaenge(QString& eingabe);
// A time of day h[:m[:s]] with "." or "," accepted as separators, written
// back "hh:mm:ss"; blank allowed.
bool PruefeZeit(QString& eingabe);

// Measurement kinds (AktMessArt): 0 straightness, 1 position, 2 parallelism,
// 3 squareness, 4 remote control.
QString ArtSuffix(int art);    // "_G", "_O", "_P", "_R", "_T", else ""
QString ArtMaske(int art);     // "*.G" ... , else "*.???"
QString ArtName(int art);      // dictionary text, else "Undef."
QString ArtTooltip(int art);   // dictionary text, else "Undef."
// The measurement with the product name, as one text of the dictionary
// ("LUNQAR-Geradheitsmessung", "Mesure de rectitude LUNQAR"): box titles.
QString ArtLunqarTitel(int art);
// The kind of measurement as a file and its text export store it (the
// field Messart): "LUNQAR-" and the kind's name, text 5500 (straightness),
// 5501 (parallelism), 5502 (position), 5503 (squareness) or 5504
// (statistics), in this form in every language ("LUNQAR-Straightness
// measurement"), as the programs that read the files expect it.
QString MessartFeld(int messung);
// The same for the text number of a measurement (5500 straightness ... 5505
// remote control, 3300 multi-segment, 2100 multi-point); another number gives
// its own text.
QString LunqarTitel(int messung);
double ArtSollWinkel(int art); // 90 for squareness, else 0

// Character helpers of the instrument protocols.
QString IndexBuchstabe(int n);                                   // 1 "A", 2 "B", ...
int LetztePos(const QString& text, const QString& zeichen, int start); // 1-based, 0 none
QString HexZiffer(int wert);                                     // "A".."F" for 10..15, else decimal

} // namespace lunqar
