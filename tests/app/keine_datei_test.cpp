// What is no file (a FIFO, a folder, a link to a device), a file that cannot
// be opened (a loop of links) and one that is not there, picked in the main
// window's open dialog as a measurement file of any kind: refused at once by
// its kind's loader, whose box names it with its path and quotes one number
// for the cause, as every loader does; no window opens and nothing is
// waited for.
#include "fenster_zeilen.h"

#include "common/keine_datei.h"
#include "core/dictionary.h"
#include "straightness/ui/datei_info.h"

#include <QAction>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lunqar::test {
namespace {

class KeineDateiOeffnen : public FensterZeilen {};

TEST_F(KeineDateiOeffnen, DieOeffnenZeilenNennenWasSieNichtLesen)
{
    ui::MainWindow& h = verdrahtet();
    ui::wireStraightnessFiles(h);
    int nr = 0;
    // Each thing at the path, with what the box says of it; none: nothing there.
    struct Fall {
        std::optional<KeineDatei> art;
        std::function<QString(const QString&)> text;
        int nummer; // in the title, the same for every kind
    };
    std::vector<Fall> faelle = {{std::nullopt, [](const QString& p) { return DicFormat(8288, {p}); }, 53}};
    for (KeineDatei art : KeineDateien)
        faelle.push_back({art,
                          [art](const QString& p) {
                              return istSonderdatei(art) ? DicFormat(8052, {p}) : DicFormat(8001, {p, DicText(8727)});
                          },
                          istSonderdatei(art) ? 53 : 75});
    for (const auto& [art, text, nummer] : faelle) {
        for (const char* endung : {"G", "P", "R", "O"}) {
            SCOPED_TRACE(::testing::Message() << (art ? keineDateiName(*art) : "nothing") << " *." << endung);
            const QString pfad = m_umgebung.pfad(QStringLiteral("k%1.%2").arg(++nr).arg(QLatin1String(endung)));
            if (art) {
                ASSERT_TRUE(keineDateiAnlegen(pfad, *art));
            }
            FifoWache wache({pfad});
            m_msgs.script.boxes.clear();
            m_msgs.script.dateiAntworten = {pfad};
            h.befehl(QStringLiteral("DateiOeffnen"))->trigger();
            EXPECT_FALSE(wache.hatGeweckt());
            ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << texte().join('|').toStdString();
            EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(1101) + QStringLiteral("\r\n") + text(pfad));
            EXPECT_TRUE(m_msgs.script.boxes[0].titel.endsWith(QStringLiteral("): %1").arg(nummer)))
                << m_msgs.script.boxes[0].titel.toStdString();
            EXPECT_EQ(h.tabelle().modalesFenster(), nullptr);
            EXPECT_TRUE(h.mdiArea()->subWindowList().isEmpty());
        }
    }
}

} // namespace
} // namespace lunqar::test
