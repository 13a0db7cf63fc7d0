/*
 * Converts between numbers and text as the program shows and reads them, and checks dialog
 * entries. Output rounds half away from zero in betragZiffern, which works on a
 * 15-significant-digit decimal string without allocating; ZahlFormatierer, Format, gerundet and
 * GradMinSekText all rest on it. The decimal point comes from one program-wide locale kept in
 * region(). Input goes through valRoh, a lenient reader that skips blanks, understands &H and &O,
 * and stops at the first character that does not fit; Val, StrToDbl and StrToDblUeberlauf wrap it,
 * while StrToDblStreng requires the whole text to be a number. The Pruefe functions rewrite a
 * valid entry in place and, on failure, beep and show a message; the Art functions map measurement
 * kinds 0 to 4 to suffixes, file masks and dictionary texts.
 */
#include "core/formate.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace lunqar {

namespace {

QLocale& region()
{
    // Taken from the system on first use and handed out by reference here, so a change through
    // RegionaleinstellungenSetzen affects every later read.
    static QLocale ort = QLocale::system();
    return ort;
}

} // namespace

QLocale Regionaleinstellungen()
{
    // Returns a copy; changing the copy leaves the program's region as it is.
    return region();
}

void RegionaleinstellungenSetzen(const QLocale& ort)
{
    // Only formatters built afterwards see the change, because ZahlFormatierer copies the decimal
    // point when it is constructed.
    region() = ort;
}

namespace {

// Number of decimals of a pattern: the "0" after its ".".
int dezimalen(const QString& muster)
{
    // Counts only the zeros right after the first point: "0.000" gives 3, "0.0#" gives 1 and "0"
    // gives 0. Anything after those zeros is ignored.
    const qsizetype p = muster.indexOf(QLatin1Char('.'));
    if (p < 0)
        return 0;
    int n = 0;
    for (qsizetype i = p + 1; i < muster.size() && muster.at(i) == QLatin1Char('0'); ++i)
        ++n;
    return n;
}

// Up to this many decimals a stack buffer is used; more decimals take a heap buffer of
// betragPlatz(d).
constexpr int kMaxDezimalen = 40;  // more take a buffer from the heap
constexpr int kBetragPlatz = 320 + kMaxDezimalen;

std::size_t betragPlatz(int d)
{
    // 320 characters cover the 309 integer digits of the largest Double, a carry digit and the
    // point, so the d decimals always fit on top.
    return std::size_t(320 + std::max(d, 0));
}

// |wert| rounded half away from zero to d decimals, as a plain digit string
// with "." (no sign), written to `aus` (betragPlatz(d) characters); returns
// its length. The value is taken with 15 significant digits first,
// the precision a Double reliably holds, so 1.2345 rounds to 1.235 as a
// person reading it expects. No text is built: a column of numbers formats
// without an allocation per value.
int betragZiffern(double wert, int d, char* aus, bool& nullWert)
{
    char puffer[40];
    // Precision 14 in scientific form gives 15 significant digits. The layout is fixed, so the
    // digits and the exponent can be picked out by position.
    const std::to_chars_result r =
        std::to_chars(puffer, puffer + sizeof puffer, std::fabs(wert), std::chars_format::scientific, 14);
    // puffer: "D.DDDDDDDDDDDDDDe+XX" (the exponent two or three digits)
    char ziffern[15];
    // Keeps the 15 digits without the point: puffer[0] and puffer[2..15].
    ziffern[0] = puffer[0];
    std::memcpy(ziffern + 1, puffer + 2, 14);
    int exponent = 0;
    // The exponent digits start at index 18, after the 'e' and the sign, and run to the end of the
    // output.
    for (const char* c = puffer + 18; c < r.ptr; ++c)
        exponent = exponent * 10 + (*c - '0');
    if (puffer[17] == '-')
        exponent = -exponent;
    // Digits of |wert| * 10^d before the decimal point: p of them, at least
    // one ("0") and always more than d, so the integer part is never empty.
    const int p = exponent + 1 + d;
    char fest[kBetragPlatz];
    std::unique_ptr<char[]> gross;
    char* ganz = fest;
    if (d > kMaxDezimalen) {
        gross = std::make_unique<char[]>(betragPlatz(d));
        ganz = gross.get();
    }
    // Example: 1.2345 at d = 3 has p = 4 and no leading zeros, so ganz is "1234"; the next digit
    // '5' rounds it to "1235", shown as "1.235". For 0.0006 at d = 3 the exponent is -4 and p = 0,
    // so three zeros plus one "0" give "0000", and the digit '6' rounds this to "0001", shown as
    // "0.001".
    const int lead = std::max(0, d + 1 - std::max(p, 1)); // zeros in front to reach d + 1 digits
    int n = 0;
    for (int i = 0; i < lead; ++i)
        ganz[n++] = '0';
    if (p > 0) {
        for (int i = 0; i < p; ++i)
            ganz[n++] = i < 15 ? ziffern[i] : '0';
    } else {
        ganz[n++] = '0';
    }
    // The digit after the last kept place decides the rounding. p < 0 means the value lies under a
    // tenth of the last place and rounds to zero; p >= 15 means every known digit is already kept.
    // A carry through all nines shifts in a leading 1: 9.9996 at d = 3 becomes "10000", shown as
    // "10.000".
    if (p >= 0 && p < 15 && ziffern[p] >= '5') {
        int i = n - 1;
        while (i >= 0 && ganz[i] == '9')
            ganz[i--] = '0';
        if (i < 0) {
            std::memmove(ganz + 1, ganz, std::size_t(n));
            ganz[0] = '1';
            ++n;
        } else {
            ++ganz[i];
        }
    }
    // nullWert reports an all-zero result, so callers can drop the sign of values like -0.0004
    // that round to zero.
    nullWert = true;
    for (int i = 0; i < n; ++i)
        if (ganz[i] != '0') {
            nullWert = false;
            break;
        }
    // Leading zeros of the integer part dropped, one kept.
    const int intLen = n - d;
    int erste = 0;
    while (erste + 1 < intLen && ganz[erste] == '0')
        ++erste;
    int m = 0;
    for (int i = erste; i < intLen; ++i)
        aus[m++] = ganz[i];
    if (d > 0) {
        aus[m++] = '.';
        for (int i = intLen; i < n; ++i)
            aus[m++] = ganz[i];
    }
    return m;
}

std::string gerundetBetrag(double wert, int d, bool& nullWert)
{
    // Sized for the worst case, then cut to the length actually written.
    std::string aus(betragPlatz(d), '0');
    aus.resize(std::size_t(betragZiffern(wert, d, aus.data(), nullWert)));
    return aus;
}

// Rounds half away from zero to d decimals (as Format shows it).
double gerundet(double wert, int d)
{
    // Non-finite values pass through unchanged. Otherwise the rounded magnitude is parsed back and
    // the sign restored, so gerundet(2.5, 0) is 3 and gerundet(-2.5, 0) is -3, unlike nearbyint.
    if (!std::isfinite(wert))
        return wert;
    bool null = false;
    const std::string s = gerundetBetrag(wert, d, null);
    const double b = std::strtod(s.c_str(), nullptr);
    return wert < 0 ? -b : b;
}

// The box carries its own title: the program's message title and text stay
// what they were for the next message that relies on them.
void bereichsMeldung(const QString& titelText, const QString& text)
{
    meldungen().msgBox(text, MsgStil::Information, titelText);
}

QString crlf()
{
    return QStringLiteral("\r\n");
}

// "Permitted range: 2 .. 250": the limits as the entry writes them, without a
// sign blank, which after a full-width colon would stand alone.
QString bereichText(const QString& min, const QString& max)
{
    return DicLabelWert(6014, min + QStringLiteral(" .. ") + max);
}

} // namespace

QString ZahlFormat(int nkStellen)
{
    // Gives one more decimal than nkStellen, at most four; a negative nkStellen also falls to
    // four.
    switch (nkStellen) {
    case 0: return QStringLiteral("0.0");
    case 1: return QStringLiteral("0.00");
    case 2: return QStringLiteral("0.000");
    default: return QStringLiteral("0.0000");
    }
}

QString LeerFormat(int nkStellen)
{
    // Dash placeholders with as many decimal places as ZahlFormat gives for the same nkStellen.
    switch (nkStellen) {
    case 0: return QStringLiteral("-.-");
    case 1: return QStringLiteral("-.--");
    case 2: return QStringLiteral("-.---");
    default: return QStringLiteral("-.----");
    }
}

// Only the decimals, the prefix and the region's point are kept from the pattern; any text after
// the digits, such as a unit, is not printed.
ZahlFormatierer::ZahlFormatierer(const QString& muster)
    : m_dezimalen(dezimalen(muster)), m_punkt(Regionaleinstellungen().decimalPoint())
{
    // Characters before the first digit of the pattern print as they stand,
    // after the sign: " 0.000" gives " 0.001" and "- 0.001".
    qsizetype vor = 0;
    while (vor < muster.size() && muster.at(vor) != QLatin1Char('0') && muster.at(vor) != QLatin1Char('#')
           && muster.at(vor) != QLatin1Char('.'))
        ++vor;
    m_vor = muster.left(vor);
}

void ZahlFormatierer::anhaengen(QString& ziel, double wert) const
{
    // Infinity and NaN print as "?.?" whatever the pattern.
    if (!std::isfinite(wert)) {
        ziel += QLatin1String("?.?");
        return;
    }
    char fest[kBetragPlatz];
    std::string gross;
    char* aus = fest;
    if (m_dezimalen > kMaxDezimalen) {
        gross.resize(betragPlatz(m_dezimalen));
        aus = gross.data();
    }
    bool null = false;
    const int n = betragZiffern(wert, m_dezimalen, aus, null);
    // A value that rounds to zero gets no minus sign.
    if (wert < 0 && !null)
        ziel += QLatin1Char('-');
    ziel += m_vor;
    if (m_dezimalen == 0) {
        ziel += QLatin1String(aus, n);
        return;
    }
    // betragZiffern always writes '.', which sits d + 1 characters from the end. It is replaced by
    // the region's point, so 1.235 becomes "1,235" in a comma region.
    const int punkt = n - m_dezimalen - 1;
    ziel += QLatin1String(aus, punkt);
    ziel += m_punkt;
    ziel += QLatin1String(aus + punkt + 1, m_dezimalen);
}

QString ZahlFormatierer::text(double wert) const
{
    QString s;
    anhaengen(s, wert);
    return s;
}

QString Format(double wert, const QString& muster)
{
    // Builds a new formatter on every call; for many values with one pattern, keep a
    // ZahlFormatierer and use anhaengen.
    return ZahlFormatierer(muster).text(wert);
}

QString FormatWert(double wert, const QString& muster, const QString& alternative)
{
    // Only an exact zero (also -0.0) takes the alternative; 0.0001 with "0.000" still prints
    // "0.000".
    return wert == 0.0 ? alternative : Format(wert, muster);
}

QString ZeitStempel(const QDateTime& zeit)
{
    // The C locale keeps the text the same whatever the region setting.
    return QLocale::c().toString(zeit, QStringLiteral("d.MM yyyy' / 'HH:mm:ss"));
}

QString ZeitStempel()
{
    return ZeitStempel(QDateTime::currentDateTime());
}

QString LeerZeitStempel()
{
    return QStringLiteral("--.--- ---- / --:--:--");
}

QString GradMinSekText(double grad, int nkStellen)
{
    if (!std::isfinite(grad))
        return QStringLiteral("?.?\"");
    const QString fmt = ZahlFormat(nkStellen);
    const int s = grad > 0 ? 1 : (grad < 0 ? -1 : 0);
    // Total seconds are rounded first, so a carry reaches minutes and degrees: 59.9996" at three
    // decimals gives 1' 0.000" rather than 60.000".
    double t = gerundet(std::fabs(grad) * 3600.0, dezimalen(fmt));
    const double d = std::floor(t / 3600.0);
    t -= d * 3600.0;
    const double m = std::floor(t / 60.0);
    const double sek = t - m * 60.0;
    const QString q = QStringLiteral("\"");
    // The sign goes only on the leading part: at nkStellen 2, 1.5° gives 1° 30' 0.000" and -0.01°
    // gives -36.000".
    if (d != 0)
        return Format(s * d, QStringLiteral("0")) + QStringLiteral("° ") + Format(m, QStringLiteral("0"))
               + QStringLiteral("' ") + Format(sek, fmt) + q;
    if (m != 0)
        return Format(s * m, QStringLiteral("0")) + QStringLiteral("' ") + Format(sek, fmt) + q;
    return Format(s * sek, fmt) + q;
}

int RundeGerade(double v)
{
    if (!std::isfinite(v))
        return 0;
    // nearbyint rounds half to even under the default rounding mode (2.5 to 2, 3.5 to 4). The
    // clamp keeps the conversion to int defined.
    return int(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

namespace {

// Val, with a decimal number too large for a Double as infinite.
double valRoh(const QString& text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString t;
    t.reserve(text.size());
    // Whitespace anywhere is removed, so "1 2" reads as 12.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t.append(c);

    // &H reads hex and &O reads octal; digits are taken until the first one outside the base, 23
    // at most. Any other letter after & gives 0.
    if (t.size() >= 2 && t.at(0) == QLatin1Char('&')) {
        const QChar art = t.at(1).toUpper();
        const int basis = art == QLatin1Char('H') ? 16 : (art == QLatin1Char('O') ? 8 : 0);
        if (basis) {
            quint64 v = 0;
            int n = 0;
            for (qsizetype i = 2; i < t.size(); ++i) {
                const int z = t.at(i).isDigit() ? t.at(i).digitValue()
                                                : (basis == 16 && QStringLiteral("ABCDEF").contains(t.at(i).toUpper())
                                                       ? t.at(i).toUpper().unicode() - 'A' + 10
                                                       : -1);
                if (z < 0 || z >= basis)
                    break;
                v = v * static_cast<quint64>(basis) + static_cast<quint64>(z);
                if (++n > 22)
                    break;
            }
            // As Integer when it fits 16 bits, else as Long, two's complement.
            if (v <= 0xFFFF)
                return static_cast<double>(static_cast<qint16>(static_cast<quint16>(v)));
            return static_cast<double>(static_cast<qint32>(static_cast<quint32>(v)));
        }
        return 0.0;
    }

    std::string z;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        z += static_cast<char>(t.at(i++).unicode());
    bool ziffern = false;
    bool punkt = false;
    // Reads digits and at most one point; the first other character ends the number. So "1.5.3"
    // reads 1.5, and "2,6" reads 2 here (StrToDbl turns the comma into a point first).
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            z += static_cast<char>(c.unicode());
            ziffern = true;
        } else if (c == QLatin1Char('.') && !punkt) {
            z += '.';
            punkt = true;
        } else {
            break;
        }
    }
    // No digit at all ("-", ".", "abc") reads as 0.
    if (!ziffern)
        return 0.0;
    // E or D starts an exponent, which is kept only when digits follow: "1e" reads 1 and "1D3"
    // reads 1000.
    if (i < t.size() && (t.at(i).toUpper() == QLatin1Char('E') || t.at(i).toUpper() == QLatin1Char('D'))) {
        std::string e = "e";
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            e += static_cast<char>(t.at(j++).unicode());
        bool expZiffern = false;
        for (; j < t.size() && t.at(j) >= QLatin1Char('0') && t.at(j) <= QLatin1Char('9'); ++j) {
            e += static_cast<char>(t.at(j).unicode());
            expZiffern = true;
        }
        if (expZiffern)
            z += e;
    }
    // strtod gives infinity for "1e400"; StrToDblUeberlauf reports this, and Val turns it into 0.
    return std::strtod(z.c_str(), nullptr);
}

QString kommaAlsPunkt(const QString& text)
{
    QString t = text;
    // Only the first comma becomes a point: "1,234,5" reads 1.234.
    const qsizetype k = t.indexOf(QLatin1Char(','));
    if (k >= 0)
        t[k] = QLatin1Char('.');
    return t;
}

} // namespace

double Val(const QString& text)
{
    const double v = valRoh(text);
    return std::isfinite(v) ? v : 0.0;
}

double StrToDbl(const QString& text)
{
    return Val(kommaAlsPunkt(text));
}

bool StrToDblUeberlauf(const QString& text)
{
    // True only when the lenient read overflows; text with no number at all gives false.
    return !std::isfinite(valRoh(kommaAlsPunkt(text)));
}

bool StrToDblStreng(const QString& text, double& wert)
{
    QString t = kommaAlsPunkt(text);
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    static const QRegularExpression zahl(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    // Unlike StrToDbl, the whole text must be the number: "7 mm", "&H1F" and "." fail, while "5."
    // and ".5" pass. wert is left untouched on failure.
    if (!zahl.match(t).hasMatch())
        return false;
    // A number too large for a Double is none.
    const double v = valRoh(t);
    if (!std::isfinite(v))
        return false;
    wert = v;
    return true;
}

QString ZeitTrenner(const QString& text)
{
    QString t = text;
    // Turns "14.56" and "14,56" into "14:56" for PruefeZeit.
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    t.replace(QLatin1Char(','), QLatin1Char(':'));
    return t;
}

QString OhneEndBlanks(QString text)
{
    // Only spaces are removed; trailing tabs stay.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString Str(double wert)
{
    if (wert == 0.0)
        return QStringLiteral(" 0");
    const QString s = QString::number(wert, 'g', 15);
    // Positive values and zero get a leading blank where negatives carry the minus. The form is
    // 'g' with 15 significant digits, so 1e20 gives " 1e+20"; -0.0 equals 0 and gives " 0".
    return wert > 0 ? QLatin1Char(' ') + s : s;
}

QString FehlerTitel(const QString& prozedur, int nummer)
{
    return DicFormat(8040, {prozedur, QString::number(nummer)});
}

QString AllgemeinFormat(double wert)
{
    // Whole numbers under 1e15 print as integers without the locale (3.0 gives "3"). Other values
    // go through the region with 15 significant digits and no group separator, so 2.5 gives "2,5"
    // in a comma region.
    if (std::isfinite(wert) && wert == std::trunc(wert) && std::fabs(wert) < 1e15)
        return QString::number(static_cast<qint64>(wert));
    QLocale ort = Regionaleinstellungen();
    ort.setNumberOptions(QLocale::OmitGroupSeparator);
    return ort.toString(wert, 'g', 15);
}

bool PruefeReal(const QString& format, QString& eingabe, double min, double max, bool leerErlaubt)
{
    if (eingabe.trimmed().isEmpty() && leerErlaubt) {
        eingabe.clear();
        return true;
    }
    double v = 0.0;
    // An empty entry where empty is not allowed counts as 0 and passes when 0 lies in the range.
    const bool zahl = eingabe.trimmed().isEmpty() || StrToDblStreng(eingabe, v);
    // In inch mode (MassArt 1) the millimetre limits are divided by 25.4, so 100 .. 60000 becomes
    // about 3.937 .. 2362.2. The message shows these converted limits.
    if (app().MassArt == 1) {
        min /= 25.4;
        max /= 25.4;
    }
    if (!zahl || v < min || v > max) {
        meldungen().beep();
        QString text = bereichText(Format(min, format), Format(max, format));
        if (leerErlaubt)
            text = DicFormat(8046, {text});
        text = crlf() + text;
        bereichsMeldung(DicText(6013), text);
        return false;
    }
    // On success the entry is rewritten in the pattern with the region's point, so "2,5" with
    // "0.000" becomes "2.500" or "2,500".
    eingabe = Format(v, format);
    return true;
}

bool PruefeInt(QString& eingabe, int min, int max, bool leerErlaubt)
{
    if (eingabe.trimmed().isEmpty() && leerErlaubt) {
        eingabe.clear();
        return true;
    }
    double v = 0.0;
    const bool zahl = eingabe.trimmed().isEmpty() || StrToDblStreng(eingabe, v);
    // The range test uses the value before rounding: 250.4 fails a maximum of 250, while 249.6
    // passes and is written as "250".
    if (!zahl || v < min || v > max) {
        meldungen().beep();
        QString text = bereichText(QString::number(min), QString::number(max));
        if (leerErlaubt)
            text = DicFormat(8046, {text});
        text = crlf() + text;
        bereichsMeldung(DicText(6013), text);
        return false;
    }
    eingabe = Format(v, QStringLiteral("0"));
    return true;
}

bool PruefeLaenge(QString& eingabe)
{
    if (eingabe.trimmed().isEmpty()) {
        eingabe.clear();
        return true;
    }
    double v = 0.0;
    const bool zahl = StrToDblStreng(eingabe, v);
    const bool zoll = app().MassArt == 1;
    const double min = 0.0;
    // The upper limit is 10, or 10 / 0.0254 (about 393.701) in inch mode. Zero and an empty entry
    // are accepted, and the message always goes through entry 8046.
    const double max = zoll ? 10.0 / 0.0254 : 10.0;
    if (!zahl || v < min || v > max) {
        meldungen().beep();
        const QString f = QStringLiteral("0.000");
        const QString text =
            crlf() + DicFormat(8046, {bereichText(Format(min, f), Format(max, f))});
        meldungen().beep();
        bereichsMeldung(DicText(6013), text);
        return false;
    }
    // Keeps three decimals, or two in inch mode.
    eingabe = Format(v, zoll ? QStringLiteral("0.00") : QStringLiteral("0.000"));
    return true;
}

bool PruefeZeit(QString& eingabe)
{
    if (eingabe.trimmed().isEmpty()) {
        eingabe.clear();
        return true;
    }
    const QString t = ZeitTrenner(eingabe.trimmed());
    // Accepts hours and minutes, optionally seconds, with one or two digits each and blanks
    // allowed around the colons.
    static const QRegularExpression zeit(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*(?::\\s*(\\d{1,2})\\s*)?$"));
    const auto treffer = zeit.match(t);
    bool ok = treffer.hasMatch();
    int h = 0, m = 0, s = 0;
    if (ok) {
        h = treffer.captured(1).toInt();
        m = treffer.captured(2).toInt();
        s = treffer.captured(3).isEmpty() ? 0 : treffer.captured(3).toInt();
        // The parts must form a clock time, so 24:00 fails.
        ok = h <= 23 && m <= 59 && s <= 59;
    }
    if (!ok) {
        meldungen().beep();
        const QString text = crlf() + DicFormat(8046, {DicLabelWert(6031, QStringLiteral("hh:mm:ss"))}) + crlf()
                             + DicLabelWert(6032, QStringLiteral("14:56:02"));
        bereichsMeldung(DicText(6033), text);
        return false;
    }
    // Rewritten zero-padded: "9.5" becomes "09:05:00".
    eingabe = QTime(h, m, s).toString(QStringLiteral("HH:mm:ss"));
    return true;
}

QString ArtSuffix(int art)
{
    // Covers measurement kinds 0 to 4. Any other kind gives an empty suffix, which leaves a
    // per-kind settings row at its bare stem.
    switch (art) {
    case 0: return QStringLiteral("_G");
    case 1: return QStringLiteral("_O");
    case 2: return QStringLiteral("_P");
    case 3: return QStringLiteral("_R");
    case 4: return QStringLiteral("_T");
    default: return QString();
    }
}

QString ArtMaske(int art)
{
    switch (art) {
    case 0: return QStringLiteral("*.G");
    case 1: return QStringLiteral("*.O");
    case 2: return QStringLiteral("*.P");
    case 3: return QStringLiteral("*.R");
    case 4: return QStringLiteral("*.T");
    // Unknown kinds get a pattern with three wildcard characters.
    default: return QStringLiteral("*.???");
    }
}

QString ArtName(int art)
{
    switch (art) {
    case 0: return DicText(501);
    case 1: return DicText(505);
    case 2: return DicText(502);
    case 3: return DicText(503);
    case 4: return DicText(507);
    // Unknown kinds share dictionary entry 8051, as they do in ArtTooltip.
    default: return DicText(8051);
    }
}

QString ArtTooltip(int art)
{
    switch (art) {
    case 0: return DicText(5500);
    case 1: return DicText(5502);
    case 2: return DicText(5501);
    case 3: return DicText(5503);
    case 4: return DicText(5505);
    default: return DicText(8051);
    }
}

QString ArtLunqarTitel(int art)
{
    switch (art) {
    case 0: return DicText(8020);
    case 1: return DicText(8022);
    case 2: return DicText(8021);
    case 3: return DicText(8023);
    case 4: return DicText(8028);
    default: return QStringLiteral("LUNQAR");
    }
}

QString MessartFeld(int messung)
{
    // A fixed form that programs read, not a caption worded per language.
    return QStringLiteral("LUNQAR-%1").arg(DicText(messung));
}

QString LunqarTitel(int messung)
{
    // The cases compare against DicNr values, so each of those must be a compile-time constant. A
    // measurement number without its own title falls back to the number's own text.
    switch (messung) {
    case DicNr(5500): return DicText(8020);
    case DicNr(5501): return DicText(8021);
    case DicNr(5502): return DicText(8022);
    case DicNr(5503): return DicText(8023);
    case DicNr(5504): return DicText(8024);
    case DicNr(3300): return DicText(8025);
    case DicNr(2100): return DicText(8026);
    case DicNr(5505): return DicText(8028);
    default: return DicText(messung);
    }
}

double ArtSollWinkel(int art)
{
    // Kind 3 gets 90; every other kind gets 0.
    return art == 3 ? 90.0 : 0.0;
}

QString IndexBuchstabe(int n)
{
    // 1 gives "A", 26 gives "Z" and 0 gives "@". A code that is not positive or does not fit one
    // UTF-16 unit gives an empty string.
    const int code = 64 + n;
    if (code <= 0 || code > 0xFFFF)
        return QString();
    return QString(QChar(static_cast<char16_t>(code)));
}

int LetztePos(const QString& text, const QString& zeichen, int start)
{
    if (zeichen.isEmpty())
        return 0;
    const QChar c = zeichen.at(0);
    // Searches backward from start (clamped to the length) and returns a 1-based position, or 0
    // when there is no match. "a/b/c" with "/" gives 4 for start 5 and 2 for start 3; only the
    // first character of zeichen is looked for.
    for (qsizetype p = std::min<qsizetype>(start, text.size()); p >= 1; --p)
        if (text.at(p - 1) == c)
            return static_cast<int>(p);
    return 0;
}

QString HexZiffer(int wert)
{
    // 10 to 15 give A to F; every other value, including 16 or a negative one, is written in
    // decimal.
    if (wert >= 10 && wert <= 15)
        return QString(QChar(static_cast<char16_t>('A' + wert - 10)));
    return QString::number(wert);
}

} // namespace lunqar
