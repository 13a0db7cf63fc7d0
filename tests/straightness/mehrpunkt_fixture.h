#pragma once
// The multi-point frame of the straightness window: the test set-up, shared by
// its tests and by the pictures of the documentation (tests/screenshots).
#include "common/fenster_sim.h"
#include "common/mehrpunkt_schritte.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/mehrpunkt.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/main_window.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "instruments/kanaele.h"
#include "straightness/g_auswertung.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using ui::MehrpunktRahmen;
using ui::GTaste;
using ui::GMenue;

constexpr double Leer = LeerWert;

class Mehrpunkt : public FensterTest {
protected:
    FormGeradheit* starten(QStringList optionen)
    {
        if (!simStarten(optionen))
            return nullptr;
        f_ = geradheitOeffnen();
        if (!f_)
            return nullptr;
        rahmen_ = f_->mehrpunktRahmen();
        return f_;
    }
    void adaptiv(const char* genau, const char* zeitMax)
    {
        setzen("MessInfo_G", "AutoAdapt", "-1");
        setzen("MessInfo_G", "MessZeitMin", "0");
        setzen("MessInfo_G", "MessZeitMax", zeitMax);
        setzen("MessInfo_G", "X_Genauigkeit", genau);
        setzen("MessInfo_G", "Y_Genauigkeit", genau);
        setzen("MessInfo_G", "Beta1", "0");
    }
    // The next command the receiver reads sees the new beam.
    void strahl(double x, double y)
    {
        strahlSetzen(m_sim, x, y);
    }
    void oeffnen()
    {
        ASSERT_TRUE(warten([&] { return f_->timer("tmrPolling")->isActive(); }));
        f_->knopf(GTaste::XYMPKMP)->trigger();
        ASSERT_TRUE(warten([&] { return f_->mehrpunktOffen(); }));
        EXPECT_TRUE(rahmen_->isVisible());
        EXPECT_FALSE(f_->findChild<QToolBar*>("tbrGeradheit")->isVisible());
        EXPECT_FALSE(f_->menue(GMenue::Panel)->isEnabled());
    }
    // Places the beam and takes point k + 1 with the first button.
    void punkt(double x, double y)
    {
        rahmenPunkt(m_sim, *rahmen_, x, y);
    }
    void dreiPunkte()
    {
        punkt(1.5, -0.2);
        punkt(0.0, 0.666);
        punkt(0.0, -1.066);
    }
    // Receiver commands after the given number of trace lines.
    QStringList befehleAb(int zeile)
    {
        QStringList b;
        const QStringList z = m_sim.zeilen();
        for (int i = zeile; i < z.size(); ++i)
            if (z[i].startsWith("receiver cmd "))
                b << z[i].split(' ')[2];
        return b;
    }
    // After the frame has gone: the poll runs on and sends nothing but "T".
    void nurNochStatus()
    {
        const int ab = m_sim.zeilen().size();
        ASSERT_TRUE(warten([&] { return befehleAb(ab).size() >= 10; }));
        for (const QString& b : befehleAb(ab))
            EXPECT_TRUE(b.endsWith('T')) << b.toStdString();
    }

    QPointer<FormGeradheit> f_;
    MehrpunktRahmen* rahmen_ = nullptr;
};

} // namespace
} // namespace lunqar::test
