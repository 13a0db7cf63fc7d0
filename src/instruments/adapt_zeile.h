#pragma once
// The second diagnostic line of a measuring window while it measures
// adaptively: the readings taken so far, the time since the point began and
// the Y error reached. The straightness and the parallelism window show the
// same line.
#include <QString>

namespace lunqar {

// "Nmess:   12  ¦  MA-Zeit:   3.3 s  ¦  Y_ERR:   0.0012" in the dialogue
// language; the numbers keep their formats (0, 0.0, 0.0000) in every one.
QString AdaptDiagnoseZeile(int anzahl, double sekunden, double genauY);

} // namespace lunqar
