#pragma once
// A power control that answers from a script: the n-th command written gets
// the n-th step's bytes (any bytes: cut, damaged, with noise, in pieces)
// after the step's delay, or nothing. It runs on a clock of its own, as the
// instruments' model does, so a transaction with time-outs takes no real
// time; it records what was written, the openings and the closings, and can
// refuse an opening or a write or report a device error.
#include "instruments/anschluss.h"
#include "instruments/level_com.h"
#include "instruments/serial_port.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <memory>
#include <utility>
#include <stdexcept>

namespace lunqar::test {

// A reply as the transmitter frames it: start byte, text, its two check
// digits (the 16-bit sum's complement, upper case), end byte.
inline QByteArray levelAntwort(const QByteArray& inhalt, char start = 0x02)
{
    QByteArray t = QByteArray(1, start) + inhalt;
    int s = 0;
    for (char c : t)
        s += quint8(c);
    const int c = 255 - s % 256;
    static const char hex[] = "0123456789ABCDEF";
    return t.append(hex[c / 16]).append(hex[c % 16]).append(char(0x03));
}

// The same reply with its check digits made wrong (the last one moved on).
inline QByteArray falschGeprueft(const QByteArray& antwort)
{
    QByteArray a = antwort;
    char& d = a[a.size() - 2];
    d = d == '0' ? '1' : '0';
    return a;
}

struct Schritt {
    Schritt() = default;
    Schritt(QByteArray b, double n = 0.01, QByteArray r = {}, double rn = 0)
        : bytes(std::move(b)), nach(n), rest(std::move(r)), restNach(rn)
    {
    }
    QByteArray bytes;   // empty: the command is not answered
    double nach = 0.01; // seconds after the command
    // A second piece, `rest`, `restNach` seconds after the first.
    QByteArray rest;
    double restNach = 0;
    // More pieces: seconds after the command, bytes.
    QList<std::pair<double, QByteArray>> weitere;
};

class SkriptAnschluss : public Anschluss {
public:
    QList<Schritt> schritte;
    // What the next opening answers (0: it opens).
    int oeffnenFehler = 0;
    // The write of this number (from 1) fails; -1 none.
    int schreibFehlerBei = -1;
    // Once the clock passed `geraeteFehlerAb`, the device reports this
    // error once.
    double geraeteFehlerAb = -1;
    int geraeteFehler = 0;

    // What the program did.
    QList<QByteArray> geschrieben;
    int oeffnungen = 0;
    int schliessungen = 0;

    int oeffnen(int, const PortEinstellungen&) override
    {
        schliessen();
        ++oeffnungen;
        if (oeffnenFehler != 0)
            return oeffnenFehler;
        m_offen = true;
        return 0;
    }
    void schliessen() override
    {
        if (!m_offen)
            return;
        m_offen = false;
        ++schliessungen;
    }
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("skript"); }
    quint64 kennung() const override { return 7001; }

    QByteArray lesen() override
    {
        ankommen();
        return std::exchange(m_bereit, {});
    }
    int anzahl() const override
    {
        int n = int(m_bereit.size());
        for (const Lieferung& l : m_unterwegs)
            if (l.um <= m_jetzt)
                n += int(l.bytes.size());
        return n;
    }
    bool schreiben(const QByteArray& daten) override
    {
        geschrieben << daten;
        const int nr = int(geschrieben.size());
        if (nr == schreibFehlerBei)
            return false;
        if (nr <= schritte.size()) {
            const Schritt& s = schritte[nr - 1];
            if (!s.bytes.isEmpty())
                m_unterwegs << Lieferung{m_jetzt + s.nach, s.bytes};
            if (!s.rest.isEmpty())
                m_unterwegs << Lieferung{m_jetzt + s.nach + s.restNach, s.rest};
            for (const auto& [nach, bytes] : s.weitere)
                m_unterwegs << Lieferung{m_jetzt + nach, bytes};
        }
        return true;
    }
    int fehlerAbholen() override
    {
        if (geraeteFehlerAb >= 0 && m_jetzt >= geraeteFehlerAb) {
            geraeteFehlerAb = -1;
            m_fehler = geraeteFehler;
        }
        return std::exchange(m_fehler, 0);
    }

    double jetzt() const override { return m_jetzt; }
    void aufDatenWarten(double sekunden) override
    {
        double bis = m_jetzt + std::max(sekunden, 0.0);
        for (const Lieferung& l : m_unterwegs)
            if (l.um > m_jetzt && l.um < bis)
                bis = l.um;
        vorruecken(bis);
        if (anzahl() > 0)
            emit datenDa();
    }
    void pausieren(double sekunden) override { vorruecken(m_jetzt + std::max(sekunden, 0.0)); }

private:
    struct Lieferung {
        double um;
        QByteArray bytes;
    };
    void vorruecken(double bis)
    {
        // A transaction that does not end would hang the program: a test
        // fails instead of waiting.
        if (++m_warten > 100000 || bis > 10000)
            throw std::runtime_error("the transaction does not end");
        m_jetzt = std::max(m_jetzt, bis);
    }
    void ankommen()
    {
        std::stable_sort(m_unterwegs.begin(), m_unterwegs.end(),
                         [](const Lieferung& a, const Lieferung& b) { return a.um < b.um; });
        while (!m_unterwegs.isEmpty() && m_unterwegs.first().um <= m_jetzt)
            m_bereit += m_unterwegs.takeFirst().bytes;
    }

    bool m_offen = false;
    double m_jetzt = 100;
    QByteArray m_bereit;
    QList<Lieferung> m_unterwegs;
    int m_fehler = 0;
    int m_warten = 0;
};

// A power control's port over a script, opened as the program opens it.
// Time-outs count as the callers give them (the suite's factor for a busy
// machine is of no use on a clock of the script's own).
struct SkriptPort {
    double faktor = std::exchange(instrumente().antwortFaktor, 1.0);
    SkriptAnschluss* geraet;
    SerialPortControl port;
    LevelStatus r;

    SkriptPort() : SkriptPort(std::make_unique<SkriptAnschluss>()) {}
    explicit SkriptPort(std::unique_ptr<SkriptAnschluss> a) : geraet(a.get()), port(std::move(a)) {}
    ~SkriptPort() { instrumente().antwortFaktor = faktor; }
    SkriptPort(const SkriptPort&) = delete;
    SkriptPort& operator=(const SkriptPort&) = delete;

    int oeffnen() { return LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), r); }
    int befehl(const QString& text, int paramNr, double timeout = 1.0)
    {
        return LevelBefehl(port, text, timeout, r, -1, paramNr);
    }
};

} // namespace lunqar::test
