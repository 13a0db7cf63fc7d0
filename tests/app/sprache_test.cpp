// The dialogue language beyond the dictionary: Qt's own texts, the buttons
// of the message boxes, the language menu, a change of language reaching an
// open window (its menus, status panels and diagrams), and the menu
// accelerators: the English keys in Chinese and Japanese, one menu per
// Alt-letter across the main window's bar and a window's, and the check that
// finds a clash.
#include "fenster_zeilen.h"

#include "common/beschleuniger_pruefung.h"
#include "common/eingabe.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/main_window.h"
#include "core/ui/sprache.h"
#include "core/ui/widget_messages.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/ui/diagramm.h"
#include "straightness/ui/form_geradheit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>
#include <memory>

namespace lunqar::test {
namespace {

QString qtText(const char* kontext, const char* text)
{
    return QCoreApplication::translate(kontext, text);
}

// Qt's file dialog, the context menu of a text field and the question
// before a file is overwritten in the language; English stays English.
TEST(QtTexte, InDerDialogsprache)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { ui::QtTexteLaden(1); });
    for (int sprache = 0; sprache < 8; ++sprache) {
        const int dateien = ui::QtTexteLaden(sprache);
        const bool englisch = sprache == 1;
        EXPECT_EQ(dateien == 0, englisch) << sprache;
        for (const auto& [kontext, text] : {std::pair{"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
                                             {"QLineEdit", "&Undo"}, {"QFileDialog", "File &name:"}})
            EXPECT_EQ(qtText(kontext, text) == QLatin1String(text), englisch) << sprache << " " << text;
    }
}

// Swedish has no qtbase file on Debian, only Qt's older whole catalogue
// qt_sv: the file dialog's title and what the dictionary does not hold of
// it, and the context menu of a text field come out Swedish from it. A language that has
// both takes qtbase and leaves the older catalogue alone.
TEST(QtTexte, SchwedischAusDemAelterenKatalog)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { ui::QtTexteLaden(1); });
    const QString ordner = ui::QtUebersetzungsOrdner();
    ASSERT_TRUE(QFile::exists(ordner + QStringLiteral("/qt_sv.qm")));
    ASSERT_FALSE(QFile::exists(ordner + QStringLiteral("/qtbase_sv.qm")));
    EXPECT_EQ(ui::QtTexteLaden(5), 1);
    EXPECT_EQ(qtText("QFileDialog", "Save As"), QStringLiteral("Spara som"));
    QLineEdit feld;
    const std::unique_ptr<QMenu> kontext(feld.createStandardContextMenu());
    ASSERT_FALSE(kontext->actions().isEmpty());
    EXPECT_TRUE(kontext->actions().front()->text().startsWith(QStringLiteral("&\u00c5ngra")))
        << qPrintable(kontext->actions().front()->text());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Fil&namn:"));

    // German from qtbase_de beside an older catalogue qt_de (here Swedish
    // wording, so that it would show).
    ASSERT_TRUE(QFile::copy(ordner + QStringLiteral("/qt_sv.qm"), umgebung.pfad(QStringLiteral("qt_de.qm"))));
    EXPECT_EQ(ui::QtTexteLaden(0, umgebung.ordner()), 1);
    EXPECT_EQ(qtText("QLineEdit", "&Undo"), QStringLiteral("&\u00c5ngra"));
    ASSERT_TRUE(QFile::copy(ordner + QStringLiteral("/qtbase_de.qm"), umgebung.pfad(QStringLiteral("qtbase_de.qm"))));
    EXPECT_EQ(ui::QtTexteLaden(0, umgebung.ordner()), 1);
    EXPECT_NE(qtText("QLineEdit", "&Undo"), QStringLiteral("&\u00c5ngra"));
    EXPECT_NE(qtText("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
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

// Chinese and Japanese mark the key the English wording marks, as software
// in those languages does: its "&" where it has one ("E&xit" gives 退出(&X)),
// else the first free initial of an English word ("Save as..." gives
// 另存为(&A)... beside 保存(&S)). A measuring window's bar in the main window
// leaves the main bar's keys to it: Alt and a letter reach both bars. The
// same captions assigned again give the same keys.
TEST(Beschleuniger, EnglischeTasteUndZweiLeisten)
{
    TestUmgebung umgebung(0);
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    struct Fall {
        int sprache;
        std::vector<const char*> haupt, datei, leiste;
    };
    const Fall faelle[] = {
        {0, {"&Messung", "&Info", "&Extras"}, {"&Neu", "&Öffnen...", "&Speichern", "Speichern &unter...", "&Protokoll drucken...", "&Beenden"},
         {"&Datei", "E&xtras", "&Anzeige"}},
        {1, {"&Measurement", "&About", "&Tools"}, {"&New", "&Open...", "&Save", "Save &as...", "&Print report...", "E&xit"},
         {"&File", "T&ools", "&Display"}},
        {4, {"&Medición", "&Acerca de", "&Herramientas"}, {"&Nuevo", "&Abrir...", "&Guardar", "Guardar &como...", "&Imprimir protocolo...", "&Salir"},
         {"A&rchivo", "H&erramientas", "&Ver"}},
        {6, {"测量(&M)", "关于(&A)", "工具(&T)"}, {"新建(&N)", "打开(&O)...", "保存(&S)", "另存为(&A)...", "打印报告(&P)...", "退出(&X)"},
         {"文件(&F)", "工具(&O)", "显示(&D)"}},
        {7, {"測定(&M)", "バージョン情報(&A)", "ツール(&T)"}, {"新規(&N)", "開く(&O)...", "保存(&S)", "名前を付けて保存(&A)...", "レポートを印刷(&P)...", "終了(&X)"},
         {"ファイル(&F)", "ツール(&O)", "表示(&D)"}},
    };
    for (const Fall& f : faelle) {
        DicSprache(f.sprache);
        QMainWindow haupt;
        QMenu* messung = haupt.menuBar()->addMenu(QString());
        ui::MenueText(messung->menuAction(), DicNr(1017));
        ui::MenueText(haupt.menuBar()->addAction(QString()), DicNr(1023));
        ui::MenueText(haupt.menuBar()->addMenu(QString())->menuAction(), DicNr(1007));
        auto* fenster = new QWidget;
        haupt.setCentralWidget(fenster);
        auto* leiste = new QMenuBar(fenster);
        QMenu* datei = leiste->addMenu(QString());
        ui::MenueText(datei->menuAction(), DicNr(1000));
        for (const int n : {DicNr(1001), DicNr(1002), DicNr(1003), DicNr(1004), DicNr(1005), DicNr(1006)})
            ui::MenueText(datei->addAction(QString()), n);
        ui::MenueText(leiste->addMenu(QString())->menuAction(), DicNr(1007));
        ui::MenueText(leiste->addMenu(QString())->menuAction(), DicNr(1013));
        for (int mal = 0; mal < 2; ++mal) {
            // The window assigns its own first, the main window after it.
            ui::BeschleunigerVergeben(fenster);
            ui::BeschleunigerVergeben(&haupt);
            const auto vergleichen = [&](const QList<QAction*>& eintraege, const std::vector<const char*>& erwartet) {
                ASSERT_EQ(eintraege.size(), qsizetype(erwartet.size()));
                for (std::size_t i = 0; i < erwartet.size(); ++i)
                    EXPECT_EQ(eintraege[qsizetype(i)]->text(), QString::fromUtf8(erwartet[i])) << f.sprache << " " << i;
            };
            vergleichen(haupt.menuBar()->actions(), f.haupt);
            vergleichen(datei->actions(), f.datei);
            vergleichen(leiste->actions(), f.leiste);
            EXPECT_TRUE(beschleunigerBefunde(&haupt, f.sprache).isEmpty())
                << qPrintable(beschleunigerBefunde(&haupt, f.sprache).join(QLatin1Char('\n')));
        }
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

// One Alt-letter opens one menu: with the straightness window open in the
// main window's work area, both menu bars take Alt and a letter. Each key
// that a menu of either bar marks, pressed twice, opens that menu both
// times, in every language (German "Extras" stands in both bars).
TEST_F(Sprachwechsel, EinAltBuchstabeOeffnetEinMenue)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = hauptfenster();
    const int vorher = app().Sprache;
    const auto zurueck = qScopeGuard([&] {
        if (QWidget* offen = QApplication::activePopupWidget())
            offen->close();
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(vorher))->trigger();
    });
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_TRUE(f);
    QMenuBar* eigene = f->findChild<QMenuBar*>();
    ASSERT_TRUE(eigene);
    for (int sprache = 0; sprache < 8; ++sprache) {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(sprache))->trigger();
        for (QAction* a : h.menuBar()->actions() + eigene->actions()) {
            if (!a->menu())
                continue;   // the info box's entry opens no menu
            const QChar k = ui::BeschleunigerZeichen(a->text());
            ASSERT_FALSE(k.isNull()) << sprache << " " << qPrintable(a->text());
            for (int mal = 0; mal < 2; ++mal) {
                // Typed in the straightness window, as the user works there.
                f->setFocus();
                tasteEinreihen(f, Qt::Key(k.toUpper().unicode()), Qt::AltModifier);
                ASSERT_TRUE(warten([] { return QApplication::activePopupWidget() != nullptr; }))
                    << sprache << " Alt+" << qPrintable(QString(k));
                auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                EXPECT_EQ(offen, a->menu()) << sprache << " Alt+" << qPrintable(QString(k)) << " opened "
                                            << qPrintable(offen ? offen->title() : QString()) << ", not "
                                            << qPrintable(a->text());
                QApplication::activePopupWidget()->close();
                ASSERT_TRUE(warten([] { return QApplication::activePopupWidget() == nullptr; }));
            }
        }
        EXPECT_TRUE(beschleunigerBefunde(&h, sprache, QStringLiteral("main")).isEmpty())
            << qPrintable(beschleunigerBefunde(&h, sprache, QStringLiteral("main")).join(QLatin1Char('\n')));
    }
}

// A change of language after a reading: the intensity panel shows the
// reading's intensity in the new words, and both diagrams draw their axis
// unit (" [MP]", " [PM]", " [测点]") in the new language at once, as a
// diagram drawn afresh in it does, not only at the next reading.
TEST_F(Sprachwechsel, IntensitaetUndAchseneinheitSofort)
{
    ASSERT_TRUE(simStarten({QStringLiteral("--intensity"), QStringLiteral("86"), QStringLiteral("--noise"),
                            QStringLiteral("0")}));
    ui::MainWindow& h = hauptfenster();
    const int vorher = app().Sprache;
    const auto zurueck = qScopeGuard([&] {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(vorher))->trigger();
    });
    h.befehl(QStringLiteral("M_SprachArt(0)"))->trigger();
    ui::FormGeradheit* f = geradheitOeffnen();
    ASSERT_TRUE(f);
    QSignalSpy gespeichert(f, &ui::FormGeradheit::punktGespeichert);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    // The value as the panel shows it after its label.
    const QString kopf = DicLabelWert(3081, QString());
    ASSERT_TRUE(f->statusText().startsWith(kopf)) << qPrintable(f->statusText());
    const QString wert = f->statusText().mid(kopf.size());
    ASSERT_TRUE(wert.contains(QStringLiteral("86"))) << qPrintable(wert);
    for (const int sprache : {2, 6, 1}) {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(sprache))->trigger();
        EXPECT_EQ(f->statusText(), DicLabelWert(3081, wert)) << sprache;
        for (const bool istX : {true, false}) {
            const QWidget* flaeche = f->diagrammFlaeche(istX);
            AchsDaten_G achse = istX ? app().records.GerX : app().records.GerY;
            ui::GDiagramm frisch(istX);
            frisch.zeichne(flaeche->size(), flaeche->font(), app().records.GerKopf, achse, app().MassArt);
            EXPECT_TRUE(f->diagramm(istX).hintergrund() == frisch.hintergrund()) << sprache << (istX ? " X" : " Y");
        }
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

class Fensterreihe : public FensterZeilen {};

// The menus of every window in Chinese and Japanese mark the keys the same
// menus mark in English: the main window's, the straightness window's beside
// it, and those of each window of the command table, each shown in the main
// window's work area.
TEST_F(Fensterreihe, ChinesischUndJapanischMitDenEnglischenTasten)
{
    ASSERT_TRUE(simStarten({QStringLiteral("--devices"), QStringLiteral("receiver,level,disto")}));
    ui::MainWindow& h = verdrahtet();
    ui::wireStatistics(h);
    const int vorher = app().Sprache;
    const auto zurueck = qScopeGuard([&] {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(vorher))->trigger();
    });
    const QStringList befehle = {"M_Geradheit", "M_Parallelität", "M_Rechtwinkligkeit", "M_Position", "3D_NUM",
                                 "M_UmgebungsAnalyse", "GeradheitStatistik", "StartTCP"};
    std::map<int, QMap<QString, QChar>> tasten;
    for (const int sprache : {1, 6, 7}) {
        h.befehl(QStringLiteral("M_SprachArt(%1)").arg(sprache))->trigger();
        for (const QString& befehl : befehle) {
            // Shown, and its set-up through: no exchange waits when it goes.
            QWidget* f = befehlsFenster(befehl, [](QWidget* w) {
                auto* m = qobject_cast<MessFenster*>(w);
                auto* s = qobject_cast<ui::FormGeradStatistik*>(w);
                return w->isVisible() && (m ? m->einrichtungBegonnen() && !m->transaktionLaeuft() : s && s->eingerichtet());
            });
            ASSERT_TRUE(f) << qPrintable(befehl);
            EXPECT_TRUE(beschleunigerBefunde(f, sprache, befehl).isEmpty())
                << qPrintable(beschleunigerBefunde(f, sprache, befehl).join(QLatin1Char('\n')));
            const QMap<QString, QChar> t = beschleunigerTasten(&h);
            for (auto it = t.cbegin(); it != t.cend(); ++it)
                tasten[sprache].insert(befehl + QLatin1Char(' ') + it.key(), it.value());
            ASSERT_TRUE(fensterWeg(f)) << qPrintable(befehl);
        }
    }
    ASSERT_GT(tasten[1].size(), 100);
    for (const int sprache : {6, 7}) {
        EXPECT_EQ(tasten[sprache].keys(), tasten[1].keys());
        for (auto it = tasten[1].cbegin(); it != tasten[1].cend(); ++it) {
            EXPECT_FALSE(it.value().isNull()) << qPrintable(it.key());
            EXPECT_EQ(tasten[sprache].value(it.key()), it.value()) << sprache << " " << qPrintable(it.key());
        }
    }
}

} // namespace
} // namespace lunqar::test
