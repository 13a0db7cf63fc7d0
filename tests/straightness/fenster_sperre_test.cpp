// The straightness window beside another program that holds the settings
// lock (stopped, hung, a backup tool): what the window stores by itself
// while it measures never waits for it.
#include "common/einstellungs_hindernis.h"
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

class GeradheitSperre : public FensterTest {};

// The laser's intensity above the stored nominal, at every reading, and the
// distance the meter measured at the line's last point: each is stored by
// asking for the lock once, and left while another program holds it. The
// points are taken one after the other, nothing is said, the window polls
// on, and the file stays as it was.
TEST_F(GeradheitSperre, EineFremdeSperreHaeltDasMessenNichtAuf)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    setzen("LunqarInfo", "NormInt_Laser", "70");
    ASSERT_TRUE(simStarten(
        {"--devices", "receiver,disto", "--distance", "100", "--intensity", "80", "--x", "0.1", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    const QString datei = m_umgebung.einstellungsDatei();
    const QByteArray vorher = readAll(datei);
    const FremdeSperre fremd(datei + ".lock");
    ASSERT_TRUE(fremd.gehalten());
    const int versuche = SettingsStore::sperrVersuche();
    QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
    const int punkte = app().records.GerKopf.MPBlock.AnzMPs;
    ASSERT_EQ(punkte, 5);
    for (int mp = 1; mp <= punkte; ++mp) {
        SCOPED_TRACE(mp);
        m_sim.senden(QStringLiteral("distance %1").arg(100 * mp));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return gemessen.count() == mp; })) << texte().join('|').toStdString();
        ASSERT_TRUE(wiederBereit(f));
    }
    EXPECT_EQ(app().records.GerDisto[punkte], 100.0 * punkte);
    // Asked (the nominal and the distance differ from the file's), once for
    // each store: at most the two checks of a point's reading and the
    // distance, never a wait of polls.
    const int gefragt = SettingsStore::sperrVersuche() - versuche;
    EXPECT_GE(gefragt, punkte + 1);
    EXPECT_LE(gefragt, 2 * punkte + 1);
    EXPECT_EQ(readAll(datei), vorher);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    const qsizetype polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
}

} // namespace
} // namespace lunqar::test
