// The straightness window beside another program that holds the settings
// lock (stopped, hung, a backup tool), with the settings file there or
// away: what the window reads and stores by itself while it measures never
// waits for it.
#include "common/einstellungs_hindernis.h"
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

class GeradheitSperre : public FensterTest {
protected:
    // Five points of a line with the distance meter while another program
    // holds the lock; dateiWeg: and the settings file is away meanwhile (a
    // mount that shows none while another program renames its new one over
    // it). How many times the window asked for the lock.
    int messenBeiFremderSperre(bool dateiWeg)
    {
        setzen("LunqarInfo", "DistoON", "-1");
        setzen("LunqarInfo", "DistoPortNr", "3");
        setzen("LunqarInfo", "DistoBaudRate", "0");
        setzen("LunqarInfo", "NormInt_Laser", "70");
        EXPECT_TRUE(simStarten(
            {"--devices", "receiver,disto", "--distance", "100", "--intensity", "80", "--x", "0.1", "--noise", "0"}));
        QPointer<FormGeradheit> f = geradheitOeffnen();
        if (!f || !f->istOnline()) {
            ADD_FAILURE() << texte().join('|').toStdString();
            return -1;
        }
        const QString datei = m_umgebung.einstellungsDatei();
        const QString weg = datei + ".weg";
        const QByteArray vorher = readAll(datei);
        if (dateiWeg) {
            EXPECT_TRUE(QFile::rename(datei, weg));
        }
        const FremdeSperre fremd(datei + ".lock");
        EXPECT_TRUE(fremd.gehalten());
        const int versuche = SettingsStore::sperrVersuche();
        QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
        const int punkte = app().records.GerKopf.MPBlock.AnzMPs;
        EXPECT_EQ(punkte, 5);
        for (int mp = 1; mp <= punkte; ++mp) {
            SCOPED_TRACE(mp);
            m_sim.senden(QStringLiteral("distance %1").arg(100 * mp));
            f->knopf("XYMP1")->trigger();
            if (!warten([&] { return gemessen.count() == mp; }) || !wiederBereit(f)) {
                ADD_FAILURE() << texte().join('|').toStdString();
                return -1;
            }
        }
        EXPECT_EQ(app().records.GerDisto[punkte], 100.0 * punkte);
        const int gefragt = SettingsStore::sperrVersuche() - versuche;
        EXPECT_EQ(readAll(dateiWeg ? weg : datei), vorher);
        EXPECT_EQ(QFile::exists(datei), !dateiWeg);
        EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
        const qsizetype polls = m_sim.befehle('T').size();
        EXPECT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
        return gefragt;
    }
};

// The laser's intensity above the stored nominal, at every reading, and the
// distance the meter measured at the line's last point: each is stored by
// asking for the lock once, and left while another program holds it. The
// points are taken one after the other, nothing is said, the window polls
// on, and the file stays as it was.
TEST_F(GeradheitSperre, EineFremdeSperreHaeltDasMessenNichtAuf)
{
    const int gefragt = messenBeiFremderSperre(false);
    // Asked (the nominal and the distance differ from the file's), once for
    // each store: at most the two checks of a point's reading and the
    // distance, never a wait of polls.
    EXPECT_GE(gefragt, 5 + 1);
    EXPECT_LE(gefragt, 2 * 5 + 1);
}

// The same with the settings file away: every read gives the values read
// before at once, without the lock, and what the window would store is not
// made; no file is made either.
TEST_F(GeradheitSperre, EineFehlendeDateiHaeltDasMessenNichtAuf)
{
    EXPECT_EQ(messenBeiFremderSperre(true), 0);
}

} // namespace
} // namespace lunqar::test
