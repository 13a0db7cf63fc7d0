// The parallelism fuzz target's seeds (fuzz/seeds/fuzz_parallelism_file) as
// its checks take them: a target whose seeds the first check refuses spends
// its runs there and never reaches the readers, the line store or the
// evaluation. Each seed is split as the target splits its input (its header
// comment) and its answer is the one its name stands for.
#include "common/test_support.h"
#include "core/records_p.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"

#include <QDir>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

struct Saat {
    const char* name;
    P_Pruefung erwartet;
    int linien;           // lines of an accepted pair
    bool speicher;        // also taken over into a line store (bits 1 to 3)
    QList<int> gemeldet;  // lines the user is told of (set right)
};

const Saat kSaaten[] = {
    {"two_lines", P_Pruefung::Ok, 2, false, {}},
    {"two_lines_loader", P_Pruefung::Ok, 2, true, {}},
    {"two_lines_length_given", P_Pruefung::Ok, 2, false, {}},
    // Line 1 with another number, line 2 counting readings past its MPs.
    {"counts_disagree", P_Pruefung::Ok, 2, true, {1, 2}},
    {"squareness_three_lines", P_Pruefung::Ok, 3, false, {}},
    {"squareness_three_lines_loader", P_Pruefung::Ok, 3, true, {}},
    {"max_mps_loader", P_Pruefung::Ok, 2, true, {}},
    {"short_file", P_Pruefung::FalscheLaenge, 0, false, {}},
};

TEST(FuzzSaaten, ParallelitaetErreichtDieLeser)
{
    const QDir ordner(sourcePath(QStringLiteral("fuzz/seeds/fuzz_parallelism_file")));
    QStringList vorhanden = ordner.entryList(QDir::Files);
    ASSERT_FALSE(vorhanden.isEmpty()) << qPrintable(ordner.path());
    for (const Saat& s : kSaaten) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(vorhanden.removeOne(QString::fromLatin1(s.name)));
        const QByteArray eingabe = readAll(ordner.filePath(QString::fromLatin1(s.name)));
        ASSERT_GE(eingabe.size(), 3);
        // Even first byte: the measurement file is the next 7216 bytes; odd:
        // bytes 1 and 2 give its length in steps of 8. The rest is the line file.
        const auto erstes = static_cast<unsigned char>(eingabe[0]);
        qsizetype start = 1;
        qsizetype laenge = DateiSatzGroesse;
        if (erstes & 1) {
            laenge = (static_cast<unsigned char>(eingabe[1]) | (static_cast<unsigned char>(eingabe[2]) << 8)) * 8;
            start = 3;
        }
        const QByteArray datei = eingabe.mid(start, laenge);
        QByteArray linien = eingabe.mid(start + datei.size());
        DateiSatz_P satz;
        QList<LinienPruefung> befunde;
        EXPECT_EQ(p_DateiPruefen(datei, linien, satz, &befunde), s.erwartet);
        EXPECT_EQ((erstes & 0x0E) == 0x0E, s.speicher);
        if (s.erwartet != P_Pruefung::Ok)
            continue;
        EXPECT_EQ(linien.size() / MLSatzGroesse, s.linien);
        QList<int> gemeldet;
        for (const LinienPruefung& p : befunde)
            gemeldet << p.linie;
        EXPECT_EQ(gemeldet, s.gemeldet);
    }
    EXPECT_TRUE(vorhanden.isEmpty()) << "seeds without their expected answer here: "
                                     << qPrintable(vorhanden.join(QStringLiteral(", ")));
}

} // namespace
} // namespace lunqar::test
