#pragma once
// A date and time as the program writes them for a reader, in one of two
// forms, with the separators of the user's regional settings
// (Regionaleinstellungen(), core/formate.h), looked up once per text:
// - Export (the position export's points and file date): "dd.mm.yyyy / hh:mm:ss",
//   where "/" is the regional date separator and ":" the time separator;
// - Druck (every printed page: the position table's points, the span of the
//   series, the file and print times of every protocol): "dd.mm.yy hh:mm:ss",
//   the date and the time apart by a blank as in every regional date-time
//   form (the date separator between them reads as a range in Swedish "-"
//   or as a stray dot in German "."), ":" the time separator.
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
    enum class Form { Export, Druck };
    explicit DatumZeitText(Form form = Form::Export);

    QString text(const QDateTime& d) const;
    // The fields as given appended to s (a stored stamp's, which need not
    // make a valid date).
    void anhaengen(QString& s, int jahr, int monat, int tag, int h, int m, int sek) const;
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

    Form m_form;
    QChar m_datum;
    QChar m_zeit;
    qint64 m_tagGeprueft = std::numeric_limits<qint64>::min();
    bool m_tagOhne = false;
};

} // namespace lunqar
