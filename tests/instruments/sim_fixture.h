#pragma once
// Shared set-up of the instrument tests: a temporary settings file, the
// dictionary, scripted message boxes, and the simulator as a child process on
// pseudo-terminals mapped to port numbers through the settings.
#include "common/simulator.h"
#include "core/message_service.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::test {

class InstrumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maps a port number to a device path in the settings file.
    void portZuordnen(int port, const QString& pfad);
    void setzen(const QString& key, const QString& wert);   // section LunqarInfo
    QString lesen(const QString& key);
    // Starts the simulator and maps receiver, level and disto to the given ports (0 = not mapped).
    bool simStarten(const QStringList& optionen, int kameraPort, int levelPort = 0, int distoPort = 0);

    QTemporaryDir m_dir;
    ScopedMessages m_msgs;
    Simulator m_sim;
};

} // namespace lunqar::test
