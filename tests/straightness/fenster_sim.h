#pragma once
// Set-up of the straightness window tests: a temporary settings file, the
// dictionary, scripted message boxes, short pauses, and the simulator on
// pseudo-terminals with its command trace and its control input, so a test
// sees what the instrument saw and can take the instrument away and back.
#include "core/message_service.h"

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::ui {
class MainWindow;
class FormGeradheit;
} // namespace lunqar::ui

namespace lunqar::test {

class FensterSimulator {
public:
    ~FensterSimulator();
    // Starts lunqar-sim with --trace --control and the options.
    bool starten(const QStringList& optionen);
    QString pfad(const QString& geraet) const { return m_pfade.value(geraet); }
    void senden(const QString& zeile);
    // Lines printed after "ready".
    QStringList zeilen();
    // Times (ms since the simulator started) of the receiver commands ending in the letter.
    QList<qint64> befehle(QChar buchstabe);
    int anzahl(const QString& zeilenAnfang);
    void beenden();

private:
    QProcess m_proc;
    QMap<QString, QString> m_pfade;
    QStringList m_zeilen;
    QByteArray m_rest;
};

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setzen(const QString& sektion, const QString& key, const QString& wert);
    // Starts the simulator (receiver only unless the options say otherwise)
    // and maps the receiver to port 1.
    bool simStarten(QStringList optionen);
    // The main window with the straightness command wired, shown.
    ui::MainWindow& hauptfenster();
    // F2 in the main window; waits for the window's set-up.
    ui::FormGeradheit* geradheitOeffnen();
    bool warten(const std::function<bool()>& bedingung, int ms = 5000);
    QStringList texte() const;

    QTemporaryDir m_dir;
    ScopedMessages m_msgs;
    FensterSimulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
};

} // namespace lunqar::test
