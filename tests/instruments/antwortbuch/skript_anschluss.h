#pragma once
// A serial device whose wire a test writes out: what arrives for each
// command written and when (whole replies, pieces, noise), what arrives
// unasked, when the device reports an error, which writes and openings
// fail, when the user stops the exchange. Its clock is its own and moves
// only with the program's waits, as the instruments' model does
// (tools/modell), so a transaction with time-outs takes no real time and a
// test reads exactly when each command went out. Like a serial port it
// loses what arrives while it is closed and what it held unread at a
// closing. It notes every write, opening and closing with its time.
//
// Every instrument's tests use this one device; what belongs to one
// instrument (its frames, its opening) stays beside its tests.
#include "instruments/anschluss.h"
#include "instruments/serial_port.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lunqar::test {

class SkriptAnschluss : public Anschluss {
public:
    struct Stueck {
        double nach = 0; // seconds after its command was written
        QByteArray bytes;
    };
    using Stuecke = std::vector<Stueck>;
    struct Geschrieben {
        double um = 0;
        QByteArray bytes;
    };

    // Each device starts its clock somewhere else unless told where, so
    // that a time of one compared with another's is far off.
    explicit SkriptAnschluss(double start = -1)
        : m_kennung(naechsteKennung()), m_jetzt(start >= 0 ? start : 1000.0 * double(m_kennung % 1000 + 1)),
          m_start(m_jetzt)
    {
    }

    // What the device sends for the command written as the n-th (from 0,
    // failed writes counted too): `antwort` when set, else the n-th entry
    // of `antworten`; nothing for a command beyond the script.
    std::function<Stuecke(int n, const QByteArray& befehl)> antwort;
    std::vector<Stuecke> antworten;
    // Replies keep their order: a piece of a reply never arrives before
    // one scripted earlier (a device that answers one command after the
    // other).
    bool inReihe = false;
    // What an opening answers (0: it opens).
    int oeffnenFehler = 0;
    // Whether the n-th write (from 0) fails, as when the device went away.
    std::function<bool(int n)> schreibenScheitert;
    // The user's stop: a wait that reaches this time calls `stopp` there.
    double stoppUm = -1;
    std::function<void()> stopp;

    // What the program did, with the device's times.
    std::vector<Geschrieben> geschrieben; // the writes that went
    std::vector<double> geoeffnetUm;      // openings that succeeded
    std::vector<double> geschlossenUm;    // closings of an open port
    int oeffnungen() const { return int(geoeffnetUm.size()); }
    // Waits for data the program began.
    int warten() const { return m_waits; }
    int schliessungen() const { return int(geschlossenUm.size()); }

    // Bytes that arrive at `um` (on this clock), or now.
    void ankommen(double um, const QByteArray& bytes) { einreihen(um, bytes, 0); }
    void ankommen(const QByteArray& bytes)
    {
        einreihen(m_jetzt, bytes, 0);
        vorruecken(m_jetzt);
    }
    // An error the device reports from `um` on, or from now (the first one
    // pending is taken, once).
    void fehler(double um, int nr) { einreihen(um, {}, nr); }
    void fehler(int nr)
    {
        einreihen(m_jetzt, {}, nr);
        vorruecken(m_jetzt);
    }
    // Time passes with nobody waiting.
    void vergehen(double sekunden) { vorruecken(m_jetzt + std::max(sekunden, 0.0)); }

    // The commands written, one after the other as on the wire, and each
    // on its own.
    QByteArray befehle() const
    {
        QByteArray alle;
        for (const Geschrieben& g : geschrieben)
            alle += g.bytes;
        return alle;
    }
    QList<QByteArray> befehlsliste() const
    {
        QList<QByteArray> l;
        for (const Geschrieben& g : geschrieben)
            l.append(g.bytes);
        return l;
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
        m_offen = false;
        m_bereit.clear();
        geschlossenUm.push_back(m_jetzt);
    }
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("skript"); }
    quint64 kennung() const override { return m_kennung; }

    QByteArray lesen() override
    {
        // A loop that reads on while its clock stands still never ends.
        if (++m_stehendGelesen > 1000000)
            throw std::runtime_error("the program reads on and on with its clock standing");
        return std::exchange(m_bereit, {});
    }
    int anzahl() const override { return int(m_bereit.size()); }
    bool schreiben(const QByteArray& daten) override
    {
        const int n = m_schreibversuche++;
        if (schreibenScheitert && schreibenScheitert(n))
            return false;
        geschrieben.push_back({m_jetzt, daten});
        const Stuecke stuecke = antwort ? antwort(n, daten) : std::size_t(n) < antworten.size() ? antworten[n] : Stuecke{};
        for (const Stueck& s : stuecke) {
            const double um = inReihe ? std::max(m_jetzt + s.nach, m_letzteAntwort) : m_jetzt + s.nach;
            m_letzteAntwort = std::max(m_letzteAntwort, um);
            einreihen(um, s.bytes, 0);
        }
        return true;
    }
    int fehlerAbholen() override { return std::exchange(m_fehler, 0); }

    double jetzt() const override { return m_jetzt; }
    void aufDatenWarten(double sekunden) override
    {
        if (++m_waits > 100000 || m_jetzt > m_start + 10000)
            throw std::runtime_error("the program waits on and on");
        if (!m_bereit.isEmpty() || m_fehler) {
            if (++m_stehendGewartet > 100000)
                throw std::runtime_error("the program waits on and on with its clock standing");
            return;
        }
        double ziel = m_jetzt + std::max(sekunden, 0.0);
        if (!m_kommt.isEmpty())
            ziel = std::min(ziel, std::max(m_kommt.first().um, m_jetzt));
        if (stopp && stoppUm >= m_jetzt && stoppUm <= ziel) {
            vorruecken(stoppUm);
            stoppUm = -1;
            stopp();
            return;
        }
        nachDemWarten(ziel);
    }
    void pausieren(double sekunden) override { nachDemWarten(m_jetzt + std::max(sekunden, 0.0)); }

private:
    struct Kommt {
        double um;
        QByteArray bytes;
        int fehler;
    };
    static quint64 naechsteKennung()
    {
        // Far from the models' numbers, which count from 1.
        static quint64 n = 1u << 20;
        return ++n;
    }
    void einreihen(double um, const QByteArray& bytes, int nr)
    {
        qsizetype i = 0;
        while (i < m_kommt.size() && m_kommt[i].um <= um)
            ++i;
        m_kommt.insert(i, {um, bytes, nr});
    }
    // What is due arrives, in order; on a closed port it is lost.
    void vorruecken(double bis)
    {
        if (bis > m_jetzt) {
            m_jetzt = bis;
            m_stehendGelesen = 0;
            m_stehendGewartet = 0;
        }
        while (!m_kommt.isEmpty() && m_kommt.first().um <= m_jetzt) {
            const Kommt k = m_kommt.takeFirst();
            if (k.fehler && !m_fehler)
                m_fehler = k.fehler;
            if (m_offen)
                m_bereit.append(k.bytes);
        }
    }
    // The program's waits serve the event loop: what arrived is signalled,
    // queued calls run.
    void nachDemWarten(double bis)
    {
        const qsizetype vorher = m_bereit.size();
        vorruecken(bis);
        if (m_bereit.size() > vorher)
            emit datenDa();
        if (QCoreApplication::instance())
            QCoreApplication::sendPostedEvents();
    }

    quint64 m_kennung;
    double m_jetzt;
    double m_start;
    bool m_offen = false;
    QByteArray m_bereit;
    int m_fehler = 0;
    QList<Kommt> m_kommt;
    double m_letzteAntwort = 0;
    int m_schreibversuche = 0;
    int m_waits = 0;
    int m_stehendGelesen = 0;
    int m_stehendGewartet = 0;
};

// A port control over a scripted device, the device kept at hand. A port
// number and settings stand ready, as a window sets them before its first
// command, so that a command may open the port itself.
struct SkriptPort {
    SkriptAnschluss* geraet;
    SerialPortControl port;

    explicit SkriptPort(double start = -1) : SkriptPort(std::make_unique<SkriptAnschluss>(start)) {}
    explicit SkriptPort(std::unique_ptr<SkriptAnschluss> a) : geraet(a.get()), port(std::move(a))
    {
        port.setPortNummer(3);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        geraet->stopp = [this] { port.austauschAbbrechen(); };
    }
    SkriptPort(const SkriptPort&) = delete;
    SkriptPort& operator=(const SkriptPort&) = delete;
};

} // namespace lunqar::test
