#pragma once
// A device whose wire a test writes out: what arrives when (pieces of
// replies, noise), which writes go, when the device reports an error, when
// the user stops the exchange. Its clock is its own and moves only with the
// program's waits, as the model's does (tools/modell), so a test reads the
// times at which commands went out exactly.
#include "instruments/anschluss.h"
#include "instruments/serial_port.h"

#include <QList>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace lunqar::test {

class SkriptGeraet : public Anschluss {
public:
    struct Stueck {
        double nach = 0; // seconds after the command went out
        QByteArray bytes;
    };
    struct Geschrieben {
        double um = 0;
        QByteArray bytes;
    };

    // What the instrument sends for the command written as the n-th (from
    // 0); nothing by default.
    std::function<QList<Stueck>(int n, const QByteArray& befehl)> antwort;
    // The error number an opening ends with (0: it opens).
    int oeffnenFehler = 0;
    // Writes that go; the ones after fail (the device went away).
    int schreibbar = std::numeric_limits<int>::max();
    // The user's stop: at that time a wait calls it.
    double stoppUm = -1;
    std::function<void()> stopp;

    // Bytes that arrive at `um` (absolute).
    void ankommen(double um, const QByteArray& bytes) { einreihen(um, bytes, 0); }
    // An error the device reports from `um` on (taken once).
    void fehler(double um, int nr) { einreihen(um, {}, nr); }

    const QList<Geschrieben>& geschrieben() const { return m_geschrieben; }
    double uhr() const { return m_jetzt; }
    void vergehen(double sekunden) { vorruecken(m_jetzt + sekunden); }
    int geoeffnet() const { return m_oeffnungen; }

    int oeffnen(int, const PortEinstellungen&) override
    {
        m_offen = oeffnenFehler == 0;
        m_oeffnungen += m_offen;
        return oeffnenFehler;
    }
    void schliessen() override { m_offen = false; }
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("skript"); }
    quint64 kennung() const override { return 1000; }

    QByteArray lesen() override
    {
        // A loop that reads on while its clock stands still never ends.
        if (++m_lesen > 1000000)
            throw std::runtime_error("the program reads on and on");
        return std::exchange(m_bereit, {});
    }
    int anzahl() const override { return int(m_bereit.size()); }
    bool schreiben(const QByteArray& daten) override
    {
        if (m_geschrieben.size() >= schreibbar)
            return false;
        const int n = int(m_geschrieben.size());
        m_geschrieben.append({m_jetzt, daten});
        if (antwort)
            for (const Stueck& s : antwort(n, daten))
                ankommen(m_jetzt + s.nach, s.bytes);
        return true;
    }
    int fehlerAbholen() override { return std::exchange(m_fehler, 0); }

    double jetzt() const override { return m_jetzt; }
    void aufDatenWarten(double sekunden) override
    {
        if (++m_waits > 100000 || m_jetzt > 10000)
            throw std::runtime_error("the program waits on and on");
        double ziel = m_jetzt + std::max(sekunden, 0.0);
        if (!m_bereit.isEmpty() || m_fehler)
            return;
        if (!m_kommt.isEmpty())
            ziel = std::min(ziel, m_kommt.first().um);
        if (stopp && stoppUm >= m_jetzt && stoppUm <= ziel) {
            vorruecken(stoppUm);
            stoppUm = -1;
            stopp();
            return;
        }
        const qsizetype vorher = m_bereit.size();
        vorruecken(ziel);
        if (m_bereit.size() > vorher)
            emit datenDa();
    }
    void pausieren(double sekunden) override { vorruecken(m_jetzt + std::max(sekunden, 0.0)); }

private:
    struct Kommt {
        double um;
        QByteArray bytes;
        int fehler;
    };
    void einreihen(double um, const QByteArray& bytes, int nr)
    {
        qsizetype i = 0;
        while (i < m_kommt.size() && m_kommt[i].um <= um)
            ++i;
        m_kommt.insert(i, {um, bytes, nr});
    }
    void vorruecken(double bis)
    {
        m_jetzt = std::max(m_jetzt, bis);
        while (!m_kommt.isEmpty() && m_kommt.first().um <= m_jetzt) {
            const Kommt k = m_kommt.takeFirst();
            if (k.fehler && !m_fehler)
                m_fehler = k.fehler;
            if (m_offen)
                m_bereit.append(k.bytes);
        }
    }

    double m_jetzt = 0;
    bool m_offen = false;
    int m_oeffnungen = 0;
    QByteArray m_bereit;
    int m_fehler = 0;
    QList<Kommt> m_kommt;
    QList<Geschrieben> m_geschrieben;
    int m_waits = 0;
    int m_lesen = 0;
};

// A control over a scripted device, the test keeping a hand on the device.
struct SkriptPort {
    SkriptGeraet* geraet;
    std::unique_ptr<SerialPortControl> port;

    SkriptPort()
    {
        auto g = std::make_unique<SkriptGeraet>();
        geraet = g.get();
        port = std::make_unique<SerialPortControl>(std::move(g));
        geraet->stopp = [this] { port->austauschAbbrechen(); };
    }
};

} // namespace lunqar::test
