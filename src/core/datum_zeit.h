#pragma once
// A point's date and time as the program writes them for a reader (the
// position export, the position protocol's table): "dd.mm.yyyy / hh:mm:ss",
// or with a two-digit year, where "/" and ":" are the date and time
// separators of the user's regional settings (Regionaleinstellungen(),
// core/formate.h), looked up once per text.
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <limits>

namespace lunqar {

// The time separator of the user's regional settings (":" in most, "." in
// Finnish): what a pattern's ":" prints as wherever a time is written for a
// reader (the protocols' file and print times, the position series' span).
QChar RegionalerZeittrenner();

class DatumZeitText {
public:
    enum class Jahr { VierStellen, ZweiStellen };
    explicit DatumZeitText(Jahr jahr = Jahr::VierStellen);

    QString text(const QDateTime& d) const;
    // The date and time of an OLE date appended to s; false, with nothing
    // appended, when it holds none (LeerWert, not a date). A series runs for
    // hours, a point every second: asking the local time for each point
    // costs more than the rest of an export (12-500 ms for 29,999 points,
    // depending on the zone). It is asked once per calendar day instead: a
    // day without a change of the clock (summer time) keeps every time of
    // day as it stands, the others go through QDateTime.
    bool anhaengen(QString& s, double ole);

private:
    void anhaengen(QString& s, const QDate& t, int h, int m, int sek) const;
    bool tagOhneUmstellung(const QDate& t);

    Jahr m_jahr;
    QChar m_datum;
    QChar m_zeit;
    qint64 m_tagGeprueft = std::numeric_limits<qint64>::min();
    bool m_tagOhne = false;
};

} // namespace lunqar
