// The pictures of the documentation taken with the set-up of the settings tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "settings/dialog_t_fixture.h"

#include <QDir>

namespace lunqar::test {
namespace {

// The picture of the documentation (make screenshot): the instrument tab.
TEST_F(TDialog, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    FormOptionsT d;
    zeigen(d);
    QTest::qWait(300);
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(d.grab().save(ordner + QStringLiteral("/settings-remote.png")));
}

} // namespace
} // namespace lunqar::test
