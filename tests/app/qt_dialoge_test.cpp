// Qt's own dialogs in the dialogue language: the file dialog of the message
// service with its list (dates, sizes and types as the language writes
// them, a measurement file named by its kind) and its questions, Swedish
// included, whose catalogue of Qt's lacks the texts new in Qt 6; and the
// default locale that comes with the language reaching none of the numbers
// and dates the program writes.
#include "common/beschriftung.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/ui/sprache.h"
#include "core/ui/widget_messages.h"
#include "instruments/ui/info_box.h"
#include "position/pos_arbeit.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "straightness/g_global.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

// The dialogue language as the language menu sets it, and back to English
// with the system's locale at the end.
class Dialogsprache {
public:
    explicit Dialogsprache(int sprache) { setzen(sprache); }
    ~Dialogsprache()
    {
        ui::QtTexteLaden(1);
        QLocale::setDefault(QLocale::system());
        DicSprache(0);
    }
    Dialogsprache(const Dialogsprache&) = delete;
    Dialogsprache& operator=(const Dialogsprache&) = delete;
    static void setzen(int sprache)
    {
        DicSprache(sprache);
        ui::SpracheAnwenden(sprache);
    }
};

// A measuring folder: a straightness file of 1536 bytes, a parallelism file
// and a sub-folder, the files last changed on 14 December 2024 at 9:30;
// `weitere` more straightness files make a list that scrolls.
struct Messordner {
    explicit Messordner(const TestUmgebung& u, const QString& name = QStringLiteral("messungen"), int weitere = 0)
        : ordner(u.pfad(name))
    {
        QDir().mkpath(ordner + QStringLiteral("/Ordner"));
        std::vector<std::pair<QString, int>> dateien{{QStringLiteral("Messung.G"), 1536}, {QStringLiteral("Linie.P"), 7216}};
        for (int i = 1; i <= weitere; ++i)
            dateien.emplace_back(QStringLiteral("Welle%1.G").arg(i, 2, 10, QLatin1Char('0')), 2048);
        for (const auto& [datei, laenge] : dateien) {
            QFile f(ordner + QLatin1Char('/') + datei);
            if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(laenge, '\x01')) != laenge || !f.flush())
                ADD_FAILURE() << qPrintable(datei);
            f.setFileTime(QDateTime(QDate(2024, 12, 14), QTime(9, 30)), QFileDevice::FileModificationTime);
        }
    }
    DateiDialogAnfrage anfrage(bool speichern) const
    {
        DateiDialogAnfrage a;
        a.speichern = speichern;
        a.titel = QStringLiteral("LUNQAR");
        a.ordner = ordner;
        a.filter = DicText(500) + QStringLiteral("(*.?)|*.?|") + DicText(501) + QStringLiteral("(*.G)|*.G");
        return a;
    }
    QString ordner;
};

// An ASCII ":", "?", "!" or ";" beside Chinese or Japanese script, where
// those languages write their full-width marks ("ファイル名(&N):").
bool asciiZeichenBeiCjk(const QString& t)
{
    const auto cjk = [](QChar c) { return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || c.unicode() >= 0xFF00; };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!QStringLiteral(":?!;").contains(t[i]))
            continue;
        qsizetype vor = i - 1;
        while (vor >= 0 && (t[vor] == QLatin1Char(' ') || t[vor] == QLatin1Char(')') || t[vor] == QLatin1Char('(')
                            || t[vor].isUpper() || t[vor] == QLatin1Char('&')))
            --vor;
        if ((vor >= 0 && cjk(t[vor])) || (i + 1 < t.size() && cjk(t[i + 1])))
            return true;
    }
    return false;
}

// The detail list's row of a name: its size, type and date as shown.
struct Zeile {
    QString groesse, typ, datum;
};
std::optional<Zeile> zeile(QFileDialog& dlg, const QString& name)
{
    auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!liste || !liste->model())
        return std::nullopt;
    const QAbstractItemModel* m = liste->model();
    const QModelIndex wurzel = liste->rootIndex();
    for (int r = 0; r < m->rowCount(wurzel); ++r) {
        if (m->index(r, 0, wurzel).data().toString() != name)
            continue;
        Zeile z{m->index(r, 1, wurzel).data().toString(), m->index(r, 2, wurzel).data().toString(),
                m->index(r, 3, wurzel).data().toString()};
        // The type of a folder comes from Qt's worker thread a little later.
        if (z.typ.isEmpty())
            return std::nullopt;
        return z;
    }
    return std::nullopt;
}

// The measurement file's type and date stand whole in their columns.
bool lesbar(QFileDialog& dlg)
{
    auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    const std::optional<Zeile> g = zeile(dlg, QStringLiteral("Messung.G"));
    const QFontMetrics schrift = liste->fontMetrics();
    return g && liste->columnWidth(2) >= schrift.horizontalAdvance(g->typ)
           && liste->columnWidth(3) >= schrift.horizontalAdvance(g->datum);
}

// Runs the message service's file dialog, lets `pruefen` look at it once its
// list shows the measuring folder, its columns wide enough, and closes it.
void dialogAnsehen(const DateiDialogAnfrage& anfrage, const std::function<void(QFileDialog&)>& pruefen)
{
    bool gesehen = false;
    QElapsedTimer uhr;
    uhr.start();
    QTimer takt;
    takt.setInterval(20);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        const bool bereit = zeile(*dlg, QStringLiteral("Ordner")) && lesbar(*dlg);
        if (!bereit && uhr.elapsed() < frist(10000))
            return;
        takt.stop();
        gesehen = bereit;
        if (bereit)
            pruefen(*dlg);
        dlg->reject();
    });
    takt.start();
    EXPECT_FALSE(ui::WidgetMessages().dateiDialog(anfrage).has_value());
    EXPECT_TRUE(gesehen) << "the list never showed the folder readably";
}

// Swedish: Qt's older catalogue has the labels and tooltips of the file
// dialog, the dictionary what it lacks ("Look in:", the buttons, the
// Computer entry, the accessible names, the folder in the list); the
// question before a file is overwritten answers Ja or Nej.
TEST(QtDialoge, DateiDialogSchwedisch)
{
    TestUmgebung umgebung(5);
    Dialogsprache schwedisch(5);
    const Messordner messungen(umgebung);

    dialogAnsehen(messungen.anfrage(false), [](QFileDialog& dlg) {
        const auto text = [&](const char* name) {
            auto* l = dlg.findChild<QLabel*>(QLatin1String(name));
            return l ? l->text() : QStringLiteral("(none)");
        };
        EXPECT_EQ(text("lookInLabel"), QStringLiteral("Leta i:"));
        EXPECT_EQ(text("fileNameLabel"), QStringLiteral("Fil&namn:"));
        EXPECT_EQ(text("fileTypeLabel"), QStringLiteral("Filer av typen:"));
        auto* knoepfe = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(knoepfe);
        EXPECT_EQ(knoepfe->button(QDialogButtonBox::Open)->text(), QStringLiteral("&\u00d6ppna"));
        EXPECT_EQ(knoepfe->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Avbryt"));
        // Each key's tooltip and what it does, as a screen reader reads it.
        const struct {
            const char* knopf;
            const char* tipp;
            const char* beschreibung;
        } leiste[] = {{"backButton", "Tillbaka", "G\u00e5 tillbaka"},
                      {"forwardButton", "Fram\u00e5t", "G\u00e5 fram\u00e5t"},
                      {"toParentButton", "\u00d6verordnad mapp", "G\u00e5 till \u00f6verordnad mapp"},
                      {"newFolderButton", "Skapa ny mapp", "Skapa en ny mapp"},
                      {"listModeButton", "Listvy", "Byt till listvy"},
                      {"detailModeButton", "Detaljerad vy", "Byt till detaljerad vy"}};
        for (const auto& k : leiste) {
            auto* b = dlg.findChild<QToolButton*>(QLatin1String(k.knopf));
            ASSERT_TRUE(b) << k.knopf;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(k.tipp)) << k.knopf;
            EXPECT_EQ(b->accessibleDescription(), QString::fromUtf8(k.beschreibung)) << k.knopf;
        }
        auto* orte = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_TRUE(orte);
        EXPECT_EQ(orte->accessibleName(), QStringLiteral("Sidopanel"));
        EXPECT_EQ(orte->accessibleDescription(), QStringLiteral("Lista \u00f6ver platser och bokm\u00e4rken"));
        QStringList ortNamen;
        for (int r = 0; r < orte->model()->rowCount(); ++r)
            ortNamen << orte->model()->index(r, 0).data().toString();
        EXPECT_TRUE(ortNamen.contains(QStringLiteral("Dator"))) << qPrintable(ortNamen.join(QLatin1Char(',')));
        auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
        QStringList koepfe;
        for (int s = 0; s < 4; ++s)
            koepfe << liste->model()->headerData(s, Qt::Horizontal).toString();
        EXPECT_EQ(koepfe, (QStringList{"Namn", "Storlek", "Typ", QStringLiteral("\u00c4ndringsdatum")}));
        // The heads' menu shows or hides a column: Qt puts its name after
        // the dictionary's words.
        QStringList zeigen;
        for (const QAction* a : liste->header()->actions())
            zeigen << a->text();
        EXPECT_EQ(zeigen, (QStringList{"Visa kolumnen Storlek", "Visa kolumnen Typ",
                                       QStringLiteral("Visa kolumnen \u00c4ndringsdatum")}));
        EXPECT_EQ(liste->accessibleName(), QStringLiteral("Filer"));
        EXPECT_EQ(zeile(dlg, QStringLiteral("Ordner"))->typ, QStringLiteral("Mapp"));
    });

    // The save dialog over an existing file asks before it replaces it.
    dialogAnsehen(messungen.anfrage(true), [&](QFileDialog& dlg) {
        auto* knoepfe = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(knoepfe);
        EXPECT_EQ(knoepfe->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Spara"));
        bool gefragt = false;
        QTimer frage;
        frage.setSingleShot(true);
        QObject::connect(&frage, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            gefragt = true;
            EXPECT_EQ(box->text(), QStringLiteral("Messung.G finns redan.\nVill du ers\u00e4tta den?"));
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
            EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("&Nej"));
            box->button(QMessageBox::No)->click();
        });
        frage.start(0);
        auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("Messung.G"));   // as typed
        knoepfe->button(QDialogButtonBox::Save)->click();
        EXPECT_TRUE(gefragt);
        EXPECT_TRUE(dlg.isVisible()) << "No keeps the dialog open";
    });
}

// The list in every language: the date and the size as the language writes
// them (not the system's "14 Dec 2024 09:30:00"), a measurement file named
// by its kind (Qt takes "*.P" for Pascal source and cannot tell a "*.G"),
// a folder named in the language; date and type not cut by the columns. The
// column heads name the type and the time of a change as the dictionary
// does (Japanese 種類 as the type box's ファイルの種類, not タイプ; 更新日時,
// a date and a time, not 更新日).
TEST(QtDialoge, DateiListeInJederSprache)
{
    TestUmgebung umgebung(0);
    const Messordner messungen(umgebung);
    Dialogsprache sprache(0);
    const struct {
        const char* datum;
        const char* groesse;
        const char* ordner;
        const char* koepfe;
    } faelle[] = {{"14.12.24 09:30", "1,50 KiB", "Ordner", "Name|Größe|Typ|Änderungsdatum"},
                  {"12/14/24 9:30 AM", "1.50 KiB", "Folder", "Name|Size|Type|Date Modified"},
                  {"14/12/2024 09:30", "1,50 Kio", "Dossier", "Nom|Taille|Type|Dernière modification"},
                  {"14/12/24 09:30", "1,50 KiB", "Cartella", "Nome|Dimensione|Tipo|Data di modifica"},
                  {"14/12/24 9:30", "1,50 KiB", "Carpeta", "Nombre|Tamaño|Tipo|Última modificación"},
                  {"2024-12-14 09:30", "1,50 KiB", "Mapp", "Namn|Storlek|Typ|Ändringsdatum"},
                  {"2024/12/14 09:30", "1.50 KiB", "文件夹", "名称|大小|类型|修改日期"},
                  {"2024/12/14 9:30", "1.50 KiB", "フォルダー", "名前|サイズ|種類|更新日時"}};
    for (int s = 0; s < 8; ++s) {
        Dialogsprache::setzen(s);
        dialogAnsehen(messungen.anfrage(false), [&](QFileDialog& dlg) {
            auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(liste) << s;
            QStringList koepfe;
            for (int k = 0; k < 4; ++k)
                koepfe << liste->model()->headerData(k, Qt::Horizontal).toString();
            EXPECT_EQ(koepfe.join(QLatin1Char('|')).toStdString(), std::string(faelle[s].koepfe)) << s;
            const Zeile g = *zeile(dlg, QStringLiteral("Messung.G"));
            EXPECT_EQ(g.datum, QString::fromUtf8(faelle[s].datum)) << s;
            EXPECT_EQ(g.groesse, QString::fromUtf8(faelle[s].groesse)) << s;
            EXPECT_EQ(g.typ, DicTextIn(501, s)) << s;
            const std::optional<Zeile> p = zeile(dlg, QStringLiteral("Linie.P"));
            ASSERT_TRUE(p) << s;
            EXPECT_EQ(p->typ, DicTextIn(502, s)) << s;
            EXPECT_EQ(zeile(dlg, QStringLiteral("Ordner"))->typ, QString::fromUtf8(faelle[s].ordner)) << s;
        });
    }
}

// The side list's menu of a place: "Remove" takes the place off the list,
// and says so in the dictionary's words, not in the catalogue's word for
// deleting a file (削除, Löschen).
TEST(QtDialoge, SeitenlisteEntferntInDenWortenDesWoerterbuchs)
{
    TestUmgebung umgebung(0);
    const Messordner messungen(umgebung);
    Dialogsprache sprache(0);
    for (const auto& [s, entfernen] : {std::pair{7, "一覧から削除"}, {0, "Entfernen"}, {5, "Ta bort från listan"}}) {
        Dialogsprache::setzen(s);
        dialogAnsehen(messungen.anfrage(false), [&, s = s](QFileDialog& dlg) {
            auto* orte = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_TRUE(orte && orte->model()->rowCount() > 0);
            QStringList eintraege;
            QElapsedTimer uhr;
            uhr.start();
            QTimer menue;
            menue.setInterval(10);
            QObject::connect(&menue, &QTimer::timeout, [&] {
                auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!m && uhr.elapsed() < frist(5000))
                    return;
                menue.stop();
                if (m) {
                    for (const QAction* a : m->actions())
                        eintraege << a->text();
                    m->close();
                }
            });
            menue.start();
            emit orte->customContextMenuRequested(orte->visualRect(orte->model()->index(0, 0)).center());
            ASSERT_TRUE(warten([&] { return !menue.isActive(); }, 5000));
            EXPECT_EQ(eintraege, QStringList{QString::fromUtf8(entfernen)}) << s << " " << qPrintable(eintraege.join('|'));
        });
    }
}

// The About box's address: its link menu in the dialogue language, Swedish
// too, whose catalogue of Qt's names it only for Qt's older text control.
TEST(QtDialoge, DerLinkDesInfofenstersKopiertInDerSprache)
{
    TestUmgebung umgebung(0);
    Dialogsprache sprache(0);
    for (const auto& [s, kopieren] : {std::pair{5, "Kopiera &länkadress"}, {0, "&Link-Adresse kopieren"},
                                      {7, "リンクのアドレスをコピー(&L)"}}) {
        Dialogsprache::setzen(s);
        ui::InfoBox box;
        box.show();
        auto* link = box.findChild<QLabel*>(QStringLiteral("Label2"));
        ASSERT_TRUE(link);
        ASSERT_TRUE(warten([&] { return link->isVisible(); }));
        QStringList eintraege;
        QTimer menue;
        menue.setInterval(10);
        QObject::connect(&menue, &QTimer::timeout, [&] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menue.stop();
                for (const QAction* a : m->actions())
                    eintraege << a->text();
                m->close();
            }
        });
        menue.start();
        const QPoint aufDemLink(link->contentsRect().left() + 4, link->contentsRect().center().y());
        QContextMenuEvent klick(QContextMenuEvent::Mouse, aufDemLink, link->mapToGlobal(aufDemLink));
        QCoreApplication::sendEvent(link, &klick);
        EXPECT_TRUE(warten([&] { return !eintraege.isEmpty(); }, 5000)) << s;
        menue.stop();
        EXPECT_EQ(eintraege, QStringList{QString::fromUtf8(kopieren)}) << s << " " << qPrintable(eintraege.join('|'));
    }
}

// Qt's file dialog opens wide enough for its list's columns (name, size,
// type, date) beside the vertical scroll bar of a list that scrolls, its side
// list's places and its measuring folder in "Look in" in every language:
// nothing cut, whatever folder the system's temporary files are in. A
// folder too long even for the screen is whole in the box's tooltip, with
// the dialog as wide as the screen.
TEST(QtDialogeBeschriftung, DateiDialogInJederSprache)
{
    TestUmgebung umgebung(0);
    const Messordner messungen(umgebung, QStringLiteral("Spindelstock Bearbeitungszentrum BZ-3 Halle 7"), 28);
    Dialogsprache sprache(0);
    for (int s = 0; s < 8; ++s) {
        Dialogsprache::setzen(s);
        dialogAnsehen(messungen.anfrage(false), [&](QFileDialog& dlg) {
            auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* orte = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
            auto* ordner = dlg.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
            ASSERT_TRUE(liste && orte && ordner);
            const QString pfad = QDir::toNativeSeparators(messungen.ordner);
            // The folder does not fit beside the buttons even on the whole screen.
            const auto bildschirmBreit = [&] {
                return dlg.frameGeometry().width() >= dlg.screen()->availableGeometry().width();
            };
            // What the list's columns and the side list's places need within
            // the room the lists show them in, and the folder in its box.
            const auto fehlt = [&] {
                QStringList f;
                if (liste->header()->length() > liste->viewport()->width() || liste->horizontalScrollBar()->isVisible())
                    f << QStringLiteral("columns need %1 px, the list shows %2")
                             .arg(liste->header()->length())
                             .arg(liste->viewport()->width());
                for (int r = 0; r < orte->model()->rowCount(); ++r) {
                    const QModelIndex i = orte->model()->index(r, 0);
                    if (orte->sizeHintForIndex(i).width() > orte->viewport()->width())
                        f << QStringLiteral("\"%1\" needs %2 px, the side list shows %3")
                                 .arg(i.data().toString())
                                 .arg(orte->sizeHintForIndex(i).width())
                                 .arg(orte->viewport()->width());
                }
                if (!(bildschirmBreit() && ordner->toolTip() == pfad))
                    for (const QString& b : abgeschnitteneTexte(&dlg))
                        if (b.contains(QStringLiteral("lookInCombo")))
                            f << b;
                return f;
            };
            warten([&] { return liste->verticalScrollBar()->isVisible() && fehlt().isEmpty(); }, 2000);
            EXPECT_TRUE(liste->verticalScrollBar()->isVisible()) << s << " the list does not scroll";
            EXPECT_EQ(ordner->currentText().toStdString(), pfad.toStdString()) << s;
            EXPECT_TRUE(fehlt().isEmpty()) << s << " " << dlg.width() << "\n" << qPrintable(fehlt().join(QLatin1Char('\n')));
            beschriftungsBild(&dlg, QStringLiteral("datei-dialog-%1").arg(s));
            QStringList befunde = abgeschnitteneTexte(&dlg, QStringLiteral("file dialog"));
            if (bildschirmBreit() && ordner->toolTip() == pfad)
                befunde.removeIf([&](const QString& b) { return b.contains(QStringLiteral("lookInCombo")); });
            EXPECT_TRUE(befunde.isEmpty()) << s << " " << dlg.width() << "\n" << qPrintable(befunde.join(QLatin1Char('\n')));
        });
    }
}

// The heads' menu names the column it shows or hides as each language
// writes it, not as "Show " and the name glued on ("Afficher Taille",
// "显示 大小").
TEST(QtDialoge, SpaltenMenueInJederSprache)
{
    TestUmgebung umgebung(0);
    const Messordner messungen(umgebung);
    Dialogsprache sprache(0);
    const char* const groesse[] = {"Spalte Größe anzeigen",      "Show Size",
                                   "Afficher la colonne Taille", "Mostra la colonna Dimensione",
                                   "Mostrar la columna Tamaño",  "Visa kolumnen Storlek",
                                   "显示“大小”列",              "「サイズ」列を表示"};
    for (int s = 0; s < 8; ++s) {
        Dialogsprache::setzen(s);
        dialogAnsehen(messungen.anfrage(false), [&](QFileDialog& dlg) {
            auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
            const QList<QAction*> zeigen = liste->header()->actions();
            ASSERT_EQ(zeigen.size(), 3) << s;
            EXPECT_EQ(zeigen[0]->text().toStdString(), std::string(groesse[s])) << s;
            for (int i = 0; i < 3; ++i) {
                const QString name = liste->model()->headerData(i + 1, Qt::Horizontal).toString();
                EXPECT_EQ(zeigen[i]->text().toStdString(), DicFormat(8519, {name}).toStdString()) << s;
                EXPECT_FALSE(zeigen[i]->text().endsWith(name + QLatin1Char(' '))) << s;
            }
        });
    }
}

// One word for each thing in the whole file dialog, as the dictionary has
// it: its labels, tooltips, menus (the list's and the heads') and the
// questions and messages it may show. Spanish wrote "fichero" and "Borrar"
// beside the dictionary's "archivo" and "Eliminar", German, Swedish, Chinese
// and Japanese a directory beside their folder, Japanese ASCII marks.
TEST(QtDialoge, DateiDialogMitDenWortenDesWoerterbuchs)
{
    TestUmgebung umgebung(0);
    const Messordner messungen(umgebung);
    Dialogsprache sprache(0);
    // The words another term of the dictionary replaces, per language.
    const std::vector<const char*> fremd[] = {{"Verzeichnis"},
                                              {},
                                              {},
                                              {},
                                              {"fichero", "Fichero", "Borrar", "borrar", "irectorio"},
                                              {"katalog", "Katalog"},
                                              {"目录"},
                                              {"ディレクトリ", "フォルダの", "フォルダ(", "フォルダ\n"}};
    const char* const meldungen[][2] = {
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given."},
        {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given."},
        {"QFileDialog", "Could not delete directory."},
        {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?"},
        {"QFileDialog", "Are you sure you want to delete '%1'?"},
        {"QFileDialog", "Delete"},
        {"QFileDialog", "New Folder"},
        {"QFileSystemModel", "Invalid filename"},
        {"QFileSystemModel",
         "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks."}};
    for (int s = 0; s < 8; ++s) {
        Dialogsprache::setzen(s);
        dialogAnsehen(messungen.anfrage(false), [&](QFileDialog& dlg) {
            QStringList texte = fensterTexte(&dlg).values();
            for (const QAction* a : dlg.findChildren<QAction*>())
                texte << a->text() << a->toolTip();
            for (const auto& [kontext, quelle] : meldungen)
                texte << QCoreApplication::translate(kontext, quelle);
            for (const QString& t : texte) {
                for (const char* wort : fremd[s])
                    EXPECT_FALSE(t.contains(QString::fromUtf8(wort))) << s << " " << qPrintable(t);
                // Chinese and Japanese write their own marks beside their script.
                if (s >= 6) {
                    EXPECT_FALSE(asciiZeichenBeiCjk(t)) << s << " " << qPrintable(t);
                }
            }
            const auto label = [&](const char* name) {
                auto* l = dlg.findChild<QLabel*>(QLatin1String(name));
                return l ? l->text() : QStringLiteral("(none)");
            };
            EXPECT_EQ(label("fileNameLabel").toStdString(), DicTextIn(8531, s).toStdString()) << s;
            EXPECT_EQ(label("fileTypeLabel").toStdString(), DicTextIn(8532, s).toStdString()) << s;
            auto* loeschen = dlg.findChild<QAction*>(QStringLiteral("qt_delete_action"));
            ASSERT_TRUE(loeschen) << s;
            EXPECT_EQ(loeschen->text().toStdString(), DicTextIn(8533, s).toStdString()) << s;
            // The list's menu: each entry on a key of its own.
            QStringList tasten;
            for (const char* name : {"qt_rename_action", "qt_delete_action", "qt_show_hidden_action", "qt_new_folder_action"}) {
                auto* a = dlg.findChild<QAction*>(QLatin1String(name));
                ASSERT_TRUE(a) << name;
                const qsizetype und = a->text().indexOf(QLatin1Char('&'));
                ASSERT_GE(und, 0) << s << " " << qPrintable(a->text());
                EXPECT_FALSE(tasten.contains(a->text().mid(und + 1, 1).toUpper())) << s << " " << qPrintable(a->text());
                tasten << a->text().mid(und + 1, 1).toUpper();
            }
        });
    }
}
// The dialogue language is Qt's default locale, which writes "," in German
// and French; the exports keep the regional settings' numbers and dates:
// their bytes are those written with Qt's default left alone.
TEST(QtDialoge, ExporteNachRegionaleinstellungen)
{
    TestUmgebung umgebung(0);
    TestUmgebung::setzen(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("-1"));
    RegionaleinstellungenSetzen(QLocale::c());
    const auto zurueck = qScopeGuard([] { RegionaleinstellungenSetzen(QLocale::system()); });
    Dialogsprache sprache(0);
    SharedRecords& r = app().records;
    r.GerKopf.MPBlock.AnzMPs = 3;
    r.GerKopf.MPBlock.Distanz = 1000;
    r.GerKopf.MPBlock.Z[2] = 500;
    r.GerKopf.MPBlock.Z[3] = 1000;
    r.GerKopf.DateiStand.Datum = QStringLiteral("4.07 2024 / 09:30:12");
    r.GerX.Werte.fill(LeerWert);
    r.GerY.Werte.fill(LeerWert);
    r.GerX.Werte[0] = r.GerY.Werte[0] = 3;
    r.GerX.Werte[1] = 0.0125;
    r.GerX.Werte[2] = -0.0033;
    r.GerY.Werte[3] = -0.004;
    r.PosKopf.DateiStand.Datum = r.GerKopf.DateiStand.Datum;
    o_MesswerteLoeschen(posArbeit(r));
    o_MesswertAnhaengen(posArbeit(r), {0.0125, -0.0031, 100.4}, 46000.5);
    o_MesswertAnhaengen(posArbeit(r), {0.0131, -0.0029, LeerWert}, 46000.5 + 1.0 / 86400);

    const QString g = umgebung.pfad(QStringLiteral("LINE.G"));
    const QString o = umgebung.pfad(QStringLiteral("SPINDLE.O"));
    const auto exporte = [&] {
        QString pg = g;
        QString po = o;
        EXPECT_TRUE(g_DateiSpeichern(pg));
        EXPECT_TRUE(o_DateiSpeichern(po));
        return std::pair{readAll(g + QLatin1Char('$')), readAll(o + QLatin1Char('$'))};
    };
    for (const int s : {0, 2}) {
        Dialogsprache::setzen(s);
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(",")) << s;
        const auto inDerSprache = exporte();
        EXPECT_TRUE(inDerSprache.first.contains("0.0125")) << inDerSprache.first.toStdString();
        QLocale::setDefault(QLocale::c());
        const auto unberuehrt = exporte();
        EXPECT_EQ(inDerSprache.first.toStdString(), unberuehrt.first.toStdString()) << s;
        EXPECT_EQ(inDerSprache.second.toStdString(), unberuehrt.second.toStdString()) << s;
    }
}

} // namespace
} // namespace lunqar::test
