/*
 * Base fixture for the settings-dialog tests: SetUp checks the test environment, sets both scale
 * factors to 1 and clears the open-window register for kinds 0 to 4; TearDown clears it again and
 * returns the dictionary to language 0. Helpers fill the default settings, write single profile
 * values, trigger an action while closing the modal widget it opens, and read the settings file
 * back as lines or as a section-to-key map.
 */
#include "einstellungs_fixture.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/offene_fenster.h"
#include "core/profile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lunqar::test {

void EinstellungsTest::SetUp()
{
    ASSERT_TRUE(m_umgebung.gueltig());
    app().ScaleX = 1.0;
    app().ScaleY = 1.0;
    // Cleared before each test so a window left registered by an earlier test cannot change how a
    // dialog behaves.
    for (int art = 0; art < 5; ++art)
        fensterAbmelden(art, offenesFenster(art));
}

void EinstellungsTest::TearDown()
{
    for (int art = 0; art < 5; ++art)
        fensterAbmelden(art, offenesFenster(art));
    DicSprache(0);
}

void EinstellungsTest::standardBaum()
{
    ASSERT_TRUE(RegStandardAnlegen());
}

void EinstellungsTest::setzen(const QString& sektion, const QString& key, const QString& wert)
{
    PutProfile(sektion, key, wert);
}

std::pair<QString, QString> EinstellungsTest::befehlAusloesen(QAction* befehl)
{
    std::pair<QString, QString> gesehen;
    int versuche = 0;
    // Polls every 20 ms, up to 100 tries, for a modal widget, records its object name and title
    // and closes it; it is armed before trigger because an action that opens a modal dialog does
    // not return until that dialog closes.
    std::function<void()> schliessen = [&] {
        QTimer::singleShot(20, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                gesehen = {w->objectName(), w->windowTitle()};
                w->close();
            } else if (++versuche < 100) {
                schliessen();
            }
        });
    };
    schliessen();
    befehl->trigger();
    return gesehen;
}

QStringList EinstellungsTest::zeilen() const
{
    QFile f(m_umgebung.einstellungsDatei());
    // A missing or unreadable file gives an empty list, so ini() then gives an empty map.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QMap<QString, QMap<QString, QString>> EinstellungsTest::ini() const
{
    QMap<QString, QMap<QString, QString>> m;
    QString sektion;
    for (QString z : zeilen()) {
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        if (z.startsWith(QLatin1Char('[')) && z.endsWith(QLatin1Char(']'))) {
            sektion = z.mid(1, z.size() - 2);
            // A header with no keys still gets an empty entry; lines before any header go into the
            // section with the empty name.
            m[sektion];
            continue;
        }
        const qsizetype gleich = z.indexOf(QLatin1Char('='));
        // A line counts only if '=' is not its first character; the value keeps everything after
        // the first '=', so "BaudRate= 2" gives key "BaudRate" and value " 2".
        if (gleich > 0)
            m[sektion][z.left(gleich)] = z.mid(gleich + 1);
    }
    return m;
}

} // namespace lunqar::test
