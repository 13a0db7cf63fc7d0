// The pictures of the documentation taken with the set-up of the parallelism tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "parallelism/befehle_fixture.h"

#include <QDir>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

// The picture of the documentation (`make screenshot`), never run by ctest.
TEST_F(PBefehle, Bildschirmfoto)
{
    DicSprache(1);
    lunqar::test::bildSpracheAnwenden();
    rec().ParKopf.MessTexte.Bediener = QStringLiteral("M. Keller");
    rec().ParKopf.MessTexte.Kommentar = QStringLiteral("Führungsbahnen nach dem Nachschaben");
    rec().ParKopf.MessTexte.Messart = QStringLiteral("LUNQAR-") + ArtTooltip(MessArt::Rechtwinkligkeit);
    FormDateiInfoP d(MessArt::Rechtwinkligkeit, QStringLiteral("Portal_Z_zu_X.R"));
    d.show();
    QTest::qWait(300);
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(d.grab().save(ordner + QStringLiteral("/squareness-file-info.png")));
}

} // namespace
