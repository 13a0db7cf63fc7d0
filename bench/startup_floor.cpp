// The floor of the start-up benchmark: the minimal Qt Widgets program of
// bench_startup, plus what lunqar cannot leave out before its window shows,
// none of it lunqar's own work: the Qt modules it is linked with
// (PrintSupport, SerialPort and Network, loaded and relocated by the dynamic
// loader at every start) and the text dictionary opened through the SQLite
// library with one text read (the menu captions come from it), as lunqar
// reads it.
// Argument: the dictionary's path.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString caption = QStringLiteral("&File");
    sqlite3* db = nullptr;
    if (argc > 1 && sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "select Englisch from DIC where IDNr = 1017", -1, &q, nullptr) == SQLITE_OK
            && sqlite3_step(q) == SQLITE_ROW)
            caption = '&' + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    QMainWindow w;
    w.menuBar()->addMenu(caption);
    w.setWindowTitle("floor");
    w.showMaximized();
    QTimer::singleShot(0, &w, &QWidget::close);
    return app.exec();
}
