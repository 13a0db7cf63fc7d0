#pragma once
// What the server made of a byte stream, as it happened, and whether that is
// what the framing rule makes of the stream. A machine that holds the program
// or its client for 50 ms inside a stream makes a pause there, which rightly
// ends a text without CR: a test that counts the replies owed for a stream
// counts them from the lines the server handed on, and checks those lines
// against the rule with the pauses where the server saw them.
#include "remote/tcp_server.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace lunqar::test {

struct RahmenEreignis {
    QByteArray text;
    bool zuLang = false;
    bool ruhe = false;     // ended by the peer's quiet, not by a CR
    bool still = false;    // a quiet that ended a single byte: no line
};

// Whether the events are what the framing rule makes of the stream with the
// peer's quiet falling where the events say: CR ends a line (a LF right
// after it dropped), a line of at least two bytes is handed on with its
// first MaxZeichen bytes, a quiet ends the pending text the same way. Where a
// quiet could have fallen at more than one place, each is tried. Worked out
// apart from the framer.
inline bool rahmenPasst(const QByteArray& strom, qsizetype pos, qint64 laenge, QByteArray text, bool nachCr,
                        const QList<RahmenEreignis>& ev, qsizetype e)
{
    constexpr int Max = TcpZeilenRahmen::MaxZeichen;
    for (;; ++pos) {
        if (e < ev.size() && ev[e].ruhe && laenge > 0) {
            const RahmenEreignis& q = ev[e];
            const bool hier = q.still ? laenge == 1 : laenge >= 2 && q.text == text && q.zuLang == (laenge > Max);
            if (hier && rahmenPasst(strom, pos, 0, QByteArray(), false, ev, e + 1))
                return true;
        }
        if (pos == strom.size())
            break;
        const char b = strom[pos];
        if (nachCr && b == '\n') {
            nachCr = false;
            continue;
        }
        nachCr = false;
        if (b == '\r') {
            if (laenge >= 2) {
                if (e >= ev.size() || ev[e].ruhe || ev[e].text != text || ev[e].zuLang != (laenge > Max))
                    return false;
                ++e;
            }
            laenge = 0;
            text.clear();
            nachCr = true;
        } else {
            if (text.size() < Max)
                text += b;
            ++laenge;
        }
    }
    return e == ev.size();
}

// Watches a server: every line it hands on, and every time its quiet timer
// ends a pending text (the timer seen through an event filter, so a line the
// quiet gives is told from one a CR gives).
class RahmenZeuge : public QObject {
public:
    explicit RahmenZeuge(TcpServer& server)
    {
        for (QTimer* t : server.findChildren<QTimer*>())
            if (t->interval() == TcpZeilenRahmen::RuheMs)
                m_ruhe = t;
        if (m_ruhe) {
            m_ruhe->installEventFilter(this);
            connect(m_ruhe, &QTimer::timeout, this, [this] {
                // The server's own slot ran first: it gave a line or none.
                if (m_zeileImRuhe == ereignisse.size())
                    ereignisse.push_back({QByteArray(), false, true, true});
                m_zeileImRuhe = -1;
            });
        }
        connect(&server, &TcpServer::zeileEmpfangen, this, [this](const TcpZeile& z) {
            ereignisse.push_back({z.text, z.zuLang, m_zeileImRuhe >= 0, false});
        });
    }
    bool gefunden() const { return m_ruhe != nullptr; }
    // Whether the lines so far are the whole stream's.
    bool passt(const QByteArray& strom) const { return rahmenPasst(strom, 0, 0, QByteArray(), false, ereignisse, 0); }
    // Lines handed on (each owed one reply).
    qsizetype zeilen() const
    {
        return ereignisse.size() - std::count_if(ereignisse.cbegin(), ereignisse.cend(),
                                                 [](const RahmenEreignis& e) { return e.still; });
    }
    // Pauses that ended a text.
    qsizetype pausen() const
    {
        return std::count_if(ereignisse.cbegin(), ereignisse.cend(), [](const RahmenEreignis& e) { return e.ruhe; });
    }
    QList<RahmenEreignis> ereignisse;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_ruhe && e->type() == QEvent::Timer)
            m_zeileImRuhe = ereignisse.size();
        return false;
    }

private:
    QTimer* m_ruhe = nullptr;
    qsizetype m_zeileImRuhe = -1;
};

} // namespace lunqar::test
