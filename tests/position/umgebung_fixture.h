#pragma once
// The environment analysis and the live display against the simulator: the
// test set-up, shared by its tests and by the pictures of the documentation
// (tests/screenshots).
#include "common/simulator.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "position_test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/studentt.h"
#include "core/utilities.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_reihe.h"
#include "position/ui/form_umgebungs_analyse.h"
#include "position/ui/form_xyz_num.h"
#include "position/ui/wire_live.h"
#include "position/ui/wire_umgebung.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::test {
namespace {

using ui::FormUmgebungsAnalyse;

// 23:59:50 on a day: the wall clock of the readings crosses midnight during a run.
constexpr OleDatum KurzVorMitternacht = 46000.0 + 86390.0 / 86400.0;

class UmgebungFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        m_umgebung.instrumenteEinstellen(85, true);
        // The clock of the run moves on with every stored reading.
        m_uhr = std::make_shared<double>(1000.0);
        auto uhr = m_uhr;
        FormUmgebungsAnalyse::uhr() = OUhr{[uhr] { return *uhr; },
                                           [uhr] { return KurzVorMitternacht + (*uhr - 1000.0) / 86400.0; }};
    }
    void TearDown() override
    {
        if (FormUmgebungsAnalyse* f = FormUmgebungsAnalyse::offen())
            delete f;
        m_haupt.reset();
        m_sim.beenden();
        FormUmgebungsAnalyse::uhr() = OUhr{[] { return MonotonSekunden(); }, OUhr::system().jetzt};
    }
    void setzen(const char* s, const char* k, const QString& v)
    {
        PutProfile(QString::fromLatin1(s), QString::fromLatin1(k), v);
    }
    // The value as the settings file holds it, leading blank included.
    QString lesen(const char* s, const char* k) const
    {
        return rohLesen(m_umgebung.pfad(QStringLiteral("lunqar.ini")), s, k);
    }
    // X alternating 0.000 / 0.002 mm, Y steady, no noise.
    bool simStarten(QStringList mehr = {})
    {
        const QStringList o{QStringLiteral("--noise"), QStringLiteral("0"), QStringLiteral("--alternate-x"),
                            QStringLiteral("0.002"), QStringLiteral("--measure-delay"), QStringLiteral("5")};
        return TestUmgebung::simulatorStarten(m_sim, o + mehr);
    }
    ui::MainWindow& haupt()
    {
        if (!m_haupt) {
            m_haupt = std::make_unique<ui::MainWindow>();
            ui::wireUmgebungsAnalyse(*m_haupt);
            m_haupt->resize(1300, 1000);
            m_haupt->show();
        }
        return *m_haupt;
    }
    // F7; waits for the set-up and the polling. step: clock seconds per reading.
    FormUmgebungsAnalyse* oeffnen(double schritt = 31.0 / 61.5)
    {
        QAction* f7 = haupt().befehl(QStringLiteral("M_UmgebungsAnalyse"));
        if (!f7 || !f7->isEnabled())
            return nullptr;
        f7->trigger();
        FormUmgebungsAnalyse* f = FormUmgebungsAnalyse::offen();
        if (!f || !warten([f] { return f->eingerichtet() && f->timer(QStringLiteral("tmrPolling"))->isActive(); }))
            return nullptr;
        auto uhr = m_uhr;
        QObject::connect(f, &FormUmgebungsAnalyse::punktAngehaengt, f, [uhr, schritt] { *uhr += schritt; });
        QObject::connect(f, &FormUmgebungsAnalyse::fortschrittGeaendert, f, [this](int w) { m_fortschritt << w; });
        return f;
    }
    // XYMPNN and the run to its end; true when it ended evaluated.
    bool lauf(FormUmgebungsAnalyse* f, int frist = 60000)
    {
        m_fortschritt.clear();
        bool ende = false, ausgewertet = false;
        auto c = QObject::connect(f, &FormUmgebungsAnalyse::laufBeendet, f, [&](bool a) {
            ende = true;
            ausgewertet = a;
        });
        f->knopf(QStringLiteral("XYMPNN"))->trigger();
        const bool ok = warten([&] { return ende; }, frist);
        QObject::disconnect(c);
        return ok && ausgewertet;
    }
    static int punkte() { return app().records.PosKopf.MessAblauf_O.AnzPunkte; }
    QString text(FormUmgebungsAnalyse* f, const char* name) { return f->panel(QString::fromLatin1(name))->text(); }
    // Standard deviation of the X readings stored, in mm.
    static double sigma(std::span<const double> reihe)
    {
        const int n = punkte();
        double s = 0, q = 0;
        for (int i = 1; i <= n; ++i) {
            s += reihe[size_t(i)];
            q += reihe[size_t(i)] * reihe[size_t(i)];
        }
        return std::sqrt(std::max(0.0, (n * q - s * s) / (double(n) * (n - 1))));
    }

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
    std::shared_ptr<double> m_uhr;
    QList<int> m_fortschritt;
};

} // namespace
} // namespace lunqar::test
