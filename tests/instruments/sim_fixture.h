#pragma once
// Shared set-up of the instrument tests: the common test environment
// (settings file, dictionary, short pauses), scripted message boxes, and the
// simulator as a child process on pseudo-terminals mapped to port numbers
// through the settings.
#include "common/simulator.h"
#include "common/test_umgebung.h"
#include "core/message_service.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace lunqar::test {

class InstrumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_umgebung.gueltig()); }
    void TearDown() override { m_sim.beenden(); }

    // Maps a port number to a device path in the settings file.
    void portZuordnen(int port, const QString& pfad);
    void setzen(const QString& key, const QString& wert);   // section LunqarInfo
    QString lesen(const QString& key);
    // Starts the simulator and maps receiver, level and disto to the given ports (0 = not mapped).
    bool simStarten(const QStringList& optionen, int kameraPort, int levelPort = 0, int distoPort = 0);

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
};

} // namespace lunqar::test
