/*
 * Implements the line framer. einlesen looks for each CR in an arrival, copies what still fits
 * into the fixed buffer while counting every byte of the pending line, and closes the line at the
 * CR through abschliessen. ruhe closes pending text after a quiet spell; m_nachCr carries a CR
 * across arrivals, so the LF after it is skipped.
 */
#include "remote/tcp_rahmen.h"

#include <algorithm>
#include <cstring>

namespace lunqar {

bool TcpZeilenRahmen::abschliessen(TcpZeile& zeile)
{
    const qint64 laenge = m_laenge;
    // The counter is cleared first, so the next line starts empty even when this one is dropped.
    m_laenge = 0;
    // 0 bytes is an empty line, 1 a lone byte: neither is answered.
    if (laenge <= 1)
        return false;
    // Example: 25 bytes seen keeps 20 and marks the line as too long.
    const qsizetype behalten = qsizetype(std::min<qint64>(laenge, MaxZeichen));
    zeile.text = QByteArray(m_puffer, behalten);
    zeile.zuLang = laenge > MaxZeichen;
    return true;
}

void TcpZeilenRahmen::einlesen(const char* daten, qsizetype n, QList<TcpZeile>& zeilen)
{
    qsizetype i = 0;
    while (i < n) {
        // The LF that follows a CR is skipped, even at the start of the next arrival.
        if (m_nachCr) {
            m_nachCr = false;
            if (daten[i] == '\n') {
                ++i;
                continue;
            }
        }
        const void* cr = std::memchr(daten + i, '\r', size_t(n - i));
        const qsizetype ende = cr ? qsizetype(static_cast<const char*>(cr) - daten) : n;
        // Bytes i..ende-1 belong to the pending line; keep what still fits.
        const qsizetype stueck = ende - i;
        // Once the buffer is full, bytes are still counted but no longer stored.
        if (m_laenge < MaxZeichen) {
            const qsizetype platz = qsizetype(MaxZeichen - m_laenge);
            std::memcpy(m_puffer + m_laenge, daten + i, size_t(std::min(platz, stueck)));
        }
        m_laenge += stueck;
        i = ende;
        if (cr) {
            ++i;
            m_nachCr = true;
            TcpZeile zeile;
            if (abschliessen(zeile))
                zeilen.append(std::move(zeile));
        }
    }
}

bool TcpZeilenRahmen::ruhe(TcpZeile& zeile)
{
    // Nothing pending gives no line; otherwise the same length rules apply as at a CR.
    if (m_laenge == 0)
        return false;
    return abschliessen(zeile);
}

void TcpZeilenRahmen::zuruecksetzen()
{
    m_laenge = 0;
    m_nachCr = false;
}

} // namespace lunqar
