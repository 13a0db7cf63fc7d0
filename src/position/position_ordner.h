#pragma once
#include <QString>

namespace lunqar {

// The measurement folder for the position files: the setting PfadMessFile of
// section LunqarInfo, else the folder "LunqarFiles" of the program (created
// when missing), or of the user's data folder when the program's folder
// cannot be written (an installed program).
QString o_MessOrdner();

} // namespace lunqar
