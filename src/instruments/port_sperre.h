#pragma once
// The lock files the serial layer leaves in the system's lock folder
// ("LCK..pts_5" for /dev/pts/5), one per device name, shared by every
// process on the machine. A program that ends without closing its port (a
// crash, a kill) leaves its file behind; the serial layer takes it for held
// while a live process of the same name has the recorded process number and
// the file is younger than 30 s. On a busy machine process numbers come round
// within a minute, and terminal numbers are handed out again at once, so a
// leftover file can lock a device nobody uses.
#include <QString>
#include <QtGlobal>

namespace lunqar {

// When the process with the number started, in ms since the epoch; -1 when
// unknown.
qint64 prozessStart(qint64 pid);

// The lock file of the device that exists now, or an empty text.
QString sperrDatei(const QString& geraetPfad);

// Removes the device's lock file when it is proven left over: the recorded
// process is gone, or the process that has its number now started after the
// file was written. A lock of a process that may still hold the device is
// never touched. True when a file was removed.
bool verwaisteSperreEntfernen(const QString& geraetPfad);

} // namespace lunqar
