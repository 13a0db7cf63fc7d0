#pragma once
// The main window with every measuring window attached to its command table
// (straightness, parallelism and squareness, position, live display,
// environment analysis, remote control, and the settings), the simulator on
// pseudo-terminals behind it: the fixture of the window-row tests.
#include "common/fenster_sim.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "core/ui/messfenster.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/wire_parallelism.h"
#include "position/ui/form_position.h"
#include "position/ui/form_xyz_num.h"
#include "position/ui/wire_live.h"
#include "position/ui/wire_umgebung.h"
#include "remote/ui/form_tcp_komm.h"
#include "remote/ui/wire_remote.h"
#include "settings/ui/wire_settings.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <functional>

namespace lunqar::test {

using ui::MessFenster;

struct Zeile {
    const char* befehl;
    MessFenster* (*offen)();
    int art;
    // The window holds the receiver: polling, or (the remote control, which
    // polls only once a client asks) set up with the receiver open.
    bool (*amEmpfaenger)(MessFenster*);
};

inline bool polltSelbst(MessFenster* f)
{
    return f->timer("tmrPolling")->isActive();
}

inline const Zeile kZeilen[] = {
    {"M_Parallelität", [] { return static_cast<MessFenster*>(ui::FormParallel::offen()); }, MessArt::Parallelitaet,
     polltSelbst},
    {"M_Position", [] { return static_cast<MessFenster*>(ui::FormPosition::offen()); }, MessArt::Position, polltSelbst},
    {"3D_NUM", [] { return static_cast<MessFenster*>(ui::FormXyzNum::offen()); }, MessArt::Position, polltSelbst},
    {"StartTCP", [] { return static_cast<MessFenster*>(ui::FormTcpKomm::offen()); }, MessArt::Tcp,
     [](MessFenster* f) {
         auto* t = static_cast<ui::FormTcpKomm*>(f);
         return t->eingerichtet() && t->verbindung().kameraPort().istOffen();
     }},
};

class FensterZeilen : public FensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        // The live display reads the distance meter as well; the remote
        // control listens on a port nobody else uses now.
        setzen("LunqarInfo", "DistoPortNr", "3");
        setzen("LunqarInfo", "DistoBaudRate", "0");
        setzen("LunqarInfo", "DistoIntervall", "10");
        setzen("LunqarInfo", "TCP_Port", QString::number(freierPort()));
        setzen("MessInfo_O", "Filter", "0");
        setzen("MessInfo_O", "Montage", "0");
    }
    void TearDown() override
    {
        for (const Zeile& z : kZeilen)
            if (MessFenster* f = z.offen())
                delete f;
        FensterTest::TearDown();
    }

    static quint16 freierPort()
    {
        for (int versuch = 0; versuch < 500; ++versuch) {
            const auto p = quint16(QRandomGenerator::global()->bounded(2000, 10000));
            QTcpServer s;
            if (s.listen(QHostAddress::AnyIPv4, p))
                return p;
        }
        return 9522;
    }

    ui::MainWindow& verdrahtet()
    {
        ui::MainWindow& h = hauptfenster();
        if (!verdrahtet_) {
            ui::wireParallelism(h);
            ui::wirePosition(h);
            ui::wireLiveDisplay(h);
            ui::wireUmgebungsAnalyse(h);
            ui::wireRemote(h);
            ui::wireSettings(h);
            verdrahtet_ = true;
        }
        return h;
    }

    // The command of the main window (its name up to a blank) run, and the
    // window it opened in the work area once bereit says so; nullptr when
    // none comes.
    QWidget* befehlsFenster(const QString& befehl, const std::function<bool(QWidget*)>& bereit)
    {
        ui::MainWindow& h = verdrahtet();
        QAction* a = h.befehl(befehl.section(QLatin1Char(' '), 0, 0));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        QWidget* f = nullptr;
        const bool da = warten([&] {
            const auto fenster = h.mdiArea()->subWindowList();
            f = fenster.isEmpty() ? nullptr : fenster.last()->widget();
            return f && bereit(f);
        });
        return da ? f : nullptr;
    }
    // Deletes a window of the work area; true once its frame has gone.
    bool fensterWeg(QWidget* f)
    {
        delete f;
        return warten([&] { return hauptfenster().mdiArea()->subWindowList().isEmpty(); });
    }

    // The straightness window polls its receiver: "T" seen n more times.
    bool pollt(int n = 5)
    {
        const int vorher = m_sim.befehle('T').size();
        return warten([&] { return m_sim.befehle('T').size() >= vorher + n; });
    }

    bool verdrahtet_ = false;
};

} // namespace lunqar::test
