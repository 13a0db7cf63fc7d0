#pragma once
// A serial device for the distance meter's tests that answers by script: the
// n-th command written gets the n-th entry's pieces, each arriving a given
// time after the command went out, on a clock of the device's own that only
// the waits move. It notes every write, opening and closing with its time,
// so that a test sees what went over the wire and when. Like a serial port,
// it loses what arrives while it is closed and what it held unread at a
// closing.
#include "instruments/anschluss.h"
#include "instruments/serial_port.h"

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace lunqar::test {

class SkriptAnschluss : public Anschluss {
public:
    struct Stueck {
        double nach = 0; // seconds after its command was written
        QByteArray bytes;
    };
    struct Geschrieben {
        double um = 0;
        QByteArray bytes;
    };

    // Each device starts its clock somewhere else, so that a time of one
    // compared with another's is far off.
    SkriptAnschluss()
        : m_kennung(naechsteKennung()), m_jetzt(1000.0 * double(m_kennung % 1000 + 1))
    {
    }

    // The replies, by the order of the commands written; a command beyond
    // the script, or with an empty entry, gets none.
    std::vector<std::vector<Stueck>> antworten;
    // What an opening answers (0: it opens).
    int oeffnenFehler = 0;
    // Reported once by the next fehlerAbholen().
    int lesefehler = 0;

    std::vector<Geschrieben> geschrieben;
    std::vector<double> geoeffnetUm;
    std::vector<double> geschlossenUm;

    // Bytes that arrive now, asked or not.
    void ankommen(const QByteArray& bytes) { m_faellig.push_back({m_jetzt, bytes}); faellige(); }
    // Time passes with nobody waiting.
    void vergehen(double sekunden) { m_jetzt += sekunden; faellige(); }
    QByteArray befehle() const
    {
        QByteArray alle;
        for (const Geschrieben& g : geschrieben)
            alle += g.bytes;
        return alle;
    }

    int oeffnen(int, const PortEinstellungen&) override
    {
        schliessen();
        if (oeffnenFehler != 0)
            return oeffnenFehler;
        m_offen = true;
        geoeffnetUm.push_back(m_jetzt);
        return 0;
    }
    void schliessen() override
    {
        if (!m_offen)
            return;
        faellige();
        m_offen = false;
        m_eingang.clear();
        geschlossenUm.push_back(m_jetzt);
    }
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("skript"); }
    quint64 kennung() const override { return m_kennung; }

    QByteArray lesen() override
    {
        faellige();
        return std::exchange(m_eingang, QByteArray());
    }
    int anzahl() const override { return int(m_eingang.size()); }
    bool schreiben(const QByteArray& daten) override
    {
        const std::size_t n = geschrieben.size();
        geschrieben.push_back({m_jetzt, daten});
        if (n < antworten.size())
            for (const Stueck& s : antworten[n])
                m_faellig.push_back({m_jetzt + s.nach, s.bytes});
        return true;
    }
    int fehlerAbholen() override { return std::exchange(lesefehler, 0); }

    double jetzt() const override { return m_jetzt; }
    void aufDatenWarten(double sekunden) override
    {
        const qsizetype vorher = m_eingang.size();
        double bis = m_jetzt + sekunden;
        for (const Lieferung& l : m_faellig)
            bis = std::min(bis, std::max(l.um, m_jetzt));
        m_jetzt = bis;
        faellige();
        if (m_eingang.size() > vorher)
            emit datenDa();
    }
    void pausieren(double sekunden) override
    {
        m_jetzt += std::max(sekunden, 0.0);
        faellige();
    }

private:
    struct Lieferung {
        double um = 0;
        QByteArray bytes;
    };
    static quint64 naechsteKennung()
    {
        // Far from the models' numbers, which count from 1.
        static quint64 n = 1u << 20;
        return ++n;
    }
    // What is due arrives, in order; on a closed port it is lost.
    void faellige()
    {
        std::stable_sort(m_faellig.begin(), m_faellig.end(),
                         [](const Lieferung& a, const Lieferung& b) { return a.um < b.um; });
        while (!m_faellig.empty() && m_faellig.front().um <= m_jetzt) {
            if (m_offen)
                m_eingang += m_faellig.front().bytes;
            m_faellig.erase(m_faellig.begin());
        }
    }

    quint64 m_kennung;
    double m_jetzt;
    bool m_offen = false;
    QByteArray m_eingang;
    std::vector<Lieferung> m_faellig;
};

// A port control over a scripted device, the device kept at hand.
struct SkriptPort {
    SkriptAnschluss* geraet = new SkriptAnschluss;
    SerialPortControl port{std::unique_ptr<Anschluss>(geraet)};
    SkriptPort()
    {
        port.setPortNummer(3);
        port.setSettings(QStringLiteral("9600,N,8,1"));
    }
};

} // namespace lunqar::test
