#pragma once
// Helpers shared by every test folder.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace lunqar::test {

// Absolute path of a file in the source tree (fixtures) and in the build's bin folder.
QString sourcePath(const QString& relative);
QString binPath(const QString& relative);

// Whole file as bytes; empty when it cannot be read.
QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);

} // namespace lunqar::test
