// The floor of the start-up benchmark: the minimal Qt Widgets program of
// bench_startup, plus what lunqar cannot leave out before its window shows,
// none of it lunqar's own work: the Qt modules it is linked with
// (PrintSupport, SerialPort, Network and Sql, loaded and relocated by the
// dynamic loader at every start) and the text dictionary opened through the
// SQLite driver with one text read (the menu captions come from it).
// Argument: the dictionary's path.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString caption = QStringLiteral("&File");
    if (argc > 1) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select Englisch from DIC where IDNr = 1017")) && q.next())
                caption = '&' + q.value(0).toString();
        }
    }
    QMainWindow w;
    w.menuBar()->addMenu(caption);
    w.setWindowTitle("floor");
    w.showMaximized();
    QTimer::singleShot(0, &w, &QWidget::close);
    return app.exec();
}
