#pragma once
// The remote-control window with a client and the simulator: the test set-up,
// shared by its tests and by the pictures of the documentation
// (tests/screenshots).
#include "common/simulator.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "remote/ui/form_tcp_komm.h"
#include "remote/ui/wire_remote.h"
#include "tcp_client.h"

#include <QAction>
#include <QDir>
#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QListView>
#include <QSignalSpy>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace lunqar;
using lunqar::test::TcpClient;
using lunqar::test::ruhigLassen;
using lunqar::test::warteBis;
using ui::FormTcpKomm;

namespace {

const QByteArray Ok = "zorvek_succeed\r\n";
const QByteArray Nein = "zorvek_failed\r\n";

// A port nobody listens on now, within the range the window accepts.
quint16 freierPort()
{
    auto* zufall = QRandomGenerator::global();
    for (int versuch = 0; versuch < 500; ++versuch) {
        const auto p = quint16(zufall->bounded(2000, 10000));
        QTcpServer s;
        if (s.listen(QHostAddress::AnyIPv4, p))
            return p;
    }
    return 0;
}

class TcpFensterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        m_port = freierPort();
        ASSERT_NE(m_port, 0);
        setzen("LunqarInfo", "TCP_Port", QString::number(m_port));
        m_umgebung.instrumenteEinstellen(50);
        setzen("MessInfo_O", "Filter", "0");
        setzen("MessInfo_O", "Montage", "0");
    }

    void TearDown() override
    {
        m_c.reset();
        if (FormTcpKomm* f = FormTcpKomm::offen())
            delete f;
        m_haupt.reset();
        m_sim.beenden();
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
    }

    void setzen(const char* sektion, const char* key, const QString& wert)
    {
        PutProfile(QString::fromLatin1(sektion), QString::fromLatin1(key), wert);
    }

    bool simStarten(QStringList optionen)
    {
        optionen << QStringLiteral("--devices") << QStringLiteral("receiver");
        if (!optionen.contains(QStringLiteral("--noise")))
            optionen << QStringLiteral("--noise") << QStringLiteral("0");
        return test::TestUmgebung::simulatorStarten(m_sim, optionen);
    }

    // "StartTCP" in the main window; waits for the window's set-up. The port
    // was free when the fixture looked, but suites running side by side may
    // take it before the window listens: then, unless the test takes the port
    // itself, the window opens again on another port.
    FormTcpKomm* oeffnen(bool aufFreiemPort = true)
    {
        for (int versuch = 1;; ++versuch) {
            FormTcpKomm* f = einmalOeffnen();
            if (!f || !aufFreiemPort || f->steuerung().server().lauscht() || versuch == 5)
                return f;
            delete f;
            m_msgs.script.boxes.clear();
            m_port = freierPort();
            setzen("LunqarInfo", "TCP_Port", QString::number(m_port));
        }
    }

    FormTcpKomm* einmalOeffnen()
    {
        if (!m_haupt) {
            m_haupt = std::make_unique<ui::MainWindow>();
            ui::wireRemote(*m_haupt);
            m_haupt->resize(1300, 1000);
            m_haupt->show();
        }
        // Once a window deleted before has left: its frame goes a turn of
        // the event loop later, and the main window's commands with it.
        QAction* start = m_haupt->befehl(QStringLiteral("StartTCP"));
        if (!start || !warteBis([start] { return start->isEnabled(); }))
            return nullptr;
        start->trigger();
        FormTcpKomm* f = FormTcpKomm::offen();
        if (!f || !warteBis([f] { return f->eingerichtet(); }))
            return nullptr;
        return f;
    }

    std::unique_ptr<TcpClient> verbinden(FormTcpKomm* f)
    {
        auto c = std::make_unique<TcpClient>();
        EXPECT_TRUE(c->verbinden(m_port));
        EXPECT_TRUE(warteBis([f] { return f->steuerung().server().hatClient(); }));
        return c;
    }

    // Sends and waits until the replies so far are exactly `erwartet`.
    static bool fragen(TcpClient& c, const QByteArray& anfrage, const QByteArray& erwartet, int ms = 10000)
    {
        c.empfangen().clear();
        c.schreiben(anfrage);
        return c.warteAufBytes(erwartet.size(), ms) && c.empfangen() == erwartet;
    }

    // Simulator, window and a connected client; with `starten` polling is on.
    bool bereit(const QStringList& optionen, bool starten = true)
    {
        if (!simStarten(optionen) || !(m_f = oeffnen()))
            return false;
        m_c = verbinden(m_f);
        return !starten || fragen(*m_c, "zorvek_start\r\n", Ok);
    }

    // As bereit, and then that client gone: the test's own connections come
    // one after another.
    bool bereitOhneClient(const QStringList& optionen, bool starten = true)
    {
        if (!bereit(optionen, starten))
            return false;
        m_c.reset();
        return warteBis([this] { return !m_f->steuerung().server().hatClient(); });
    }

    // The log as the window shows it, once its view has caught up.
    static QStringList logTexte(FormTcpKomm* f)
    {
        EXPECT_TRUE(warteBis([f] { return !f->logWartet(); }));
        return f->logTexte();
    }

    test::TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    test::Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
    quint16 m_port = 0;
    FormTcpKomm* m_f = nullptr;
    std::unique_ptr<TcpClient> m_c;
};

} // namespace
