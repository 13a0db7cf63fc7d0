/*
 * Picks the folder for measurement files: a configured path that is not blank is used as given,
 * otherwise a folder beside the program when it can be created and written, else one under the
 * user's writable application data location.
 */
#include "position/position_ordner.h"

#include "core/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lunqar {

QString o_MessOrdner()
{
    const QString gesetzt = GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), QString());
    if (!gesetzt.trimmed().isEmpty())
        return gesetzt;
    const QString programm = QCoreApplication::applicationDirPath() + QStringLiteral("/LunqarFiles/");
    if (QDir().mkpath(programm) && QFileInfo(programm).isWritable())
        return programm;
    const QString benutzer =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/LunqarFiles/");
    QDir().mkpath(benutzer);
    return benutzer;
}

} // namespace lunqar
