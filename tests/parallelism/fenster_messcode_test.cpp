// The measuring-time code of each kind of line, whatever way the measurement
// came into the parallelism window: the receiver gets the current line's in
// every poll and reading, before and after a line switch, the saved header
// holds each kind's, and the export names the current line's measuring time.
#include "messzyklus_fixture.h"

#include "core/codepage.h"
#include "core/messcode.h"
#include "parallelism/p_ascii.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_dokument.h"
#include "parallelism/ui/parallel_befehle.h"

#include <QRegularExpression>

namespace lunqar::test {
namespace {

enum class Weg {
    Neu,           // a new measurement: the settings' code for both kinds
    Hauptfenster,  // Measurement > Open
    ImFenster,     // the window's own Open, after a new measurement
    Import,        // a new measurement whose reference line is a straightness file
};

class ParallelMesscode : public ParallelMessen {
protected:
    // The receiver commands since the trace line ab, as "<id><code>--<letter>".
    QStringList befehleSeit(qsizetype ab)
    {
        QStringList b;
        const QStringList zeilen = m_sim.zeilen();
        for (qsizetype i = ab; i < zeilen.size(); ++i)
            if (zeilen[i].startsWith(QLatin1String("receiver cmd ")))
                b << zeilen[i].mid(13, 5);
        return b;
    }

    // Polls, one reading on the current line, polls after it: every command
    // since then carries code.
    void linieMessen(FormParallel* f, const QString& code)
    {
        ASSERT_TRUE(ruhig(f));
        const qsizetype ab = m_sim.zeilen().size();
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > polls + 1; }));
        const int mp = rec().ParKopf.MPBlock.AktMP;
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return rec().ParKopf.MPBlock.AktMP == mp + 1; }));
        ASSERT_TRUE(ruhig(f));
        const int danach = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > danach + 1; }));
        const QStringList b = befehleSeit(ab);
        EXPECT_EQ(b.filter(QRegularExpression(QStringLiteral("M$"))).size(), 1) << b.join(' ').toStdString();
        for (const QString& c : b)
            EXPECT_EQ(c.left(4), QStringLiteral("0") + code + QStringLiteral("--")) << b.join(' ').toStdString();
    }

    // A parallelism file of 6 MPs per line whose kinds of line hold the codes given.
    QString parallelDatei(const QString& name, const char* a, const char* n)
    {
        app().AktMessArt = MessArt::Parallelitaet;
        ParArbeit w = parArbeit();
        p_NeuesDokument(w);
        KameraPort& port = rec().ParKopf.KameraPort;
        port.Filter = port.Filter1 = QString::fromLatin1(a);
        port.FilterN = QString::fromLatin1(n);
        if (!p_PutML(w))
            return {};
        QString pfad = m_umgebung.pfad(name);
        if (!p_DateiSpeichern(w, pfad))
            return {};
        rec().ParKopf = MessKopf_P{};
        return pfad;
    }
};

// Files with codes blank, 0 to 4 and out of range, per kind of line: a code
// is carried as it is; where the current line's kind holds none, the
// settings' code of the window's kind, and where the other kind holds none,
// the current line's.
TEST_F(ParallelMesscode, JederWegJedeLinienart)
{
    struct Fall {
        Weg weg;
        const char* a;           // the file's code of the reference line (the straightness file's on import)
        const char* n;           // the file's code of the measuring lines
        const char* einstellung; // the settings' code
        const char* erwartetA;
        const char* erwartetN;
    };
    const Fall faelle[] = {
        {Weg::Neu, "", "", "2", "2", "2"},
        {Weg::Neu, "", "", "7", "4", "4"},
        {Weg::Neu, "", "", "12", "4", "4"},
        {Weg::Hauptfenster, "1", "4", "3", "1", "4"},
        {Weg::Hauptfenster, "4", "0", "3", "4", "0"},
        {Weg::Hauptfenster, "2", "3", "0", "2", "3"},
        {Weg::Hauptfenster, " ", " ", "3", "3", "3"},
        {Weg::Hauptfenster, "1", " ", "3", "1", "1"},
        {Weg::Hauptfenster, "9", "4", "0", "0", "4"},
        {Weg::Hauptfenster, "1", "x", "0", "1", "1"},
        {Weg::ImFenster, "1", "4", "3", "1", "4"},
        {Weg::ImFenster, " ", "2", "0", "0", "2"},
        {Weg::Import, "1", "", "4", "1", "4"},
        {Weg::Import, " ", "", "4", "4", "4"},
        {Weg::Import, "7", "", "0", "0", "0"},
    };
    ASSERT_TRUE(simStarten({"--x", "0.2", "--noise", "0"}));
    int nr = 0;
    for (const Fall& c : faelle) {
        ++nr;
        SCOPED_TRACE(::testing::Message() << "case " << nr << ": '" << c.a << "' '" << c.n << "' / '" << c.einstellung
                                          << "'");
        setzen("MessInfo_P", "Filter", QString::fromLatin1(c.einstellung));
        QPointer<FormParallel> f;
        switch (c.weg) {
        case Weg::Neu:
            f = oeffnen();
            break;
        case Weg::Hauptfenster: {
            const QString pfad = parallelDatei(QStringLiteral("D%1.P").arg(nr), c.a, c.n);
            ASSERT_FALSE(pfad.isEmpty());
            if (!verdrahtet_) {
                ui::wireParallelism(hauptfenster());
                verdrahtet_ = true;
            }
            ASSERT_TRUE(ui::parallelDateiOeffnen(hauptfenster(), pfad));
            f = FormParallel::offen();
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(warten([f] { return f->eingerichtet() && f->timer("tmrPolling")->isActive(); }));
            break;
        }
        case Weg::ImFenster: {
            const QString pfad = parallelDatei(QStringLiteral("D%1.P").arg(nr), c.a, c.n);
            ASSERT_FALSE(pfad.isEmpty());
            f = oeffnen();
            ASSERT_NE(f, nullptr);
            m_msgs.script.dateiAntworten.push_back(pfad);
            f->dateiBefehle().oeffnen();
            ASSERT_EQ(rec().ParKopf.DateiStand.DateiStatus, 1);
            break;
        }
        case Weg::Import: {
            const QString pfad = geradheitDatei(QStringLiteral("G%1.G").arg(nr), 6, 1000.0, c.a);
            ASSERT_FALSE(pfad.isEmpty());
            f = oeffnen();
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(ruhig(f));
            ASSERT_TRUE(f->zyklus()->geradheitImportieren(pfad));
            break;
        }
        }
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(rec().ParKopf.LinienKopf_P.LinienNr, 1);
        linieMessen(f, QLatin1String(c.erwartetA));
        ASSERT_TRUE(f->knopf("MLR")->isEnabled());
        f->knopf("MLR")->trigger();
        ASSERT_TRUE(warten([&] { return rec().ParKopf.LinienKopf_P.LinienNr == 2; }));
        linieMessen(f, QLatin1String(c.erwartetN));

        // Saved on line B: the header holds both kinds' codes, and the
        // current line's; the export names the current line's time.
        QString ziel = m_umgebung.pfad(QStringLiteral("Z%1.P").arg(nr));
        ParArbeit w = parArbeit();
        ASSERT_TRUE(p_DateiSpeichern(w, ziel));
        ASSERT_TRUE(p_AsciiDateiSpeichern(w, ziel + QLatin1Char('$')));
        QByteArray linien = readAll(ziel + QLatin1Char('1'));
        DateiSatz_P satz;
        ASSERT_EQ(p_DateiPruefen(readAll(ziel), linien, satz), P_Pruefung::Ok);
        const KameraPort& port = satz.MessKopf_P.KameraPort;
        EXPECT_EQ(port.Filter1.text(), QLatin1String(c.erwartetA));
        EXPECT_EQ(port.FilterN.text(), QLatin1String(c.erwartetN));
        EXPECT_EQ(port.Filter.text(), QLatin1String(c.erwartetN));
        const QString export_ = QString::fromLatin1(readAll(ziel + QLatin1Char('$')));
        EXPECT_TRUE(export_.contains(DicLabelAnsi(3013) + QLatin1Char('\t') + MesszeitText(QLatin1String(c.erwartetN))
                                     + QStringLiteral("\r\n")))
            << qPrintable(export_.left(700));

        // Back on line A: its code again.
        f->knopf("MLL")->trigger();
        ASSERT_TRUE(warten([&] { return rec().ParKopf.LinienKopf_P.LinienNr == 1; }));
        linieMessen(f, QLatin1String(c.erwartetA));

        const int zu = m_sim.anzahl(QStringLiteral("receiver closed"));
        rec().ParKopf.DateiStand.Geaendert = 0;
        delete f;
        // What it sent is in the trace before the port's end.
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) > zu; }));
    }
}

} // namespace
} // namespace lunqar::test
