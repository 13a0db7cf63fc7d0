#pragma once
// Reading a file a user named, for every loader: the file is opened without
// waiting, so a FIFO (whose open waits for a writer) or a device never holds
// the program, and it is read only when the open descriptor is a regular
// file. A folder, a FIFO, a device or a socket at the path is KeineDatei;
// a symbolic link is followed, a loop of links is Unlesbar (the system's
// error). Nothing is created at the path.
#include <QByteArray>
#include <QString>

namespace lunqar {

enum class LeseBefund {
    Gelesen,     // a regular file: bytes holds its start, laenge its length
    Fehlt,       // no such file (nor folder on the way)
    KeineDatei,  // something at the path that is no regular file
    ZuGross,     // a regular file longer than any the caller can take: laenge its length, nothing read
    ZuKurz,      // a regular file shorter than any the caller can take (empty too): laenge its length, nothing kept
    Unlesbar,    // it cannot be opened or read: fehlerNr, fehlerText
};

struct DateiInhalt {
    LeseBefund befund = LeseBefund::Fehlt;
    QByteArray bytes;    // at most the number of bytes asked for
    qint64 laenge = 0;   // the file's length when it was opened
    int fehlerNr = 0;    // Unlesbar: the system's error number
    QString fehlerText;  // and its words (DateiFehlerText, core/datei_fehler.h)
};

// Reads at most grenze bytes from the start of the file at pfad. A file
// longer than hoechstens bytes, the longest the caller can take in any form
// (by default grenze), is ZuGross: a file picked by mistake, or a sparse one
// of gigabytes, is named as too large, never read. One shorter than
// mindestens bytes, the shortest the caller can take in any form (an empty
// file, a record cut off), is ZuKurz: it is named itself, before anything
// that belongs to it is looked at or a question about its layout is asked.
DateiInhalt DateiLesen(const QString& pfad, qint64 grenze, qint64 hoechstens = -1, qint64 mindestens = 0);

// What every loader's box says of a file it could not read, naming it:
// "File not found: <path>" (text 8288), "<path> is not a file but a folder or
// a special file." (8052), "<path>: Too large for a file of this kind" (8001
// and 8723), "<path>: Empty file" (8725), "<path>: Too short for a file of
// this kind" (8724), or "<path>: <the cause>" (8001). Empty for a file that
// was read.
QString LeseFehlerText(const QString& pfad, const DateiInhalt& d);

// The number the title of that box quotes (FehlerTitel, core/formate.h), one
// per cause in every loader: 53 for a file that is not there or is no file,
// 75 for one the system refuses, 0 for one the loader refuses for its
// length, as for anything else it finds in a file's bytes.
int LeseFehlerNummer(const DateiInhalt& d);

} // namespace lunqar
