// The pictures of the documentation taken with the set-up of the remote tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "remote/fenster_fixture.h"

#include <QDir>
#include <QMdiSubWindow>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

// The picture of the documentation (make screenshot): the window with a log.
TEST_F(TcpFensterTest, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    ASSERT_TRUE(simStarten({"--x", "0.4213", "--y", "-0.1377", "--noise", "0.0004", "--intensity", "72"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    m_haupt->showMaximized();
    m_haupt->resize(1280, 1000);
    auto c = verbinden(f);
    ASSERT_TRUE(fragen(*c, "zorvek_start\r\n", Ok));
    for (const QByteArray& a : {QByteArray("zorvek_offsets\r\n"), QByteArray("ZORVEK_OFFSETS\r\n"), QByteArray("zorvek_offsets\r\n")}) {
        c->empfangen().clear();
        c->schreiben(a);
        ASSERT_TRUE(c->warteAufText(a.startsWith("Z") ? Nein : Ok, 10000));
    }
    f->verbindung().diagnoseUmschalten();
    ruhigLassen(400);
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(f->window()->grab().save(ordner + QStringLiteral("/remote-window.png")));
}

// Its title, the remote control's own, in the work area in German, English
// and Japanese (docs/lang/<code>/), the window opened in each language.
TEST_F(TcpFensterTest, TitelBilder)
{
    ASSERT_TRUE(simStarten({"--x", "0.4213", "--y", "-0.1377", "--noise", "0.0004", "--intensity", "72"}));
    for (const int sprache : {0, 1, 7}) {
        lunqar::test::spracheWechseln(sprache);
        FormTcpKomm* f = oeffnen();
        ASSERT_NE(f, nullptr);
        auto* rahmen = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        ASSERT_NE(rahmen, nullptr);
        const QString ordner =
            lunqar::test::bildOrdner() + QStringLiteral("/lang/") + lunqar::test::sprachKuerzel(sprache);
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(lunqar::test::mitTitelleiste(rahmen, QSize(820, 560))
                        .save(ordner + QStringLiteral("/remote-window-title.png")));
        delete f;
        ASSERT_TRUE(warteBis([this] { return m_haupt->befehl(QStringLiteral("StartTCP"))->isEnabled(); }));
    }
}

} // namespace
