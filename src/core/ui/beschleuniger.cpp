#include "core/ui/beschleuniger.h"

#include "core/app_state.h"
#include "core/dictionary.h"

#include <QAction>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace lunqar::ui {

namespace {

// What a menu entry keeps: the dictionary number of its caption (MenueText),
// and the caption the last assignment gave it with the one it had before.
constexpr const char* kNummer = "lunqarTextNr";
constexpr const char* kVergeben = "lunqarMarkiert";
constexpr const char* kVorher = "lunqarVorher";

// Letters of each language's keyboard beyond A-Z, typed by a key of their own.
QString eigeneBuchstaben(int sprache)
{
    switch (sprache) {
    case 0: return QStringLiteral("äöü");
    case 2: return QStringLiteral("éèçàù");
    case 3: return QStringLiteral("èéòàùì");
    case 4: return QStringLiteral("ñç");
    case 5: return QStringLiteral("åäö");
    default: return QString();
    }
}

bool ostasiatisch(int sprache)
{
    return sprache == 6 || sprache == 7;
}

int aktuelleSprache()
{
    for (int i = 0; i < 8; ++i)
        if (DicSpalte(i) == app().SprachSpalte)
            return i;
    return 0;
}

// Position of the accelerator's "&" in a caption, -1 for none.
int beschleunigerStelle(const QString& t)
{
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != QLatin1Char('&'))
            continue;
        if (t[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// The caption without its accelerator: the mark taken out, an added "(&X)"
// taken out whole.
QString ohneBeschleuniger(const QString& t)
{
    static const QRegularExpression zusatz(QStringLiteral("\\s?\\(&[^&]\\)"));
    QString s = t;
    s.remove(zusatz);
    const int i = beschleunigerStelle(s);
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

bool hatFremdeSchrift(const QString& t)
{
    for (QChar c : t)
        if (c.isLetter() && c.unicode() > 0x24F)
            return true;
    return false;
}

// "测量" -> "测量(&M)", before a trailing "..." or "…".
QString mitZusatz(const QString& t, QChar k)
{
    QString kopf = t;
    QString ende;
    for (const QString& e : {QStringLiteral("..."), QStringLiteral("\u2026")})
        if (kopf.endsWith(e)) {
            kopf.chop(e.size());
            ende = e;
            break;
        }
    return kopf + QStringLiteral("(&") + k.toUpper() + QLatin1Char(')') + ende;
}

// The caption an assignment starts from: the dictionary's wording of an
// entry that names its text number, else the caption as it was given, not
// the marks an earlier assignment set.
QString vorgabe(const QAction* a)
{
    const QString t = a->text();
    const bool eigene = t == a->property(kVergeben).toString();
    if (const QVariant n = a->property(kNummer); n.isValid() && (eigene || t == DicText(n.toInt())))
        return DicText(n.toInt());
    return eigene ? a->property(kVorher).toString() : t;
}

// Marks each caption with a free key that the language's keyboard types: a
// mark a caption brings stays where it is free, the others take the first
// free letter that begins a word, then any free letter. A caption without a
// free letter (or an empty one) comes back null.
QStringList markieren(const QStringList& texte, int sprache, QSet<QChar>& belegt)
{
    auto frei = [&](QChar c) { return BeschleunigerTippbar(c, sprache) && !belegt.contains(c.toLower()); };
    QStringList ergebnis(texte.size());
    QList<qsizetype> offen;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i].isEmpty())
            continue;
        const QChar k = BeschleunigerZeichen(texte[i]);
        if (!k.isNull() && frei(k)) {
            belegt.insert(k.toLower());
            ergebnis[i] = texte[i];
        } else {
            offen << i;
        }
    }
    for (const qsizetype i : offen) {
        const QString t = ohneBeschleuniger(texte[i]);
        for (int runde = 0; runde < 2 && ergebnis[i].isNull(); ++runde)
            for (qsizetype j = 0; j < t.size(); ++j) {
                const bool anfang = j == 0 || !t[j - 1].isLetterOrNumber();
                if ((runde == 0) != anfang || t[j] == QLatin1Char('&') || !frei(t[j]))
                    continue;
                belegt.insert(t[j].toLower());
                ergebnis[i] = t.left(j) + QLatin1Char('&') + t.mid(j);
                break;
            }
    }
    return ergebnis;
}

// A key for a caption that has none of its own words to mark (Chinese or
// Japanese without English wording): the Latin letters of the caption (X/Y),
// of the command's name (M_Messung), then the alphabet; "測定(&M)".
QString ersatz(const QAction* a, const QString& t, QSet<QChar>& belegt)
{
    QString vorschlag;
    for (QChar c : t)
        if (c.unicode() < 0x80)
            vorschlag += c;
    QString name = a->objectName();
    if (name.startsWith(QLatin1String("M_"), Qt::CaseInsensitive))
        name = name.mid(2);
    vorschlag += name + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (QChar c : vorschlag)
        if (c.unicode() < 0x80 && c.isLetterOrNumber() && !belegt.contains(c.toLower())) {
            belegt.insert(c.toLower());
            return mitZusatz(t, c);
        }
    return t;   // more than 36 entries: never in a menu of ours
}

void vergeben(const QList<QAction*>& alle, int sprache, QSet<QChar> belegt)
{
    const bool ostasien = ostasiatisch(sprache);
    QList<QAction*> eintraege;
    QStringList texte;
    QStringList quellen;       // what the key is chosen on
    QList<bool> englisch;      // chosen on the English wording
    for (QAction* a : alle) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QString t = vorgabe(a);
        const bool aufEnglisch = ostasien && hatFremdeSchrift(ohneBeschleuniger(t));
        const QVariant n = a->property(kNummer);
        // Without English wording, the key a "(&X)" of the caption gives.
        QString quelle = t;
        if (aufEnglisch && n.isValid())
            quelle = DicTextIn(n.toInt(), 1);
        else if (aufEnglisch)
            quelle = t.contains(QStringLiteral("(&")) ? QLatin1Char('&') + BeschleunigerZeichen(t) : QString();
        eintraege << a;
        texte << t;
        englisch << aufEnglisch;
        quellen << quelle;
    }
    // The English keyboard for the English wording; Chinese and Japanese
    // keyboards type no other letters.
    const QStringList markiert = markieren(quellen, ostasien ? 1 : sprache, belegt);
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        QAction* a = eintraege[i];
        const QString& t = texte[i];
        QString neu;
        if (markiert[i].isNull())
            neu = ersatz(a, ohneBeschleuniger(t), belegt);
        else if (englisch[i])
            neu = mitZusatz(ohneBeschleuniger(t), BeschleunigerZeichen(markiert[i]));
        else
            neu = markiert[i];
        a->setProperty(kVorher, t);
        a->setProperty(kVergeben, neu);
        if (a->text() != neu)
            a->setText(neu);
    }
}

// The keys the top entries of a bar mark.
QSet<QChar> obereTasten(const QMenuBar* leiste)
{
    QSet<QChar> s;
    for (const QAction* a : leiste->actions())
        if (const QChar k = BeschleunigerZeichen(a->text()); !k.isNull())
            s.insert(k.toLower());
    return s;
}

// The menu bar of the main window that fenster is shown in, or is.
QMenuBar* hauptLeiste(QWidget* fenster)
{
    auto* haupt = qobject_cast<QMainWindow*>(fenster->window());
    return haupt ? qobject_cast<QMenuBar*>(haupt->menuWidget()) : nullptr;
}

} // namespace

bool BeschleunigerTippbar(QChar c, int sprache)
{
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber();
    return eigeneBuchstaben(sprache).contains(c.toLower());
}

QChar BeschleunigerZeichen(const QString& text)
{
    const int i = beschleunigerStelle(text);
    return i < 0 ? QChar() : text[i + 1];
}

void MenueText(QAction* eintrag, int n)
{
    eintrag->setProperty(kNummer, n);
    eintrag->setText(DicText(n));
}

void BeschleunigerVergeben(QMenu* menu)
{
    vergeben(menu->actions(), aktuelleSprache(), {});
    for (QAction* a : menu->actions())
        if (a->menu())
            BeschleunigerVergeben(a->menu());
}

void BeschleunigerVergeben(QMenuBar* leiste, const QSet<QChar>& belegt)
{
    vergeben(leiste->actions(), aktuelleSprache(), belegt);
    for (QAction* a : leiste->actions())
        if (a->menu())
            BeschleunigerVergeben(a->menu());
}

void BeschleunigerVergeben(QWidget* fenster)
{
    QMenuBar* haupt = hauptLeiste(fenster);
    if (haupt && fenster->isAncestorOf(haupt))
        BeschleunigerVergeben(haupt);
    const QSet<QChar> belegt = haupt ? obereTasten(haupt) : QSet<QChar>();
    for (QMenuBar* leiste : fenster->findChildren<QMenuBar*>())
        if (leiste != haupt)
            BeschleunigerVergeben(leiste, belegt);
}

} // namespace lunqar::ui
