// Compiles the dictionary text sources (data/dictionary/*.tsv) into the SQLite
// database the program reads: table DIC, key IDNr, one column per language.
//
// Source format, UTF-8, one row per text number:
//   # comment
//   IDNr<TAB>Deutsch<TAB>Englisch<TAB>Franzoesisch<TAB>...<TAB>Japanese   (header, once per file)
//   602<TAB>German wording<TAB>English wording<TAB>...
// Every text number has wording in all eight languages: a missing column or a
// missing or empty cell fails the build, naming the number and the language,
// so no user meets German wording in another language's window.
// Escapes inside a cell: \n line feed, \r carriage return, \t tab, \\ backslash.
//
// usage: lunqar-dicbuild <output.db> <source.tsv>...
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

const QStringList kColumns = {"Deutsch", "Englisch", "Franzoesisch", "Italienisch",
                              "Spanisch", "Schwedisch", "Chinese", "Japanese"};

QString unescape(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (int i = 0; i < cell.size(); ++i) {
        QChar c = cell[i];
        if (c == '\\' && i + 1 < cell.size()) {
            QChar n = cell[++i];
            if (n == 'n') out += '\n';
            else if (n == 'r') out += '\r';
            else if (n == 't') out += '\t';
            else if (n == '\\') out += '\\';
            else { out += c; out += n; }
        } else {
            out += c;
        }
    }
    return out;
}

int fail(const QString& msg)
{
    std::fprintf(stderr, "lunqar-dicbuild: %s\n", qPrintable(msg));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail("usage: lunqar-dicbuild <output.db> <source.tsv>...");

    // IDNr -> column -> text
    QMap<int, QMap<QString, QString>> rows;
    QMap<int, QString> origin;
    QStringList missing;   // "core.tsv:12: text 602 has no Japanese wording"
    for (int a = 2; a < args.size(); ++a) {
        QFile f(args[a]);
        if (!f.open(QIODevice::ReadOnly))
            return fail("cannot read " + args[a]);
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        QStringList header;
        int lineNo = 0;
        while (!in.atEnd()) {
            QString line = in.readLine();
            ++lineNo;
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            const QStringList cells = line.split('\t');
            const QString where = QFileInfo(args[a]).fileName() + ":" + QString::number(lineNo);
            if (header.isEmpty()) {
                header = cells;
                if (header.value(0) != "IDNr")
                    return fail(where + ": the first row must be the header IDNr<TAB>Deutsch<TAB>...");
                for (int c = 1; c < header.size(); ++c) {
                    if (!kColumns.contains(header[c]))
                        return fail(where + ": unknown language column " + header[c]);
                    if (header.indexOf(header[c]) != c)
                        return fail(where + ": language column " + header[c] + " given twice");
                }
                continue;
            }
            if (cells.size() > header.size())
                return fail(where + ": more cells than the header has columns");
            bool ok = false;
            const int id = cells[0].trimmed().toInt(&ok);
            if (!ok)
                return fail(where + ": text number is not a whole number");
            if (rows.contains(id))
                return fail(where + ": text number " + QString::number(id) + " already defined at " + origin[id]);
            origin[id] = where;
            QMap<QString, QString>& row = rows[id];
            for (int c = 1; c < cells.size(); ++c)
                if (!cells[c].trimmed().isEmpty())
                    row[header[c]] = unescape(cells[c]);
            for (const QString& column : kColumns)
                if (!row.contains(column))
                    missing << where + ": text " + QString::number(id) + " has no " + column + " wording";
        }
    }
    if (!missing.isEmpty()) {
        for (const QString& m : missing)
            std::fprintf(stderr, "lunqar-dicbuild: %s\n", qPrintable(m));
        return fail(QString::number(missing.size()) + " missing cell(s); every text needs wording in " +
                    kColumns.join(", "));
    }

    // Build beside the target and rename over it only when complete, so an
    // interrupted build never leaves a half-written dictionary behind.
    const QString target = args[1];
    const QString temp = target + ".part";
    QFile::remove(temp);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(temp);
        if (!db.open())
            return fail("cannot create " + temp + ": " + db.lastError().text());
        QSqlQuery q(db);
        QString ddl = "CREATE TABLE DIC (IDNr INTEGER PRIMARY KEY";
        for (const QString& c : kColumns)
            ddl += ", " + c + " TEXT";
        ddl += ")";
        if (!q.exec(ddl))
            return fail(q.lastError().text());
        db.transaction();
        q.prepare("INSERT INTO DIC (IDNr, " + kColumns.join(", ") + ") VALUES (?" +
                  QString(", ?").repeated(kColumns.size()) + ")");
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            q.bindValue(0, it.key());
            for (int c = 0; c < kColumns.size(); ++c) {
                q.bindValue(c + 1, it.value().value(kColumns[c]));
            }
            if (!q.exec())
                return fail(q.lastError().text());
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("build");
    QFile::remove(target);
    if (!QFile::rename(temp, target))
        return fail("cannot move " + temp + " to " + target);
    std::printf("lunqar-dicbuild: %lld texts into %s\n", static_cast<long long>(rows.size()), qPrintable(target));
    return 0;
}
