#pragma once
// The path of a measurement document. A header keeps 75 characters of it (all
// its file record holds); the full path chosen is kept beside it and used as
// long as the header still holds the bytes it was given, so a long path is
// cut in the record only: never in the file written, the window's title, the
// protocol, the file-info dialog or the name save-as proposes. The bytes are
// compared, not the text: a language changed meanwhile reads the field in
// another code page, and it still names the same file.
#include "core/codepage.h"
#include "core/records_g.h"

#include <QString>

namespace lunqar {

class DokumentPfad {
public:
    // The full path while the header field still holds what setzen() put
    // there, else what the header field holds.
    QString lesen(const FestText<75>& imKopf) const
    {
        if (!voll_.isEmpty() && imKopf.bytes == feld_.bytes)
            return voll_;
        return imKopf.text();
    }
    // The header field gets the path's first 75 characters.
    void setzen(FestText<75>& imKopf, const QString& pfad)
    {
        voll_ = pfad;
        imKopf = pfad;
        feld_ = imKopf;
    }

private:
    QString voll_;
    FestText<75> feld_;
};

// The file name part of a stored path (after the last "\" or "/").
QString DateiNameVon(const QString& pfad);

// The file name a protocol and its print dialog show for a header's stored
// path: empty for a measurement never loaded or saved (DateiStatus 0) or a
// path that names no file (a file mask).
QString DruckDateiTitel(const DateiStand& stand, const QString& pfad);

} // namespace lunqar
