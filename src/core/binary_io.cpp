/*
 * Serialises record fields as little-endian bytes and converts dates to and from the OLE day
 * count. BinSchreiber appends to its own array. BinLeser advances m_pos through a referenced
 * array, and each read first calls platz(). A failure there sticks, so a short buffer yields zeros
 * and ok() false instead of reading past the end.
 */
#include "core/binary_io.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace lunqar {

void BinSchreiber::i16(qint16 v)
{
    char b[2];
    qToLittleEndian<qint16>(v, b);
    m_daten.append(b, 2);
}

void BinSchreiber::i32(qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    m_daten.append(b, 4);
}

void BinSchreiber::f64(double v)
{
    quint64 bits;
    // The bit pattern of the double is copied whole, so byte swapping acts on its IEEE bits and
    // not on a converted value.
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    m_daten.append(b, 8);
}

bool BinLeser::platz(qsizetype n)
{
    // Comparing n with the bytes left avoids overflowing m_pos + n. Once m_ok is false, every
    // later read fails too.
    if (!m_ok || m_pos < 0 || n > m_daten.size() - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

qint16 BinLeser::i16()
{
    if (!platz(2))
        return 0;
    const qint16 v = qFromLittleEndian<qint16>(m_daten.constData() + m_pos);
    m_pos += 2;
    return v;
}

qint32 BinLeser::i32()
{
    if (!platz(4))
        return 0;
    const qint32 v = qFromLittleEndian<qint32>(m_daten.constData() + m_pos);
    m_pos += 4;
    return v;
}

double BinLeser::f64()
{
    if (!platz(8))
        return 0.0;
    const quint64 bits = qFromLittleEndian<quint64>(m_daten.constData() + m_pos);
    m_pos += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

namespace {
const QDate kOleEpoche(1899, 12, 30);
constexpr double kMsProTag = 86400000.0;
} // namespace

double datumZuOle(const QDateTime& t)
{
    // An invalid time gives 0.0, the epoch itself.
    if (!t.isValid())
        return 0.0;
    const double tage = static_cast<double>(kOleEpoche.daysTo(t.date()));
    const double bruch = t.time().msecsSinceStartOfDay() / kMsProTag;
    // Before the epoch the whole part is negative and the fraction still
    // counts forward: -1.25 is 29 December 1899, 06:00.
    return tage >= 0 ? tage + bruch : tage - bruch;
}

std::optional<OleTag> oleTag(double ole)
{
    if (!std::isfinite(ole) || std::fabs(ole) > 2958466.0) // beyond 31 December 9999
        return std::nullopt;
    const double ganz = std::trunc(ole);
    double bruch = std::fabs(ole - ganz);
    qint64 ms = std::llround(bruch * kMsProTag);
    qint64 tage = static_cast<qint64>(ganz);
    // Rounding a fraction just below one day gives 86400000 ms, which carries into the day, away
    // from the epoch for negative dates. Example: 0.99999999999 becomes day 1 at 0 ms.
    if (ms >= 86400000) {
        ms -= 86400000;
        tage += ole >= 0 ? 1 : -1;
    }
    return OleTag{kOleEpoche.addDays(tage), static_cast<int>(ms)};
}

QDateTime oleZuDatum(double ole)
{
    const std::optional<OleTag> t = oleTag(ole);
    if (!t)
        return QDateTime();
    return QDateTime(t->datum, QTime::fromMSecsSinceStartOfDay(t->ms));
}

double jetztOle()
{
    return datumZuOle(QDateTime::currentDateTime());
}

} // namespace lunqar
