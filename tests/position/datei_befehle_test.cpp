// The position document commands without the window: save, save as (with and
// without the file-info dialog), open, new, clearing the series, the question
// before losing changes, and the file-info dialog itself. Files are checked
// at their raw offsets.
#include "position/ui/datei_befehle.h"

#include "common/dokument_beobachter.h"
#include "common/fremde_bytes.h"
#include "common/test_support.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_test_support.h"
#include "position/position_zyklus.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>

namespace lunqar {
namespace {

using ui::ODateiAnschluss;
using ui::ODateiBefehle;

// The position header of the shared records, which the commands read and write.
MessKopf_O& kopf()
{
    return app().records.PosKopf;
}

// The whole file, or an empty array when it cannot be opened, so a missing file fails the size
// checks.
QByteArray lesen(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Combines a position test base with a document observer. The title, update, takeover and
// dialog-answer members used in the tests come from these two bases.
class PositionDateiBefehle : public test::PositionTest, public test::DokumentBeobachter {
protected:
    ScopedMessages msg;
    // Counts calls to the offsetLoesen callback; clearing the series must call it once.
    int offsetGeloest = 0;

    void SetUp() override
    {
        test::PositionTest::SetUp();
        // Points the profile's measurement folder at the test folder.
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), ordner.path() + '/');
        SharedRecords& s = app().records;
        o_MesswerteLoeschen(posArbeit(s));
        // Set before appending, as the demo and window tests also do.
        s.PosKopf.MessAblauf_O.Countdown = -1;
        for (double x : {1.0, 1.2, 1.4})
            o_MesswertAnhaengen(posArbeit(s), {x, -0.5, LeerWert}, 46000.5);
        s.PosKopf.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel");
        s.PosKopf.NKStellen = 3;
        // Marked as changed and as a new measurement (DateiStatus 0), so Save falls through to
        // Save As; a save sets DateiStatus to 2 and an open sets it to 1.
        s.PosKopf.DateiStand.Geaendert = -1;
        s.PosKopf.DateiStand.DateiStatus = 0;
        // The document path is a pattern, which the file dialog is offered as the name "*.O".
        ui::o_DokumentPfadSetzen(ordner.path() + QStringLiteral("/*.O"));
    }

    // Wires the observer's callbacks into the commands. The three lambdas reset the file status,
    // take over an opened file into the working measurement, and give the dialog's result index in
    // the header.
    ODateiAnschluss anschluss()
    {
        ODateiAnschluss a;
        a.offsetLoesen = [this] { ++offsetGeloest; };
        return anschliessen(
            a, [] { kopf().DateiStand.DateiStatus = 0; }, [] { o_DateiUebernehmen(posArbeit()); },
            []() -> Integer& { return kopf().DateiStand.DateiInfoIndex; });
    }
};

TEST_F(PositionDateiBefehle, SaveAsWritesRecordAndPointsAndReopens)
{
    ODateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("SPINDEL.O"));
    b.speichern();  // a new measurement: save runs save-as
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_EQ(msg.script.dateiAnfragen[0].dateiName, "*.O");
    ASSERT_EQ(infoTitel.size(), 1u);
    EXPECT_EQ(infoTitel[0], "SPINDEL.O");
    const QByteArray satz = lesen(pfad("SPINDEL.O"));
    const QByteArray punkte = lesen(pfad("SPINDEL.O1"));
    EXPECT_EQ(satz.size(), 2858);
    // The point file keeps 24 bytes per slot, and point n's X is at n * 24: point 2 (1.2) starts
    // at byte 48.
    EXPECT_EQ(punkte.size(), 4 * 24);
    EXPECT_DOUBLE_EQ(test::roh::f64(punkte, 24 * 2), 1.2);
    EXPECT_EQ(kopf().DateiStand.DateiStatus, 2);
    EXPECT_EQ(kopf().DateiStand.Geaendert, 0);
    EXPECT_NE(kopf().DateiStand.Datum.text(), LeerZeitStempel());
    // The window title is the kind's text with the saved path in brackets.
    EXPECT_EQ(titel, DicText(5502) + " [" + pfad("SPINDEL.O") + "]");
    EXPECT_EQ(aktualisiert.back(), 0);

    // Reopen into a cleared measurement: the same points and header.
    o_MesswerteLoeschen(posArbeit(app().records));
    // Clears the points and changes the name, so the values checked after opening can only come
    // from the file; Geaendert 0 keeps the open from asking about changes.
    kopf().MessAblauf_O.Bezeichnung = QStringLiteral("anders");
    kopf().DateiStand.Geaendert = 0;
    b.oeffnen(pfad("SPINDEL.O"));
    EXPECT_EQ(uebernommen, 1);
    EXPECT_EQ(kopf().MessAblauf_O.AnzPunkte, 3);
    EXPECT_DOUBLE_EQ(app().records.PosPunkteX[3], 1.4);
    EXPECT_EQ(kopf().MessAblauf_O.Bezeichnung.text(), "Spindel");
    EXPECT_EQ(kopf().DateiStand.DateiStatus, 1);
    EXPECT_EQ(ui::o_DokumentPfad(), pfad("SPINDEL.O"));
}

TEST_F(PositionDateiBefehle, CopiedFileIsNamedByWhereItWasOpened)
{
    // The record still names the file it was written as; the measurement
    // names the copy it was opened from.
    ODateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("Bett_rechts.O"));
    b.speichern();
    ASSERT_TRUE(QFile::copy(pfad("Bett_rechts.O"), pfad("p2.O")));
    ASSERT_TRUE(QFile::copy(pfad("Bett_rechts.O1"), pfad("p2.O1")));
    kopf().DateiStand.Geaendert = 0;
    b.oeffnen(pfad("p2.O"));
    ASSERT_EQ(uebernommen, 1);
    EXPECT_EQ(ui::o_DokumentPfad(), pfad("p2.O"));
    // Compared through FestText<75>, which is cut to the field's 75 characters.
    EXPECT_EQ(kopf().FirmaPfad.Pfad.text(), FestText<75>(pfad("p2.O")).text());   // the field holds 75
}

TEST_F(PositionDateiBefehle, CancelledFileInfoWritesNothingAndKeepsThePath)
{
    ODateiBefehle b(anschluss());
    // Status 2 marks the measurement as saved under ALT.O, and the answer 1 cancels the file-info
    // dialog.
    kopf().DateiStand.DateiStatus = 2;
    ui::o_DokumentPfadSetzen(pfad("ALT.O"));
    infoAntworten.push_back(1);
    msg.script.dateiAntworten.push_back(pfad("NEU.O"));
    b.speichernUnter();
    EXPECT_FALSE(QFile::exists(pfad("NEU.O")));
    EXPECT_FALSE(QFile::exists(pfad("NEU.O1")));
    EXPECT_EQ(ui::o_DokumentPfad(), pfad("ALT.O"));
    EXPECT_EQ(kopf().DateiStand.Geaendert, -1);
    // A later Save writes to the old name, not the cancelled one.
    b.speichern();
    EXPECT_TRUE(QFile::exists(pfad("ALT.O")));
    EXPECT_FALSE(QFile::exists(pfad("NEU.O")));
    EXPECT_EQ(kopf().DateiStand.Geaendert, 0);
}

TEST_F(PositionDateiBefehle, LongPathIsCutInTheRecordOnly)
{
    ODateiBefehle b(anschluss());
    // A 90-character name, longer than the record's 75-character path field.
    const QString lang = pfad(QString(90, QLatin1Char('p')) + QStringLiteral(".O"));
    msg.script.dateiAntworten.push_back(lang);
    b.speichernUnter();
    EXPECT_TRUE(QFile::exists(lang));
    EXPECT_EQ(ui::o_DokumentPfad(), lang);
    // The field holds the path's first 75 characters (a blank among the
    // last of them ends the text the record shows, as the format reads it).
    EXPECT_EQ(kopf().FirmaPfad.Pfad.text(), FestText<75>(lang).text());
    QFile::remove(lang);
    // Recreates the removed file, which shows that Save uses the document path and not the cut
    // path in the record.
    b.speichern();  // in place, under the whole path
    EXPECT_TRUE(QFile::exists(lang));
}

TEST_F(PositionDateiBefehle, RefusedFileLeavesMeasurementAndPath)
{
    ODateiBefehle b(anschluss());
    kopf().DateiStand.Geaendert = 0;
    ui::o_DokumentPfadSetzen(pfad("ALT.O"));
    ASSERT_TRUE(test::writeAll(pfad("KAPUTT.O"), QByteArray(2858, '\0')));
    // Seven bytes are too few for one 24-byte point slot, so the open is refused after the record
    // is read.
    ASSERT_TRUE(test::writeAll(pfad("KAPUTT.O1"), QByteArray(7, 'x')));   // cut point file
    b.oeffnen(pfad("KAPUTT.O"));
    EXPECT_EQ(uebernommen, 0);
    EXPECT_EQ(kopf().MessAblauf_O.AnzPunkte, 3);
    EXPECT_EQ(ui::o_DokumentPfad(), pfad("ALT.O"));
    EXPECT_FALSE(msg.script.boxes.empty());
}

TEST_F(PositionDateiBefehle, QuestionBeforeLosingChanges)
{
    struct Fall {
        int antwort;
        int neu;
    };
    // Cancel keeps the measurement; No discards the changes and starts a new one without saving.
    for (const Fall f : {Fall{MsgAntwort::Cancel, 0}, Fall{MsgAntwort::No, 1}}) {
        neu = 0;
        kopf().DateiStand.Geaendert = -1;
        msg.script.antworten.push_back(f.antwort);
        ODateiBefehle b(anschluss());
        b.neu();
        EXPECT_EQ(neu, f.neu) << f.antwort;
        EXPECT_EQ(msg.script.boxes.back().text, DicText(6009));
        EXPECT_EQ(msg.script.boxes.back().titel, "LUNQAR-" + DicText(5502));
    }
    // Unchanged: no question.
    const size_t boxen = msg.script.boxes.size();
    kopf().DateiStand.Geaendert = 0;
    ODateiBefehle(anschluss()).neu();
    EXPECT_EQ(msg.script.boxes.size(), boxen);
    // Yes and the save cancelled in the file dialog: nothing new.
    neu = 0;
    kopf().DateiStand.Geaendert = -1;
    msg.script.antworten.push_back(MsgAntwort::Yes);
    // Yes, then no file chosen: the save fails, and new must not run.
    msg.script.dateiAntworten.push_back(std::nullopt);
    ODateiBefehle(anschluss()).neu();
    EXPECT_EQ(neu, 0);
}

TEST_F(PositionDateiBefehle, ClearingTheSeriesDropsPointsAndOffset)
{
    ODateiBefehle b(anschluss());
    SharedRecords& s = app().records;
    kopf().AnzeigeSchalter_O.OffsetAn = -1;
    kopf().AnzeigeSchalter_O.OffsetPunkt = 2;
    s.PosX.Referenz = 1.2;
    kopf().MPBlock.ZOffset = 5;
    kopf().DateiStand.Geaendert = 0;
    // Clearing the series also drops the offset switch, its point, the X reference and the Z
    // offset, and marks the measurement changed.
    b.messreiheLoeschen();
    EXPECT_EQ(kopf().MessAblauf_O.AnzPunkte, 0);
    EXPECT_EQ(kopf().AnzeigeSchalter_O.OffsetAn, 0);
    EXPECT_EQ(kopf().AnzeigeSchalter_O.OffsetPunkt, 0);
    EXPECT_EQ(s.PosX.Referenz, 0.0);
    EXPECT_EQ(kopf().MPBlock.ZOffset, 0.0);
    EXPECT_EQ(offsetGeloest, 1);
    EXPECT_EQ(aktualisiert.back(), -1);
}

TEST_F(PositionDateiBefehle, FileInfoDialogWritesOnSaveOnly)
{
    kopf().MessAblauf_O.Messart = QStringLiteral("LUNQAR-Position");
    {
        ui::FormDateiInfoO d(QStringLiteral("A.O"));
        d.show();
        EXPECT_EQ(d.textFeld(0)->text(), "Spindel");
        EXPECT_EQ(d.infoFeld(0)->text(), "LUNQAR-Position");
        EXPECT_EQ(d.infoFeld(1)->text(), "A.O");
        d.textFeld(0)->setText("geaendert");
        // Command 1 closes without writing: DateiInfoIndex becomes 1 and the name typed into field
        // 0 is dropped.
        d.befehl(1)->click();
        EXPECT_EQ(kopf().DateiStand.DateiInfoIndex, 1);
        EXPECT_EQ(kopf().MessAblauf_O.Bezeichnung.text(), "Spindel");
    }
    {
        ui::FormDateiInfoO d(QStringLiteral("A.O"));
        d.show();
        // Lifts the editor's length limit so 80 characters reach the record, which keeps 75 of
        // them.
        d.textFeld(1)->setMaxLength(200);
        d.textFeld(1)->setText(QString(80, QLatin1Char('b')));
        d.textFeld(2)->setText(QStringLiteral("Zeichen \u4e2d"));
        d.befehl(0)->click();
        EXPECT_EQ(kopf().DateiStand.DateiInfoIndex, 0);
        EXPECT_EQ(kopf().MessAblauf_O.Bediener.text().size(), 75);
        EXPECT_FALSE(kopf().MessAblauf_O.Kommentar.text().contains(QChar(0x4e2d)));
    }
}

// A file written under Chinese, opened under Japanese and saved as another
// file: the texts nobody edited keep every byte, also those code page 932
// does not define; a text edited in the file-info dialog is written in 932.
TEST_F(PositionDateiBefehle, SaveAsKeepsTheBytesOfTextsNobodyEdited)
{
    // The three 75-byte texts start at 423 (Bezeichnung, Bediener, Kommentar at 423, 498 and 573);
    // texte compares them together with the 75-byte company name at 176.
    constexpr int OffFirmaName = 176;
    constexpr int OffBezeichnung = 423;
    MessAblauf_O& a = kopf().MessAblauf_O;
    // The fields get the given raw bytes, without text conversion.
    test::bytesSetzen(a.Bezeichnung, test::kGbkNicht932);
    test::bytesSetzen(a.Bediener, QByteArray("\xD5\xC5\xB9\xA4 \xEC\xD6"));
    test::bytesSetzen(a.Kommentar, QByteArray("\xB5\xBC\xB9\xEC\xEC\xD6"));
    test::bytesSetzen(kopf().FirmaPfad.FirmaName, QByteArray("\xEC\xD6 AG"));
    QString quelle = pfad("CN.O");
    ASSERT_TRUE(o_DateiSpeichern(quelle));
    const QByteArray vorher = lesen(quelle);
    auto texte = [](const QByteArray& d) { return d.mid(OffBezeichnung, 225) + d.mid(OffFirmaName, 75); };

    // Geaendert 0 keeps the open from asking about changes.
    kopf().DateiStand.Geaendert = 0;
    test::SpracheWaehrend japanisch(7);
    ODateiAnschluss an = anschluss();
    // Without the dateiInfo callback, the save goes through the FormDateiInfoO dialog that
    // test::dateiInfoSpeichern prepares.
    an.dateiInfo = nullptr;
    ODateiBefehle b(an);
    b.oeffnen(quelle);
    ASSERT_EQ(uebernommen, 1);
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoO"));
    msg.script.dateiAntworten.push_back(pfad("JA.O"));
    ASSERT_TRUE(b.SpeichernUnter_O());
    // Compared as spaced hex so that a mismatch prints the differing bytes.
    EXPECT_EQ(texte(lesen(pfad("JA.O"))).toHex(' '), texte(vorher).toHex(' '));

    // The comment typed anew: that field in 932, the others as they were.
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoO"), 2, QStringLiteral("￥500"));
    msg.script.dateiAntworten.push_back(pfad("JA2.O"));
    ASSERT_TRUE(b.SpeichernUnter_O());
    const QByteArray neu = lesen(pfad("JA2.O"));
    EXPECT_EQ(neu.mid(OffBezeichnung + 150, 75).toHex(' '), test::feldBytes("\x81\x8F" "500", 75).toHex(' '));
    EXPECT_EQ(neu.mid(OffBezeichnung, 150), vorher.mid(OffBezeichnung, 150));
    EXPECT_EQ(neu.mid(OffFirmaName, 75), vorher.mid(OffFirmaName, 75));
}

} // namespace
} // namespace lunqar
