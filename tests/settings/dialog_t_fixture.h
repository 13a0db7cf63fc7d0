#pragma once
// The remote-control settings dialog: the test set-up, shared by its tests and
// by the pictures of the documentation (tests/screenshots).
#include "einstellungs_fixture.h"
#include "core/app_state.h"
#include "core/offene_fenster.h"
#include "settings/ui/form_options_t.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;
using ui::FormOptionsT;

class TDialog : public EinstellungsTest {
protected:
    // Types into a box and leaves it for the next one.
    static void eingeben(FormOptionsT& d, int feld, const QString& text)
    {
        QLineEdit* e = d.feld(feld);
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        e->selectAll();
        if (text.isEmpty())
            e->del();
        else
            QTest::keyClicks(e, text);
        d.feld(TFeld::TcpAdresse == feld ? TFeld::TcpPort : TFeld::TcpAdresse)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    static void zeigen(FormOptionsT& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
};

} // namespace
} // namespace lunqar::test
