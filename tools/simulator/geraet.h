#pragma once
// lunqar-sim's device side: the options every device reads, the clock of the
// trace, and one instrument on one pseudo-terminal (Geraet) with its reply
// queue and its trace of openings and closings. The instruments themselves
// and the command line are in main.cpp; written from the instruments' point
// of view, sharing no code with the program's protocol modules.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace simulator {

// The simulator's own random source: the global one cannot be seeded, and a
// fixed --seed makes corrupted replies and noise repeat from run to run.
inline QRandomGenerator& zufallsQuelle()
{
    static QRandomGenerator g(QRandomGenerator::system()->generate());
    return g;
}


struct Optionen {
    double x = 0, y = 0, rauschen = 0.001; // mm
    int intensitaet = 85;
    char detektor = '1';
    int empfaengerBaud = 115200;  // 0: any
    QString pruefung = QStringLiteral("223"); // 223, 95, both
    qint64 serie = 123454;
    qint64 status76 = 0;
    int temperatur = 215, batterie = 80;
    int leistung = 100;
    int levelBaud = 115200;
    int distoBaud = 9600;
    qint64 distanz = 1234;
    int distoFehler = 0;
    double verfaelscht = 0, falschePruefung = 0, abgeschnitten = 0;
    int naechsteVerfaelscht = 0, naechsteFalschePruefung = 0; // receiver replies still to damage, by control
    int naechsteLevelFalsch = 0;  // power-control replies still to send with wrong check digits, by control
    QStringList stumm;
    QHash<QString, int> ueberhoeren; // --drop: commands still to be ignored, by device
    int verschwindenNach = -1;
    bool leitungsZeit = false;
    int antwortVerzoegerung = 1; // ms
    int messVerzoegerung = 0;    // ms more before every m and j reply
    double xWechsel = 0;         // mm added to X of every second m and j reply
    QList<QPair<double, char>> tasten;
    char gehalten = 0;           // a key held down: in every receiver reply until let go (control "hold")
    double tasteAlle = 0;
    QString tasteLeitung;
    double tasteLeitungAlle = 0;
    bool protokoll = false;      // --trace: print every command seen and the device opened/closed
    bool antwortSpur = false;    // --trace-replies: print when a reply went out, and the distance meter's commands
    QHash<QString, int> spaet;   // --late: further delay of every reply, by device (ms)
    bool nummeriert = false;     // --numbered: every reply carries the number of the command it answers
    QHash<QString, int> kappen;  // control "cut": the device's next reply ends after so many bytes
    // --split: a device's replies go out in two pieces, the first `bytes`
    // bytes, then the rest `ms` later.
    struct Teilung {
        int bytes = 0;
        int ms = 0;
    };
    QHash<QString, Teilung> teilung;
};

inline Optionen opt;
inline QElapsedTimer seitStart;

inline speed_t baudKonstante(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

inline int baudWert(speed_t s)
{
    switch (s) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

inline bool zufall(double anteil)
{
    return anteil > 0 && zufallsQuelle().generateDouble() < anteil;
}

// Openings and closings of the devices' terminals by anyone, as the system
// reports them. One notification descriptor for the whole simulator: the
// system grants a user only a few, and many simulators run side by side.
inline int g_zugriffe = -2; // -2: not asked yet, -1: none to be had
inline QHash<int, std::function<void(quint32)>> g_zugriffsBeobachter;

inline void zugriffeLesen()
{
    alignas(inotify_event) char puffer[4096];
    for (;;) {
        const ssize_t n = ::read(g_zugriffe, puffer, sizeof puffer);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
            const auto it = g_zugriffsBeobachter.constFind(e->wd);
            if (it != g_zugriffsBeobachter.cend())
                it.value()(e->mask);
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

// False when the system cannot tell; the caller then looks for itself.
inline bool zugriffeBeobachten(const QString& pfad, std::function<void(quint32)> beobachter)
{
    if (g_zugriffe == -2) {
        g_zugriffe = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (g_zugriffe >= 0) {
            auto* n = new QSocketNotifier(g_zugriffe, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(n, &QSocketNotifier::activated, n, [] { zugriffeLesen(); });
        }
    }
    if (g_zugriffe < 0)
        return false;
    const int wd = ::inotify_add_watch(g_zugriffe, QFile::encodeName(pfad).constData(), IN_OPEN | IN_CLOSE);
    if (wd < 0)
        return false;
    g_zugriffsBeobachter.insert(wd, std::move(beobachter));
    return true;
}

// One instrument on one pseudo-terminal.
class Geraet : public QObject {
    // The terminal's speed until a program sets its own: one no program
    // sets, so a command read after the program's close put it back is
    // still judged at the program's.
    static constexpr speed_t EigeneGeschwindigkeit = B50;

public:
    Geraet(const QString& name, int baud) : m_name(name), m_baud(baud)
    {
        char pfad[256] = {};
        if (openpty(&m_master, &m_slave, pfad, nullptr, nullptr) != 0) {
            std::perror("openpty");
            std::exit(2);
        }
        m_pfad = QString::fromLocal8Bit(pfad);
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        cfsetispeed(&t, EigeneGeschwindigkeit);
        cfsetospeed(&t, EigeneGeschwindigkeit);
        tcsetattr(m_slave, TCSANOW, &t);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { lesen(); });
        if (opt.protokoll) {
            // Whether another process holds the terminal open: the program's
            // side of the link, as the instrument would see its cable in use.
            // Every opening and closing of the terminal is told by the system,
            // in order, so even a short opening is seen; our own descriptors
            // were opened before the watch began. Without notifications, a
            // look at /proc every 50 ms, which misses what is shorter.
            m_beobachtet = zugriffeBeobachten(m_pfad, [this](quint32 ereignis) {
                if (ereignis & IN_OPEN)
                    ++m_fremdeOeffnungen;
                else if ((ereignis & IN_CLOSE) && m_fremdeOeffnungen > 0)
                    --m_fremdeOeffnungen;
                melden(m_fremdeOeffnungen > 0);
            });
            if (!m_beobachtet) {
                auto* t = new QTimer(this);
                connect(t, &QTimer::timeout, this, [this] { melden(vonAnderemGeoeffnet()); });
                t->start(50);
            }
        }
    }
    QString pfad() const { return m_pfad; }
    QString name() const { return m_name; }

    // Compared by device, not by name: a process of another terminal
    // namespace (a chroot or container sharing /proc) may hold a terminal of
    // the same name that is not this one.
    bool vonAnderemGeoeffnet() const
    {
        struct stat eigen {};
        if (::fstat(m_slave, &eigen) != 0)
            return false;
        const QString selbst = QString::number(QCoreApplication::applicationPid());
        const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& pid : prozesse) {
            if (pid == selbst || !pid.at(0).isDigit())
                continue;
            const QString ordner = QStringLiteral("/proc/%1/fd/").arg(pid);
            for (const QString& fd : QDir(ordner).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
                struct stat s {};
                if (::stat(QFile::encodeName(ordner + fd).constData(), &s) == 0 && S_ISCHR(s.st_mode)
                    && s.st_rdev == eigen.st_rdev && s.st_dev == eigen.st_dev)
                    return true;
            }
        }
        return false;
    }

protected:
    virtual void eingang(QByteArray& puffer) = 0;

    void melden(bool offen)
    {
        if (offen == m_offen)
            return;
        m_offen = offen;
        QTextStream(stdout) << m_name << (offen ? " open " : " closed ") << seitStart.elapsed() << Qt::endl;
    }

    // The line speed the command just read came at, as the program set it.
    // The terminal starts at a speed no program sets (ours), and the
    // program's close puts that back; a loaded machine may read a command
    // only after that close: it came at the speed the program had set, as
    // last seen. 0 while the program has set none.
    int befehlsBaud()
    {
        termios t{};
        if (tcgetattr(m_slave, &t) == 0 && cfgetospeed(&t) != EigeneGeschwindigkeit)
            m_programmBaud = baudWert(cfgetospeed(&t));
        return m_programmBaud;
    }
    bool stumm() const { return opt.stumm.contains(m_name) || opt.stumm.contains(QLatin1String("all")); }
    // Whether the device leaves the command just read unanswered: silent,
    // at another line speed, or one it does not hear. Traced with why.
    bool bleibtUnbeantwortet()
    {
        if (stumm())
            unbeantwortet(QStringLiteral("silent"));
        else if (const int baud = m_baud == 0 ? 0 : befehlsBaud(); baud != m_baud)
            unbeantwortet(QStringLiteral("speed %1").arg(baud));
        else if (ueberhoert())
            unbeantwortet(QStringLiteral("dropped"));
        else
            return false;
        return true;
    }
    // The command just read gets no reply: the trace says so with the
    // command's time, as its "cmd" line gives it, so a test that waits for
    // a reply that never comes can tell which command had none and why.
    void unbeantwortet(const QString& warum)
    {
        if (opt.protokoll || opt.antwortSpur)
            QTextStream(stdout) << m_name << " unanswered " << m_befehlUm << ' ' << warum << Qt::endl;
    }
    // Whether this command is one of the first the device does not hear (--drop).
    bool ueberhoert()
    {
        int& n = opt.ueberhoeren[m_name];
        if (n <= 0)
            return false;
        --n;
        return true;
    }

    // Sends a reply after the reply delay and, when asked, the wire time of
    // the command and the reply at the current line speed. Replies go out
    // one at a time and in the order of their commands, as over one wire: a
    // reply that falls due while the one before is still going out (split,
    // or late) follows it.
    void antworten(QByteArray antwort, int befehlsBytes, bool darfVerfaelschen = true, int mehrMs = 0)
    {
        if (darfVerfaelschen && antwort.size() > 4) {
            if (zufall(opt.verfaelscht)) {
                const int i = 1 + int(zufallsQuelle().bounded(antwort.size() - 3));
                antwort[i] = char(antwort[i] ^ 0x04);
            }
            if (zufall(opt.abgeschnitten))
                antwort.truncate(antwort.size() / 2);
        }
        if (const auto k = opt.kappen.constFind(m_name); k != opt.kappen.cend()) {
            antwort.truncate(*k);
            opt.kappen.remove(m_name);
            if (opt.protokoll)
                QTextStream(stdout) << m_name << " cut " << seitStart.elapsed() << Qt::endl;
        }
        Ausgang a;
        a.daten = antwort;
        a.befehlUm = m_befehlUm;
        if (opt.leitungsZeit) {
            const int baud = befehlsBaud();
            if (baud > 0)
                a.us = double(befehlsBytes + antwort.size()) * 10.0 * 1e6 / baud;
        }
        a.start.start();
        a.faelligUm = seitStart.elapsed() + opt.antwortVerzoegerung + mehrMs + opt.spaet.value(m_name);
        a.teilung = opt.teilung.value(m_name);
        m_ausgang.append(a);
        if (m_ausgang.size() == 1)
            naechsteAntwort();
    }

    // The time the command being answered was read, as its trace line gives it.
    qint64 befehlGesehen()
    {
        m_befehlUm = m_gelesenUm;
        return m_befehlUm;
    }
    // Every command the device was sent is counted, heard or not, from 1:
    // with --numbered its reply carries that number.
    void befehlGezaehlt() { ++m_nummer; }
    qint64 nummer() const { return m_nummer; }
    void schreiben(const QByteArray& daten)
    {
        if (m_master < 0)
            return;
        qint64 weg = 0;
        while (weg < daten.size()) {
            const ssize_t n = ::write(m_master, daten.constData() + weg, size_t(daten.size() - weg));
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return;
            }
            weg += n;
        }
    }

    // The instrument goes away as a pulled USB adapter does: closing the
    // master removes the device path and hangs up every open descriptor of
    // the terminal, so the program reads end of file, its writes fail and
    // reopening finds no device. Our own descriptor of the terminal stays
    // open until the simulator ends: the system frees a terminal's number
    // only when its last descriptor closes and then gives it to the next
    // terminal anyone creates. Let go, the number would return as another
    // simulator's terminal while the program still reopens the path it knows
    // (on a busy machine between its close and its reopen), and the program
    // would talk to an instrument that is not its own.
    void verschwinden()
    {
        if (m_master < 0)
            return; // commands that came in with the half reply: gone once
        delete m_notifier;
        m_notifier = nullptr;
        ::close(m_master);
        m_master = -1;
        QTextStream(stdout) << m_name << " gone" << Qt::endl;
    }

private:
    struct Ausgang {
        QByteArray daten;
        qint64 faelligUm = 0;   // ms since the start
        qint64 befehlUm = 0;    // when its command was seen
        double us = 0;          // wire time
        QElapsedTimer start;
        Optionen::Teilung teilung;
    };

    // The first reply of the queue: after its delay, the wire time by the
    // clock (sleep for most of it and watch the clock for the last half
    // millisecond, since a sleeping process may wake late; only the
    // simulator waits this way), then in one piece or in two.
    void naechsteAntwort()
    {
        if (m_ausgang.isEmpty())
            return;
        const Ausgang& a = m_ausgang.first();
        const qint64 warten = qMax<qint64>(0, a.faelligUm - seitStart.elapsed());
        QTimer::singleShot(int(warten), Qt::PreciseTimer, this, [this] {
            const Ausgang a = m_ausgang.first();
            const qint64 zielNs = qint64(a.us * 1000.0);
            const qint64 schlafNs = zielNs - a.start.nsecsElapsed() - 500000;
            if (schlafNs > 0)
                ::usleep(useconds_t(schlafNs / 1000));
            while (a.start.nsecsElapsed() < zielNs) {
            }
            const int n = a.teilung.bytes;
            if (n <= 0 || n >= a.daten.size()) {
                schreiben(a.daten);
                antwortGesendet();
                return;
            }
            schreiben(a.daten.left(n));
            QTimer::singleShot(a.teilung.ms, Qt::PreciseTimer, this, [this, rest = a.daten.mid(n)] {
                schreiben(rest);
                antwortGesendet();
            });
        });
    }

    void antwortGesendet()
    {
        const Ausgang a = m_ausgang.takeFirst();
        if (opt.antwortSpur)
            QTextStream(stdout) << m_name << " sent " << seitStart.elapsed() << " for " << a.befehlUm << Qt::endl;
        naechsteAntwort();
    }

    void lesen()
    {
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                m_puffer.append(buf, int(n));
                // A command's time is when it was read, before anything
                // else this turn does (a look through /proc takes a while
                // on a busy machine).
                m_gelesenUm = seitStart.elapsed();
                continue;
            }
            break;
        }
        if (m_puffer.size() > 4096)
            m_puffer.clear();
        // Input means the terminal is open, even while the system's word of
        // the opening still waits behind it in the event loop: the trace
        // says "open" before the first command. That word came before the
        // input, so it is taken now; without notifications a look through
        // /proc tells (slow on a busy machine: it holds up this turn). Both
        // are exact, so a program that wrote and closed at once is not
        // reported open again.
        if (opt.protokoll && !m_offen && !m_puffer.isEmpty()) {
            if (m_beobachtet)
                zugriffeLesen();
            else if (vonAnderemGeoeffnet())
                melden(true);
        }
        eingang(m_puffer);
    }

    QString m_name;
    QString m_pfad;
    int m_baud;
    int m_master = -1, m_slave = -1;
    bool m_offen = false;
    bool m_beobachtet = false;  // the system tells the openings and closings
    int m_fremdeOeffnungen = 0;
    QList<Ausgang> m_ausgang;   // replies not yet wholly out, in order
    qint64 m_gelesenUm = 0;     // when input was last read
    qint64 m_befehlUm = 0;      // when the command being answered was read
    int m_programmBaud = 0;     // the line speed last seen while the program held the terminal
    qint64 m_nummer = 0;        // commands sent to the device
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_puffer;
};

} // namespace simulator
