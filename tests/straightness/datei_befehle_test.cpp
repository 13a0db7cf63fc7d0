// The straightness document commands (new, open, save, save as, the question
// before losing changes), the file-info dialog and the main window's opening
// of "*.G" files. Files are checked with the independent reader of the test
// folder.
#include "common/dokument_beobachter.h"
#include "common/fremde_bytes.h"
#include "common/test_support.h"
#include "common/roh_geradheit.h"

#include "core/app_state.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "straightness/g_global.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/wire_straightness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace lunqar;
using lunqar::ui::FormDateiInfoG;
using lunqar::ui::GDateiAnschluss;
using lunqar::ui::GDateiBefehle;

namespace {

MessKopf_G& kopf()
{
    return app().records.GerKopf;
}

// What the header's 75-character field keeps of a path.
QString imFeld(const QString& pfad)
{
    return FestText<75>(pfad).text();
}

class DateiBefehle : public ::testing::Test, public test::DokumentBeobachter {
protected:
    QTemporaryDir dir;
    // An ordinary folder of a customer, longer than the header's field, with
    // blanks and characters the field's code page does not hold: the
    // document names its files whole all the same.
    const QString ordner = dir.filePath(
        QStringLiteral("Kunden/Müller Maschinenbau GmbH/2026-12 Maschine 4711 Führungsbahn 直线度 测量"));
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_GT(ordner.size(), 75);
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), ordner + '/');
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("0"));
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("AnzMPs"), QStringLiteral("5"));
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Distanz"), QStringLiteral("400"));
        MessKopf_G& k = kopf();
        k.MPBlock.AnzMPs = 5;
        k.MPBlock.Distanz = 400;
        k.MPBlock.MPAbstand = 100;
        g_MessungInit();
        app().records.GerX.Werte[1] = 0.001;
        app().records.GerY.Werte[1] = -0.002;
        k.MessTexte.Bezeichnung = QStringLiteral("Bett Z-Achse");
        k.DateiStand.DateiStatus = 0;
        k.DateiStand.Geaendert = -1;
        ui::g_DokumentPfadSetzen(ordner + QStringLiteral("/*.G"));
    }
    void TearDown() override { resetAppState(); }

    GDateiAnschluss anschluss()
    {
        return anschliessen(
            GDateiAnschluss{}, [] { kopf().DateiStand.DateiStatus = 0; },
            [] {
                app().records.GerKopf = app().records.GerDatei.MessKopf_G;
                kopf().DateiStand.DateiStatus = 1;
            },
            []() -> Integer& { return kopf().DateiStand.DateiInfoIndex; });
    }

    QString pfad(const QString& name) const { return QDir(ordner).filePath(name); }
};

} // namespace

TEST_F(DateiBefehle, FirstSaveAsksForANameAndTheFileInformation)
{
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("LINIE1.G"));
    b.speichern();
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_TRUE(msg.script.dateiAnfragen[0].speichern);
    EXPECT_EQ(msg.script.dateiAnfragen[0].dateiName, QStringLiteral("*.G"));
    ASSERT_EQ(infoTitel.size(), 1u);
    EXPECT_EQ(infoTitel[0], QStringLiteral("LINIE1.G"));

    const QByteArray datei = test::readAll(pfad("LINIE1.G"));
    ASSERT_EQ(datei.size(), 6878);
    const roh::Layout& l = roh::V630;
    // The record keeps the field as the format holds it: the path's first 75
    // characters; the window names the file whole.
    const FestText<75> feld(pfad("LINIE1.G"));
    EXPECT_EQ(datei.mid(l.firma + 95, 75), QByteArray(feld.bytes.data(), 75));
    EXPECT_EQ(roh::getText(datei, l.messTexte, 75).trimmed(), QStringLiteral("Bett Z-Achse"));
    EXPECT_EQ(roh::getI16(datei, l.dateiInfo + 2), 2);   // DateiStatus
    EXPECT_EQ(roh::getI16(datei, l.dateiInfo + 4), -1);  // Geaendert as it was before the save
    EXPECT_NE(roh::getText(datei, l.datum, 40).trimmed(), LeerZeitStempel());
    EXPECT_EQ(kopf().DateiStand.DateiStatus, 2);
    EXPECT_EQ(kopf().DateiStand.Geaendert, 0);
    EXPECT_TRUE(titel.endsWith(QStringLiteral(" [") + pfad("LINIE1.G") + ']'));
    EXPECT_EQ(aktualisiert, std::vector<int>{0});

    // A named document is saved in place without a dialog.
    app().records.GerX.Werte[2] = 0.004;
    kopf().DateiStand.Geaendert = -1;
    b.speichern();
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_EQ(infoTitel.size(), 1u);
    const QByteArray zweite = test::readAll(pfad("LINIE1.G"));
    EXPECT_DOUBLE_EQ(roh::getF64(zweite, l.x + 2 * 8), 0.004);
}

TEST_F(DateiBefehle, TextExportBesideTheFileWhenSwitchedOn)
{
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("-1"));
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("T.G"));
    b.speichern();
    ASSERT_TRUE(QFile::exists(pfad("T.G")));
    const QByteArray text = test::readAll(pfad("T.G$"));
    EXPECT_TRUE(text.startsWith("WIN-LUNQAR, Version 6.30.1 / jq "));
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));
}

TEST_F(DateiBefehle, LoadedDocumentAsksForANameFirst)
{
    kopf().DateiStand.DateiStatus = 1;
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(std::nullopt);
    EXPECT_FALSE(b.Speichern_G());
    EXPECT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_EQ(kopf().DateiStand.DateiStatus, 1);
}

TEST_F(DateiBefehle, CancelInTheFileInformationWritesNothingAndKeepsThePath)
{
    const QString alt = ui::g_DokumentPfad();
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("NEU.G"));
    infoAntworten.push_back(1);
    EXPECT_FALSE(b.SpeichernUnter_G());
    EXPECT_FALSE(QFile::exists(pfad("NEU.G")));
    EXPECT_EQ(ui::g_DokumentPfad(), alt);
    EXPECT_EQ(kopf().DateiStand.DateiStatus, 0);
    EXPECT_EQ(kopf().DateiStand.Geaendert, -1);
}

TEST_F(DateiBefehle, FailingSaveLeavesTheEmptyStampAndTheCaption)
{
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("fehlt/ordner/X.G"));
    EXPECT_FALSE(b.SpeichernUnter_G());
    EXPECT_EQ(kopf().DateiStand.Datum.text(), LeerZeitStempel());
    EXPECT_TRUE(titel.isEmpty());
    EXPECT_FALSE(msg.script.boxes.empty()); // the writer's error box
    b.speichern();
    EXPECT_EQ(kopf().DateiStand.Geaendert, -1);
}

TEST_F(DateiBefehle, LongPathIsCutOnlyInTheRecord)
{
    const QString ordner = pfad(QString(60, 'o'));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString lang = ordner + QStringLiteral("/Messung_mit_langem_Namen.G");
    ASSERT_GT(lang.size(), 75);
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(lang);
    ASSERT_TRUE(b.SpeichernUnter_G());
    EXPECT_TRUE(QFile::exists(lang));
    EXPECT_EQ(kopf().FirmaPfad.Pfad.text(), test::feldText(lang, 75));
    EXPECT_EQ(test::readAll(lang).mid(roh::V630.firma + 95, 75), test::feldAus(lang, 75));
    EXPECT_EQ(ui::g_DokumentPfad(), lang);

    // Saving in place goes to the whole path again, never to the cut one.
    app().records.GerX.Werte[3] = 0.007;
    ASSERT_TRUE(b.Speichern_G());
    EXPECT_DOUBLE_EQ(roh::getF64(test::readAll(lang), roh::V630.x + 3 * 8), 0.007);
    // No file at the path's first 75 characters (where they end at a folder
    // of the test's own path, that folder is there, and no file).
    EXPECT_FALSE(QFileInfo(lang.left(75)).isFile());
    EXPECT_TRUE(titel.endsWith(lang + ']'));
}

TEST_F(DateiBefehle, QuestionBeforeANewDocument)
{
    struct Fall {
        std::deque<int> antworten;
        std::optional<QString> datei; // save-as answer after Yes
        int neu;
    };
    const Fall faelle[] = {
        {{MsgAntwort::Cancel}, std::nullopt, 0},
        {{MsgAntwort::No}, std::nullopt, 1},
        {{MsgAntwort::Yes}, std::nullopt, 0},          // Yes, then the save-as is cancelled
        {{MsgAntwort::Yes}, QStringLiteral("JA.G"), 1}, // Yes and saved
    };
    for (const Fall& f : faelle) {
        SetUp();
        neu = 0;
        aktualisiert.clear();
        msg.script.boxes.clear();
        msg.script.antworten = f.antworten;
        msg.script.dateiAntworten.clear();
        msg.script.dateiAntworten.push_back(f.datei ? std::optional<QString>(pfad(*f.datei)) : std::nullopt);
        const int beeps = msg.script.beeps;
        GDateiBefehle b(anschluss());
        b.neu();
        EXPECT_EQ(neu, f.neu) << f.antworten.front();
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::YesNoCancel | MsgStil::Question);
        EXPECT_EQ(aktualisiert, std::vector<int>{0});
        EXPECT_EQ(msg.script.beeps, beeps + 1);
    }
    // Not modified: no question.
    SetUp();
    msg.script.boxes.clear();
    kopf().DateiStand.Geaendert = 0;
    GDateiBefehle b(anschluss());
    neu = 0;
    b.neu();
    EXPECT_EQ(neu, 1);
    EXPECT_TRUE(msg.script.boxes.empty());
}

TEST_F(DateiBefehle, OpenTakesAGoodFileOver)
{
    // Write a file, then change the live measurement and open the file again.
    {
        GDateiBefehle b(anschluss());
        msg.script.dateiAntworten.push_back(pfad("A.G"));
        ASSERT_TRUE(b.SpeichernUnter_G());
    }
    app().records.GerX.Werte[1] = 0.5;
    kopf().DateiStand.Geaendert = 0;
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("A.G"));
    b.oeffnen();
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 2u);
    EXPECT_FALSE(msg.script.dateiAnfragen[1].speichern);
    EXPECT_EQ(uebernommen, 1);
    EXPECT_DOUBLE_EQ(app().records.GerDatei.X.Werte[1], 0.001);
    EXPECT_EQ(ui::g_DokumentPfad(), pfad("A.G"));
}

TEST_F(DateiBefehle, CopiedFileIsNamedByWhereItWasOpened)
{
    // Written under one name, then copied: the record still holds the first.
    {
        GDateiBefehle b(anschluss());
        msg.script.dateiAntworten.push_back(pfad("Bett_rechts.G"));
        ASSERT_TRUE(b.SpeichernUnter_G());
    }
    ASSERT_TRUE(QFile::copy(pfad("Bett_rechts.G"), pfad("p2.G")));
    kopf().DateiStand.Geaendert = 0;
    GDateiBefehle b(anschluss());
    msg.script.dateiAntworten.push_back(pfad("p2.G"));
    b.oeffnen();
    ASSERT_EQ(uebernommen, 1);
    EXPECT_EQ(ui::g_DokumentPfad(), pfad("p2.G"));
    EXPECT_EQ(kopf().FirmaPfad.Pfad.text(), imFeld(pfad("p2.G")));
    // Saving proposes the name of the file shown.
    kopf().DateiStand.Geaendert = -1;
    msg.script.dateiAntworten.clear(); // the dialog cancelled
    b.speichern();
    ASSERT_FALSE(msg.script.dateiAnfragen.empty());
    EXPECT_TRUE(msg.script.dateiAnfragen.back().speichern);
    EXPECT_EQ(msg.script.dateiAnfragen.back().dateiName, QStringLiteral("p2.G"));
}

TEST_F(DateiBefehle, RefusedFileKeepsTheMeasurementAndItsPath)
{
    const QString alt = ui::g_DokumentPfad();
    ASSERT_TRUE(test::writeAll(pfad("KAPUTT.G"), QByteArray(1000, 'x')));
    // An older layout whose conversion is declined.
    ASSERT_TRUE(test::writeAll(pfad("ALT.G"), QByteArray(5678, '\0')));
    kopf().DateiStand.Geaendert = 0;
    GDateiBefehle b(anschluss());
    for (const char* name : {"KAPUTT.G", "ALT.G"}) {
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::No};
        msg.script.dateiAntworten.push_back(pfad(QString::fromLatin1(name)));
        b.oeffnen();
        EXPECT_EQ(uebernommen, 0) << name;
        EXPECT_EQ(ui::g_DokumentPfad(), alt) << name;
        EXPECT_EQ(msg.script.boxes.size(), 1u) << name; // the error, or the conversion question
        EXPECT_DOUBLE_EQ(app().records.GerX.Werte[1], 0.001);
    }
}

TEST_F(DateiBefehle, FileInformationDialog)
{
    kopf().MessTexte.Bediener = QStringLiteral("Huber");
    kopf().MessTexte.Messart = QStringLiteral("LUNQAR-Geradheit");
    {
        FormDateiInfoG d(QStringLiteral("LINIE.G"));
        d.show();
        EXPECT_EQ(d.textFeld(0)->text(), QStringLiteral("Bett Z-Achse"));
        EXPECT_EQ(d.textFeld(1)->text(), QStringLiteral("Huber"));
        EXPECT_EQ(d.infoFeld(0)->text(), QStringLiteral("LUNQAR-Geradheit"));
        EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("LINIE.G"));
        EXPECT_TRUE(d.infoFeld(3)->text().contains(':'));
        d.textFeld(2)->setText(QStringLiteral("nach Reparatur"));
        d.textFeld(0)->setText(QStringLiteral("Führung links"));
        d.befehl(0)->click();
        EXPECT_EQ(kopf().DateiStand.DateiInfoIndex, 0);
        EXPECT_EQ(kopf().MessTexte.Kommentar.text(), QStringLiteral("nach Reparatur"));
        EXPECT_EQ(kopf().MessTexte.Bezeichnung.text(), QStringLiteral("Führung links"));
        EXPECT_FALSE(d.isVisible());
    }
    {
        FormDateiInfoG d(QStringLiteral("LINIE.G"));
        d.show();
        d.textFeld(2)->setText(QStringLiteral("verworfen"));
        d.befehl(1)->click();
        EXPECT_EQ(kopf().DateiStand.DateiInfoIndex, 1);
        EXPECT_EQ(kopf().MessTexte.Kommentar.text(), QStringLiteral("nach Reparatur"));
    }
    {
        // Closed with Escape after an earlier save: the answer is cancel.
        kopf().DateiStand.DateiInfoIndex = 0;
        FormDateiInfoG d(QStringLiteral("LINIE.G"));
        d.show();
        d.reject();
        EXPECT_EQ(kopf().DateiStand.DateiInfoIndex, 1);
    }
    // Shown modally by save-as, answered by a click.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FormDateiInfoG*>(w); d && d->isVisible())
                d->befehl(0)->click();
    });
    GDateiAnschluss a = anschluss();
    a.dateiInfo = nullptr;
    GDateiBefehle b(a);
    msg.script.dateiAntworten.push_back(pfad("MODAL.G"));
    EXPECT_TRUE(b.SpeichernUnter_G());
    EXPECT_TRUE(QFile::exists(pfad("MODAL.G")));
}

// A file written under Chinese, opened under Japanese and saved as another
// file: the texts nobody edited keep every byte, also those code page 932
// does not define; a text edited in the file-info dialog is written in 932.
TEST_F(DateiBefehle, SaveAsKeepsTheBytesOfTextsNobodyEdited)
{
    MessKopf_G& k = kopf();
    test::bytesSetzen(k.MessTexte.Bezeichnung, test::kGbkNicht932);
    test::bytesSetzen(k.MessTexte.Bediener, QByteArray("\xD5\xC5\xB9\xA4 \xEC\xD6"));
    test::bytesSetzen(k.MessTexte.Kommentar, QByteArray("\xB5\xBC\xB9\xEC\xEC\xD6"));
    test::bytesSetzen(k.FirmaPfad.FirmaName, QByteArray("\xEC\xD6 AG"));
    QString quelle = pfad("CN.G");
    ASSERT_TRUE(g_DateiSpeichern(quelle));
    const QByteArray vorher = test::readAll(quelle);
    const roh::Layout& l = roh::V630;
    auto texte = [&l](const QByteArray& d) { return d.mid(l.messTexte, 225) + d.mid(l.firma, 75); };

    k.DateiStand.Geaendert = 0;
    test::SpracheWaehrend japanisch(7);
    GDateiAnschluss a = anschluss();
    a.dateiInfo = nullptr;
    GDateiBefehle b(a);
    msg.script.dateiAntworten.push_back(quelle);
    b.oeffnen();
    ASSERT_EQ(uebernommen, 1);
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoG"));
    msg.script.dateiAntworten.push_back(pfad("JA.G"));
    ASSERT_TRUE(b.SpeichernUnter_G());
    EXPECT_EQ(texte(test::readAll(pfad("JA.G"))).toHex(' '), texte(vorher).toHex(' '));

    // The operator typed anew: that field in 932, the others as they were.
    test::dateiInfoSpeichern(QStringLiteral("FormDateiInfoG"), 1, QStringLiteral("山田〜"));
    msg.script.dateiAntworten.push_back(pfad("JA2.G"));
    ASSERT_TRUE(b.SpeichernUnter_G());
    const QByteArray neu = test::readAll(pfad("JA2.G"));
    EXPECT_EQ(neu.mid(l.messTexte + 75, 75).toHex(' '), test::feldBytes("\x8E\x52\x93\x63\x81\x60", 75).toHex(' '));
    EXPECT_EQ(neu.mid(l.messTexte, 75), vorher.mid(l.messTexte, 75));
    EXPECT_EQ(neu.mid(l.messTexte + 150, 75), vorher.mid(l.messTexte + 150, 75));
    EXPECT_EQ(neu.mid(l.firma, 75), vorher.mid(l.firma, 75));
}

TEST_F(DateiBefehle, MainWindowOpensByTheLastLetter)
{
    ui::MainWindow fenster;
    ui::wireStraightnessFiles(fenster);
    // The open row needs its window as well as its loader.
    EXPECT_FALSE(fenster.befehl(QStringLiteral("M_DateiOeffnen(0)"))->isEnabled());
    ui::wireStraightness(fenster);
    EXPECT_TRUE(fenster.befehl(QStringLiteral("M_DateiOeffnen(0)"))->isEnabled());
    EXPECT_TRUE(fenster.befehl(QStringLiteral("DateiOeffnen"))->isEnabled());

    // An unknown kind: the box, nothing loaded, the kind unchanged.
    app().AktMessArt = 2;
    msg.script.dateiAntworten.push_back(pfad("X.Q"));
    fenster.befehl(QStringLiteral("DateiOeffnen"))->trigger();
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Question);
    EXPECT_TRUE(msg.script.boxes[0].text.endsWith(QStringLiteral(": *.G, *.P, *.R, *.O ")));
    EXPECT_EQ(app().AktMessArt, 2);
    EXPECT_EQ(msg.script.dateiAnfragen.back().standardEndung, QString());

    // A damaged straightness file, named with a lower-case g: the loader's
    // message, no window, the path of the document as it was.
    const QString alt = ui::g_DokumentPfad();
    ASSERT_TRUE(test::writeAll(pfad("D.g"), QByteArray(10, 'x')));
    msg.script.boxes.clear();
    EXPECT_FALSE(ui::GeradheitDateiOeffnen(fenster, pfad("D.g")));
    EXPECT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(ui::g_DokumentPfad(), alt);
    EXPECT_EQ(fenster.mdiArea()->subWindowList().size(), 0);
}
