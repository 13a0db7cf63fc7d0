#pragma once
// Text fields as a file written under another code page holds them, for the
// tests that open such a file and save it again: bytes put straight into a
// field, a field's bytes as the file holds them, and the file-info dialog of
// save-as answered with or without an edit. And a text of the user's (a
// path in their folder) as a field of the file holds it.
#include "common/test_support.h"
#include "core/codepage.h"
#include "core/ui/datei_info_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace lunqar::test {

// Chinese typed under code page 936: the GBK pair EC D6 (a character of
// 936) five times, which code page 932 does not define, then plain ASCII.
inline const QByteArray kGbkNicht932 = QByteArray("\xEC\xD6\xEC\xD6\xEC\xD6\xEC\xD6\xEC\xD6 X1");

// The N bytes of a field holding b, filled up with blanks.
inline QByteArray feldBytes(const QByteArray& b, int n)
{
    return b.leftJustified(n, ' ', true);
}

// A text as a file's field of n bytes holds it, and as the record shows it
// (trailing blanks dropped): in the code page of the language in use, cut
// after the last whole character that fits. A path in a user's folder may
// hold characters that code page has not ("?"), or that take two bytes.
inline QByteArray feldAus(const QString& text, int n)
{
    return feldBytes(zuAnsiFeld(text, std::size_t(n)), n);
}
inline QString feldText(const QString& text, int n)
{
    QByteArray b = zuAnsiFeld(text, std::size_t(n));
    while (b.endsWith(' '))
        b.chop(1);
    return ausAnsi(b);
}

template <std::size_t N>
void bytesSetzen(FestText<N>& feld, const QByteArray& b)
{
    const QByteArray voll = feldBytes(b, static_cast<int>(N));
    std::copy(voll.cbegin(), voll.cend(), feld.bytes.begin());
}

// Answers the next file-info dialog of that name with Save; with feld 0, 1
// or 2 (designation, operator, comment) that field is typed over first.
inline void dateiInfoSpeichern(const QString& dialog, int feld = -1, const QString& text = {})
{
    amModalenDialog(dialog, [feld, text](QWidget* w) {
        auto* d = qobject_cast<ui::DateiInfoDialog*>(w);
        if (!d)
            return;
        if (feld >= 0)
            d->textFeld(feld)->setText(text);
        d->befehl(0)->click();
    });
}

} // namespace lunqar::test
