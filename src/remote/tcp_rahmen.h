#pragma once
// Framing of the remote-control requests. TCP is a byte stream: a request may
// arrive in pieces, several may arrive in one segment, and a peer may send
// anything. One framer per connection turns the stream into request lines:
//
//  - CR ends a line; a LF right after a CR is dropped, also when it arrives
//    in the next segment; bytes after the line end start the next line.
//  - A text without CR counts as one line once the peer has been quiet for
//    RuheMs (the server calls ruhe() then): a bare command still works.
//  - Empty lines and a single byte taken alone are dropped without a reply.
//  - Only the first MaxZeichen bytes of a line are kept; a longer line is
//    marked, and the rest is dropped up to its CR. The framer never holds
//    more than MaxZeichen bytes, whatever the peer sends.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace lunqar {

struct TcpZeile {
    QByteArray text;        // the line without its CR, at most MaxZeichen bytes
    bool zuLang = false;    // the line had more than MaxZeichen bytes
};

class TcpZeilenRahmen {
public:
    static constexpr int MaxZeichen = 20;
    static constexpr int RuheMs = 50;

    // Takes the bytes of one arrival and appends every completed line.
    void einlesen(const char* daten, qsizetype n, QList<TcpZeile>& zeilen);
    void einlesen(const QByteArray& daten, QList<TcpZeile>& zeilen)
    {
        einlesen(daten.constData(), daten.size(), zeilen);
    }
    // The peer has been quiet for RuheMs: a pending text without CR becomes
    // a line. True when one was completed (a dropped text gives false).
    bool ruhe(TcpZeile& zeile);
    // True while a started line waits for its CR (the quiet timer should run).
    bool offen() const { return m_laenge > 0; }
    void zuruecksetzen();

private:
    // Ends the pending line; true when it is long enough to be answered.
    bool abschliessen(TcpZeile& zeile);

    char m_puffer[MaxZeichen] = {};
    qint64 m_laenge = 0;     // bytes of the pending line seen so far (kept or not)
    bool m_nachCr = false;   // the last byte taken was a CR: a LF now is dropped
};

} // namespace lunqar
