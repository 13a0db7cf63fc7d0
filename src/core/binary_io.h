#pragma once
// Little-endian field-by-field reading and writing of the measurement files'
// records, and the OLE date of the file formats (days since 30 December 1899).
#include "core/codepage.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <optional>

namespace lunqar {

// Appends fields to a byte array.
class BinSchreiber {
public:
    explicit BinSchreiber(qsizetype reserve = 0) { m_daten.reserve(reserve); }

    void i16(qint16 v);
    void i32(qint32 v);
    void f64(double v);
    void roh(const char* p, qsizetype n) { m_daten.append(p, n); }
    template <std::size_t N>
    void text(const FestText<N>& t) { m_daten.append(t.bytes.data(), static_cast<qsizetype>(N)); }
    template <std::size_t N>
    void f64Feld(const std::array<double, N>& a)
    {
        for (double v : a)
            f64(v);
    }

    const QByteArray& daten() const { return m_daten; }
    QByteArray nehmen() { return std::move(m_daten); }
    qsizetype groesse() const { return m_daten.size(); }

private:
    QByteArray m_daten;
};

// Reads fields in order from a byte array. Reading past the end yields zeros
// and marks the reader as failed; callers check the length first and `ok()`
// after.
class BinLeser {
public:
    explicit BinLeser(const QByteArray& daten, qsizetype start = 0) : m_daten(daten), m_pos(start) {}
    // The reader keeps a reference to the bytes: a temporary would be gone
    // before the first read.
    explicit BinLeser(QByteArray&&, qsizetype = 0) = delete;

    qint16 i16();
    qint32 i32();
    double f64();
    template <std::size_t N>
    void text(FestText<N>& t)
    {
        if (!platz(static_cast<qsizetype>(N))) {
            t = FestText<N>();
            return;
        }
        for (std::size_t i = 0; i < N; ++i)
            t.bytes[i] = m_daten[m_pos + static_cast<qsizetype>(i)];
        m_pos += static_cast<qsizetype>(N);
    }
    template <std::size_t N>
    void f64Feld(std::array<double, N>& a)
    {
        for (double& v : a)
            v = f64();
    }

    qsizetype pos() const { return m_pos; }
    bool ok() const { return m_ok; }
    bool amEnde() const { return m_pos == m_daten.size(); }

private:
    bool platz(qsizetype n);

    const QByteArray& m_daten;
    qsizetype m_pos;
    bool m_ok = true;
};

// OLE dates: days since 30 December 1899 00:00, the fraction the time of day
// (local time, as the files have always held it). For dates before the epoch
// the fraction counts forward from the day, as OLE does.
double datumZuOle(const QDateTime& t);
QDateTime oleZuDatum(double ole);
// The calendar day and the milliseconds into it that oleZuDatum() puts into
// its local time; nullopt where it gives an invalid time. A long series of
// times needs no time-zone look-up for each.
struct OleTag {
    QDate datum;
    int ms = 0;
};
std::optional<OleTag> oleTag(double ole);
double jetztOle();

} // namespace lunqar

namespace lunqar {

// Reads a whole record from its disk form. A buffer that is not exactly the
// record's disk size is refused and the target is left untouched.
template <class R>
bool recordLesen(R& ziel, const QByteArray& daten)
{
    if (daten.size() != R::DiskGroesse)
        return false;
    R neu;
    BinLeser l(daten);
    neu.lesen(l);
    if (!l.ok() || !l.amEnde())
        return false;
    ziel = std::move(neu);
    return true;
}

// Writes a record's disk form: exactly R::DiskGroesse bytes.
template <class R>
QByteArray recordSchreiben(const R& quelle)
{
    BinSchreiber s(R::DiskGroesse);
    quelle.schreiben(s);
    Q_ASSERT(s.groesse() == R::DiskGroesse);
    return s.nehmen();
}

} // namespace lunqar

// Declares the disk-form interface of a record type: its size, field-wise
// reader and writer, the whole-buffer forms and member-wise equality.
#define LUNQAR_DISK_RECORD(Typ, groesse)                                            \
    static constexpr qsizetype DiskGroesse = groesse;                               \
    void lesen(::lunqar::BinLeser& l);                                              \
    void schreiben(::lunqar::BinSchreiber& s) const;                                \
    bool lesen(const QByteArray& daten) { return ::lunqar::recordLesen(*this, daten); } \
    QByteArray schreiben() const { return ::lunqar::recordSchreiben(*this); }       \
    bool operator==(const Typ&) const = default;
