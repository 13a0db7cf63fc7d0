// The dialogue language beyond the dictionary: Qt's own texts, the buttons
// of the message boxes, the language menu, a change of language reaching an
// open window, and the menu accelerators with the check that finds a clash.
#include "common/fenster_sim.h"

#include "common/beschleuniger_pruefung.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/main_window.h"
#include "core/ui/sprache.h"
#include "core/ui/widget_messages.h"
#include "straightness/ui/form_geradheit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace lunqar::test {
namespace {

QString qtText(const char* kontext, const char* text)
{
    return QCoreApplication::translate(kontext, text);
}

// Qt's file dialog and the context menu of a text field in the language;
// English, and Swedish for which Debian has no qtbase file, stay English.
TEST(QtTexte, InDerDialogsprache)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { ui::QtTexteLaden(1); });
    for (int sprache = 0; sprache < 8; ++sprache) {
        const int dateien = ui::QtTexteLaden(sprache);
        const bool englisch = sprache == 1 || sprache == 5;
        EXPECT_EQ(dateien == 0, englisch) << sprache;
        for (const auto& [kontext, text] : {std::pair{"QFileDialog", "Look in:"}, {"QLineEdit", "&Undo"},
                                             {"QFileDialog", "File &name:"}})
            EXPECT_EQ(qtText(kontext, text) == QLatin1String(text), englisch) << sprache << " " << text;
    }
}

// A folder without Qt's files: English, nothing loaded, nothing breaks.
TEST(QtTexte, OhneDateienEnglisch)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { ui::QtTexteLaden(1); });
    ui::QtTexteLaden(2);
    ASSERT_NE(qtText("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(ui::QtTexteLaden(2, umgebung.ordner()), 0);
    EXPECT_EQ(qtText("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(ui::QtTexteLaden(3, umgebung.pfad(QStringLiteral("fehlt"))), 0);
    EXPECT_EQ(qtText("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
}

// The buttons of a box speak the language of its text, Swedish included.
TEST(QtTexte, BoxKnoepfeAusDemWoerterbuch)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    struct Fall { int sprache; const char* ja; const char* nein; const char* abbrechen; const char* ok; };
    const Fall faelle[] = {{0, "&Ja", "&Nein", "Abbrechen", "OK"},       {2, "&Oui", "&Non", "Annuler", "OK"},
                           {4, "&Sí", "&No", "Cancelar", "Aceptar"},     {5, "&Ja", "&Nej", "Avbryt", "OK"},
                           {6, "是(&Y)", "否(&N)", "取消", "确定"},       {7, "はい(&Y)", "いいえ(&N)", "キャンセル", "OK"}};
    for (const Fall& f : faelle) {
        DicSprache(f.sprache);
        QMessageBox frage;
        ui::WidgetMessages::boxEinrichten(frage, DicText(602), MsgStil::YesNoCancel | MsgStil::Question, DicText(600));
        EXPECT_EQ(frage.button(QMessageBox::Yes)->text(), QString::fromUtf8(f.ja)) << f.sprache;
        EXPECT_EQ(frage.button(QMessageBox::No)->text(), QString::fromUtf8(f.nein)) << f.sprache;
        EXPECT_EQ(frage.button(QMessageBox::Cancel)->text(), QString::fromUtf8(f.abbrechen)) << f.sprache;
        QMessageBox hinweis;
        ui::WidgetMessages::boxEinrichten(hinweis, DicText(601), MsgStil::OkOnly, DicText(600));
        EXPECT_EQ(hinweis.button(QMessageBox::Ok)->text(), QString::fromUtf8(f.ok)) << f.sprache;
    }
}

// A dictionary made before the buttons had numbers: Qt's own wording, no
// placeholder on a button.
TEST(QtTexte, BoxKnoepfeOhneNummernQtsWortlaut)
{
    TestUmgebung umgebung(0);
    const QString pfad = umgebung.pfad(QStringLiteral("alt.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alt_schreiben"));
        db.setDatabaseName(pfad);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table DIC (IDNr integer primary key, Deutsch text)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into DIC values (602, 'Frage')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alt_schreiben"));
    const auto zurueck = qScopeGuard([] { DicOeffnen(binPath(QStringLiteral("lunqar.db"))); DicSprache(0); });
    ASSERT_TRUE(DicOeffnen(pfad));
    DicSprache(2);
    QMessageBox frage;
    ui::WidgetMessages::boxEinrichten(frage, DicText(602), MsgStil::YesNoCancel, QStringLiteral("LUNQAR"));
    for (const auto knopf : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        const QString t = frage.button(knopf)->text();
        EXPECT_FALSE(t.isEmpty());
        EXPECT_FALSE(t.contains(QStringLiteral("[#"))) << qPrintable(t);
    }
}

// Accelerators given by code: unique in each menu, the first free letter of
// a word in a Western language, "名称(&X)" in Chinese and Japanese, and one
// the dictionary gives kept where it is free.
TEST(Beschleuniger, EinmaligUndGetippt)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    struct Fall {
        int sprache;
        std::vector<const char*> texte;
        std::vector<const char*> erwartet;
    };
    const Fall faelle[] = {
        {0, {"Parallelität", "Position", "Protokoll drucken...", "Öffnen"}, {"&Parallelität", "P&osition", "Protokoll &drucken...", "&Öffnen"}},
        {2, {"Paramètres", "Position", "Pentaprisme", "Perpendicularité"}, {"&Paramètres", "P&osition", "P&entaprisme", "Pe&rpendicularité"}},
        {1, {"Save", "Save &as...", "&Sim"}, {"Sa&ve", "Save &as...", "&Sim"}},
        {6, {"测量", "新建...", "大字显示 X 值", "&Deutsch", "&测量"}, {"测量(&M)", "新建(&N)...", "大字显示 X 值(&X)", "&Deutsch", "测量(&E)"}},
        {7, {"測定", "ファイル(&F)"}, {"測定(&M)", "ファイル(&F)"}},
    };
    for (const Fall& f : faelle) {
        DicSprache(f.sprache);
        QMenuBar leiste;
        QMenu* menu = leiste.addMenu(QStringLiteral("Menü"));
        const char* namen[] = {"M_Messung", "M_Neu", "M_xNumZoom", "M_Sprache", "M_Extras"};
        for (std::size_t i = 0; i < f.texte.size(); ++i)
            menu->addAction(QString::fromUtf8(f.texte[i]))->setObjectName(QString::fromLatin1(namen[i]));
        ui::BeschleunigerVergeben(&leiste);
        for (std::size_t i = 0; i < f.texte.size(); ++i)
            EXPECT_EQ(menu->actions()[int(i)]->text(), QString::fromUtf8(f.erwartet[i])) << f.sprache << " " << i;
        EXPECT_TRUE(beschleunigerBefunde(&leiste, f.sprache).isEmpty())
            << qPrintable(beschleunigerBefunde(&leiste, f.sprache).join(QLatin1Char('\n')));
    }
}

// The check finds what it is meant to find: a clash in a menu, a key no
// keyboard types, a Chinese caption marked on its first character, an entry
// without an accelerator, and a clash between two buttons of a dialog.
TEST(Beschleuniger, PruefungFindetKonflikte)
{
    TestUmgebung umgebung(0);
    struct Fall { int sprache; std::vector<const char*> texte; const char* befund; };
    const Fall faelle[] = {
        {0, {"&Parallelität", "&Position"}, "both use 'P'"},
        {1, {"&Straightness", "Squ&äreness"}, "no keyboard"},
        {6, {"&测量"}, "no keyboard"},
        {6, {"测量(&M)", "&X 测量"}, "name(&X)"},
        {0, {"&Neu", "Öffnen"}, "has no accelerator"},
    };
    for (const Fall& f : faelle) {
        QMenuBar leiste;
        QMenu* menu = leiste.addMenu(QStringLiteral("&Menü"));
        for (const char* t : f.texte)
            menu->addAction(QString::fromUtf8(t));
        const QStringList befunde = beschleunigerBefunde(&leiste, f.sprache);
        ASSERT_EQ(befunde.size(), 1) << qPrintable(befunde.join(QLatin1Char('\n')));
        EXPECT_TRUE(befunde.front().contains(QLatin1String(f.befund))) << qPrintable(befunde.front());
    }
    QWidget dialog;
    new QPushButton(QStringLiteral("&Ja"), &dialog);
    new QPushButton(QStringLiteral("&Jein"), &dialog);
    new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    const QStringList befunde = beschleunigerBefunde(&dialog, 0);
    ASSERT_EQ(befunde.size(), 1) << qPrintable(befunde.join(QLatin1Char('\n')));
    EXPECT_TRUE(befunde.front().contains(QStringLiteral("both use 'J'")));
}

class Sprachwechsel : public FensterTest {};

// The language menu names each language in its own language, in every
// language; a change of language reaches the open straightness window at
// once: its title, its menus with their accelerators.
TEST_F(Sprachwechsel, ErreichtOffenesFenster)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = hauptfenster();
    const int vorher = app().Sprache;
    const auto zurueck = qScopeGuard([&] {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(vorher))->trigger();
    });
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_TRUE(f);
    // The title keeps the file it names.
    const QString datei = f->windowTitle().mid(DicText(5500).size());
    ASSERT_TRUE(datei.startsWith(QStringLiteral(" ["))) << qPrintable(f->windowTitle());
    const QStringList namen = {"&Deutsch", "&English", "&Français", "&Italiano", "E&spañol", "S&venska", "中文(&C)", "日本語(&J)"};
    for (const int sprache : {2, 7, 5, 0}) {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(sprache))->trigger();
        EXPECT_EQ(app().Sprache, sprache);
        EXPECT_EQ(f->windowTitle(), DicText(5500) + datei) << sprache;
        QAction* datei = f->findChild<QMenuBar*>()->actions().value(0);
        ASSERT_TRUE(datei);
        EXPECT_TRUE(datei->text().remove(QLatin1Char('&')).startsWith(DicText(1000))) << qPrintable(datei->text());
        EXPECT_TRUE(beschleunigerBefunde(f, sprache, QStringLiteral("straightness")).isEmpty())
            << qPrintable(beschleunigerBefunde(f, sprache, QStringLiteral("straightness")).join(QLatin1Char('\n')));
        EXPECT_TRUE(beschleunigerBefunde(&h, sprache, QStringLiteral("main")).isEmpty())
            << qPrintable(beschleunigerBefunde(&h, sprache, QStringLiteral("main")).join(QLatin1Char('\n')));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(h.befehl(QStringLiteral("M_SprachArt(%1)").arg(i))->text(), namen[i]) << sprache;
    }
}

// A change of language while MPs are moved by hand (ZMMOD pressed) changes
// the texts only: the typed position stays shown with its value, the mode
// stays on, the panels take the new words.
TEST_F(Sprachwechsel, LaesstDenPositionsmodusStehen)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = hauptfenster();
    const int vorher = app().Sprache;
    const auto zurueck = qScopeGuard([&] {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(vorher))->trigger();
    });
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_TRUE(f);
    auto* feld = f->findChild<QLineEdit*>(QStringLiteral("txtDistanz"));
    auto* anzeige = f->findChild<QLabel*>(QStringLiteral("lblDistanzAct"));
    ASSERT_TRUE(feld && anzeige);
    f->knopf("ZMMOD")->trigger();
    f->knopf("ZR")->trigger();
    ASSERT_TRUE(feld->isVisibleTo(f));
    feld->setText(QStringLiteral("123"));
    for (const int sprache : {2, 6, 0}) {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(sprache))->trigger();
        EXPECT_TRUE(f->knopf("ZMMOD")->isChecked()) << sprache;
        EXPECT_TRUE(feld->isVisibleTo(f)) << sprache;
        EXPECT_TRUE(feld->isEnabled()) << sprache;
        EXPECT_FALSE(anzeige->isVisibleTo(f)) << sprache;
        EXPECT_EQ(feld->text(), QStringLiteral("123")) << sprache;
        EXPECT_EQ(feld->toolTip(), DicText(3092)) << sprache;
        EXPECT_EQ(f->knopf("REF1")->toolTip(), DicText(8412)) << sprache;
        EXPECT_TRUE(f->kameraText().startsWith(DicText(3003)) || f->kameraText() == DicText(8203))
            << qPrintable(f->kameraText());
    }
    // Released, the position shows again in place of the typed one.
    f->knopf("ZMMOD")->trigger();
    EXPECT_FALSE(feld->isVisibleTo(f));
    EXPECT_TRUE(anzeige->isVisibleTo(f));
}

} // namespace
} // namespace lunqar::test
