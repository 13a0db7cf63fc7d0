// Straightness records: disk sizes, text fields and refusal of wrong lengths.
#include "core/records_g.h"

#include <gtest/gtest.h>

using namespace lunqar;

TEST(RecordsG, DiskSizesOfEverySubRecord)
{
    // Each sub-record serialises to a fixed byte count even when default-constructed.
    // DateiSatz_G's 6878 is also the record end that its layout table is checked against.
    EXPECT_EQ(Bereich().schreiben().size(), 22);
    EXPECT_EQ(StatBlock_G().schreiben().size(), 84);
    EXPECT_EQ(AchsDatei_G().schreiben().size(), 2122);
    EXPECT_EQ(AnzeigeSchalter_G().schreiben().size(), 12);
    EXPECT_EQ(DateiStand().schreiben().size(), 46);
    EXPECT_EQ(DruckSchalter_G().schreiben().size(), 8);
    EXPECT_EQ(KameraPort().schreiben().size(), 24);
    EXPECT_EQ(DistoPort().schreiben().size(), 17);
    EXPECT_EQ(FirmaPfad().schreiben().size(), 172);
    EXPECT_EQ(MessTexte().schreiben().size(), 265);
    EXPECT_EQ(MPBlock().schreiben().size(), 2044);
    EXPECT_EQ(AdaptParameter().schreiben().size(), 26);
    EXPECT_EQ(MessKopf_G().schreiben().size(), 2626);
    EXPECT_EQ(DateiSatz_G().schreiben().size(), 6878);
}

TEST(RecordsG, DesignationIsCutAndPadded)
{
    MessTexte t;
    // Assigning 80 characters keeps only the field's 75, already in memory and not just on disk.
    t.Bezeichnung = QString(80, QLatin1Char('A'));
    EXPECT_EQ(t.Bezeichnung.text(), QString(75, QLatin1Char('A')));
    t.Bediener = QStringLiteral("Bob");
    const QByteArray d = t.schreiben();
    // Bediener follows the 75 Bezeichnung bytes directly. Its 75 bytes hold Bob and 72 padding
    // blanks, which text() strips again.
    EXPECT_EQ(d.mid(75, 3), QByteArray("Bob"));
    EXPECT_EQ(d.mid(78, 72), QByteArray(72, ' '));
    EXPECT_EQ(t.Bediener.text(), QStringLiteral("Bob"));
}

TEST(RecordsG, WriteThenReadGivesTheSameRecord)
{
    DateiSatz_G a;
    a.Version = DateiVersion;
    // Indices 0 through MaxMPs inclusive are filled, with a distinct value per index in each
    // array.
    for (int k = 0; k <= MaxMPs; ++k) {
        a.X.Werte[k] = k * 0.001;
        a.Y.Werte[k] = -k * 0.002;
        a.MessKopf_G.MPBlock.Z[k] = k * 10.0;
    }
    a.X.StatBlock_G.Reserve = 1.5;
    a.MessKopf_G.FirmaPfad.Reserve = QStringLiteral("Grüße €");
    a.MessKopf_G.MessTexte.Bezeichnung = QStringLiteral("Führung Ω");
    a.MessKopf_G.AdaptParameter.AutoAdapt = -1;
    a.MessKopf_G.OffsetMP = -1;
    const QByteArray d = a.schreiben();
    ASSERT_EQ(d.size(), 6878);
    DateiSatz_G b;
    ASSERT_TRUE(b.lesen(d));
    EXPECT_EQ(a, b);
    // Ω has no Windows-1252 byte and comes back as ?, while ü, ß and € keep their single bytes.
    EXPECT_EQ(b.MessKopf_G.MessTexte.Bezeichnung.text(), QStringLiteral("Führung ?"));
    EXPECT_EQ(b.MessKopf_G.FirmaPfad.Reserve.text(), QStringLiteral("Grüße €"));
}

TEST(RecordsG, WrongLengthIsRefusedAndTargetKept)
{
    DateiSatz_G a;
    a.MessKopf_G.SFak = 3;
    const QByteArray gut = DateiSatz_G().schreiben();
    // Tried lengths: empty, one byte, one byte short and one byte over; growing pads with zero
    // bytes.
    for (qsizetype n : {qsizetype(0), qsizetype(1), gut.size() - 1, gut.size() + 1}) {
        QByteArray d = gut;
        d.resize(n, '\0');
        DateiSatz_G ziel = a;
        EXPECT_FALSE(ziel.lesen(d)) << n;
        // A refused read leaves the target untouched, as shown by SFak 3 surviving.
        EXPECT_EQ(ziel, a) << n;
    }
}
