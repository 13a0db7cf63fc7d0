// The boxes of a file the program could not save or load, as the file code
// words them (`make screenshot-languages` takes them in every language; not
// a test): a save into a folder that is not there, a save into a folder
// whose path is too long, a straightness file of 3 GB and a parallelism file
// without its line file. Without LUNQAR_SCREENSHOT_LANGUAGE in German,
// Spanish and Japanese.
#include "bildordner.h"
#include "common/fenster_sim.h"

#include "core/sicher_schreiben.h"
#include "core/ui/widget_messages.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "straightness/g_datei.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace lunqar::test {
namespace {

class DateiFehlerBilder : public FensterTest {};

TEST_F(DateiFehlerBilder, SpeichernUndLadenInDenSprachen)
{
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    const QDir w(wurzel.path());
    // A file of 3 GB that takes no room, a parallelism file without its lines.
    QFile gross(w.filePath(QStringLiteral("Welle_A.G")));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly) && gross.resize(3LL << 30));
    gross.close();
    const QString ohneLinien = w.filePath(QStringLiteral("Fuehrung_X.P"));
    {
        DateiSatz_P satz;
        ASSERT_TRUE(writeAll(ohneLinien, satz.schreiben()));
    }
    // A folder path longer than any the system takes.
    QString lang = w.path();
    while (lang.size() < 4200)
        lang += QStringLiteral("/Messungen_Werkhalle_Nord_Portalfraese_Achse_X_Fuehrungsbahnen");

    const int eine = bildSprache();
    const QList<int> sprachen = eine >= 0 ? QList<int>{eine} : QList<int>{0, 4, 7};
    for (const int sprache : sprachen) {
        spracheWechseln(sprache);
        const QString ordner = bildOrdner() + QStringLiteral("/lang/") + sprachKuerzel(sprache);
        ASSERT_TRUE(QDir().mkpath(ordner));
        m_msgs.script.boxes.clear();

        DateiSatz_G g;
        MessKopf_G kopf;
        AchsDaten_G x, y;
        QString fehlt = w.filePath(QStringLiteral("Auftrag 4711/Welle_A.G"));
        g_DateiSpeichern(GerArbeit{&kopf, &x, &y, nullptr, &g, 0}, fehlt, false, nullptr, "g_DateiSpeichern");
        QString zuLang = lang + QStringLiteral("/Welle_A.G");
        g_DateiSpeichern(GerArbeit{&kopf, &x, &y, nullptr, &g, 0}, zuLang, false, nullptr, "g_DateiSpeichern");
        g_DateiLaden(GerArbeit{.kopf = &kopf, .datei = &g}, gross.fileName(), "g_DateiLaden", AltesFormat::Melden);
        p_DateiLaden(ohneLinien);

        const char* const namen[] = {"file-save-failed", "file-save-long-folder", "file-load-too-large",
                                     "file-load-companion-missing"};
        ASSERT_EQ(m_msgs.script.boxes.size(), std::size(namen));
        for (std::size_t i = 0; i < std::size(namen); ++i) {
            const auto& b = m_msgs.script.boxes[i];
            QMessageBox box;
            ui::WidgetMessages::boxEinrichten(box, b.text, b.stil, b.titel);
            box.show();
            QTest::qWait(200);
            ASSERT_TRUE(box.grab().save(ordner + QStringLiteral("/%1.png").arg(QLatin1String(namen[i]))));
        }
    }
}

} // namespace
} // namespace lunqar::test
