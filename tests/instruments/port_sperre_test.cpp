// A lock file of the serial layer left over by a program that ended without
// closing: the device is opened all the same, a live lock is kept.
#include "instruments/port_sperre.h"
#include "instruments/serial_port.h"
#include "instruments/kanaele.h"
#include "sim_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include "common/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

namespace lunqar::test {
namespace {

class PortSperre : public InstrumentTest {
protected:
    // Where the serial layer keeps the lock of the receiver's terminal.
    QString sperre()
    {
        QSerialPort sp(m_sim.pfad("receiver"));
        if (!sp.open(QIODevice::ReadWrite))
            return {};
        return sperrDatei(m_sim.pfad("receiver"));
    }
    // A lock file as the serial layer writes it, in this process's name.
    static void schreiben(const QString& datei, const QDateTime& zeit, qint64 pid = QCoreApplication::applicationPid())
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid) + '\n'
                + QCoreApplication::applicationName().toUtf8() + "\nhost\n");
        ASSERT_TRUE(f.flush()); // written out first, or the close would set the time anew
        ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
        f.close();
    }
};

TEST_F(PortSperre, VerwaisteSperreWirdUebergangenLebendeNicht)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver"}, 5));
    const QString datei = sperre();
    ASSERT_FALSE(datei.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(datei));
    const qint64 start = prozessStart(QCoreApplication::applicationPid());
    ASSERT_GT(start, 0);
    const QDateTime vorStart = QDateTime::fromMSecsSinceEpoch(start - 3000);
    if (vorStart.msecsTo(QDateTime::currentDateTime()) > 20000)
        GTEST_SKIP() << "this process is too old to stand for a number that came round";

    // Written before this process began: left by another that had its number.
    schreiben(datei, vorStart);
    {
        QSerialPort sp(m_sim.pfad("receiver"));
        EXPECT_FALSE(sp.open(QIODevice::ReadWrite)); // the serial layer alone takes it for held
    }
    SerialPortControl p;
    p.setPortNummer(5);
    p.setSettings("115200,N,8,1");
    int fehler = 0;
    EXPECT_TRUE(p.oeffnen(&fehler)) << fehler;
    p.schliessen();
    EXPECT_FALSE(QFileInfo::exists(datei));

    // Written since this process began: it may hold the device, the lock stays.
    schreiben(datei, QDateTime::currentDateTime());
    EXPECT_FALSE(p.oeffnen(&fehler));
    EXPECT_EQ(fehler, Fehler::Belegt);
    EXPECT_TRUE(QFileInfo::exists(datei));
    QFile::remove(datei);

    // Of a process that ended and was not yet collected by its parent: its
    // number still answers, but it holds nothing.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0)
        ::_exit(0);
    QElapsedTimer uhr;
    uhr.start();
    auto zustand = [kind] {
        QFile f(QStringLiteral("/proc/%1/stat").arg(kind));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    while (!zustand().contains(") Z ") && uhr.elapsed() < frist(10000))
        QThread::msleep(5);
    schreiben(datei, QDateTime::currentDateTime(), kind);
    {
        QSerialPort sp(m_sim.pfad("receiver"));
        EXPECT_FALSE(sp.open(QIODevice::ReadWrite));
    }
    EXPECT_TRUE(p.oeffnen(&fehler)) << fehler;
    p.schliessen();
    EXPECT_FALSE(QFileInfo::exists(datei));
    ::waitpid(kind, nullptr, 0);
}

} // namespace
} // namespace lunqar::test
