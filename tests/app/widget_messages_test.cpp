// The on-screen message service: button sets, answers and file filters.
#include "core/message_service.h"
#include "core/ui/widget_messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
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

// A box that names a path near the longest the system takes (a long
// temporary folder) stays on the screen, its buttons with it: the path shows
// its start and its end, the file's name; a shorter text stays as it is.
TEST(WidgetMessagesTest, ALongPathKeepsTheBoxOnTheScreen)
{
    QString ordner = QStringLiteral("/tmp");
    while (ordner.size() < 4080)
        ordner += QStringLiteral("/Messungen_Werkhalle_Nord_Portal_X");
    const QString anfang = QStringLiteral("Fehler beim Schreiben der Datei\r\n");
    const struct { QString text; bool gekuerzt; } faelle[] = {
        {anfang + ordner + QStringLiteral("/Welle_A.G: Name oder Pfad zu lang"), true},
        {anfang + ordner.left(900) + QStringLiteral("/Welle_A.G: Datenträger voll"), false},
    };
    for (const auto& f : faelle) {
        QMessageBox box;
        WidgetMessages::boxEinrichten(box, f.text, MsgStil::Exclamation, QStringLiteral("Fehler (g_DateiSpeichern): 75"));
        box.show();
        QApplication::processEvents();
        const QRect bildschirm = box.screen()->availableGeometry();
        EXPECT_LE(box.frameGeometry().height(), bildschirm.height()) << f.gekuerzt;
        EXPECT_LE(box.frameGeometry().width(), bildschirm.width()) << f.gekuerzt;
        if (!f.gekuerzt) {
            EXPECT_EQ(box.text(), f.text);
            continue;
        }
        EXPECT_TRUE(box.text().startsWith(anfang + ordner.left(480) + QChar(0x2026))) << qPrintable(box.text());
        EXPECT_TRUE(box.text().endsWith(QStringLiteral("/Welle_A.G: Name oder Pfad zu lang")));
        EXPECT_LT(box.text().size(), 1100);
    }
}

namespace {

// The last line of a paragraph as a label of that font lays it out at that
// width, the characters the reader sees.
QString letzteZeile(const QString& absatz, const QFont& schrift, int breite)
{
    QTextLayout layout(absatz, schrift);
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine letzte;
    for (QTextLine z = layout.createLine(); z.isValid(); z = layout.createLine()) {
        z.setLineWidth(breite);
        letzte = z;
    }
    layout.endLayout();
    return absatz.mid(letzte.textStart(), letzte.textLength()).remove(QChar(0x2060));
}

} // namespace

// Chinese and Japanese break a line between any two characters: whatever
// the path before it and the width of the box, a cause never ends with one
// or two characters alone on its last line, and the box shows the text's
// characters, no other.
TEST(WidgetMessagesTest, ACauseInChineseOrJapaneseEndsWithMoreThanACharacter)
{
    const QString anfang = QStringLiteral("ファイルの読み込みエラー\r\n");
    const QString pfad = QStringLiteral("/tmp/lunqar 4711/Auftrag 4711 Werkhalle Nord/Portalfraese Achse X/Spindel_Z.O");
    for (const QString& ursache : {QStringLiteral("この種類のファイルとしては小さすぎます"),
                                   QStringLiteral("该驱动器不支持此操作"), QStringLiteral("ファイルが空です")}) {
        const QString text = anfang + pfad + QStringLiteral("：") + ursache;
        QMessageBox box;
        WidgetMessages::boxEinrichten(box, text, MsgStil::Exclamation, QStringLiteral("エラー (o_DateiLaden): 0"));
        EXPECT_EQ(box.text().remove(QChar(0x2060)), text);
        const QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QString absatz = box.text().mid(anfang.size());
        for (int breite = 60; breite <= 600; breite += 3) {
            const QString letzte = letzteZeile(absatz, label->font(), breite);
            EXPECT_GE(letzte.size(), 4) << breite << " " << qPrintable(letzte);
        }
    }
    // A text of Latin script stays as it is.
    const QString deutsch = QStringLiteral("Fehler beim Lesen der Datei\r\n/tmp/a.O: Leere Datei");
    QMessageBox box;
    WidgetMessages::boxEinrichten(box, deutsch, MsgStil::Exclamation, QStringLiteral("Fehler"));
    EXPECT_EQ(box.text(), deutsch);
}
