// A port control outlives its own wait and exchange: the protocol functions
// further down the stack use it right after the wait returns. Its deletion,
// asked by a handler inside the wait (deleteLater, as the program deletes
// its objects), comes once the exchange is over.
#include "instruments/serial_port.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace lunqar::test {
namespace {

class PortLebensdauer : public ::testing::TestWithParam<bool> {};

TEST_P(PortLebensdauer, ItsDeletionAskedDuringItsWaitComesAfterItsExchange)
{
    const bool imAustausch = GetParam();
    auto* port = new SerialPortControl;
    QPointer<SerialPortControl> p(port);
    bool lebtNachDemWarten = false;
    bool lebtBisZumEnde = false;
    QEventLoop aussen;
    // The transaction runs in a handler, as a window's tick or a button's.
    QTimer::singleShot(0, &aussen, [&] {
        std::optional<SerialPortControl::Austausch> austausch;
        if (imAustausch)
            austausch.emplace(*port);
        QTimer::singleShot(0, port, [port] { port->deleteLater(); });
        port->aufDatenWarten(40);
        lebtNachDemWarten = !p.isNull();
        if (p) {
            port->antwortbuch().eingangGelesen(port->jetzt(), port->jetzt(), 0); // the caller, right after
            port->aufDatenWarten(10);       // and its next wait
            lebtBisZumEnde = !p.isNull();
        }
        aussen.quit();
    });
    QTimer wache;
    wache.setSingleShot(true);
    QObject::connect(&wache, &QTimer::timeout, &aussen, &QEventLoop::quit);
    wache.start(10000);
    aussen.exec();
    EXPECT_TRUE(lebtNachDemWarten);
    EXPECT_TRUE(lebtBisZumEnde);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    delete p.data();
}

INSTANTIATE_TEST_SUITE_P(WartenUndAustausch, PortLebensdauer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "in_an_exchange" : "a_wait_alone");
                         });

} // namespace
} // namespace lunqar::test
