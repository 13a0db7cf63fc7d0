#pragma once
// Set-up of the straightness window tests: the common test environment
// (settings file, dictionary, short pauses, the receiver at port 1),
// scripted message boxes, a line of 5 MPs over 1000 mm, and the simulator on
// pseudo-terminals with its command trace and its control input, so a test
// sees what the instrument saw and can take the instrument away and back.
#include "common/simulator.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/message_service.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::ui {
class MainWindow;
class MessFenster;
class FormGeradheit;
} // namespace lunqar::ui

namespace lunqar::test {

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setzen(const QString& sektion, const QString& key, const QString& wert);
    // The multi-segment mode on: a line of 11 MPs over 500 mm in 3 segments
    // of 5 MPs sharing 2, single readings.
    void mehrsegmentEinstellen();
    // Starts the simulator with its trace and control input (receiver only
    // unless the options say otherwise) and maps the receiver to port 1.
    bool simStarten(QStringList optionen);
    // The main window with the straightness command wired, shown.
    ui::MainWindow& hauptfenster();
    // F2 in the main window; waits for the window's set-up.
    ui::FormGeradheit* geradheitOeffnen();
    // Waits until the window has ended its measurement and asked the
    // receiver once more, as a hand needs longer to press again: a press
    // made before is refused (it may have been made during the reading).
    bool wiederBereit(ui::MessFenster* f);
    QStringList texte() const;
    // A straightness measurement of mps MPs over distanz mm without readings
    // whose header holds the measuring-time code `code` (blank, out of range
    // or none at all as the case asks), saved as `name` in the test's folder;
    // its path, or empty when it could not be saved.
    QString geradheitDatei(const QString& name, int mps, double distanz, const char* code);

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
};

} // namespace lunqar::test
