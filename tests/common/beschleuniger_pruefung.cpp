/*
 * Checks accelerator keys in menu bars and dialog controls and returns one text line per finding.
 * Each set of captions that one Alt press can reach is gathered into a Gruppe and handed to
 * pruefen. pruefen reads the key each caption marks, tests whether the language's keyboard types
 * it, and reports any key two captions share, ignoring case. Menus are walked recursively, so each
 * submenu level is its own group. A window's bar is also pooled with its main window's bar, and
 * all non-menu controls of the window form one more group. beschleunigerTasten instead maps each
 * menu entry's position to the key it marks.
 */
#include "common/beschleuniger_pruefung.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace lunqar::test {

namespace {

// The key a caption marks, null for none ("&&" is a plain "&").
QChar markiert(const QString& t)
{
    // Stops one short of the end, so a trailing lone '&' marks nothing. For example, "Save &&
    // E&xit" skips the "&&" pair and returns 'x'.
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != QLatin1Char('&'))
            continue;
        if (t[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return t[i + 1];
    }
    return {};
}

// ASCII counts only as a letter or digit. Other characters must be in the language's own list,
// compared in lower case, so indices 1, 6 and 7, and any index outside 0..7, accept no non-ASCII
// key.
bool getippt(QChar c, int sprache)
{
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber();
    static const QString eigene[8] = {QStringLiteral("äöü"), {}, QStringLiteral("éèçàù"), QStringLiteral("èéòàùì"),
                                      QStringLiteral("ñç"), QStringLiteral("åäö"), {}, {}};
    return sprache >= 0 && sprache < 8 && eigene[sprache].contains(c.toLower());
}

// True as soon as one letter lies at or above U+2E80, where the CJK radicals block begins.
bool ostasiatischeSchrift(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x2E80 && c.isLetter())
            return true;
    return false;
}

struct Gruppe {
    QString ort;
    QStringList texte;
    bool jederEinen = false;   // menus: every entry has one
};

void pruefen(const Gruppe& g, int sprache, QStringList& befunde)
{
    // Maps each lower-cased key to the first caption that marks it. So "&File" and "&find" clash,
    // and the later caption is reported together with the first.
    QHash<QChar, QString> vergeben;
    for (const QString& t : g.texte) {
        const QChar k = markiert(t);
        if (k.isNull()) {
            if (g.jederEinen)
                befunde << QStringLiteral("%1: \"%2\" has no accelerator").arg(g.ort, t);
            continue;
        }
        // A key that fails the keyboard test is still entered below, so it can also show up as a
        // duplicate.
        if (!getippt(k, sprache))
            befunde << QStringLiteral("%1: \"%2\" marks '%3', which no keyboard of the language types")
                           .arg(g.ort, t, QString(k));
        else if ((sprache == 6 || sprache == 7) && ostasiatischeSchrift(t)
                 && !t.contains(QStringLiteral("(&") + k + QLatin1Char(')')))
            befunde << QStringLiteral("%1: \"%2\" is not in the form name(&X)").arg(g.ort, t);
        const QChar schluessel = k.toLower();
        if (vergeben.contains(schluessel))
            befunde << QStringLiteral("%1: \"%2\" and \"%3\" both use '%4'")
                           .arg(g.ort, vergeben.value(schluessel), t, QString(k));
        else
            vergeben.insert(schluessel, t);
    }
}

void menuPruefen(const QList<QAction*>& eintraege, const QString& ort, int sprache, QStringList& befunde)
{
    // Holds one menu level only: a submenu entry may share a key with an entry of its parent
    // level, since it is checked in its own recursive call.
    Gruppe g{ort, {}, true};
    for (QAction* a : eintraege)
        if (!a->isSeparator() && !a->text().isEmpty())
            g.texte << a->text();
    pruefen(g, sprache, befunde);
    for (QAction* a : eintraege)
        if (a->menu())
            menuPruefen(a->menu()->actions(), ort + QStringLiteral(" > ") + a->text(), sprache, befunde);
}

bool imMenue(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w))
            return true;
    return false;
}

// The bar of the main window fenster is shown in, or is.
QMenuBar* hauptLeiste(QWidget* fenster)
{
    auto* haupt = qobject_cast<QMainWindow*>(fenster->window());
    return haupt ? qobject_cast<QMenuBar*>(haupt->menuWidget()) : nullptr;
}

// Counts only entries with text, so positions skip separators and stay the same across languages
// while the menu structure does. A null key stays null after toUpper.
void leisteSammeln(const QList<QAction*>& eintraege, const QString& pfad, QMap<QString, QChar>& tasten)
{
    int i = 0;
    for (QAction* a : eintraege) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QString hier = pfad + QLatin1Char('/') + QString::number(i++);
        tasten.insert(hier, markiert(a->text()).toUpper());
        if (a->menu())
            leisteSammeln(a->menu()->actions(), hier, tasten);
    }
}

} // namespace

QMap<QString, QChar> beschleunigerTasten(QWidget* fenster)
{
    QMap<QString, QChar> tasten;
    QList<QMenuBar*> leisten = fenster->findChildren<QMenuBar*>();
    // findChildren lists only descendants, so a bar passed in directly is added first.
    if (auto* selbst = qobject_cast<QMenuBar*>(fenster))
        leisten.prepend(selbst);
    // Keys are prefixed with the objectName of the bar's parent, which is empty for a bar without
    // one.
    for (QMenuBar* leiste : leisten)
        leisteSammeln(leiste->actions(), leiste->parentWidget() ? leiste->parentWidget()->objectName() : QString(),
                      tasten);
    return tasten;
}

QStringList beschleunigerBefunde(QWidget* fenster, int sprache, const QString& name)
{
    QStringList befunde;
    const QString ort = name.isEmpty() ? fenster->objectName() : name;
    QList<QMenuBar*> leisten = fenster->findChildren<QMenuBar*>();
    if (auto* selbst = qobject_cast<QMenuBar*>(fenster))
        leisten.prepend(selbst);
    for (QMenuBar* leiste : leisten)
        menuPruefen(leiste->actions(), ort + QStringLiteral(" menu bar"), sprache, befunde);
    // A window in the main window's work area: Alt and a letter reach the
    // main window's bar and its own at once.
    if (QMenuBar* haupt = hauptLeiste(fenster)) {
        // Pairs the main bar with every other bar of the same top window that fenster owns, or
        // with all of them when fenster contains the main bar. Only top-level entries are pooled,
        // and no accelerator is demanded.
        for (QMenuBar* leiste : fenster->window()->findChildren<QMenuBar*>()) {
            if (leiste == haupt || !(fenster == leiste || fenster->isAncestorOf(leiste) || fenster->isAncestorOf(haupt)))
                continue;
            Gruppe g{ort + QStringLiteral(" main and window menu bars"), {}, false};
            for (QAction* a : haupt->actions() + leiste->actions())
                if (!a->isSeparator() && !a->text().isEmpty())
                    g.texte << a->text();
            pruefen(g, sprache, befunde);
        }
    }
    // The controls of each window (a dialog, a measuring window) together:
    // Alt and the key reach any of them.
    Gruppe g{ort, {}, false};
    // All descendants, hidden ones included, share one group. Entries inside menus are left to the
    // bar checks, and tool buttons are skipped.
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (imMenue(w) || qobject_cast<QToolButton*>(w))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            g.texte << b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            g.texte << l->text();
        else if (auto* r = qobject_cast<QGroupBox*>(w); r && r->isCheckable())
            g.texte << r->title();
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                g.texte << t->tabText(i);
    }
    pruefen(g, sprache, befunde);
    return befunde;
}

} // namespace lunqar::test
