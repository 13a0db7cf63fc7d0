#pragma once
// A receiver that answers from a script, behind the seam a serial port
// control owns (Anschluss), on a clock of its own: the test says what it
// sends for each command it hears, and how late. It reads the command
// frames it is sent itself (0x17, text, check character, 0x1B), so that a
// test can ask what went on the wire and in which check mode.
#include "instruments/anschluss.h"
#include "instruments/serial_port.h"

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace lunqar::test {

// The receiver's reply around a text: 0x17, text, check character under the
// modulus (223 or 95), 0x1B.
inline QByteArray empfaengerRahmen(const QByteArray& text, int modul = 223)
{
    int summe = 0;
    for (const char c : text)
        summe += quint8(c);
    return char(0x17) + text + char(summe % modul + 32) + char(0x1B);
}

class SkriptEmpfaenger : public Anschluss {
public:
    struct Antwort {
        QByteArray bytes; // as they go on the wire
        double nach = 0.01; // seconds after the command, never before the reply before it
    };
    // What the receiver sends for a command text ("00--M") it received
    // under a modulus (223, 95; 0 when its check character fits neither);
    // nothing when it does not hear it.
    std::function<std::optional<Antwort>(const QByteArray& text, int modul)> antworten;

    struct Gesehen {
        QByteArray text;
        int modul = 0;
        double um = 0;
    };
    QList<Gesehen> gesehen;    // every command written, in order
    int oeffnungen = 0;
    int schliessungen = 0;     // of an open port
    int oeffnenFehler = 0;     // what the next openings answer (0: they open)
    int fehlerBeimLesen = 0;   // reported with the next read, once

    int oeffnen(int, const PortEinstellungen&) override
    {
        schliessen();
        if (oeffnenFehler)
            return oeffnenFehler;
        ++oeffnungen;
        m_offen = true;
        return 0;
    }
    void schliessen() override
    {
        if (!m_offen)
            return;
        ++schliessungen;
        m_offen = false;
        m_bereit.clear();
    }
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("skript"); }
    quint64 kennung() const override { return 4711; }

    QByteArray lesen() override { return std::exchange(m_bereit, {}); }
    int anzahl() const override { return int(m_bereit.size()); }
    bool schreiben(const QByteArray& daten) override
    {
        Gesehen g{daten, 0, m_jetzt};
        if (daten.size() >= 3 && daten.front() == 0x17 && daten.back() == 0x1B) {
            g.text = daten.mid(1, daten.size() - 3);
            for (const int modul : {223, 95})
                if (empfaengerRahmen(g.text, modul) == daten) {
                    g.modul = modul;
                    break;
                }
        }
        gesehen.append(g);
        if (antworten)
            if (const auto a = antworten(g.text, g.modul)) {
                const double um = std::max(m_jetzt + a->nach, m_kommend.isEmpty() ? 0.0 : m_kommend.back().um);
                m_kommend.append({um, a->bytes});
            }
        return true;
    }
    int fehlerAbholen() override
    {
        return std::exchange(m_fehler, 0);
    }

    double jetzt() const override { return m_jetzt; }
    void aufDatenWarten(double sekunden) override
    {
        const double bis = m_jetzt + sekunden;
        if (!m_kommend.isEmpty() && m_kommend.front().um <= bis)
            m_jetzt = std::max(m_jetzt, m_kommend.front().um);
        else
            m_jetzt = bis;
        liefern();
    }
    void pausieren(double sekunden) override
    {
        m_jetzt += std::max(sekunden, 0.0);
        liefern();
    }

    // The texts written, in order.
    QList<QByteArray> texte() const
    {
        QList<QByteArray> t;
        for (const Gesehen& g : gesehen)
            t.append(g.text);
        return t;
    }
    QList<int> moduln() const
    {
        QList<int> m;
        for (const Gesehen& g : gesehen)
            m.append(g.modul);
        return m;
    }
    // Time passes with nobody reading: what is due arrives.
    void leerlauf(double sekunden) { pausieren(sekunden); }

private:
    void liefern()
    {
        bool neu = false;
        while (!m_kommend.isEmpty() && m_kommend.front().um <= m_jetzt) {
            if (m_offen) {
                m_bereit.append(m_kommend.front().bytes);
                neu = true;
            }
            m_kommend.removeFirst();
        }
        if (neu && fehlerBeimLesen)
            m_fehler = std::exchange(fehlerBeimLesen, 0);
        if (neu)
            emit datenDa();
        QCoreApplication::sendPostedEvents();
    }

    struct Kommend {
        double um;
        QByteArray bytes;
    };
    double m_jetzt = 100.0;
    bool m_offen = false;
    QByteArray m_bereit;
    QList<Kommend> m_kommend;
    int m_fehler = 0;
};

// A port control over a scripted receiver, the receiver kept for the test.
struct SkriptPort {
    SkriptPort()
    {
        auto a = std::make_unique<SkriptEmpfaenger>();
        empfaenger = a.get();
        port = std::make_unique<SerialPortControl>(std::move(a));
    }
    SkriptEmpfaenger* empfaenger;
    std::unique_ptr<SerialPortControl> port;
};

} // namespace lunqar::test
