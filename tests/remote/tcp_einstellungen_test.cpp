// The window's settings as stored by hand: each range-checked.
#include "remote/tcp_einstellungen.h"

#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/dictionary.h"
#include "core/profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lunqar;

// The text is trimmed and rounded, with a comma taken as a decimal point ("80.6" gives 81, "80,4"
// gives 80), and only 1 to 9999 is valid, so "0", "10000" and "65536" fail; the port is compared
// only for valid cases.
TEST(TcpEinstellungen, PortFromText)
{
    struct Fall {
        const char* text;
        bool gueltig;
        quint16 port;
    };
    const Fall faelle[] = {
        {"9522", true, 9522}, {"1", true, 1}, {"9999", true, 9999}, {"80.6", true, 81}, {"80,4", true, 80},
        {" 81 ", true, 81},   {"0", false, 0}, {"10000", false, 0}, {"70000", false, 0}, {"-5", false, 0},
        {"", false, 0},       {"abc", false, 0}, {"1e30", false, 0}, {"65536", false, 0},
    };
    for (const Fall& f : faelle) {
        quint16 p = 0;
        EXPECT_EQ(tcpPortLesen(QString::fromLatin1(f.text), p), f.gueltig) << f.text;
        if (f.gueltig) {
            EXPECT_EQ(p, f.port) << f.text;
        }
    }
}

TEST(TcpEinstellungen, AddressMustBeThisComputers)
{
    QHostAddress a;
    EXPECT_TRUE(tcpAdresseLesen(QStringLiteral("127.0.0.1"), a));
    EXPECT_EQ(a, QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(tcpAdresseLesen(QStringLiteral("0.0.0.0"), a));
    EXPECT_EQ(a, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_TRUE(tcpAdresseLesen(QStringLiteral(" 127.0.0.1 "), a));
    for (const char* falsch : {"abc", "", "999.1.1.1", "192.0.2.77", "127.0.0.1:9522"})
        EXPECT_FALSE(tcpAdresseLesen(QString::fromLatin1(falsch), a)) << falsch;
}

TEST(TcpEinstellungen, ReceiverPortAndNominalIntensity)
{
    EXPECT_EQ(kameraPortLesen(QStringLiteral("4")), 4);
    EXPECT_EQ(kameraPortLesen(QStringLiteral("3.6")), 4);
    EXPECT_EQ(kameraPortLesen(QStringLiteral("16")), 16);
    // "3.6" rounds to 4 and 16 is still accepted; 17 and anything further out give 0.
    EXPECT_EQ(kameraPortLesen(QStringLiteral("17")), 0);
    EXPECT_EQ(kameraPortLesen(QStringLiteral("70000")), 0);
    EXPECT_EQ(kameraPortLesen(QStringLiteral("-1")), 0);
    int n = -1;
    EXPECT_TRUE(normIntensitaetLesen(QStringLiteral("85"), n));
    EXPECT_EQ(n, 85);
    EXPECT_FALSE(normIntensitaetLesen(QStringLiteral("99999"), n));
    // A failed read also sets the output to 0.
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(normIntensitaetLesen(QStringLiteral("-3"), n));
}

// An empty file gives the defaults with no messages; each bad stored value falls back to its
// default with one message naming the stored text, port first and then address; valid values leave
// no messages.
TEST(TcpEinstellungen, StoredValuesFallBackWithOneMessageEach)
{
    QTemporaryDir dir;
    const test::EinstellungsDatei einstellungen(dir.filePath(QStringLiteral("lunqar.ini")));
    ASSERT_TRUE(test::writeAll(dir.filePath(QStringLiteral("lunqar.ini")), ""));
    if (!DicOffen())
        DicOeffnen(test::binPath(QStringLiteral("lunqar.db")));
    TcpFensterEinstellungen e = tcpEinstellungenLesen();
    EXPECT_EQ(e.port, 9522);
    EXPECT_EQ(e.adresse, QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(e.meldungen.isEmpty());
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QStringLiteral("70000"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Adresse"), QStringLiteral("abc"));
    e = tcpEinstellungenLesen();
    EXPECT_EQ(e.port, 9522);
    EXPECT_EQ(e.adresse, QHostAddress(QHostAddress::LocalHost));
    ASSERT_EQ(e.meldungen.size(), 2);
    EXPECT_TRUE(e.meldungen[0].contains(QStringLiteral("70000")));
    EXPECT_TRUE(e.meldungen[1].contains(QStringLiteral("abc")));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QStringLiteral("81"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Adresse"), QStringLiteral("0.0.0.0"));
    e = tcpEinstellungenLesen();
    EXPECT_EQ(e.port, 81);
    EXPECT_EQ(e.adresse, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_TRUE(e.meldungen.isEmpty());
}
