/*
 * Scans a set of source texts for the dictionary text numbers they use and for those written
 * without DicNr. zerlegen turns each file into tokens (names, numbers, marks, and literals with no
 * text) with comments dropped. funktionenFinden then locates each function or named lambda body
 * and its whole-number parameters. Sammler works in a fixed order: namespace names from all files,
 * functions per file, helpers to a fixed point, and only then the usage walk, so every call sees
 * the complete helper list. Results gather in one DicNutzung: the first place each number is used
 * and a deduplicated list of reports for unmarked numbers.
 */
#include "dictionary_nutzung.h"

#include "common/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <optional>

namespace lunqar::test {

namespace {

// A Literal keeps an empty text, so nothing quoted can match a name, a number or a bracket; zeile
// is the 1-based line the token starts on.
struct Token {
    enum Art { Name, Zahl, Zeichen, Literal } art;
    QString text;
    int zeile;
};
using Tokens = QVector<Token>;

// Digits are excluded here, so "3029" falls through to the number branch.
bool nameAnfang(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool nameZeichen(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// One past the closing quote of the string literal whose opening quote is at
// `anfang`; a raw string runs to its ")delimiter\"".
qsizetype literalEnde(const QString& t, qsizetype anfang, bool roh)
{
    // For a raw string R"ab(...)ab" the delimiter is the text between the quote and "(", so the
    // closing sequence is )ab". An unterminated literal runs to the end of the text.
    if (roh) {
        const qsizetype klammer = t.indexOf(QLatin1Char('('), anfang + 1);
        if (klammer < 0)
            return t.size();
        const QString schluss = QLatin1Char(')') + t.mid(anfang + 1, klammer - anfang - 1) + QLatin1Char('"');
        const qsizetype e = t.indexOf(schluss, klammer);
        return e < 0 ? t.size() : e + schluss.size();
    }
    qsizetype e = anfang + 1;
    // A backslash skips the next character, so an escaped quote does not end the literal; a
    // newline does, which limits the damage of an unterminated one.
    while (e < t.size() && t[e] != QLatin1Char('"') && t[e] != QLatin1Char('\n'))
        e += t[e] == QLatin1Char('\\') ? 2 : 1;
    // The clamp covers a backslash on the last character, which steps two past it.
    return std::min(e + 1, t.size());
}

Tokens zerlegen(const QString& t)
{
    // Only these words glued to a quote start a literal; any other name before a quote stays a
    // Name token.
    static const QStringList praefixe = {"R", "u8", "u8R", "L", "LR", "u", "uR", "U", "UR"};
    Tokens out;
    int zeile = 1;
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Advances over a skipped stretch and counts its newlines, so line numbers stay right after
    // block comments and multi-line raw strings.
    const auto ueberspringen = [&](qsizetype bis) {
        zeile += int(QStringView(t).mid(i, bis - i).count(QLatin1Char('\n')));
        i = bis;
    };
    while (i < n) {
        const QChar c = t[i];
        const QStringView zwei = QStringView(t).mid(i, 2);
        if (c == QLatin1Char('\n')) {
            ++zeile;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (zwei == QLatin1String("//")) {
            // Stops at the newline without consuming it, so the next pass counts the line.
            const qsizetype e = t.indexOf(QLatin1Char('\n'), i);
            i = e < 0 ? n : e;
        } else if (zwei == QLatin1String("/*")) {
            const qsizetype e = t.indexOf(QLatin1String("*/"), i + 2);
            ueberspringen(e < 0 ? n : e + 2);
        } else if (nameAnfang(c)) {
            qsizetype e = i;
            while (e < n && nameZeichen(t[e]))
                ++e;
            const QString wort = t.mid(i, e - i);
            if (e < n && t[e] == QLatin1Char('"') && praefixe.contains(wort)) {
                out.push_back({Token::Literal, {}, zeile});
                i = e;
                // A prefix ending in R (R, u8R, LR, uR, UR) makes the literal raw.
                ueberspringen(literalEnde(t, e, wort.endsWith(QLatin1Char('R'))));
            } else {
                out.push_back({Token::Name, wort, zeile});
                i = e;
            }
        } else if (c.isDigit()) {
            qsizetype e = i;
            // Letters, dots and digit separators stay in the number, so "0x1F", "1'000" and "2.5f"
            // become one Zahl token each; ganzeZahl rejects them later.
            while (e < n && (nameZeichen(t[e]) || t[e] == QLatin1Char('.') || t[e] == QLatin1Char('\'')))
                ++e;
            out.push_back({Token::Zahl, t.mid(i, e - i), zeile});
            i = e;
        } else if (c == QLatin1Char('"')) {
            out.push_back({Token::Literal, {}, zeile});
            ueberspringen(literalEnde(t, i, false));
        } else if (c == QLatin1Char('\'')) {
            qsizetype e = i + 1;
            while (e < n && t[e] != QLatin1Char('\'') && t[e] != QLatin1Char('\n'))
                e += t[e] == QLatin1Char('\\') ? 2 : 1;
            out.push_back({Token::Literal, {}, zeile});
            i = std::min(e + 1, n);
        } else if (zwei == QLatin1String("::") || zwei == QLatin1String("->")) {
            out.push_back({Token::Zeichen, zwei.toString(), zeile});
            i += 2;
        } else {
            out.push_back({Token::Zeichen, QString(c), zeile});
            ++i;
        }
    }
    return out;
}

// An index out of range yields false, so callers may look before 0 or past the end without checks.
bool ist(const Tokens& t, qsizetype i, const char* text)
{
    return i >= 0 && i < t.size() && t[i].text == QLatin1String(text);
}

bool klammerAuf(const QString& s)
{
    return s == QLatin1String("(") || s == QLatin1String("[") || s == QLatin1String("{");
}

bool klammerZu(const QString& s)
{
    return s == QLatin1String(")") || s == QLatin1String("]") || s == QLatin1String("}");
}

bool ganzeZahl(const Token& k)
{
    // Only pure digits count: "601" passes, "0x10" or "1'000" do not.
    return k.art == Token::Zahl && std::all_of(k.text.begin(), k.text.end(), [](QChar c) { return c.isDigit(); });
}

// The index of the bracket that closes the one at i.
qsizetype schliessend(const Tokens& t, qsizetype i)
{
    // Only the same bracket kind is counted. An unclosed bracket yields the last token index.
    const QString auf = t[i].text;
    const QString zu = auf == QLatin1String("(") ? QStringLiteral(")") : auf == QLatin1String("[") ? QStringLiteral("]")
                                                                                                  : QStringLiteral("}");
    int tiefe = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j].text == auf)
            ++tiefe;
        else if (t[j].text == zu && --tiefe == 0)
            return j;
    }
    return t.size() - 1;
}

// The token indices of each argument of the call whose "(" is at klammer.
QVector<QVector<qsizetype>> argumente(const Tokens& t, qsizetype klammer)
{
    // The list starts with one empty argument, so "f()" yields one empty argument, not none.
    // Commas inside nested brackets stay in their argument: DicFormat(8728, {a, b}) gives [8728]
    // and [{ a , b }].
    QVector<QVector<qsizetype>> liste(1);
    const qsizetype ende = schliessend(t, klammer);
    int tiefe = 0;
    for (qsizetype j = klammer + 1; j < ende; ++j) {
        const QString& s = t[j].text;
        if (t[j].art == Token::Zeichen && klammerAuf(s))
            ++tiefe;
        else if (t[j].art == Token::Zeichen && klammerZu(s))
            --tiefe;
        if (tiefe == 0 && s == QLatin1String(","))
            liste.push_back({});
        else
            liste.back().push_back(j);
    }
    return liste;
}

// params holds one entry per argument position, so an index into it equals the argument index at a
// call; von and bis are the token indices of the body's braces.
struct Funktion {
    QString name;
    QString klasse;        // "Klasse" of a definition "Klasse::name(...)", else empty
    QStringList params;    // names of the whole-number parameters, empty for the others
    qsizetype von = 0, bis = 0;   // its body's braces
    bool lokal = false;    // a lambda or a function of an unnamed namespace
};

struct Datei {
    QString pfad;
    Tokens t;
    QVector<Funktion> funktionen;
};

const QStringList& nachschlagen()
{
    static const QStringList n = {"DicText", "DicTextAnsi", "DicLabel", "DicLabelAnsi", "DicLabelWert", "DicFormat",
                                  "DicFormatAnsi"};
    return n;
}

bool ganzzahlTyp(const QString& s)
{
    static const QStringList typen = {"int", "long", "short", "qint16", "qint32", "qint64"};
    return typen.contains(s);
}

// The functions and lambdas defined in a file with their bodies.
QVector<Funktion> funktionenFinden(const Tokens& t, const QSet<QString>& namensraeume)
{
    // The brace ranges of "namespace {"; a function opening inside one is local to its file.
    QVector<std::pair<qsizetype, qsizetype>> unbenannt;
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].text == QLatin1String("namespace") && ist(t, i + 1, "{"))
            unbenannt.push_back({i, schliessend(t, i + 1)});
    static const QStringList keinName = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"};
    static const QStringList nachsatz = {"const", "noexcept", "override", "mutable", "final"};
    QVector<Funktion> liste;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].art != Token::Zeichen || t[i].text != QLatin1String("{"))
            continue;
        // Skips qualifiers such as const or noexcept between ")" and "{".
        qsizetype j = i - 1;
        while (j >= 0 && t[j].art == Token::Name && nachsatz.contains(t[j].text))
            --j;
        // A trailing return type: "(...) -> Typ {".
        qsizetype k = j;
        while (k >= 0 && !ist(t, k, ")") && !ist(t, k, ";") && !ist(t, k, "{") && !ist(t, k, "}"))
            --k;
        // With a "->" between the nearest ")" and the brace, that ")" closes the parameter list,
        // not a part of the return type.
        if (k >= 0 && ist(t, k, ")"))
            for (qsizetype m = k; m <= j; ++m)
                if (ist(t, m, "->"))
                    j = k;
        if (!ist(t, j, ")"))
            continue;
        qsizetype auf = j;
        for (int tiefe = 0; auf >= 0; --auf) {
            if (ist(t, auf, ")"))
                ++tiefe;
            else if (ist(t, auf, "(") && --tiefe == 0)
                break;
        }
        // No token is left before "(" to name the function.
        if (auf <= 0)
            continue;
        Funktion f;
        f.von = i;
        f.bis = schliessend(t, i);
        if (ist(t, auf - 1, "]")) {
            // A lambda, named by the variable it is stored in: "auto name = [&](int n) {".
            qsizetype b = auf - 1;
            for (int tiefe = 0; b >= 0; --b) {
                if (ist(t, b, "]"))
                    ++tiefe;
                else if (ist(t, b, "[") && --tiefe == 0)
                    break;
            }
            // Only a lambda assigned to a name counts, as in "auto box = [&](int nummer) {"; a
            // lambda passed straight into a call is skipped.
            if (!(b >= 2 && ist(t, b - 1, "=") && t[b - 2].art == Token::Name))
                continue;
            f.name = t[b - 2].text;
            f.lokal = true;
        } else if (t[auf - 1].art == Token::Name && !keinName.contains(t[auf - 1].text)) {
            f.name = t[auf - 1].text;
            // "K::name" sets the class only when K is not a namespace name seen in any file.
            if (ist(t, auf - 2, "::") && auf >= 3 && t[auf - 3].art == Token::Name
                && !namensraeume.contains(t[auf - 3].text))
                f.klasse = t[auf - 3].text;
            f.lokal = std::any_of(unbenannt.begin(), unbenannt.end(),
                                  [i](auto b) { return b.first < i && i < b.second; });
        } else {
            continue;
        }
        // Each argument's names before "=" are collected. "int text" gives [int, text], so param
        // "text". "const QString& zusatz" has no whole-number type and gives "". An unnamed "int"
        // gives "" too.
        for (const auto& arg : argumente(t, auf)) {
            QStringList namen;
            for (qsizetype m : arg) {
                if (ist(t, m, "="))
                    break;   // a default value
                if (t[m].art == Token::Name)
                    namen << t[m].text;
            }
            const bool ganz = namen.size() > 1 && std::any_of(namen.begin(), namen.end() - 1, ganzzahlTyp);
            f.params << (ganz ? namen.back() : QString());
        }
        liste.push_back(f);
    }
    return liste;
}

class Sammler {
public:
    explicit Sammler(const QMap<QString, QString>& quellen)
    {
        for (auto it = quellen.begin(); it != quellen.end(); ++it)
            dateien_.push_back({it.key(), zerlegen(it.value()), {}});
        // Every name after "namespace", including each part of "a::b", is collected over all
        // files, so a namespace qualifier is never taken for a class.
        for (const Datei& d : dateien_)
            for (qsizetype i = 0; i + 1 < d.t.size(); ++i)
                if (d.t[i].text == QLatin1String("namespace"))
                    for (qsizetype j = i + 1; j < d.t.size() && (d.t[j].art == Token::Name || ist(d.t, j, "::")); ++j)
                        if (d.t[j].art == Token::Name)
                            namensraeume_.insert(d.t[j].text);
        for (Datei& d : dateien_)
            d.funktionen = funktionenFinden(d.t, namensraeume_);
        helferFinden();
        for (const Datei& d : dateien_)
            nutzungSammeln(d);
        // The same declaration can be reported from several calls; duplicates are dropped here.
        ergebnis.unmarkiert.removeDuplicates();
    }

    DicNutzung ergebnis;

private:
    // A text helper: (file for a local one, else empty; class; name).
    struct Schluessel {
        // datei is set only for a local helper, so a helper T in an unnamed namespace of one file
        // does not match a call T(...) in another file.
        QString datei, klasse, name;
        bool operator==(const Schluessel&) const = default;
    };
    struct Helfer {
        Schluessel s;
        QSet<int> stellen;   // the parameters that carry a text number
    };

    static const Funktion* innerste(const Datei& d, qsizetype pos)
    {
        // The body that contains pos and opens latest is the innermost, so a call inside a lambda
        // belongs to the lambda, not to the enclosing function.
        const Funktion* beste = nullptr;
        for (const Funktion& f : d.funktionen)
            if (f.von < pos && pos < f.bis && (!beste || f.von > beste->von))
                beste = &f;
        return beste;
    }

    // The parameters of the called function at t[i] that carry a text number.
    QSet<int> textStellen(const Datei& d, qsizetype i) const
    {
        const QString& name = d.t[i].text;
        // A direct look-up takes its number as argument 0.
        if (nachschlagen().contains(name))
            return {0};
        QString qualifiziert;
        // A call qualified by a class name matches only helpers of that class.
        if (ist(d.t, i - 1, "::") && i >= 2 && d.t[i - 2].art == Token::Name
            && !namensraeume_.contains(d.t[i - 2].text))
            qualifiziert = d.t[i - 2].text;
        const bool mitglied = ist(d.t, i - 1, ".") || ist(d.t, i - 1, "->");
        const Funktion* rufer = innerste(d, i);
        QSet<int> stellen;
        for (const Helfer& h : helfer_) {
            if (h.s.name != name || (!h.s.datei.isEmpty() && h.s.datei != d.pfad))
                continue;
            // Qualified: the class must match. Member call "x.name": only class helpers match, so
            // anderes.T(611) does not match the free T. Plain call: a free helper, or a class
            // helper called from that class's own definition.
            if (!qualifiziert.isEmpty() ? h.s.klasse != qualifiziert
                : mitglied             ? h.s.klasse.isEmpty()
                                       : !h.s.klasse.isEmpty() && !(rufer && rufer->klasse == h.s.klasse))
                continue;
            // All matching helpers (for example overloads) add their positions.
            stellen |= h.stellen;
        }
        return stellen;
    }

    bool aufruf(const Datei& d, qsizetype i) const
    {
        // Any name directly followed by "(", including definitions and declarations.
        return d.t[i].art == Token::Name && ist(d.t, i + 1, "(");
    }

    // Functions that pass a whole-number parameter on to a look-up, to the
    // fixed point: a wrapper of a wrapper is one too.
    void helferFinden()
    {
        // Repeats until a pass adds neither a helper nor a position. Both only grow and are
        // bounded by the functions and their parameters, so the loop ends.
        for (bool neu = true; neu;) {
            neu = false;
            for (const Datei& d : dateien_) {
                for (qsizetype i = 0; i + 1 < d.t.size(); ++i) {
                    if (!aufruf(d, i))
                        continue;
                    const QSet<int> stellen = textStellen(d, i);
                    const Funktion* f = stellen.isEmpty() ? nullptr : innerste(d, i);
                    if (!f)
                        continue;
                    const auto args = argumente(d.t, i + 1);
                    for (int k : stellen) {
                        // Only an argument that is exactly one name can pass a parameter on.
                        // Example: meldung(int text, ...) { DicText(text) } gives text at DicText
                        // position 0, params ["text", ""], so p is 0 and meldung becomes a helper
                        // at 0. The next pass finds box's meldung(nummer, s), so box becomes one
                        // at 0.
                        if (k >= args.size() || args[k].size() != 1 || d.t[args[k][0]].art != Token::Name)
                            continue;
                        const int p = int(f->params.indexOf(d.t[args[k][0]].text));
                        if (p < 0)
                            continue;
                        const Schluessel s{f->lokal ? d.pfad : QString(), f->klasse, f->name};
                        auto it = std::find_if(helfer_.begin(), helfer_.end(),
                                               [&](const Helfer& h) { return h.s == s; });
                        if (it == helfer_.end()) {
                            helfer_.push_back({s, {p}});
                            neu = true;
                        } else if (!it->stellen.contains(p)) {
                            it->stellen.insert(p);
                            neu = true;
                        }
                    }
                }
            }
        }
    }

    void gebraucht(int n, const Datei& d, int zeile)
    {
        // Only the first place is kept; files come in sorted path order and tokens in order, which
        // is why 605 in the test is reported at src/a.cpp:14.
        if (!ergebnis.nummern.contains(n))
            ergebnis.nummern.insert(n, QStringLiteral("%1:%2").arg(d.pfad).arg(zeile));
    }

    // The whole numbers among the tokens, those inside DicNr(...) and 0 (no text) aside.
    static QVector<qsizetype> unmarkierteZahlen(const Tokens& t, const QVector<qsizetype>& tokens)
    {
        // Every token from DicNr through its closing bracket is marked, nested tokens included.
        // Example: "a ? 608 : DicNr(609)" yields only 608.
        QSet<qsizetype> markiert;
        for (qsizetype j : tokens)
            if (t[j].text == QLatin1String("DicNr") && ist(t, j + 1, "("))
                for (qsizetype m = j; m <= schliessend(t, j + 1); ++m)
                    markiert.insert(m);
        QVector<qsizetype> zahlen;
        for (qsizetype j : tokens)
            if (!markiert.contains(j) && ganzeZahl(t[j]) && t[j].text != QLatin1String("0"))
                zahlen << j;
        return zahlen;
    }

    void unmarkiert(const Datei& d, qsizetype j, const QString& weg)
    {
        // An unmarked number is counted as used as well as reported.
        gebraucht(d.t[j].text.toInt(), d, d.t[j].zeile);
        ergebnis.unmarkiert << QStringLiteral("%1:%2: %3 reaches the dictionary %4; write DicNr(%3)")
                                    .arg(d.pfad)
                                    .arg(d.t[j].zeile)
                                    .arg(d.t[j].text, weg);
    }

    // The whole-number declarations "int name = ..." a name passed to a
    // look-up may stand for: a local one before the call, a constant, or the
    // default of a member (for "x.name").
    void deklarationenPruefen(const Datei& rufDatei, qsizetype ruf, const QString& name, bool feld)
    {
        const Funktion* rufer = innerste(rufDatei, ruf);
        for (const Datei& d : dateien_) {
            const Tokens& t = d.t;
            for (qsizetype m = 1; m + 1 < t.size(); ++m) {
                // Matches "int name =" or "int name{" in every file by name alone, whatever scope
                // it is in.
                if (t[m].text != name || !ganzzahlTyp(t[m - 1].text) || !(ist(t, m + 1, "=") || ist(t, m + 1, "{")))
                    continue;
                // A constant is constexpr, or const after static, inline or constexpr.
                const bool konstante = ist(t, m - 2, "constexpr")
                                       || (ist(t, m - 2, "const") && (ist(t, m - 3, "static") || ist(t, m - 3, "inline")
                                                                      || ist(t, m - 3, "constexpr")));
                // A local must lie in the same file inside the caller's body before the call. A
                // member must lie outside all function bodies, as in a struct default "int tip =
                // 620;".
                const bool lokal = !feld && &d == &rufDatei && rufer && rufer->von < m && m < ruf;
                const bool mitglied = feld && innerste(d, m) == nullptr;
                if (!konstante && !lokal && !mitglied)
                    continue;
                QVector<qsizetype> wert;
                // The value runs to a ";" or "," at depth 0, or to a bracket that closes an
                // enclosing one; "int x{5}" starts at "5" and stops at the "}".
                for (qsizetype e = m + 2, tiefe = 0; e < t.size(); ++e) {
                    const QString& s = t[e].text;
                    if (klammerAuf(s)) {
                        ++tiefe;
                    } else if (klammerZu(s)) {
                        if (tiefe-- == 0)
                            break;
                    } else if (tiefe == 0 && (s == QLatin1String(";") || s == QLatin1String(","))) {
                        break;
                    }
                    wert << e;
                }
                for (qsizetype j : unmarkierteZahlen(t, wert))
                    unmarkiert(d, j,
                               QStringLiteral("as %1 (%2:%3)").arg(name, rufDatei.pfad).arg(rufDatei.t[ruf].zeile));
            }
        }
    }

    void nutzungSammeln(const Datei& d)
    {
        const Tokens& t = d.t;
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (!aufruf(d, i))
                continue;
            // The whole numbers in the first argument of DicNr and of each look-up are counted;
            // DicText(3029 + int(a)) counts 3029.
            const bool nr = t[i].text == QLatin1String("DicNr");
            if (nr || nachschlagen().contains(t[i].text)) {
                for (qsizetype j : argumente(t, i + 1).value(0))
                    if (ganzeZahl(t[j]))
                        gebraucht(t[j].text.toInt(), d, t[j].zeile);
                // DicNr only marks a number and carries no text of its own, so its arguments are
                // not checked further.
                if (nr)
                    continue;
            }
            const QSet<int> stellen = textStellen(d, i);
            if (stellen.isEmpty())
                continue;
            const auto args = argumente(t, i + 1);
            const Funktion* rufer = innerste(d, i);
            for (int k : stellen) {
                if (k >= args.size() || args[k].isEmpty())
                    continue;
                // A number written straight into a helper call must be marked; a look-up's own
                // name marks its argument.
                if (!nachschlagen().contains(t[i].text))
                    for (qsizetype j : unmarkierteZahlen(t, args[k]))
                        unmarkiert(d, j, QStringLiteral("through %1()").arg(t[i].text));
                // A name, "Ns::name" or "x.name": what it was given.
                const auto& a = args[k];
                const bool nurNamen = std::all_of(a.begin(), a.end(), [&](qsizetype m) {
                    return t[m].art == Token::Name || ist(t, m, "::") || ist(t, m, ".") || ist(t, m, "->");
                });
                // Only a name or a chain like "texte::Fehlt" or "k.tip" ending in a name is traced
                // further; any other expression is left.
                if (!nurNamen || t[a.back()].art != Token::Name)
                    continue;
                const bool feld =
                    std::any_of(a.begin(), a.end(), [&](qsizetype m) { return ist(t, m, ".") || ist(t, m, "->"); });
                const QString& name = t[a.back()].text;
                // The numbers come from the calls of the caller, which is itself a helper at this
                // parameter, so those calls are checked instead.
                if (a.size() == 1 && rufer && rufer->params.contains(name))
                    continue;   // the caller's own parameter: its callers are looked at
                deklarationenPruefen(d, i, name, feld);
            }
        }
    }

    QVector<Datei> dateien_;
    QSet<QString> namensraeume_;
    QVector<Helfer> helfer_;
};

} // namespace

DicNutzung dicNutzungSammeln(const QMap<QString, QString>& quellen)
{
    // All the work runs in the constructor; only the result is kept.
    return Sammler(quellen).ergebnis;
}

DicNutzung dicNutzungImQuelltext()
{
    QMap<QString, QString> quellen;
    const QString wurzel = sourcePath(QString());
    // Every *.cpp and *.h below src, recursively; the key is the path with the root's text cut
    // off. A file that cannot be opened is left out without a report.
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            quellen.insert(pfad.mid(wurzel.size()), QString::fromUtf8(f.readAll()));
    }
    return dicNutzungSammeln(quellen);
}

} // namespace lunqar::test
