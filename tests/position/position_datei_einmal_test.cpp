// A record of a foreign length is read once for its question and its load:
// what the user was asked about is what is loaded, whatever becomes of the
// record or its point file while the question is open.
#include "core/leerwert.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position_test_support.h"

#include <QFile>
#include <functional>

using namespace lunqar;
using namespace lunqar::test;

namespace {

using PositionDateiEinmal = PositionTest;

// Saves a measurement of three points named `name` under p.
void messungSpeichern(const QString& name, double basis, const QString& p)
{
    auto rr = neueRecords();
    const PosArbeit a = posArbeit(*rr);
    o_MesswerteLoeschen(a);
    rr->PosKopf.MessAblauf_O.Bezeichnung = name;
    for (int i = 1; i <= 3; ++i) {
        rr->PosX.Wert = basis * i;
        rr->PosY.Wert = -basis * i;
        rr->PosZ.Wert = LeerWert;
        o_AddMesspunkt(a, rr->PosKopf.MessAblauf_O, 46000.5 + i / 86400.0);
    }
    QString q = p;
    ASSERT_TRUE(o_DateiSpeichern(q, a, false));
}

// While the question is open, another program replaces the record (with a
// record of the usual length), the point file, or both, or removes them. Yes
// loads the bytes asked about; No loads nothing, whatever the files now hold.
TEST_F(PositionDateiEinmal, DieGefragtenBytesWerdenGeladen)
{
    const QString p = pfad(QStringLiteral("ALT.O"));
    const QString anders = pfad(QStringLiteral("ANDERS.O"));
    messungSpeichern(QStringLiteral("gefragt"), 0.01, p);
    messungSpeichern(QStringLiteral("anders"), 0.5, anders);
    const QByteArray satz = readAll(p) + QByteArray("tail");
    const QByteArray punkte = readAll(p + QLatin1Char('1'));
    const auto ersetzen = [&](const QString& ziel, const QString& quelle) {
        ASSERT_TRUE(QFile::remove(ziel));
        ASSERT_TRUE(QFile::copy(quelle, ziel));
    };
    const struct { const char* name; std::function<void()> tun; } faelle[] = {
        {"record replaced", [&] { ersetzen(p, anders); }},
        {"point file replaced", [&] { ersetzen(p + QLatin1Char('1'), anders + QLatin1Char('1')); }},
        {"both replaced", [&] {
             ersetzen(p, anders);
             ersetzen(p + QLatin1Char('1'), anders + QLatin1Char('1'));
         }},
        {"both removed", [&] { ASSERT_TRUE(QFile::remove(p) && QFile::remove(p + QLatin1Char('1'))); }},
    };
    for (const auto& f : faelle) {
        for (const bool ja : {true, false}) {
            SCOPED_TRACE(::testing::Message() << f.name << (ja ? ", yes" : ", no"));
            ASSERT_TRUE(writeAll(p, satz));
            ASSERT_TRUE(writeAll(p + QLatin1Char('1'), punkte));
            auto ziel = neueRecords();
            const QByteArray vorher = ziel->PosDatei.schreiben();
            const PosReihe vorherX = ziel->PosPunkteX;
            ScopedMessages m;
            int gefragt = 0;
            const bool geladen = o_DateiLadenMitFrage(p, posArbeit(*ziel), [&] {
                ++gefragt;
                f.tun();
                return ja;
            });
            EXPECT_EQ(gefragt, 1);
            EXPECT_EQ(geladen, ja);
            EXPECT_TRUE(m.script.boxes.empty());
            if (ja) {
                EXPECT_EQ(ziel->PosDatei.MessKopf_O.MessAblauf_O.Bezeichnung.text(), QStringLiteral("gefragt"));
                EXPECT_EQ(ziel->PosDatei.MessKopf_O.DateiStand.Geaendert, -1);
                EXPECT_DOUBLE_EQ(ziel->PosPunkteX[2], 0.02);
            } else {
                EXPECT_EQ(ziel->PosDatei.schreiben(), vorher);
                EXPECT_EQ(ziel->PosPunkteX, vorherX);
            }
        }
    }
}

} // namespace
