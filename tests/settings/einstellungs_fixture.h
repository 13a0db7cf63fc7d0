#pragma once
// Set-up of the settings tests: the common test environment with the
// dictionary in English (a settings file of their own, empty or with the
// default tree the start-up writes), screen factors of 1, and message boxes
// answered by script. ini() reads the file back with a
// reader of its own, keeping each value exactly as written.
#include "common/test_umgebung.h"
#include "core/message_service.h"

#include <QMap>
#include <utility>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QAction;

namespace lunqar::test {

class EinstellungsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the default tree of a fresh start.
    void standardBaum();
    void setzen(const QString& sektion, const QString& key, const QString& wert);
    // Section -> key -> the raw text after "=" (leading blank kept).
    QMap<QString, QMap<QString, QString>> ini() const;
    QString wert(const QString& sektion, const QString& key) const { return ini().value(sektion).value(key, "<none>"); }
    QStringList zeilen() const;
    // Triggers the command and closes the modal dialog it shows: the dialog's
    // object name and title, empty when none was shown within two seconds.
    static std::pair<QString, QString> befehlAusloesen(QAction* befehl);

    TestUmgebung m_umgebung{1};
    ScopedMessages m_msgs;
};

} // namespace lunqar::test
