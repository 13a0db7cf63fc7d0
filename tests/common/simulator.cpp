#include "simulator.h"

#include "common/test_support.h"
#include "simulator/sim_start.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

namespace lunqar::test {

Simulator::~Simulator()
{
    beenden();
}

bool Simulator::starten(const QStringList& optionen)
{
    m_echo = optionen.contains(QStringLiteral("--trace")) && optionen.contains(QStringLiteral("--control"));
    return sim::starten(m_proc, binPath(QStringLiteral("lunqar-sim")), optionen, m_pfade, frist(20000));
}

void Simulator::senden(const QString& zeile)
{
    const QString echo = QStringLiteral("control ") + zeile.trimmed();
    const int vorher = m_echo ? anzahl(echo) : 0;
    m_proc.write((zeile + QLatin1Char('\n')).toLatin1());
    m_proc.waitForBytesWritten(frist(1000));
    // Waited for without the event loop: a test may send from inside one of
    // the program's ticks.
    QElapsedTimer uhr;
    uhr.start();
    while (m_echo && anzahl(echo) <= vorher && uhr.elapsed() < frist(10000) && m_proc.state() == QProcess::Running)
        m_proc.waitForReadyRead(50);
}

QStringList Simulator::zeilen()
{
    m_rest += m_proc.readAllStandardOutput();
    for (int lf = int(m_rest.indexOf('\n')); lf >= 0; lf = int(m_rest.indexOf('\n'))) {
        m_zeilen << QString::fromLatin1(m_rest.left(lf)).trimmed();
        m_rest.remove(0, lf + 1);
    }
    return m_zeilen;
}

QList<qint64> Simulator::befehle(QChar buchstabe)
{
    QList<qint64> zeiten;
    for (const QString& z : zeilen()) {
        const QStringList w = z.split(QLatin1Char(' '));
        if (w.size() == 4 && w[0] == QLatin1String("receiver") && w[1] == QLatin1String("cmd") && w[2].endsWith(buchstabe))
            zeiten << w[3].toLongLong();
    }
    return zeiten;
}

QStringList Simulator::verschraenkteBefehle(qint64 zeitOhneAntwortMs)
{
    return verschraenkteBefehle(QMap<QString, qint64>{}, zeitOhneAntwortMs);
}

QStringList Simulator::verschraenkteBefehle(const QMap<QString, qint64>& zeitOhneAntwortMs, qint64 sonst)
{
    return verschraenkteBefehleIn(zeilen(), zeitOhneAntwortMs, sonst);
}

QStringList verschraenkteBefehleIn(const QStringList& spur, const QMap<QString, qint64>& zeitOhneAntwortMs,
                                   qint64 sonst)
{
    struct Befehl {
        QString text;
        qint64 um = -1;
        bool beantwortet = false;
        // A reply went out after it: a harmless command may follow at once.
        bool antwortDanach = false;
    };
    // A command that changes the instrument waits for the one before's
    // reply (or an earlier attempt's of the same command right before it)
    // or time-out; a harmless one also goes right after any reply.
    auto mitWirkung = [](const QString& geraet, const QString& text) {
        return geraet == QLatin1String("level") ? !text.startsWith(QLatin1String("GP"))
                                                 : geraet == QLatin1String("disto") && text != QLatin1String("g");
    };
    QMap<QString, QList<Befehl>> befehle;
    // When each device's last reply went out: the program may read a reply
    // that came just before it wrote a command only after it (a busy
    // machine gives it no time between its last read and the write), so
    // a reply that far before a command counts as come after it.
    constexpr qint64 LeseVerzugMs = 50;
    QMap<QString, qint64> letzteAntwort;
    QStringList fehler;
    for (const QString& z : spur) {
        const QStringList w = z.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() < 3)
            continue;
        bool ok = false;
        if (w[1] == QLatin1String("sent") && w.size() == 5 && w[3] == QLatin1String("for")) {
            // The reply to the command seen at that time is out whole.
            const qint64 fuer = w[4].toLongLong(&ok);
            QList<Befehl>& liste = befehle[w[0]];
            for (Befehl& b : liste)
                if (ok && b.um == fuer && !b.beantwortet) {
                    b.beantwortet = true;
                    // ... and answers the attempts of the same command after it.
                    for (qsizetype i = &b - liste.data() + 1; i < liste.size() && liste[i].text == b.text; ++i)
                        liste[i].beantwortet = true;
                    break;
                }
            if (!liste.isEmpty())
                liste.last().antwortDanach = true;
            letzteAntwort[w[0]] = w[2].toLongLong();
        } else if (w[1] == QLatin1String("cmd") && w.size() >= 4) {
            const qint64 t = w.last().toLongLong(&ok);
            if (!ok)
                continue;
            QList<Befehl>& liste = befehle[w[0]];
            const QString text = w.mid(2, w.size() - 3).join(QLatin1Char(' '));
            if (!liste.isEmpty()) {
                const Befehl& vorher = liste.last();
                const bool harmlosNachAntwort = vorher.antwortDanach && !mitWirkung(w[0], text);
                if (!vorher.beantwortet && !harmlosNachAntwort
                    && t - vorher.um < zeitOhneAntwortMs.value(w[0], sonst))
                    fehler << QStringLiteral("%1 %2 at %3 after %4 at %5")
                                  .arg(w[0], text)
                                  .arg(t)
                                  .arg(vorher.text)
                                  .arg(vorher.um);
            }
            const auto zuletzt = letzteAntwort.constFind(w[0]);
            liste.append(Befehl{text, t, false, zuletzt != letzteAntwort.cend() && *zuletzt >= t - LeseVerzugMs});
        }
    }
    return fehler;
}

int Simulator::anzahl(const QString& zeilenAnfang)
{
    int n = 0;
    for (const QString& z : zeilen())
        if (z.startsWith(zeilenAnfang))
            ++n;
    return n;
}

bool Simulator::programmHaeltOffen(const QString& geraet) const
{
    const QString p = pfad(geraet);
    struct stat ziel {};
    if (p.isEmpty() || ::stat(QFile::encodeName(p).constData(), &ziel) != 0)
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat s {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &s) == 0 && S_ISCHR(s.st_mode)
            && s.st_rdev == ziel.st_rdev)
            return true;
    }
    return false;
}

void Simulator::anhalten()
{
    if (m_proc.state() == QProcess::Running)
        ::kill(pid_t(m_proc.processId()), SIGSTOP);
}

void Simulator::fortsetzen()
{
    if (m_proc.state() == QProcess::Running)
        ::kill(pid_t(m_proc.processId()), SIGCONT);
}

void Simulator::beenden()
{
    fortsetzen();
    if (m_proc.state() != QProcess::NotRunning) {
        spurAblegen();
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

void Simulator::spurAblegen()
{
    // LUNQAR_TRACE_DIR: every test's simulator output kept as
    // <suite>.<test>[-n].txt, so two builds of the program can be compared
    // command for command (tests/README.md).
    const QString ordner = qEnvironmentVariable("LUNQAR_TRACE_DIR");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (ordner.isEmpty() || !test)
        return;
    QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString pfad = QDir(ordner).filePath(name + QStringLiteral(".txt"));
    for (int n = 2; QFile::exists(pfad); ++n)
        pfad = QDir(ordner).filePath(name + QStringLiteral("-%1.txt").arg(n));
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly))
        datei.write(zeilen().join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace lunqar::test
