// Every window and settings dialog is titled by its own kind: the remote
// control and its settings, and the general settings, are no position
// measurement. The remote-control window opened from the main window, and
// each settings command of the main window's menu, with their titles in the
// dictionary's words.
#include "fenster_zeilen.h"

#include "core/dictionary.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

namespace lunqar::test {
namespace {

// The title of the modal dialog the command shows, which is then closed;
// empty when none came.
QString dialogTitel(QAction* befehl)
{
    QString titel;
    int versuche = 0;
    std::function<void()> schliessen = [&] {
        QTimer::singleShot(20, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titel = w->windowTitle();
                w->close();
            } else if (++versuche < 100) {
                schliessen();
            }
        });
    };
    schliessen();
    befehl->trigger();
    return titel;
}

TEST_F(FensterZeilen, JedesFensterUndJederEinstellungsdialogTraegtDenNamenSeinerArt)
{
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    ui::MainWindow& h = verdrahtet();
    const struct {
        const char* befehl;
        QString titel;
    } dialoge[] = {
        {"M_File_G", DicLabelWert(2037, DicText(501))}, {"M_File_P", DicLabelWert(2037, DicText(502))},
        {"M_File_R", DicLabelWert(2037, DicText(503))}, {"M_File_O", DicLabelWert(2037, DicText(505))},
        {"M_File_T", DicLabelWert(2037, DicText(507))}, {"M_File_H", DicText(1039)},
    };
    QSet<QString> titel;
    for (const auto& d : dialoge) {
        QAction* a = h.befehl(QString::fromLatin1(d.befehl));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << d.befehl;
        const QString t = dialogTitel(a);
        EXPECT_EQ(t.toStdString(), d.titel.toStdString()) << d.befehl;
        titel.insert(t);
    }
    EXPECT_EQ(titel.size(), int(std::size(dialoge)));

    // The remote-control window.
    QWidget* f = befehlsFenster(QStringLiteral("StartTCP"), [](QWidget* w) { return w->isVisible(); });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), DicText(5505).toStdString());
}

} // namespace
} // namespace lunqar::test
