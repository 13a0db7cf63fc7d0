// The boxes of a file the program could not save or load, as the file code
// words them (`make screenshot-languages` takes them in every language; not
// a test): a save into a folder that is not there, the same with a file name
// of about a hundred ordinary letters and with one of 65 wide ones, a save
// into a folder whose path is too long, a straightness file of 3 GB, a
// parallelism file without its line file, a position file cut off beside
// its intact point file in a folder of a long path, the question before an
// older straightness file is converted, the box of one that could not be
// converted, and the working line store on a drive that gives no file
// locks. Without LUNQAR_SCREENSHOT_LANGUAGE in all eight languages.
#include "bildordner.h"
#include "common/fenster_sim.h"

#include "core/sicher_schreiben.h"
#include "core/ui/widget_messages.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "position/position_datei.h"
#include "position/position_zyklus.h"
#include "straightness/g_datei.h"
#include "straightness/ui/g_datei_oeffnen.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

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
    // A position file cut off beside its point file, whole, in a folder of
    // a long path.
    const QString tief = w.filePath(QStringLiteral("Auftrag 4711 Werkhalle Nord/Portalfraese Achse X"));
    ASSERT_TRUE(QDir().mkpath(tief));
    const QString abgeschnitten = QDir(tief).filePath(QStringLiteral("Spindel_Z.O"));
    {
        auto r = std::make_unique<SharedRecords>();
        const PosArbeit a = posArbeit(*r);
        o_MesswerteLoeschen(a);
        r->PosKopf.MessAblauf_O.Countdown = -1;
        o_MesswertAnhaengen(a, {0.012, -0.004, LeerWert}, 46000.5);
        QString p = abgeschnitten;
        ASSERT_TRUE(o_DateiSpeichern(p, a, false));
        QFile satz(abgeschnitten);
        ASSERT_TRUE(satz.resize(2800));
    }
    // A straightness file of the oldest layout, and one of that length
    // whose MP count no line has: it cannot be converted.
    const QString alt = w.filePath(QStringLiteral("Bett_1998.G"));
    ASSERT_TRUE(writeAll(alt, QByteArray(3231, '\0')));
    const QString kaputt = w.filePath(QStringLiteral("Bett_1999.G"));
    ASSERT_TRUE(writeAll(kaputt, QByteArray(3231, '\0')));
    // A folder path longer than any the system takes.
    QString lang = w.path();
    while (lang.size() < 4200)
        lang += QStringLiteral("/Messungen_Werkhalle_Nord_Portalfraese_Achse_X_Fuehrungsbahnen");

    const int eine = bildSprache();
    const QList<int> sprachen = eine >= 0 ? QList<int>{eine} : QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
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
        // Names wider than the box: about a hundred ordinary letters, and
        // 65 wide ones.
        QString langerName = w.filePath(
            QStringLiteral("Auftrag 4711/Fuehrungsbahn_links_Messung_vom_Dienstag_nach_dem_Einrichten_der_Spindel_Z_A.G"));
        g_DateiSpeichern(GerArbeit{&kopf, &x, &y, nullptr, &g, 0}, langerName, false, nullptr, "g_DateiSpeichern");
        QString breiterName = w.filePath(QStringLiteral("Auftrag 4711/") + QString(65, QLatin1Char('W')) + QStringLiteral(".G"));
        g_DateiSpeichern(GerArbeit{&kopf, &x, &y, nullptr, &g, 0}, breiterName, false, nullptr, "g_DateiSpeichern");
        QString zuLang = lang + QStringLiteral("/Welle_A.G");
        g_DateiSpeichern(GerArbeit{&kopf, &x, &y, nullptr, &g, 0}, zuLang, false, nullptr, "g_DateiSpeichern");
        g_DateiLaden(GerArbeit{.kopf = &kopf, .datei = &g}, gross.fileName(), "g_DateiLaden", AltesFormat::Melden);
        p_DateiLaden(ohneLinien);
        {
            auto r = std::make_unique<SharedRecords>();
            QString p = abgeschnitten;
            o_DateiLaden(p, posArbeit(*r));
        }
        m_msgs.script.antworten = {MsgAntwort::No};
        ui::g_DateiOeffnen(GerArbeit{.kopf = &kopf, .datei = &g}, alt);
        m_msgs.script.antworten = {MsgAntwort::Yes};
        ui::g_DateiOeffnen(GerArbeit{.kopf = &kopf, .datei = &g}, kaputt);
        m_msgs.script.boxes.erase(m_msgs.script.boxes.end() - 2);   // its question, taken above
        // A home folder on a share, where the cache lies too.
        Warnung(QStringLiteral("LUNQAR"),
                p_SperrHinweis(QStringLiteral("/home/techniker/.cache/lunqar/LUNQAR.4711.lock"), ENOLCK));

        const char* const namen[] = {"file-save-failed",          "file-save-long-name",
                                     "file-save-wide-name",       "file-save-long-folder",
                                     "file-load-too-large",       "file-load-companion-missing",
                                     "file-load-too-short",       "file-load-older-version",
                                     "file-load-not-converted",   "line-store-no-lock"};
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
