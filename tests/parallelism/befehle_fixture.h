/*
 * Sets up the parallelism file commands for tests without a window. SetUp resets the application
 * state, opens the dictionary once, points the measurement-file path at a temporary directory and
 * starts a new document with one X value, a caption and the changed flag at -1. anschluss gives
 * PDateiBefehle callbacks that count new documents and takeovers, keep the last title, and answer
 * file-info requests from a queue. The offsets let tests read or patch fields of a saved record
 * directly.
 */
#pragma once
// The document commands of the parallelism window: the test set-up, shared by
// its tests and by the pictures of the documentation (tests/screenshots).
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_befehle.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;
using lunqar::ui::DokumentAnschluss;
using lunqar::ui::FormDateiInfoP;
using lunqar::ui::PDateiBefehle;

namespace {

// Offsets in the 7216-byte measurement record.
constexpr int OffDateiStatus = 66;
constexpr int OffGeaendert = 68;
constexpr int OffPfad = 236;
constexpr int OffBezeichnung = 313;
constexpr int OffLinienNr = 586;

class PBefehle : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedMessages msg;
    int neu = 0;
    int uebernommen = 0;
    QString titel;
    // Answers handed out in order by dateiInfo; once the queue is empty every request is answered
    // with 0.
    std::deque<int> infoAntworten;
    std::vector<QString> infoTitel;

    void SetUp() override
    {
        resetAppState();
        // The dictionary stays open across tests, so it is opened only by the first test that
        // needs it.
        if (!DicOffen())
            DicOeffnen(test::binPath(QStringLiteral("lunqar.db")));
        DicSprache(0);
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path() + '/');
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("0"));
        app().AktMessArt = MessArt::Parallelitaet;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        rec().ParX.Werte[1] = 0.004;
        rec().ParKopf.MessTexte.Bezeichnung = QStringLiteral("Spindel zu Tisch");
        // -1 is the changed state the window tests expect after a change, so the commands start
        // with unsaved changes.
        rec().ParKopf.DateiStand.Geaendert = -1;
        // The path comes from the header that p_NeuesDokument has just filled, so this must follow
        // that call.
        ui::p_DokumentPfadSetzen(rec().ParKopf.FirmaPfad.Pfad.text());
    }
    void TearDown() override
    {
        ParArbeit a = parArbeit();
        // The line store is emptied before the state is reset, so lines stored by one test never
        // reach the next.
        p_SpeicherLoeschen(a);
        resetAppState();
    }

    DokumentAnschluss anschluss()
    {
        DokumentAnschluss a;
        a.neuesDokument = [this] {
            ++neu;
            ParArbeit w = parArbeit();
            p_NeuesDokument(w);
        };
        a.dateiUebernehmen = [this] {
            ++uebernommen;
            ParArbeit w = parArbeit();
            p_DateiUebernehmen(w);
        };
        a.titelSetzen = [this](const QString& t) { titel = t; };
        a.dateiInfo = [this](const QString& t) {
            infoTitel.push_back(t);
            // Each request records its title, takes the front answer or 0, and writes it into
            // DateiInfoIndex before returning it.
            const int i = infoAntworten.empty() ? 0 : infoAntworten.front();
            if (!infoAntworten.empty())
                infoAntworten.pop_front();
            rec().ParKopf.DateiStand.DateiInfoIndex = static_cast<Integer>(i);
            return i;
        };
        return a;
    }

    QString pfad(const QString& name) const { return dir.filePath(name); }
};

} // namespace
