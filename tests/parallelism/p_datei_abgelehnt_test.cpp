// Refused and damaged measurement and line files: each leaves everything as
// it was, with a box that names the file and why.
#include "p_datei_fixture.h"

using namespace lunqar;
using namespace lunqar::test;

namespace {

struct Schaden {
    const char* name;
    std::function<void(QByteArray& datei, QByteArray& linien, bool& linienDa)> machen;
    QString text;      // what the box must hold
};

TEST(ParDatei, ARefusedFileLeavesEverythingAsItWas)
{
    const std::vector<Schaden> faelle = {
        // Named itself as too short, without a question about an older
        // layout: the file has none.
        {"file truncated", [](QByteArray& d, QByteArray&, bool&) { d.truncate(100); }, DicText(8724)},
        {"file empty", [](QByteArray& d, QByteArray&, bool&) { d.clear(); }, DicText(8725)},
        {"line file empty", [](QByteArray&, QByteArray& l, bool&) { l.clear(); }, DicFormat(1106, {"*.R"})},
        // Counted to the nearest whole record, halves to even: below one half
        // no line at all, above it an incomplete one.
        {"line file 3000 bytes", [](QByteArray&, QByteArray& l, bool&) { l.truncate(3000); }, DicFormat(1106, {"*.R"})},
        {"line file half a record", [](QByteArray&, QByteArray& l, bool&) { l.truncate(3063); }, DicFormat(1106, {"*.R"})},
        {"line file just over half a record", [](QByteArray&, QByteArray& l, bool&) { l.truncate(3064); }, DicText(1107)},
        {"line file 2 records + 100", [](QByteArray&, QByteArray& l, bool&) { l.truncate(2 * 6126 + 100); }, DicText(1107)},
        {"27 lines", [](QByteArray&, QByteArray& l, bool&) {
             const QByteArray r = l.left(6126);
             l.clear();
             for (int i = 0; i < 27; ++i) l.append(r);
         }, DicText(1107)},
        {"header MP count 252", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 644, 252); }, DicText(1196)},
        {"template MP count 300", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 2714, 300); }, DicText(1196)},
        {"current line number 0", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 586, 0); }, DicText(1196)},
        {"current line number 27", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 586, 27); }, DicText(1196)},
        {"template MP count -1", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 4758, -1); }, DicText(1196)},
        // Fewer than two MPs is no line: the store would refuse it once stored.
        {"header MP count 1", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 644, 1); }, DicText(1196)},
        {"template MP count 0", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 2714, 0); }, DicText(1196)},
        {"measured MP count 1", [](QByteArray& d, QByteArray&, bool&) { putI16(d, 4758, 1); }, DicText(1196)},
        {"line X count 252", [](QByteArray&, QByteArray& l, bool&) { putF64(l, 6126, 252.0); }, DicFormat(8645, {"2", "X", "252"})},
        {"line Y count 1e9", [](QByteArray&, QByteArray& l, bool&) { putF64(l, 2016, 1e9); }, DicFormat(8645, {"1", "Y", "1e+09"})},
        {"line MP count 400", [](QByteArray&, QByteArray& l, bool&) { putI16(l, 4042, 400); }, DicFormat(8644, {"1", "400"})},
        {"line number 0", [](QByteArray&, QByteArray& l, bool&) { putI16(l, 6084, 0); }, DicFormat(8646, {"1", "0"})},
        {"line number 27", [](QByteArray&, QByteArray& l, bool&) { putI16(l, 6126 + 6084, 27); }, DicFormat(8646, {"2", "27"})},
        {"line of zeros", [](QByteArray&, QByteArray& l, bool&) { l.replace(2 * 6126, 6126, QByteArray(6126, '\0')); }, DicFormat(8644, {"3", "0"})},
    };

    // A good file to damage.
    ParMessung quelle{3};
    fixture(quelle);
    QString gut = quelle.pfad("gut.R");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    const QByteArray gutDatei = readAll(gut);
    const QByteArray gutLinien = readAll(gut + "1");

    for (const Schaden& s : faelle) {
        SCOPED_TRACE(s.name);
        // The open measurement: two lines stored, line 3 current and modified.
        ParMessung m{3};
        m.neu(4, 300.0);
        m.werte(m.x, {0.1, 0.2});
        p_SetML(m.a, 2);
        m.werte(m.y, {0.3});
        p_SetML(m.a, 3);
        m.kopf.DateiStand.Geaendert = -1;
        m.datei.Version = "OFFEN---";
        const MessKopf_P kopf = m.kopf;
        const AchsDaten_P x = m.x, y = m.y;
        const DateiSatz_P datei = m.datei;
        const QByteArray speicher = readAll(m.a.speicherPfad);

        QByteArray d = gutDatei, l = gutLinien;
        bool linienDa = true;
        s.machen(d, l, linienDa);
        const QString pfad = m.pfad("kaputt.R");
        ASSERT_TRUE(writeAll(pfad, d));
        if (linienDa) {
            ASSERT_TRUE(writeAll(pfad + "1", l));
        }

        ScopedMessages msg;
        msg.script.antworten.push_back(MsgAntwort::Yes);
        EXPECT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Abgelehnt);
        EXPECT_EQ(m.kopf, kopf);
        EXPECT_EQ(m.x, x);
        EXPECT_EQ(m.y, y);
        EXPECT_EQ(m.datei, datei);
        EXPECT_EQ(readAll(m.a.speicherPfad), speicher);
        EXPECT_EQ(QFile::exists(pfad + "1"), linienDa); // a missing line file is not created

        ASSERT_EQ(msg.script.boxes.size(), 1u); // no question
        const auto& box = msg.script.boxes.back();
        EXPECT_EQ(box.titel, DicText(1100) + " (p_DateiLaden): 0");
        EXPECT_TRUE(box.text.startsWith(DicText(1101) + "\r\n")) << box.text.toStdString();
        // Text 1106 names the kind's file pattern in its sentence.
        const QString& erwartet = s.text;
        EXPECT_TRUE(box.text.contains(erwartet)) << box.text.toStdString();
        // A line that is wrong is named, not the whole line file called
        // missing, empty or not matching.
        if (s.text != DicText(1107) && s.text != DicFormat(1106, {"*.R"})) {
            EXPECT_FALSE(box.text.contains(DicText(1107))) << box.text.toStdString();
        }
        // A file too short is named itself.
        if (s.text == DicText(8724) || s.text == DicText(8725)) {
            EXPECT_EQ(box.text, DicText(1101) + "\r\n" + DicFormat(8001, {pfad, s.text}));
        }
        EXPECT_EQ(box.stil & MsgStil::Exclamation, MsgStil::Exclamation);
    }
}

// A line whose counts of readings disagree with its MP count, or whose number
// is not its place, loads as its line: its counts stay as the file holds
// them, what lies past them takes part in nothing shown or computed, and the
// user is told of readings counted past the line and of a number set right.
TEST(ParDatei, ALineFileWhoseCountsDisagreeLoadsAsItsLines)
{
    ParMessung quelle{3};
    fixture(quelle);
    QString gut = quelle.pfad("gut.R");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    QByteArray l = readAll(gut + "1");
    ASSERT_EQ(l.size(), 4 * 6126);
    // Line 2: 200 X readings of a line of 3 MPs, the ones past it large.
    putF64(l, 6126, 200.0);
    for (int i = 4; i <= 200; ++i)
        putF64(l, 6126 + 8 * i, 5.0);
    // Line 3 bears number 1.
    putI16(l, 2 * 6126 + 6084, 1);
    ParMessung m{3};
    const QString pfad = m.pfad("gleich.R");
    ASSERT_TRUE(writeAll(pfad, readAll(gut)));
    ASSERT_TRUE(writeAll(pfad + "1", l));

    ScopedMessages msg;
    ASSERT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Geladen);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(8023));
    EXPECT_EQ(msg.script.boxes[0].text, pfad + "1\r\n" + DicFormat(8648, {"2", "3", "200", "3"}) + "\r\n"
                                             + DicFormat(8647, {"3", "1"}));
    // The file on disk stays as it was.
    EXPECT_EQ(readAll(pfad + "1"), l);

    m.kopf = m.datei.MessKopf_P;
    ASSERT_TRUE(p_GetML(m.a, 2));
    EXPECT_EQ(m.x.Werte[0], 200.0);
    EXPECT_EQ(m.y.Werte[0], 3.0);
    EXPECT_EQ(m.x.Werte[4], 5.0);
    EXPECT_EQ(m.x.Werte[1], 0.002);
    EXPECT_EQ(m.x.Werte[3], 0.022);
    // Its automatic range and its deviations are those of its three MPs.
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.Auswertung = 0;
    m.x.Bereich.BereichModus = 0;
    double r = 0.0;
    p_BereichBerechnen(m.kopf, m.x, r, QStringLiteral("X"), 3, 0);
    EXPECT_LT(r, 1.0);
    AbwFeld abw{};
    double s = 0, c = 0;
    Integer ok = 0;
    p_AbweichungBerechnen(m.kopf, m.x, abw, s, c, ok, QStringLiteral("X"), 3, 0);
    EXPECT_EQ(abw[0], 3.0);
    EXPECT_EQ(abw[4], LeerWert);
    // Line 3 is line 3: storing it does not overwrite line 1.
    ASSERT_TRUE(p_SetML(m.a, 3));
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 3);
    MLSatz_P eins;
    ASSERT_TRUE(p_LinieLesen(m.a, 1, eins));
    ASSERT_TRUE(p_SetML(m.a, 1));
    MLSatz_P einsDanach;
    ASSERT_TRUE(p_LinieLesen(m.a, 1, einsDanach));
    EXPECT_EQ(einsDanach.X, eins.X);
    EXPECT_EQ(einsDanach.LinienKopf_P.LinienNr, 1);
}

// Counts above and below the MP count and values past the counts, in every
// line: each line shows, evaluates and exports only the readings its counts
// hold, and the pair loaded and saved without an edit is written back byte
// for byte, the values past the counts included.
TEST(ParDatei, CountsThatDisagreeAreKeptAndTheFilesSavedBackWhole)
{
    ParMessung quelle{3};
    fixture(quelle);
    QString gut = quelle.pfad("gut.R");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    QByteArray l = readAll(gut + "1");
    ASSERT_EQ(l.size(), 4 * 6126);
    struct Linie { int x, y; };   // readings expected of each line
    const Linie linien[4] = {{3, 3}, {3, 3}, {1, 2}, {3, 3}};
    // Line 2: X counts 15, values past the line.
    putF64(l, 6126, 15.0);
    for (int i = 4; i <= 15; ++i)
        putF64(l, 6126 + 8 * i, 5.0);
    // Line 3: X counts 1 and Y 2 of its 3 MPs, the values after them far off.
    putF64(l, 2 * 6126, 1.0);
    putF64(l, 2 * 6126 + 16, 5.0);
    putF64(l, 2 * 6126 + 24, -5.0);
    putF64(l, 2 * 6126 + 2016, 2.0);
    putF64(l, 2 * 6126 + 2016 + 24, 5.0);
    // Line 4 (empty): a value past the count, in the last element.
    putF64(l, 3 * 6126 + 8 * 251, 5.0);
    ParMessung m{3};
    const QString pfad = m.pfad("zaehler.R");
    ASSERT_TRUE(writeAll(pfad, readAll(gut)));
    ASSERT_TRUE(writeAll(pfad + "1", l));

    ScopedMessages msg;
    ASSERT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Geladen);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text, pfad + "1\r\n" + DicFormat(8648, {"2", "3", "15", "3"}));
    m.kopf = m.datei.MessKopf_P;
    ASSERT_TRUE(p_GetML(m.a, m.kopf.LinienKopf_P.LinienNr));
    const AnzeigeSchalter_P schalter = m.kopf.AnzeigeSchalter_P;
    const Integer auswertungGeladen = m.kopf.Auswertung;
    const Bereich bx = m.x.Bereich, by = m.y.Bereich;

    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(p_SetML(m.a, n));
        for (int eigen : {-1, 0}) {
            m.kopf.AnzeigeSchalter_P.GerOderPar = static_cast<Integer>(eigen);
            for (int auswertung = 0; auswertung <= 2; ++auswertung) {
                m.kopf.Auswertung = static_cast<Integer>(auswertung);
                for (const auto& [achse, anzahl, b] : {std::tuple{&m.x, linien[n - 1].x, "X"},
                                                        std::tuple{&m.y, linien[n - 1].y, "Y"}}) {
                    AbwFeld abw{};
                    double s = 0, c = 0;
                    Integer ok = 0;
                    p_AbweichungBerechnen(m.kopf, *achse, abw, s, c, ok, QString::fromLatin1(b), 3, 0);
                    EXPECT_EQ(abw[0], anzahl) << b;
                    for (int i = 1; i <= MaxMPs; ++i) {
                        const double d = abw[static_cast<std::size_t>(i)];
                        if (i > anzahl) {
                            EXPECT_EQ(d, LeerWert) << b << i;
                        } else {
                            EXPECT_TRUE(d == LeerWert || std::fabs(d) < 1.0) << b << i << " " << d;
                        }
                    }
                    achse->Bereich.BereichModus = 0;
                    double r = 0;
                    p_BereichBerechnen(m.kopf, *achse, r, QString::fromLatin1(b), 3, 0);
                    EXPECT_LT(r, 1.0) << b;
                }
            }
        }
    }
    // The text export walks every line: nothing of the far values in it.
    QString text;
    ASSERT_TRUE(p_AsciiText(m.a, text));
    EXPECT_FALSE(text.contains(QStringLiteral("5.0000"))) << text.toStdString();

    // Back on the line current at saving, as it was shown, and saved
    // without an edit.
    ASSERT_TRUE(p_SetML(m.a, m.datei.MessKopf_P.LinienKopf_P.LinienNr));
    m.kopf.AnzeigeSchalter_P = schalter;
    m.kopf.Auswertung = auswertungGeladen;
    m.x.Bereich = bx;
    m.y.Bereich = by;
    QString kopie = m.pfad("kopie.R");
    ASSERT_TRUE(p_DateiSpeichern(m.a, kopie));
    EXPECT_EQ(readAll(kopie + "1").toHex(' '), l.toHex(' '));
    EXPECT_EQ(readAll(kopie).toHex(' '), readAll(pfad).toHex(' '));
}

// A FIFO, a folder, a link to a device or a link loop picked as the
// measurement file or standing where its line file should be is refused at
// once with the load message, which names what is no file with its path: the
// program never waits for a FIFO's writer, and the open measurement and its
// lines stay as they were.
TEST(ParDatei, ANonRegularFileIsRefusedAtOnce)
{
    ParMessung quelle{3};
    fixture(quelle);
    QString gut = quelle.pfad("gut.R");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    for (test::KeineDatei art : test::KeineDateien) {
        SCOPED_TRACE(test::keineDateiName(art));
        ParMessung m{3};
        m.neu(3, 100.0);
        ASSERT_TRUE(p_PutML(m.a));
        const QByteArray speicher = readAll(m.a.speicherPfad);
        const MessKopf_P kopf = m.kopf;
        const QString name = m.pfad(QStringLiteral("f.R"));
        ASSERT_TRUE(test::keineDateiAnlegen(name, art));
        // A good measurement file beside a line file that is none.
        const QString g = m.pfad(QStringLiteral("g.R"));
        ASSERT_TRUE(writeAll(g, readAll(gut)));
        ASSERT_TRUE(test::keineDateiAnlegen(g + "1", art));
        test::FifoWache wache({name, g + "1"});
        for (const auto& [p, keine] : {std::pair{name, name}, std::pair{g, g + "1"}}) {
            SCOPED_TRACE(p.toStdString());
            ScopedMessages msg;
            EXPECT_EQ(p_DateiLaden(m.a, p), LadeBefund::Abgelehnt);
            EXPECT_FALSE(wache.hatGeweckt());
            ASSERT_EQ(msg.script.boxes.size(), 1u);
            EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_DateiLaden): "));
            EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1101) + "\r\n"));
            if (test::istSonderdatei(art)) {
                EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8052, {keine}));
            }
            EXPECT_EQ(m.kopf, kopf);
            EXPECT_EQ(readAll(m.a.speicherPfad), speicher);
        }
        EXPECT_EQ(QFileInfo(name).isFile(), false);
    }
}

// A measurement file shorter than its record (the file has no other layout)
// is named itself, empty or too short, without a question about an older
// layout and before its line file is looked at, whether that is there or
// not; nothing of the open measurement changes.
TEST(ParDatei, AShortFileIsNamedItselfWithoutAQuestion)
{
    ParMessung quelle{2};
    fixture(quelle);
    QString gut = quelle.pfad("gut.P");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    const QByteArray gutDatei = readAll(gut);
    const QByteArray gutLinien = readAll(gut + "1");

    ParMessung m{2};
    m.neu(4, 300.0);
    const MessKopf_P kopf = m.kopf;
    const DateiSatz_P datei = m.datei;
    const QByteArray speicher = readAll(m.a.speicherPfad);
    for (const qsizetype laenge : {qsizetype(0), qsizetype(1), qsizetype(2703), qsizetype(7215)}) {
        for (const bool linienDa : {true, false}) {
            SCOPED_TRACE(::testing::Message() << laenge << " bytes, line file " << (linienDa ? "there" : "missing"));
            const QString pfad = m.pfad("kurz.P");
            ASSERT_TRUE(writeAll(pfad, gutDatei.left(laenge)));
            QFile::remove(pfad + "1");
            if (linienDa) {
                ASSERT_TRUE(writeAll(pfad + "1", gutLinien));
            }
            ScopedMessages msg;
            msg.script.antworten = {MsgAntwort::Yes};
            EXPECT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Abgelehnt);
            ASSERT_EQ(msg.script.boxes.size(), 1u);
            EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Exclamation);
            EXPECT_EQ(msg.script.boxes[0].titel, DicText(1100) + " (p_DateiLaden): 0");
            EXPECT_EQ(msg.script.boxes[0].text,
                      DicText(1101) + "\r\n" + DicFormat(8001, {pfad, DicText(laenge == 0 ? 8725 : 8724)}));
            EXPECT_EQ(m.kopf, kopf);
            EXPECT_EQ(m.datei, datei);
            EXPECT_EQ(readAll(m.a.speicherPfad), speicher);
        }
    }
}

// A measurement file or line file longer than any of its kind is too large
// and is not read (files of more than a gigabyte, made by growing them:
// sparse, so they take no room on the disk, and reading one whole would take
// the memory); a missing line file is not found. Each is named with its own
// path, without the question about an older layout, and nothing of the open
// measurement changes.
TEST(ParDatei, AHugeFileIsRefusedWithoutBeingReadWhole)
{
    ParMessung quelle{3};
    fixture(quelle);
    QString gut = quelle.pfad("gut.R");
    ASSERT_TRUE(p_DateiSpeichern(quelle.a, gut));
    const QByteArray gutDatei = readAll(gut);
    const QByteArray gutLinien = readAll(gut + "1");

    const qint64 gross = qint64(6126) * 200000;
    const struct Fall {
        const char* name;
        bool messdatei; // else the line file
        qint64 laenge;  // -1: missing
        int text;       // 8723 too large, 8288 not found
        int nummer;     // in the box's title
    } faelle[] = {
        {"measurement file", true, gross + 16, 8723, 0},
        {"measurement file one byte longer", true, 7217, 8723, 0},
        {"measurement file of 8000 bytes", true, 8000, 8723, 0},
        {"line file of whole records", false, gross, 8723, 0},
        {"line file with a remainder", false, gross + 5, 8723, 0},
        {"line file of 27 lines and a byte", false, 27 * 6126 + 1, 8723, 0},
        {"line file missing", false, -1, 8288, 53},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ParMessung m{3};
        m.neu(4, 300.0);
        m.werte(m.x, {0.1, 0.2});
        p_SetML(m.a, 2);
        m.kopf.DateiStand.Geaendert = -1;
        const MessKopf_P kopf = m.kopf;
        const DateiSatz_P datei = m.datei;
        const QByteArray speicher = readAll(m.a.speicherPfad);

        const QString pfad = m.pfad("gross.R");
        ASSERT_TRUE(writeAll(pfad, gutDatei));
        ASSERT_TRUE(writeAll(pfad + "1", gutLinien));
        const QString schuld = f.messdatei ? pfad : pfad + "1";
        if (f.laenge < 0) {
            ASSERT_TRUE(QFile::remove(schuld));
        } else {
            QFile wachsen(schuld);
            ASSERT_TRUE(wachsen.resize(f.laenge));
        }

        ScopedMessages msg;
        msg.script.antworten.push_back(MsgAntwort::Yes);
        EXPECT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Abgelehnt);
        EXPECT_EQ(m.kopf, kopf);
        EXPECT_EQ(m.datei, datei);
        EXPECT_EQ(readAll(m.a.speicherPfad), speicher);
        EXPECT_EQ(QFileInfo::exists(schuld), f.laenge >= 0); // a missing line file is not created
        ASSERT_EQ(msg.script.boxes.size(), 1u); // no question
        const auto& box = msg.script.boxes[0];
        EXPECT_EQ(box.titel, DicText(1100) + " (p_DateiLaden): " + QString::number(f.nummer));
        const QString ursache = f.text == 8723 ? DicFormat(8001, {schuld, DicText(8723)}) : DicFormat(8288, {schuld});
        EXPECT_EQ(box.text, DicText(1101) + "\r\n" + ursache);
        EXPECT_EQ(box.stil & MsgStil::Exclamation, MsgStil::Exclamation);
        QFile::remove(pfad);
        QFile::remove(pfad + "1");
    }
}

// Loading writes the file's lines into the working line store: where the
// store's drive is full, or there is no store, the file was read and the
// box is headed as the write error it is, naming the store and the cause;
// nothing is taken over and the store stays as it was.
TEST(ParDatei, ALoadWhoseLinesTheStoreCannotTakeIsAWriteError)
{
    ParMessung m;
    fixture(m);
    QString pfad = m.pfad("gut.P");
    ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));
    const QString speicher = m.a.speicherPfad;
    const QByteArray linien = readAll(speicher);
    m.neu(3, 100.0);
    const MessKopf_P kopf = m.kopf;
    {
        ScopedMessages msg;
        SetzeSchreibHaken([](qint64 n) { return n / 2; });
        EXPECT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Abgelehnt);
        SetzeSchreibHaken({});
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].titel, FehlerTitel(QStringLiteral("p_DateiLaden"), FehlerDiskVoll));
        EXPECT_EQ(msg.script.boxes[0].text,
                  DicText(1102) + "\r\n" + DicFormat(8001, {QDir::toNativeSeparators(speicher), DicText(8049)}));
        EXPECT_EQ(m.kopf, kopf);
        EXPECT_EQ(readAll(speicher), linien);
    }
    m.a.speicherPfad.clear();
    ScopedMessages msg;
    EXPECT_EQ(p_DateiLaden(m.a, pfad), LadeBefund::Abgelehnt);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(1102) + "\r\n" + DicText(8641));
    EXPECT_EQ(m.kopf, kopf);
}

TEST(ParDatei, AMissingFileIsReportedAsAReadError)
{
    ParMessung m;
    m.neu(3, 100.0);
    const MessKopf_P kopf = m.kopf;
    ScopedMessages msg;
    EXPECT_EQ(p_DateiLaden(m.a, m.pfad("fehlt.P")), LadeBefund::Abgelehnt);
    EXPECT_EQ(m.kopf, kopf);
    EXPECT_FALSE(QFile::exists(m.pfad("fehlt.P")));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_DateiLaden): "));
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1101) + "\r\n"));
}

} // namespace
