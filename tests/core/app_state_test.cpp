// The application state: one instance, zero at start, reset in place.
#include "core/app_state.h"

#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/einstellungen.h"
#include "core/profile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace lunqar;

TEST(AppStateTest, OneInstanceThatResetsInPlace)
{
    AppState& a = app();
    EXPECT_EQ(&a, &app());
    a.MassArt = 1;
    a.AktMessArt = MessArt::Rechtwinkligkeit;
    a.AdaptX[1001] = 3.5;
    a.MsgTitel = "x";
    resetAppState();
    EXPECT_EQ(&a, &app());          // references taken earlier stay valid
    EXPECT_EQ(a.MassArt, 0);
    EXPECT_EQ(a.AktMessArt, 0);
    EXPECT_EQ(a.AdaptX[1001], 0.0);
    EXPECT_TRUE(a.MsgTitel.isEmpty());
    EXPECT_EQ(a.LaserFaktor, 0.0);
    EXPECT_EQ(a.AdaptX.size(), 1002u);
    EXPECT_EQ(LeerWert, 32767.0);
}

// Every position series holds its full length of zeros from the start and
// again after a reset: the windows index up to MaxPosPunkte without growing it.
TEST(AppStateTest, PositionSeriesStartFullLengthAndZero)
{
    rec().PosPunkteX[MaxPosPunkte] = 2.25;
    rec().PosZeit.resize(3);
    resetAppState();
    for (const PosReihe* reihe : {&rec().PosPunkteX, &rec().PosPunkteY, &rec().PosPunkteZ, &rec().PosZeit}) {
        ASSERT_EQ(reihe->size(), std::size_t(MaxPosPunkte + 1));
        EXPECT_TRUE(std::all_of(reihe->begin(), reihe->end(), [](double v) { return v == 0.0 && !std::signbit(v); }));
    }
}

// The code a window takes up with a measurement: the header's where it holds
// one, else the settings' (held to its range, its default where it holds no
// number), which the header then holds too; AktFilter follows, whatever it
// held before.
TEST(AppStateTest, AMeasurementsCodeOrTheSettingsWhereItHasNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::EinstellungsDatei datei{dir.filePath(QStringLiteral("lunqar.ini"))};
    // A change goes into a settings file that exists: only the first start makes one.
    ASSERT_TRUE(test::writeAll(dir.filePath(QStringLiteral("lunqar.ini")), "[MessInfo_G]\n"));
    struct Fall {
        const char* kopf;
        const char* einstellung; // nullptr: empty, read as the default
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"1", "3", "1"}, {"0", "3", "0"}, {"4", nullptr, "4"}, {" ", "3", "3"}, {"", "0", "0"},
        {"9", "3", "3"}, {"6", "1", "1"}, {" ", nullptr, "2"}, {" ", "Q", "2"}, {" ", "7", "4"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "'" << f.kopf << "' / " << (f.einstellung ? f.einstellung : "-"));
        ASSERT_TRUE(PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Filter"),
                               f.einstellung ? QString::fromLatin1(f.einstellung) : QString()));
        app().AktFilter = QStringLiteral("x");
        FestText<1> filter;
        filter = QString::fromLatin1(f.kopf);
        AktFilterUebernehmen(filter, E::G::Filter);
        EXPECT_EQ(filter.text(), QLatin1String(f.erwartet));
        EXPECT_EQ(app().AktFilter, QLatin1String(f.erwartet));
    }
}
