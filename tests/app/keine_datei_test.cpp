// What is no file (a FIFO, a folder, a link to a device) picked in the main
// window's open dialog as a measurement file of any kind: refused at once by
// its kind's loader, whose box names it with its path; no window opens and
// nothing is waited for.
#include "fenster_zeilen.h"

#include "common/keine_datei.h"
#include "core/dictionary.h"
#include "straightness/ui/datei_info.h"

#include <QAction>

namespace lunqar::test {
namespace {

class KeineDateiOeffnen : public FensterZeilen {};

TEST_F(KeineDateiOeffnen, DieOeffnenZeilenNennenWasKeineDateiIst)
{
    ui::MainWindow& h = verdrahtet();
    ui::wireStraightnessFiles(h);
    int nr = 0;
    for (KeineDatei art : KeineDateien) {
        if (!istSonderdatei(art))
            continue;
        for (const char* endung : {"G", "P", "R", "O"}) {
            SCOPED_TRACE(::testing::Message() << keineDateiName(art) << " *." << endung);
            const QString pfad = m_umgebung.pfad(QStringLiteral("k%1.%2").arg(++nr).arg(QLatin1String(endung)));
            ASSERT_TRUE(keineDateiAnlegen(pfad, art));
            FifoWache wache({pfad});
            m_msgs.script.boxes.clear();
            m_msgs.script.dateiAntworten = {pfad};
            h.befehl(QStringLiteral("DateiOeffnen"))->trigger();
            EXPECT_FALSE(wache.hatGeweckt());
            ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << texte().join('|').toStdString();
            EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(1101) + QStringLiteral("\r\n") + DicFormat(8052, {pfad}));
            EXPECT_EQ(h.tabelle().modalesFenster(), nullptr);
            EXPECT_TRUE(h.mdiArea()->subWindowList().isEmpty());
        }
    }
}

} // namespace
} // namespace lunqar::test
