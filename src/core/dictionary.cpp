#include "core/dictionary.h"

#include "core/app_state.h"
#include "core/codepage.h"
#include "core/messcode.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QUrl>
#include <array>
#include <sqlite3.h>

namespace lunqar {

namespace {

// The dictionary is read through the SQLite library itself, not through Qt's
// SQL module: loading that module's driver plugin at start-up cost about a
// tenth of a start (plugin look-up, the plugin and the library relocated)
// before the main window could show its first caption.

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
    sqlite3* db = nullptr;
    sqlite3_stmt* abfrage = nullptr;   // prepared for the current column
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

QString fehlerText(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

sqlite3_stmt* vorbereiten(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void abfrageVorbereiten()
{
    DicZustand& z = zustand();
    sqlite3_finalize(z.abfrage);
    z.abfrage = nullptr;
    z.gelesen.clear();
    z.ansi.clear();
    if (!z.offen)
        return;
    const QString spalte = z.vorhanden.contains(z.spalte) ? z.spalte : QStringLiteral("null");
    z.abfrage = vorbereiten(z.db, QStringLiteral("select %1, Deutsch from DIC where IDNr = ?").arg(spalte));
}

// Steps the prepared query to the row of text n. A dictionary made elsewhere
// may hold the numbers as texts in a column without a type (a table filled
// from a text file), which an integer never equals: then the text form.
bool zeileFinden(sqlite3_stmt* q, int n)
{
    sqlite3_reset(q);
    sqlite3_bind_int(q, 1, n);
    if (sqlite3_step(q) == SQLITE_ROW)
        return true;
    sqlite3_reset(q);
    const QByteArray text = QByteArray::number(n);
    sqlite3_bind_text(q, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    return sqlite3_step(q) == SQLITE_ROW;
}

// A cell as text; null when the cell is Null or holds no wording (empty or
// blanks only, from a dictionary made elsewhere): such a cell is missing
// wording, and a box or caption would show nothing.
QString zelle(sqlite3_stmt* st, int spalte)
{
    if (sqlite3_column_type(st, spalte) == SQLITE_NULL)
        return QString();
    const void* text = sqlite3_column_text16(st, spalte);
    const int bytes = sqlite3_column_bytes16(st, spalte);
    if (!text)
        return QString();
    QString t(static_cast<const QChar*>(text), bytes / 2);
    return t.trimmed().isEmpty() ? QString() : t;
}

// Text n of the row the query found: its first column, else "Deutsch".
QString wortlaut(sqlite3_stmt* q)
{
    const QString wert = zelle(q, 0);
    return wert.isNull() ? zelle(q, 1) : wert;
}

// Text n in a column other than the current one, German where that cell is
// missing or the table lacks the column; null when neither has wording.
QString textInSpalte(const DicZustand& z, const QString& spalte, int n)
{
    const QString s = z.vorhanden.contains(spalte) ? spalte : QStringLiteral("Deutsch");
    QString wert;
    if (sqlite3_stmt* q = vorbereiten(z.db, QStringLiteral("select %1, Deutsch from DIC where IDNr = ?").arg(s))) {
        if (zeileFinden(q, n))
            wert = wortlaut(q);
        sqlite3_finalize(q);
    }
    return wert;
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
    // SQLite would silently create an empty database at a missing path (read
    // only, it does not; the check also gives the clearer message).
    if (!info.exists() || !info.isFile())
        return melde(QStringLiteral("Text dictionary not found: %1").arg(pfad));
    DicZustand& z = zustand();
    // Immutable: the dictionary is never written while the program runs (the
    // builder writes a new one beside it and renames it over the old), so
    // SQLite need not lock the file and look for a journal at every text read.
    const QByteArray name = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(name.constData(), &z.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return melde(QStringLiteral("Text dictionary cannot be opened: %1 (%2)").arg(pfad, fehlerText(z.db)));
    {
        sqlite3_stmt* probe = vorbereiten(z.db, QStringLiteral("select IDNr, Deutsch from DIC limit 1"));
        const int schritt = probe ? sqlite3_step(probe) : SQLITE_ERROR;
        sqlite3_finalize(probe);
        if (schritt != SQLITE_ROW && schritt != SQLITE_DONE)
            return melde(QStringLiteral("Text dictionary is damaged: %1 (%2)").arg(pfad, fehlerText(z.db)));
        // The table's columns, as a statement over all of them names them.
        z.vorhanden.clear();
        if (sqlite3_stmt* alle = vorbereiten(z.db, QStringLiteral("select * from DIC limit 0"))) {
            QStringList namen;
            for (int i = 0; i < sqlite3_column_count(alle); ++i)
                namen << QString::fromUtf8(sqlite3_column_name(alle, i));
            sqlite3_finalize(alle);
            for (const QString& s : spalten())
                if (namen.contains(s, Qt::CaseInsensitive))
                    z.vorhanden << s;
        }
    }
    z.offen = true;
    app().DbPfad = info.absoluteFilePath();
    abfrageVorbereiten();
    if (!z.abfrage)
        return melde(QStringLiteral("Text dictionary is damaged: %1").arg(pfad));
    return true;
}

void DicSchliessen()
{
    DicZustand& z = zustand();
    sqlite3_finalize(z.abfrage);
    z.abfrage = nullptr;
    z.gelesen.clear();
    z.ansi.clear();
    z.vorhanden.clear();
    z.offen = false;
    if (z.db) {
        sqlite3_close(z.db);
        z.db = nullptr;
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
    // Text fields and text files follow the dialogue language's code page.
    AnsiCodePageSetzen(AnsiCodePageDerSprache(sprache));
    abfrageVorbereiten();
}

namespace {

qint64 luecken_ = 0;

// The visible placeholder of a text the dictionary did not give, counted.
QString luecke(int n)
{
    ++luecken_;
    return QStringLiteral("[#%1]").arg(n);
}

} // namespace

qint64 DicLueckenAnzahl()
{
    return luecken_;
}

QString DicText(int n)
{
    DicZustand& z = zustand();
    if (!z.abfrage)
        return luecke(n);
    if (const auto it = z.gelesen.constFind(n); it != z.gelesen.cend())
        return *it;
    sqlite3_stmt* q = z.abfrage;
    if (!zeileFinden(q, n)) {
        // A failed read is not kept: the next call tries again.
        sqlite3_reset(q);
        return luecke(n);
    }
    const QString wert = wortlaut(q);
    sqlite3_reset(q);
    if (wert.isNull())
        return luecke(n);
    z.gelesen.insert(n, wert);
    return wert;
}

QString DicTextAnsi(int n)
{
    DicZustand& z = zustand();
    if (const auto it = z.ansi.constFind(n); it != z.ansi.cend())
        return *it;
    const qint64 vorher = luecken_;
    QString text = DicText(n);
    // A placeholder is not kept: the next call reads again.
    const bool gefunden = luecken_ == vorher;
    if (gefunden && ausAnsi(zuAnsi(text)) != text && z.abfrage) {
        // Wording with a character the language's code page lacks; the
        // English column answers, or German where a dictionary lacks it.
        if (const QString wert = textInSpalte(z, QStringLiteral("Englisch"), n); !wert.isNull())
            text = wert;
    }
    if (z.abfrage && gefunden)
        z.ansi.insert(n, text);
    return text;
}

QString DicTextIn(int n, int sprache)
{
    const DicZustand& z = zustand();
    if (!z.offen)
        return luecke(n);
    const QString wert = textInSpalte(z, DicSpalte(sprache), n);
    return wert.isNull() ? luecke(n) : wert;
}

namespace {

// A label's colon follows its word, never the blanks a text kept for joining.
QString ohneEndBlanks(const QString& t)
{
    qsizetype e = t.size();
    while (e > 0 && t[e - 1] == QLatin1Char(' '))
        --e;
    return t.left(e);
}

// One pass over the pattern, so a value that itself holds "%2" stays as it is.
QString fuellen(const QString& muster, const QStringList& werte, const QString& ohneMuster)
{
    if (!muster.contains(QLatin1String("%1")))
        return ohneMuster;
    QString t;
    t.reserve(muster.size() + 16);
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const QChar c = muster[i];
        if (c == QLatin1Char('%') && i + 1 < muster.size() && muster[i + 1] >= QLatin1Char('1')
            && muster[i + 1] <= QLatin1Char('9')) {
            const int k = muster[i + 1].digitValue() - 1;
            if (k < werte.size()) {
                t += werte[k];
                ++i;
                continue;
            }
        }
        t += c;
    }
    return t;
}

} // namespace

QString DicLabel(int n)
{
    const QString t = ohneEndBlanks(DicText(n));
    return fuellen(DicText(8000), {t}, t + QLatin1Char(':'));
}

QString DicLabelAnsi(int n)
{
    return ohneEndBlanks(DicTextAnsi(n)) + QLatin1Char(':');
}

QString ExportToleranzLabel(const QString& achse)
{
    return achse + QStringLiteral("-t") + DicLabelAnsi(5000);
}

QString DicLabelAbstand(const QString& label, int blanks)
{
    const QString t = ohneEndBlanks(label);
    // The marks of Chinese and Japanese ("：", "。", "，", "、", "）") are
    // as wide as a character and hold their own room.
    const char16_t c = t.isEmpty() ? u'\0' : t.back().unicode();
    const bool vollbreit = ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF)) && QChar(c).isPunct();
    return vollbreit ? t : label + QString(blanks, QLatin1Char(' '));
}

QString DicLabelWert(int n, const QString& wert)
{
    const QString t = DicText(n);
    return fuellen(DicText(8001), {t, wert}, t + QStringLiteral(": ") + wert);
}

QString DicFormat(int n, const QStringList& werte)
{
    const QString t = DicText(n);
    return fuellen(t, werte, werte.isEmpty() ? t : t + QLatin1Char(' ') + werte.join(QLatin1Char(' ')));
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
    static constexpr std::array<int, 5> texte{DicNr(3200), DicNr(3201), DicNr(3202), DicNr(3203), DicNr(3204)};
    const int stufe = MesscodeStufe(code);
    return stufe < 0 ? QStringLiteral("???") : DicText(texte[std::size_t(stufe)]);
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
