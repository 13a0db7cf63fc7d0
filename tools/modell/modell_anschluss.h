#pragma once
// The device a serial port control owns in the tests: a model of an
// instrument (Geraetemodell), shared with the runner, which reads what the
// instrument saw and sent after the control is gone. Its waits pass on the
// model's clock and run the event loop as the program's waits do (timers,
// queued calls, serial data, no user input: EreignisseOhneEingaben()), once
// per wait, so that what the program's loop serves inside an exchange runs
// inside it here too; bytes that arrived raise datenDa() first, as a serial
// device does.
#include "modell/geraetemodell.h"

#include "instruments/anschluss.h"

#include <memory>

namespace lunqar::modell {

class ModellAnschluss : public Anschluss {
    Q_OBJECT
public:
    explicit ModellAnschluss(std::shared_ptr<Geraetemodell> modell);

    // Every port number opens the model.
    int oeffnen(int port, const PortEinstellungen& e) override;
    void schliessen() override;
    bool istOffen() const override { return m_offen; }
    QString pfad() const override { return QStringLiteral("modell"); }
    quint64 kennung() const override { return m_kennung; }

    QByteArray lesen() override;
    int anzahl() const override { return m_modell->anzahl(); }
    bool schreiben(const QByteArray& daten) override;
    int fehlerAbholen() override { return 0; }

    double jetzt() const override { return m_modell->jetzt(); }
    void aufDatenWarten(double sekunden) override;
    void pausieren(double sekunden) override;

private:
    void nachDemWarten();

    std::shared_ptr<Geraetemodell> m_modell;
    quint64 m_kennung;
    bool m_offen = false;
    int m_gemeldet = 0; // bytes waiting that datenDa() announced
};

} // namespace lunqar::modell
