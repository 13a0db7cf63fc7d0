// The on-screen message service: button sets, answers and file filters.
#include "core/message_service.h"
#include "core/ui/widget_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::ui::WidgetMessages;

namespace {

// Presses the given button of the next message box once it is shown.
void drueckeSpaeter(QMessageBox::StandardButton knopf)
{
    QTimer::singleShot(0, [knopf] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                if (QAbstractButton* b = box->button(knopf))
                    b->click();
                return;
            }
        }
        drueckeSpaeter(knopf);
    });
}

// Presses the default button of the next message box, as Enter does.
void drueckeVorgabeSpaeter()
{
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->defaultButton()) {
                box->defaultButton()->click();
                return;
            }
        }
        drueckeVorgabeSpaeter();
    });
}

} // namespace

TEST(WidgetMessagesTest, ButtonsAnswerWithTheirNumbers)
{
    WidgetMessages m;
    struct Fall { int stil; QMessageBox::StandardButton knopf; int antwort; };
    const Fall faelle[] = {
        {MsgStil::Question | MsgStil::YesNo, QMessageBox::Yes, MsgAntwort::Yes},
        {MsgStil::Question | MsgStil::YesNo, QMessageBox::No, MsgAntwort::No},
        {MsgStil::Question | MsgStil::YesNoCancel, QMessageBox::Cancel, MsgAntwort::Cancel},
        {MsgStil::Exclamation | MsgStil::OkCancel, QMessageBox::Cancel, MsgAntwort::Cancel},
        {MsgStil::Exclamation | MsgStil::OkCancel, QMessageBox::Ok, MsgAntwort::Ok},
        {MsgStil::Exclamation, QMessageBox::Ok, MsgAntwort::Ok},
    };
    for (const Fall& f : faelle) {
        drueckeSpaeter(f.knopf);
        EXPECT_EQ(m.msgBox("Text", f.stil, "Titel"), f.antwort) << f.stil;
    }
}

TEST(WidgetMessagesTest, SecondButtonDefaultAnswersEnterWithNo)
{
    WidgetMessages m;
    for (const auto& [stil, antwort] : {std::pair{MsgStil::YesNo | MsgStil::Information | 256, MsgAntwort::No},
                                        {MsgStil::YesNo | MsgStil::Information, MsgAntwort::Yes}}) {
        drueckeVorgabeSpaeter();
        EXPECT_EQ(m.msgBox("Text", stil, "Titel"), antwort) << stil;
    }
}

TEST(WidgetMessagesTest, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(ui::qtFilter("*.G"), QStringList{"*.G"});
    EXPECT_EQ(ui::qtFilter(""), QStringList{});
    EXPECT_EQ(ui::qtFilter("Straightness(*.G)|*.G|Parallelism(*.P)|*.P"),
              (QStringList{"Straightness (*.G)", "Parallelism (*.P)"}));
    EXPECT_EQ(ui::qtFilter("All(*.?)|*.?|Position (*.O)|*.O|"),
              (QStringList{"All (*.?)", "Position (*.O)"}));
}
