// The on-screen message service: button sets, answers and file filters.
#include "core/message_service.h"
#include "core/ui/widget_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QtMath>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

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
            EXPECT_EQ(box.text().remove(QChar(0x200B)), f.text);
            continue;
        }
        const QString gezeigt = box.text().remove(QChar(0x200B));
        EXPECT_TRUE(gezeigt.startsWith(anfang + ordner.left(480) + QChar(0x2026))) << qPrintable(gezeigt);
        EXPECT_TRUE(gezeigt.endsWith(QStringLiteral("/Welle_A.G: Name oder Pfad zu lang")));
        EXPECT_LT(gezeigt.size(), 1100);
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
        const QLabel* label = WidgetMessages::textLabel(box);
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

namespace {

// The lines a label of that font and width shows of a plain text, as its
// word wrap breaks it.
std::vector<QTextLine> zeilenImLabel(QTextLayout& layout, const QFont& schrift, int breite)
{
    layout.setFont(schrift);
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(o);
    std::vector<QTextLine> zeilen;
    layout.beginLayout();
    for (QTextLine z = layout.createLine(); z.isValid(); z = layout.createLine()) {
        z.setLineWidth(breite);
        zeilen.push_back(z);
    }
    layout.endLayout();
    return zeilen;
}

} // namespace

// A file name wider than the box, of wide letters or of about a hundred
// ordinary ones, at the end of a path without a blank: the box wraps it at
// its width and shows it whole, ending and cause included, in languages of
// wide characters and of Latin letters; what is copied of it is the text as
// given.
TEST(WidgetMessagesTest, ALongFileNameShowsWholeWrappedAtTheBoxWidth)
{
    const QString ordner = QStringLiteral("/home/techniker/Messungen/Werkhalle_Nord/Portalfraese_Achse_X");
    const QString gewoehnlich = QStringLiteral("Fuehrungsbahn_links_Messung_vom_Dienstag_nach_dem_Einrichten_der_Spindel_Z_mit_Pentaprisma_A.G");
    const QString breit = QString(65, QLatin1Char('W')) + QStringLiteral(".P");
    const QString vollbreit = QString(65, QChar(0xFF37)) + QStringLiteral(".P");
    const QString kanji = QString(65, QChar(0x6E2C)) + QStringLiteral(".O");
    // Names wider than the screen, whatever its size and the type.
    const QFontMetrics fm(QApplication::font());
    const int bildschirmBreite = QGuiApplication::primaryScreen()->availableGeometry().width();
    QString endlos = QStringLiteral("Messung");
    while (fm.horizontalAdvance(endlos) < bildschirmBreite * 3 / 2)
        endlos += QStringLiteral("_Fuehrungsbahn");
    endlos += QStringLiteral(".G");
    QString endlosBreit = QStringLiteral("W");
    while (fm.horizontalAdvance(endlosBreit) < bildschirmBreite * 3 / 2)
        endlosBreit += QChar(0xFF37);
    endlosBreit += QStringLiteral(".P");
    const struct {
        const char* was;
        QString anfang, name, ursache;
    } faelle[] = {
        {"de, ordinary letters", QStringLiteral("Fehler beim Schreiben der Datei\r\n"), gewoehnlich,
         QStringLiteral(": Datenträger voll")},
        {"de, wide letters", QStringLiteral("Fehler beim Schreiben der Datei\r\n"), breit,
         QStringLiteral(": Datenträger voll")},
        {"en, full-width letters", QStringLiteral("Error writing the file\r\n"), vollbreit,
         QStringLiteral(": disk full")},
        {"ja, ordinary letters", QStringLiteral("ファイルの書き込みエラー\r\n"), gewoehnlich,
         QStringLiteral("：ディスクがいっぱいです")},
        {"ja, wide letters", QStringLiteral("ファイルの書き込みエラー\r\n"), breit, QStringLiteral("：ディスクがいっぱいです")},
        {"zh, Chinese characters", QStringLiteral("写入文件时出错\r\n"), kanji, QStringLiteral("：磁盘已满")},
        {"zh, full-width letters", QStringLiteral("写入文件时出错\r\n"), vollbreit, QStringLiteral("：磁盘已满")},
        {"de, wider than the screen", QStringLiteral("Fehler beim Schreiben der Datei\r\n"), endlos,
         QStringLiteral(": Datenträger voll")},
        {"ja, wider than the screen", QStringLiteral("ファイルの書き込みエラー\r\n"), endlos,
         QStringLiteral("：ディスクがいっぱいです")},
        {"zh, full-width wider than the screen", QStringLiteral("写入文件时出错\r\n"), endlosBreit,
         QStringLiteral("：磁盘已满")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const QString text = f.anfang + ordner + QLatin1Char('/') + f.name + f.ursache;
        QMessageBox box;
        WidgetMessages::boxEinrichten(box, text, MsgStil::Exclamation, QStringLiteral("Fehler (g_DateiSpeichern): 75"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QLabel* label = WidgetMessages::textLabel(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(box.text().remove(QChar(0x200B)).remove(QChar(0x2060)), text);
        // The label lies within the box, and every line it wraps the text
        // into fits its width and its height: nothing runs past the edge.
        EXPECT_TRUE(box.rect().contains(label->geometry())) << label->geometry().right() << " " << box.width();
        const QRect innen = label->contentsRect();
        QTextLayout layout(box.text());
        const std::vector<QTextLine> zeilen = zeilenImLabel(layout, label->font(), innen.width());
        qreal hoehe = 0;
        for (const QTextLine& z : zeilen) {
            EXPECT_LE(z.naturalTextWidth(), innen.width())
                << qPrintable(box.text().mid(z.textStart(), z.textLength()));
            hoehe += z.height();
        }
        EXPECT_LE(hoehe, innen.height() + 1);
        const QRect bildschirm = box.screen()->availableGeometry();
        EXPECT_LE(box.frameGeometry().width(), bildschirm.width());
        // The text can be selected (by the mouse; here all of it by keys):
        // what is copied names the file.
        QLabel* waehlbar = WidgetMessages::textLabel(box);
        waehlbar->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QTest::keyClick(waehlbar, Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(waehlbar->hasSelectedText());
        QTest::keyClick(waehlbar, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(ordner + QLatin1Char('/') + f.name + f.ursache))
            << qPrintable(QGuiApplication::clipboard()->text());
    }
}

// The box shows its text in a label of its own, whose width is ours: a text
// of short lines keeps their width, unwrapped, a long one wraps at about 60
// characters and within two fifths of the screen, in every language; the
// text shows once, and the box holds it as given to it.
TEST(WidgetMessagesTest, TheTextShowsInALabelOfOurWidth)
{
    const QString lang = QStringLiteral(
        "Die Datei kann nicht gespeichert werden, weil der Datenträger schreibgeschützt ist. Speichern Sie die "
        "Messung unter einem anderen Namen in einem Ordner, in den Sie schreiben dürfen.");
    const QString langJa = QStringLiteral(
        "ドライブが書き込み禁止のため、ファイルを保存できません。書き込みできるフォルダーに別の名前で測定を保存してください。");
    const struct {
        const char* was;
        QString text;
        bool kurz;
    } faelle[] = {
        {"short", QStringLiteral("Messung gespeichert."), true},
        {"two short lines", QStringLiteral("Messung gespeichert.\r\nDatei: a.G"), true},
        {"long", lang, false},
        {"long, Japanese", langJa, false},
    };
    const int schirm = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        QMessageBox box;
        WidgetMessages::boxEinrichten(box, f.text, MsgStil::Exclamation, QStringLiteral("LUNQAR"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QLabel* label = WidgetMessages::textLabel(box);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text().remove(QChar(0x200B)).remove(QChar(0x2060)), f.text);
        EXPECT_EQ(box.text(), label->text());
        // No other label shows text.
        for (const QLabel* l : box.findChildren<QLabel*>()) {
            if (l != label && l->isVisible()) {
                EXPECT_TRUE(l->text().isEmpty()) << qPrintable(l->text());
            }
        }
        const QRect innen = label->contentsRect();
        EXPECT_LE(label->width(), schirm * 2 / 5);
        EXPECT_LE(label->width(), qCeil(QFontMetricsF(label->font()).averageCharWidth() * 60) + 1);
        // Each line of a short text fits whole; a long one is wider than
        // the label and wraps, each line within it.
        const QFontMetricsF fm(label->font());
        for (const QString& zeile : f.text.split(QStringLiteral("\r\n"))) {
            if (f.kurz) {
                EXPECT_LE(fm.horizontalAdvance(zeile), innen.width()) << qPrintable(zeile);
            } else {
                EXPECT_GT(fm.horizontalAdvance(zeile), innen.width()) << qPrintable(zeile);
            }
        }
        QTextLayout layout(label->text());
        for (const QTextLine& z : zeilenImLabel(layout, label->font(), innen.width()))
            EXPECT_LE(z.naturalTextWidth(), innen.width());
        EXPECT_TRUE(box.rect().contains(label->geometry()));
    }
}
