#include "core/ui/beschleuniger.h"

#include "core/app_state.h"
#include "core/dictionary.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace lunqar::ui {

namespace {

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

void vergeben(const QList<QAction*>& eintraege, int sprache)
{
    QSet<QChar> belegt;
    auto frei = [&](QChar c) { return BeschleunigerTippbar(c, sprache) && !belegt.contains(c.toLower()); };
    QList<QAction*> offen;
    // Accelerators that are free and typed stay where they are.
    for (QAction* a : eintraege) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QString t = a->text();
        const QChar k = BeschleunigerZeichen(t);
        const bool form = !ostasiatisch(sprache) || !hatFremdeSchrift(ohneBeschleuniger(t))
                          || t.contains(QStringLiteral("(&"));
        if (!k.isNull() && form && frei(k))
            belegt.insert(k.toLower());
        else
            offen << a;
    }
    for (QAction* a : offen) {
        const QString t = ohneBeschleuniger(a->text());
        QString neu;
        if (!(ostasiatisch(sprache) && hatFremdeSchrift(t))) {
            // A letter that begins a word first, then any other.
            for (int runde = 0; runde < 2 && neu.isEmpty(); ++runde)
                for (int i = 0; i < t.size(); ++i) {
                    const bool anfang = i == 0 || !t[i - 1].isLetterOrNumber();
                    if ((runde == 0) != anfang || t[i] == QLatin1Char('&') || !frei(t[i]))
                        continue;
                    neu = t.left(i) + QLatin1Char('&') + t.mid(i);
                    break;
                }
        }
        if (neu.isEmpty()) {
            // The Latin letters of the caption (X/Y), of the command's name
            // (M_Messung), then the alphabet.
            QString vorschlag;
            for (QChar c : t)
                if (c.unicode() < 0x80)
                    vorschlag += c;
            QString name = a->objectName();
            if (name.startsWith(QLatin1String("M_"), Qt::CaseInsensitive))
                name = name.mid(2);
            vorschlag += name + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
            for (QChar c : vorschlag)
                if (c.unicode() < 0x80 && c.isLetterOrNumber() && frei(c)) {
                    neu = mitZusatz(t, c);
                    break;
                }
        }
        if (neu.isEmpty())
            neu = t;   // more than 36 entries: never in a menu of ours
        const QChar k = BeschleunigerZeichen(neu);
        if (!k.isNull())
            belegt.insert(k.toLower());
        if (a->text() != neu)
            a->setText(neu);
    }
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

void BeschleunigerVergeben(QMenu* menu)
{
    vergeben(menu->actions(), aktuelleSprache());
    for (QAction* a : menu->actions())
        if (a->menu())
            BeschleunigerVergeben(a->menu());
}

void BeschleunigerVergeben(QMenuBar* leiste)
{
    vergeben(leiste->actions(), aktuelleSprache());
    for (QAction* a : leiste->actions())
        if (a->menu())
            BeschleunigerVergeben(a->menu());
}

void BeschleunigerVergeben(QWidget* fenster)
{
    for (QMenuBar* leiste : fenster->findChildren<QMenuBar*>())
        BeschleunigerVergeben(leiste);
}

} // namespace lunqar::ui
