// The pictures of the documentation taken with the set-up of the remote tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "remote/fenster_fixture.h"

#include <QDir>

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

} // namespace
