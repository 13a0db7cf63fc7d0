// Device settings without widgets: the stored forms and the entry checks.
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "settings/h_einstellungen.h"

#include <algorithm>

namespace lunqar::test {
namespace {

// Uses the shared environment unchanged. Tests fill the file through standardBaum() or setzen() as
// they need.
class HEinstellungen : public EinstellungsTest {};

TEST_F(HEinstellungen, UnberuehrtGeschriebenWieGespeichert)
{
    standardBaum();
    // hLaden reads the dialog's values straight from the tree: level port "99" and serial number
    // box "0".
    const DialogWerte w = hLaden();
    EXPECT_EQ(w.text[HFeld::LevelPortNr], "99");
    EXPECT_EQ(w.text[HFeld::Seriennummer], "0");
    // Rows are built for metric with no position measurement open, which is the full set.
    const std::vector<ProfilEintrag> zeilen = zeilenBilden(w, hSpeicherTabelle(), false, 0);
    const auto baud =
        std::find_if(zeilen.begin(), zeilen.end(), [](const ProfilEintrag& e) { return e.schluessel == "BaudRate"; });
    ASSERT_NE(baud, zeilen.end());
    EXPECT_EQ(baud->wert, " 2");
    ASSERT_TRUE(ProfileSchreiben(zeilen));
    const auto m = ini();
    // The lists' rows are written as " 2"; where the tree's row holds that
    // value already, it keeps its bytes.
    EXPECT_EQ(m["LunqarInfo"]["BaudRate"], "2");
    EXPECT_EQ(m["LunqarInfo"]["DistoBaudRate"], "0");
    EXPECT_EQ(m["LunqarInfo"]["LevelBaudRate"], " 2");
    EXPECT_EQ(m["LunqarInfo"]["LevelPortNr"], "99");
    EXPECT_EQ(m["LunqarInfo"]["PortNr"], "4");
    EXPECT_EQ(m["LunqarInfo"]["NormInt_Laser"], "88");
    // The serial number box shows "0" for this tree, but LUNQAR_Serial is written empty.
    EXPECT_EQ(m["LunqarInfo"]["LUNQAR_Serial"], "");
    EXPECT_EQ(m["LunqarInfo"]["DistoON"], "0");
    EXPECT_EQ(m["MessInfo_O"]["Filter"], " 2");
    EXPECT_EQ(m["MessInfo_O"]["Montage"], " 0");
    EXPECT_EQ(m["MessInfo_O"]["Bezeichnung"], "?");
    // With a position measurement open the instrument rows are left out.
    EXPECT_EQ(zeilenBilden(w, hSpeicherTabelle(), true, 0).size(), 9u);
}

TEST_F(HEinstellungen, HandEditierteListenWerdenBegrenzt)
{
    // List values are clamped to their ranges: BaudRate 7 becomes 2, -3 becomes 0, and Montage
    // 99999 becomes 3. A Filter that is no number falls back to 2.
    const std::tuple<const char*, const char*, const char*, int> faelle[] = {
        {"LunqarInfo", "BaudRate", "7", 2},  {"LunqarInfo", "BaudRate", "-3", 0},
        {"MessInfo_O", "Filter", "abc", 2},   {"MessInfo_O", "Montage", "99999", 3}};
    // namen runs in parallel with faelle and is indexed by i, so each case reads its own list.
    const char* namen[] = {HName::BpS, HName::BpS, HName::Filter, HName::Montage};
    int i = 0;
    for (auto [sektion, key, wert, code] : faelle) {
        setzen(sektion, key, wert);
        EXPECT_EQ(hLaden().liste[namen[i++]], code) << key << "=" << wert;
    }
    // A number that holds no number shows the default the window uses and,
    // untouched, writes that back.
    setzen("LunqarInfo", "PortNr", "abc");
    const DialogWerte w = hLaden();
    EXPECT_EQ(w.text[HFeld::PortNr], "4");
    // PortNr is the table's first row, and it writes the default "4" instead of "abc".
    EXPECT_EQ(zeilenBilden(w, hSpeicherTabelle(), false, 0)[0].wert, "4");
}

TEST_F(HEinstellungen, Pruefungen)
{
    // These cases probe the bounds. NormInt accepts 88 but not 96 or empty, PortNr accepts up to
    // 16, DistoIntervall up to 25, and the serial number takes any text.
    const std::tuple<int, const char*, bool> faelle[] = {
        {HFeld::NormInt, "88", true}, {HFeld::NormInt, "96", false}, {HFeld::NormInt, "", false},
        {HFeld::PortNr, "16", true},  {HFeld::PortNr, "17", false},  {HFeld::DistoIntervall, "25", true},
        {HFeld::DistoIntervall, "26", false}, {HFeld::Seriennummer, "xyz", true}};
    for (auto [feld, e, ok] : faelle) {
        QString t = e;
        EXPECT_EQ(hFeldPruefen(feld, t), ok) << feld << " " << e;
    }
}

TEST_F(HEinstellungen, PositionsmessungFilterOderMontageGeaendert)
{
    SharedRecords& r = app().records;
    r.PosKopf.KameraPort_O.Filter = "2";
    r.PosKopf.KameraPort_O.Montage = 0;
    // When filter and mounting match the header, the result is Unveraendert and no question is
    // asked.
    EXPECT_EQ(hPositionAnwenden(2, 0, {}), HAnwendung::Unveraendert);
    // Three stored points make the measurement non-empty, so a changed mounting asks first. No
    // keeps mounting 0.
    r.PosKopf.MessAblauf_O.AnzPunkte = 3;
    m_msgs.script.antworten = {MsgAntwort::No};
    EXPECT_EQ(hPositionAnwenden(2, 1, {}), HAnwendung::Nein);
    EXPECT_EQ(r.PosKopf.KameraPort_O.Montage, 0);
    bool offset = false;
    m_msgs.script.antworten = {MsgAntwort::Yes};
    // Answering Yes runs the callback, clears the points to 0 and takes filter 3 over.
    EXPECT_EQ(hPositionAnwenden(3, 1, [&] { offset = true; }), HAnwendung::Ja);
    EXPECT_TRUE(offset);
    EXPECT_EQ(r.PosKopf.MessAblauf_O.AnzPunkte, 0);
    EXPECT_EQ(r.PosKopf.KameraPort_O.Filter.text(), "3");
    // A blank filter character counts as a change.
    r.PosKopf.KameraPort_O.Filter = " ";
    // With the points already cleared, the change applies without a question.
    EXPECT_EQ(hPositionAnwenden(3, 1, {}), HAnwendung::OhneFrage);
    EXPECT_EQ(r.PosKopf.KameraPort_O.Filter.text(), "3");
}

} // namespace
} // namespace lunqar::test
