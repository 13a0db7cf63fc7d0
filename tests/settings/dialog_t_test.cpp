// The remote-control settings dialog: its entry checks and what OK writes,
// from the main window and with the remote-control window open.
#include "dialog_t_fixture.h"

namespace lunqar::test {
namespace {

// Stands for the open remote-control window in the register of open windows.
class OffenesTcpFenster : public OffenesFenster {
public:
    // Constructing registers this object as the open window under MessArt::Tcp, and destroying it
    // removes that entry, so the register shows the window open exactly while the local variable
    // that declares one is alive.
    OffenesTcpFenster() { fensterAnmelden(MessArt::Tcp, this); }
    ~OffenesTcpFenster() override { fensterAbmelden(MessArt::Tcp, this); }
    // untaetig answers true and the other three overrides do nothing, so whoever consults the
    // register sees an open window that starts no instrument work.
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}
    void nachVorn() override {}
};

// No standardBaum call here, so the dialog shows its built-in values: PortNr 4, the third entries
// of the rate and filter lists, the first mounting with key ICON54, loopback address and port
// 9522; the company box is disabled and OK starts disabled.
TEST_F(TDialog, DefaultsWithNothingStored)
{
    FormOptionsT d;
    EXPECT_EQ(d.feld(TFeld::PortNr)->text(), "4");
    EXPECT_EQ(d.liste(TName::BpS)->currentIndex(), 2);
    EXPECT_EQ(d.liste(TName::Filter)->currentIndex(), 2);
    EXPECT_EQ(d.liste(TName::Montage)->currentIndex(), 0);
    EXPECT_EQ(d.montageKey(), "ICON54");
    EXPECT_EQ(d.feld(TFeld::TcpPort)->text(), "9522");
    EXPECT_EQ(d.feld(TFeld::TcpAdresse)->text(), "127.0.0.1");
    EXPECT_EQ(d.feld(TFeld::Bezeichnung)->text(), "?");
    EXPECT_FALSE(d.feld(TFeld::Firma)->isEnabled());
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
}

// Zero, one past the top, empty and non-numeric text each raise exactly one "Invalid entry" box,
// keep the typed text and keep focus in the port box, although eingeben moves focus on to the
// address box; "80.6" passes and is rounded to 81.
TEST_F(TDialog, TcpPortRejectedOutsideOneToNineThousandNineHundredNinetyNine)
{
    FormOptionsT d;
    zeigen(d);
    for (const char* falsch : {"0", "10000", "", "abc"}) {
        // Cleared for each value, so each case counts only the box its own entry raised.
        m_msgs.script.boxes.clear();
        eingeben(d, TFeld::TcpPort, QString::fromLatin1(falsch));
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u) << falsch;
        EXPECT_EQ(m_msgs.script.boxes[0].titel, "Invalid entry") << falsch;
        EXPECT_EQ(m_msgs.script.boxes[0].text, "\r\nPermitted range: 1 .. 9999") << falsch;
        EXPECT_EQ(d.feld(TFeld::TcpPort)->text(), QString::fromLatin1(falsch));
        EXPECT_EQ(QApplication::focusWidget(), d.feld(TFeld::TcpPort)) << falsch;
    }
    m_msgs.script.boxes.clear();
    eingeben(d, TFeld::TcpPort, "80.6");
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(d.feld(TFeld::TcpPort)->text(), "81");
    // OK writes the new port while PortNr and BaudRate keep their defaults; the rate is stored
    // with a leading space as " 2".
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("LunqarInfo", "TCP_Port"), "81");
    EXPECT_EQ(wert("LunqarInfo", "PortNr"), "4");
    EXPECT_EQ(wert("LunqarInfo", "BaudRate"), " 2");
}

TEST_F(TDialog, AddressMustBeThisComputers)
{
    FormOptionsT d;
    zeigen(d);
    eingeben(d, TFeld::TcpAdresse, "abc");
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, "Invalid entry");
    EXPECT_EQ(QApplication::focusWidget(), d.feld(TFeld::TcpAdresse));
    eingeben(d, TFeld::TcpAdresse, "0.0.0.0");
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("LunqarInfo", "TCP_Adresse"), "0.0.0.0");
}

// 17 raises one box; "3.6" raises none and the box then reads 4, rounded like the TCP port.
TEST_F(TDialog, ReceiverPortChecked)
{
    FormOptionsT d;
    zeigen(d);
    eingeben(d, TFeld::PortNr, "17");
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    eingeben(d, TFeld::PortNr, "3.6");
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(d.feld(TFeld::PortNr)->text(), "4");
}

TEST_F(TDialog, WithTheWindowOpenReceiverPortAndBaudRateStayAndTheHeaderTakesFilterAndMounting)
{
    setzen("LunqarInfo", "PortNr", "3");
    setzen("LunqarInfo", "BaudRate", "2");
    // Declared before the dialog so the window stays registered for the dialog's whole life.
    OffenesTcpFenster fenster;
    app().records.PosKopf.KameraPort_O.Filter = "2";
    app().records.PosKopf.KameraPort_O.Montage = 0;
    app().records.PosKopf.MessAblauf_O.AnzPunkte = 0;
    FormOptionsT d;
    EXPECT_FALSE(d.feld(TFeld::PortNr)->isEnabled());
    d.feld(TFeld::PortNr)->setText("9");
    d.liste(TName::BpS)->setCurrentIndex(0);
    d.liste(TName::Filter)->setCurrentIndex(4);
    d.liste(TName::Montage)->setCurrentIndex(2);
    d.feld(TFeld::TcpPort)->setText("4711");
    // Although both controls were changed, OK keeps the stored PortNr 3 and BaudRate 2; the TCP
    // port is written, and filter and mounting go into MessInfo_O with a leading space and into
    // the position header's KameraPort_O in memory.
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("LunqarInfo", "PortNr"), "3");
    EXPECT_EQ(wert("LunqarInfo", "BaudRate"), "2");
    EXPECT_EQ(wert("LunqarInfo", "TCP_Port"), "4711");
    EXPECT_EQ(wert("MessInfo_O", "Filter"), " 4");
    EXPECT_EQ(wert("MessInfo_O", "Montage"), " 2");
    EXPECT_EQ(app().records.PosKopf.KameraPort_O.Filter.voll(), "4");
    EXPECT_EQ(app().records.PosKopf.KameraPort_O.Montage, 2);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

} // namespace
} // namespace lunqar::test
