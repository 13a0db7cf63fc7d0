// The position text export formats its rows in place; its bytes must be those
// of the writer it replaced (position_text_referenz.h) for every series: the
// fuzz seeds' position files, series of random values, times and gaps, other
// regional settings, imperial units and time zones with summer time.
#include "core/codepage.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position_test_support.h"
#include "position_text_referenz.h"
#include "core/formate.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// The export text, and the file written from it, against the reference.
void gleichWieReferenz(SharedRecords& r, int massArt, const QString& datei, const std::string& fall)
{
    const PosArbeit a = posArbeit(r, massArt);
    const QString erwartet = referenz::asciiText(a);
    const QString text = o_AsciiText(a);
    ASSERT_EQ(text.size(), erwartet.size()) << fall;
    if (text != erwartet) {
        qsizetype i = 0;
        while (text[i] == erwartet[i])
            ++i;
        FAIL() << fall << ": first difference at " << i << ": "
               << text.mid(std::max<qsizetype>(0, i - 40), 80).toStdString() << " / "
               << erwartet.mid(std::max<qsizetype>(0, i - 40), 80).toStdString();
    }
    ASSERT_TRUE(o_AsciiDateiSpeichern(datei, a)) << fall;
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), zuCp1252(erwartet)) << fall;
}

// Values the four-decimal and whole columns meet: halves at every decimal,
// nines that carry, tiny and huge magnitudes, negative zero, the gap value
// and what is no number.
double zufallsWert(QRandomGenerator& g)
{
    static const double besondere[] = {0.0, -0.0, 0.00005, -0.00005, 0.00015, 0.99995, -0.99995, 9.99995,
                                       1.23445, 2.5, -2.5, 0.49999999999999994, 1e-300, -4.9e-324, 1e15,
                                       123456789012345678.0, -1.7976931348623157e308, LeerWert, -LeerWert,
                                       std::nan(""), HUGE_VAL, -HUGE_VAL, 32766.99995, 0.1 + 0.2};
    switch (g.bounded(6)) {
    case 0: return besondere[g.bounded(int(std::size(besondere)))];
    case 1: return (g.generateDouble() - 0.5) * 0.2;                         // a reading in mm
    case 2: return double(g.bounded(-200000, 200000)) / 10000.0 + 0.00005;   // a half at the last decimal
    case 3: return (g.generateDouble() - 0.5) * std::pow(10.0, g.bounded(-12, 20));
    case 4: return double(g.bounded(-2000, 2000)) + 0.5;                     // a half for the whole column
    default: {
        quint64 bits = g.generate64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    }
}

double zufallsZeit(QRandomGenerator& g, double& lauf)
{
    switch (g.bounded(10)) {
    case 0: return LeerWert;
    case 1: return (g.generateDouble() - 0.5) * 2.0 * 3.0e6;                 // any day, before the epoch too
    case 2: return std::nan("");
    case 3: return double(g.bounded(-2958470, 2958470));
    default:
        lauf += g.generateDouble() * 0.3;                                    // a run, some hours a point
        return lauf;
    }
}

void reiheFuellen(SharedRecords& r, QRandomGenerator& g, int n, double start)
{
    o_MesswerteLoeschen(posArbeit(r));
    MessKopf_O& k = r.PosKopf;
    k.FirmaPfad.FirmaName = QStringLiteral("Müller € Söhne");
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel");
    k.KameraPort_O.Filter = QString::number(g.bounded(6));
    k.DateiStand.Datum = QStringLiteral("5.03 2026 / 14:07:09");
    double lauf = start;
    for (int i = 1; i <= n; ++i) {
        r.PosPunkteX[i] = zufallsWert(g);
        r.PosPunkteY[i] = zufallsWert(g);
        r.PosPunkteZ[i] = zufallsWert(g);
        r.PosZeit[i] = zufallsZeit(g, lauf);
    }
    k.MessAblauf_O.AnzPunkte = Integer(n);
    r.PosPunkteX[0] = r.PosPunkteY[0] = r.PosPunkteZ[0] = r.PosZeit[0] = n;
}

// The system's time zone for one test; the local time of QDateTime follows it.
class Zeitzone {
public:
    explicit Zeitzone(const char* tz) : alt_(qgetenv("TZ")), hatte_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~Zeitzone()
    {
        if (hatte_)
            qputenv("TZ", alt_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray alt_;
    bool hatte_;
};

} // namespace

using PositionTextGleich = PositionTest;

TEST_F(PositionTextGleich, RandomSeriesInEveryFormGiveTheSameBytes)
{
    struct Fall {
        const char* name;
        QLocale locale;
        int massArt;
        const char* tz;
        int punkte;
    };
    const Fall faelle[] = {
        {"US, metric", QLocale(QLocale::English, QLocale::UnitedStates), 0, nullptr, 3000},
        {"German, metric", QLocale(QLocale::German, QLocale::Germany), 0, nullptr, 3000},
        {"US, imperial", QLocale(QLocale::English, QLocale::UnitedStates), 1, nullptr, 3000},
        {"C locale, imperial", QLocale::c(), 1, nullptr, 1000},
        {"Arabic separators", QLocale(QLocale::Arabic, QLocale::Egypt), 0, nullptr, 500},
        {"Berlin summer time", QLocale(QLocale::German, QLocale::Germany), 0, "Europe/Berlin", 3000},
        {"New York summer time, imperial", QLocale(QLocale::English, QLocale::UnitedStates), 1, "America/New_York", 3000},
        {"Lord Howe half hours", QLocale(QLocale::English, QLocale::Australia), 0, "Australia/Lord_Howe", 1000},
        {"full series", QLocale(QLocale::English, QLocale::UnitedStates), 0, nullptr, MaxPosPunkte},
    };
    QRandomGenerator g(20261213);
    for (const Fall& f : faelle) {
        lunqar::RegionaleinstellungenSetzen(f.locale);
        std::unique_ptr<Zeitzone> zone;
        if (f.tz)
            zone = std::make_unique<Zeitzone>(f.tz);
        // Runs across the days the clocks change in spring and autumn.
        for (const double start : {46110.0, 46320.0, 45000.3}) {
            reiheFuellen(*r, g, f.punkte, start);
            gleichWieReferenz(*r, f.massArt, pfad(QStringLiteral("zufall.O$")), f.name);
        }
    }
}

TEST_F(PositionTextGleich, EveryHourAcrossTheClockChangesGivesTheSameBytes)
{
    // Every ten minutes over the spring and autumn change days, where a time
    // of day may not exist or exist twice in local time.
    Zeitzone zone("Europe/Berlin");
    o_MesswerteLoeschen(posArbeit(*r));
    int n = 0;
    for (const double tag : {46109.0, 46110.0, 46319.0, 46320.0, 45746.0, 45956.0})
        for (int m = 0; m < 24 * 60 && n < MaxPosPunkte; m += 10) {
            ++n;
            r->PosZeit[n] = tag + m / 1440.0;
            r->PosPunkteX[n] = m * 0.00001;
            r->PosPunkteY[n] = -m * 0.00001;
            r->PosPunkteZ[n] = m;
        }
    r->PosKopf.MessAblauf_O.AnzPunkte = Integer(n);
    gleichWieReferenz(*r, 0, pfad(QStringLiteral("umstellung.O$")), "clock changes");
}

TEST_F(PositionTextGleich, FuzzSeedFilesGiveTheSameBytes)
{
    // The fuzz target's position seeds: a treatment byte, the record's length,
    // the record and its point file.
    const QDir seeds(QStringLiteral(LUNQAR_SOURCE_DIR "/fuzz/seeds/fuzz_position_file"));
    const QStringList dateien = seeds.entryList(QDir::Files);
    ASSERT_FALSE(dateien.isEmpty());
    int geladen = 0;
    for (const QString& name : dateien) {
        QFile f(seeds.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray d = f.readAll();
        ASSERT_GE(d.size(), 3);
        const int laenge = std::min<int>(quint8(d[1]) | quint8(d[2]) << 8, int(d.size()) - 3);
        QByteArray satz = d.mid(3, laenge);
        const QByteArray punkte = d.mid(3 + laenge);
        if (quint8(d[0]) & 1)
            satz = satz.leftJustified(PosSatzLaenge, '\0', true);
        if (o_DatenLaden(satz, (quint8(d[0]) & 8) ? nullptr : &punkte, posArbeit(*r), (quint8(d[0]) & 4) != 0)
            != OBefund::Geladen)
            continue;
        ++geladen;
        r->PosKopf = r->PosDatei.MessKopf_O;
        for (int massArt : {0, 1})
            gleichWieReferenz(*r, massArt, pfad(name + QStringLiteral(".O$")), name.toStdString());
    }
    EXPECT_GT(geladen, 0);
}
