#pragma once
// The folder every picture of the documentation goes to: LUNQAR_SCREENSHOT_DIR
// (make screenshot sets it to docs/ of the source tree), else docs.
#include <QString>
#include <QtGlobal>

namespace lunqar::test {

inline QString bildOrdner()
{
    return qEnvironmentVariable("LUNQAR_SCREENSHOT_DIR", QStringLiteral("docs"));
}

} // namespace lunqar::test
