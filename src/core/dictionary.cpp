#include "core/dictionary.h"

#include "core/app_state.h"
#include "core/cp1252.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace lunqar {

namespace {

const char* const kVerbindung = "lunqar_dictionary";

const QStringList& spalten()
{
    static const QStringList s = {"Deutsch", "Englisch", "Franzoesisch", "Italienisch",
                                  "Spanisch", "Schwedisch", "Chinese", "Japanese"};
    return s;
}

struct DicZustand {
    bool offen = false;
    QString spalte = "Deutsch";
    // Language columns the open table has. A dictionary made elsewhere may
    // lack the newer languages; their texts then come from "Deutsch".
    QStringList vorhanden;
    std::unique_ptr<QSqlQuery> abfrage;   // prepared for the current column
    // Texts already read in the current column: a window's captions and the
    // main window's menus ask for the same numbers again and again, and the
    // dictionary is opened read-only, so a text read once stays valid until
    // the language or the file changes.
    QHash<int, QString> gelesen;
    // The same for DicTextAnsi, whose wording may come from "Englisch".
    QHash<int, QString> ansi;
};

DicZustand& zustand()
{
    static DicZustand z;
    return z;
}

void abfrageVorbereiten()
{
    DicZustand& z = zustand();
    z.abfrage.reset();
    z.gelesen.clear();
    z.ansi.clear();
    if (!z.offen)
        return;
    QSqlDatabase db = QSqlDatabase::database(kVerbindung, false);
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    const QString spalte = z.vorhanden.contains(z.spalte) ? z.spalte : QStringLiteral("null");
    if (q->prepare(QStringLiteral("select %1, Deutsch from DIC where IDNr = ?").arg(spalte)))
        z.abfrage = std::move(q);
}

} // namespace

QString DicStandardPfad()
{
    const QString env = qEnvironmentVariable("LUNQAR_DICTIONARY");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + "/lunqar.db";
}

bool DicOeffnen(const QString& pfad, QString* fehler)
{
    DicSchliessen();
    auto melde = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        DicSchliessen();
        return false;
    };
    const QFileInfo info(pfad);
    // SQLite would silently create an empty database at a missing path.
    if (!info.exists() || !info.isFile())
        return melde(QStringLiteral("Text dictionary not found: %1").arg(pfad));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kVerbindung);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open())
            return melde(QStringLiteral("Text dictionary cannot be opened: %1 (%2)")
                             .arg(pfad, db.lastError().text()));
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select IDNr, Deutsch from DIC limit 1")))
            return melde(QStringLiteral("Text dictionary is damaged: %1 (%2)")
                             .arg(pfad, probe.lastError().text()));
        const QSqlRecord tabelle = db.record(QStringLiteral("DIC"));
        zustand().vorhanden.clear();
        for (const QString& s : spalten())
            if (tabelle.indexOf(s) >= 0)
                zustand().vorhanden << s;
    }
    zustand().offen = true;
    app().DbPfad = info.absoluteFilePath();
    abfrageVorbereiten();
    if (!zustand().abfrage)
        return melde(QStringLiteral("Text dictionary is damaged: %1").arg(pfad));
    return true;
}

void DicSchliessen()
{
    DicZustand& z = zustand();
    z.abfrage.reset();
    z.gelesen.clear();
    z.ansi.clear();
    z.vorhanden.clear();
    z.offen = false;
    if (QSqlDatabase::contains(kVerbindung)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kVerbindung, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kVerbindung);
    }
}

bool DicOffen()
{
    return zustand().offen;
}

QString DicSpalte(int sprache)
{
    if (sprache < 0 || sprache >= spalten().size())
        return spalten().front();
    return spalten()[sprache];
}

void DicSprache(int sprache)
{
    DicZustand& z = zustand();
    z.spalte = DicSpalte(sprache);
    app().SprachSpalte = z.spalte;
    abfrageVorbereiten();
}

QString DicText(int n)
{
    DicZustand& z = zustand();
    if (!z.abfrage)
        return QStringLiteral("[#%1]").arg(n);
    if (const auto it = z.gelesen.constFind(n); it != z.gelesen.cend())
        return *it;
    const QString platzhalter = QStringLiteral("[#%1]").arg(n);
    QSqlQuery& q = *z.abfrage;
    q.bindValue(0, n);
    if (!q.exec() || !q.next()) {
        // A failed read is not kept: the next call tries again.
        q.finish();
        return platzhalter;
    }
    QVariant wert = q.value(0);
    if (wert.isNull())
        wert = q.value(1);
    q.finish();
    const QString text = wert.isNull() ? platzhalter : wert.toString();
    z.gelesen.insert(n, text);
    return text;
}

QString DicTextAnsi(int n)
{
    DicZustand& z = zustand();
    if (const auto it = z.ansi.constFind(n); it != z.ansi.cend())
        return *it;
    QString text = DicText(n);
    if (ausCp1252(zuCp1252(text)) != text && z.abfrage) {
        // Only Chinese and Japanese wording lies outside the code page; the
        // English column answers, or German where a dictionary lacks it.
        QSqlQuery q(QSqlDatabase::database(kVerbindung, false));
        const QString spalte = z.vorhanden.contains(QStringLiteral("Englisch")) ? QStringLiteral("Englisch")
                                                                                : QStringLiteral("Deutsch");
        if (q.prepare(QStringLiteral("select %1, Deutsch from DIC where IDNr = ?").arg(spalte))) {
            q.bindValue(0, n);
            if (q.exec() && q.next()) {
                const QVariant wert = q.value(0).isNull() ? q.value(1) : q.value(0);
                if (!wert.isNull())
                    text = wert.toString();
            }
        }
    }
    if (z.abfrage)
        z.ansi.insert(n, text);
    return text;
}

QString BefestigungText(int montage)
{
    switch (montage) {
    case 0: return DicText(3029);
    case 1: return DicText(3030);
    case 2: return DicText(3031);
    case 3: return DicText(3032);
    default: return QStringLiteral("?");
    }
}

QString FilterText(const QString& code)
{
    AppState& a = app();
    if (code == "0") { a.FilterZeitM = 2; a.FilterZeitJ = 2; return DicText(3200); }
    if (code == "1") { a.FilterZeitM = 3; a.FilterZeitJ = 2; return DicText(3201); }
    if (code == "2") { a.FilterZeitM = 5; a.FilterZeitJ = 3; return DicText(3202); }
    if (code == "3") { a.FilterZeitM = 10; a.FilterZeitJ = 4; return DicText(3203); }
    if (code == "4") { a.FilterZeitM = 20; a.FilterZeitJ = 5; return DicText(3204); }
    a.FilterZeitM = 5;
    a.FilterZeitJ = 3;
    return QStringLiteral("???");
}

QString BaudText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("9600,N,8,1");
    case 1: return QStringLiteral("19200,N,8,1");
    default: return QStringLiteral("115200,N,8,1");
    }
}

int BaudIndex(const QString& settingsText)
{
    if (settingsText == "9600,N,8,1")
        return 0;
    if (settingsText == "19200,N,8,1")
        return 1;
    return 2;
}

} // namespace lunqar
