#include "core/ui/sprache.h"

#include "core/dictionary.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <memory>
#include <vector>

namespace lunqar::ui {

namespace {

// Qt's file suffix per language index; English is Qt's own wording.
const char* qtSprache(int sprache)
{
    static const char* const kuerzel[] = {"de", nullptr, "fr", "it", "es", "sv", "zh_CN", "ja"};
    return sprache >= 0 && sprache < 8 ? kuerzel[sprache] : nullptr;
}

// What the program's Qt dialogs and windows show, in the dictionary's
// wording: the Swedish catalogue is Qt's older one, without the texts new in
// Qt 6 (the file dialog's "Look in:", its buttons, descriptions and
// questions, "Computer", the restore key of a window in the work area, the
// link menu of a label), only the German one names a folder or a drive in
// the file list, and where a catalogue has a text its wording may mislead
// ("Remove" of a place in the side list as deleting a file, a window's
// "Restore" as undoing), or mixes terms within one dialog (Spanish
// "fichero" and "Borrar" beside "archivo" and "Eliminar", "Verzeichnis",
// "katalog", 目录 or ディレクトリ beside the folder, the Japanese ASCII
// colon and question mark, the Chinese size as 体积, a volume, the Japanese
// type as タイプ beside the type box's 種類 and the time of a change as a
// date, 更新日): the file dialog's labels, menus, tooltips, column heads and
// questions name the file, the folder and deleting as the dictionary does.
struct QtText {
    const char* kontext;
    const char* quelle;
    int nr;
};
const QtText QtTexte[] = {
    {"QFileDialog", "Look in:", DicNr(8506)},
    {"QFileDialog", "Go back", DicNr(8507)},
    {"QFileDialog", "Go forward", DicNr(8508)},
    {"QFileDialog", "Go to the parent directory", DicNr(8509)},
    {"QFileDialog", "Create a New Folder", DicNr(8510)},
    {"QFileDialog", "Change to list view mode", DicNr(8511)},
    {"QFileDialog", "Change to detail view mode", DicNr(8512)},
    {"QFileDialog", "Sidebar", DicNr(8513)},
    {"QFileDialog", "List of places and bookmarks", DicNr(8514)},
    {"QFileDialog", "Files", DicNr(8515)},
    {"QFileDialog", "Recent Places", DicNr(8516)},
    {"QFileDialog", "&New Folder", DicNr(8517)},
    {"QFileDialog", "Remove", DicNr(8518)},
    {"QFileDialog", "Delete", DicNr(8520)},
    {"QFileDialog", "Are you sure you want to delete '%1'?", DicNr(8521)},
    {"QFileDialog", "File &name:", DicNr(8531)},
    {"QFileDialog", "Files of type:", DicNr(8532)},
    {"QFileDialog", "&Delete", DicNr(8533)},
    {"QFileDialog", "&Rename", DicNr(8534)},
    {"QFileDialog", "Show &hidden files", DicNr(8535)},
    {"QFileDialog", "Parent Directory", DicNr(8536)},
    {"QFileDialog", "Create New Folder", DicNr(8537)},
    {"QFileDialog", "New Folder", DicNr(8538)},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", DicNr(8539)},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.", DicNr(8540)},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.", DicNr(8541)},
    {"QFileDialog", "Could not delete directory.", DicNr(8542)},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?", DicNr(8543)},
    {"QFileSystemModel", "Invalid filename", DicNr(8544)},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     DicNr(8545)},
    {"QFileSystemModel", "Size", DicNr(8546)},
    {"QFileSystemModel", "Type", DicNr(8547)},
    {"QFileSystemModel", "Date Modified", DicNr(8548)},
    {"QFileSystemModel", "Computer", DicNr(8522)},
    {"QAbstractFileIconProvider", "Folder", DicNr(8523)},
    {"QAbstractFileIconProvider", "Drive", DicNr(8524)},
    {"QAbstractFileIconProvider", "Shortcut", DicNr(8525)},
    {"QAbstractFileIconProvider", "Unknown", DicNr(8526)},
    {"QMdiSubWindow", "Restore", DicNr(8529)},
    {"QWidgetTextControl", "Copy &Link Location", DicNr(8530)},
    {"QPlatformTheme", "Open", DicNr(8527)},
    {"QPlatformTheme", "Save", DicNr(8528)},
    {"QPlatformTheme", "&Yes", DicNr(8500)},
    {"QPlatformTheme", "&No", DicNr(8501)},
    {"QPlatformTheme", "OK", DicNr(8502)},
    {"QPlatformTheme", "Cancel", DicNr(8503)},
};

// Answers those texts from the dictionary, in the language it was made for.
// It is asked before Qt's own files, which answer every other text. The
// texts are read at once: Qt also translates from its file model's worker
// thread (the type of a folder), which must not reach the dictionary's
// database.
class WoerterbuchUebersetzer : public QTranslator {
public:
    explicit WoerterbuchUebersetzer(int sprache)
    {
        for (const QtText& t : QtTexte) {
            const QString text = DicTextIn(t.nr, sprache);
            // A dictionary without the number leaves Qt's wording.
            if (text != QStringLiteral("[#%1]").arg(t.nr))
                texte_.insert(schluessel(t.kontext, t.quelle), text);
        }
    }
    QString translate(const char* kontext, const char* quelle, const char*, int) const override
    {
        return texte_.value(schluessel(kontext, quelle));
    }
    bool isEmpty() const override { return texte_.isEmpty(); }

private:
    static QByteArray schluessel(const char* kontext, const char* quelle)
    {
        return QByteArray(kontext) + '\n' + QByteArray(quelle);
    }
    QHash<QByteArray, QString> texte_;
};

std::vector<std::unique_ptr<QTranslator>>& geladen()
{
    static std::vector<std::unique_ptr<QTranslator>> g;
    return g;
}

// The locale of a language index: the system's where it speaks the language
// (its region's formats stay), else the language's own.
QLocale sprachOrt(int sprache)
{
    static const QLocale::Language sprachen[] = {QLocale::German,  QLocale::English, QLocale::French,
                                                 QLocale::Italian, QLocale::Spanish, QLocale::Swedish,
                                                 QLocale::Chinese, QLocale::Japanese};
    const QLocale ort(sprache >= 0 && sprache < 8 ? sprachen[sprache] : QLocale::German);
    const QLocale system = QLocale::system();
    return system.language() == ort.language() && system.script() == ort.script() ? system : ort;
}

} // namespace

QString QtUebersetzungsOrdner()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

int QtTexteLaden(int sprache, const QString& ordner)
{
    auto& g = geladen();
    for (const auto& t : g)
        QCoreApplication::removeTranslator(t.get());
    g.clear();
    const char* kuerzel = qtSprache(sprache);
    if (!kuerzel)
        return 0;
    // The widgets, dialogs and network texts are qtbase's; where a language
    // has no qtbase file, Qt's older catalogue of them all, qt_<lang>, holds
    // them (Debian ships Swedish only so). The port errors are
    // qtserialport's. A file that is not there leaves those texts English.
    std::vector<std::unique_ptr<QTranslator>> dateien;
    const char* const module[][2] = {{"qtbase", "qt"}, {"qtserialport", nullptr}};
    for (const auto& namen : module) {
        for (const char* modul : namen) {
            if (!modul)
                break;
            auto t = std::make_unique<QTranslator>();
            if (!t->load(QStringLiteral("%1_%2").arg(QLatin1String(modul), QLatin1String(kuerzel)), ordner))
                continue;
            dateien.push_back(std::move(t));
            break;
        }
    }
    // Without Qt's files the dialogs stay English as a whole.
    if (dateien.empty())
        return 0;
    // Qt asks the translator installed last first: the dictionary's answers
    // go in after Qt's files, so its row is shown wherever it has one.
    const int anzahl = int(dateien.size());
    for (auto& t : dateien)
        g.push_back(std::move(t));
    g.push_back(std::make_unique<WoerterbuchUebersetzer>(sprache));
    for (const auto& t : g)
        QCoreApplication::installTranslator(t.get());
    return anzahl;
}

void SpracheAnwenden(int sprache)
{
    QtTexteLaden(sprache);
    QLocale::setDefault(sprachOrt(sprache));
    // Qt posts its own LanguageChange for each translator it installs or
    // removes, for later and not when none was loaded (English); this one is
    // sent at once to every window, and a window that has its captions in the
    // language already lets the later ones pass.
    QEvent wechsel(QEvent::LanguageChange);
    for (QWidget* w : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(w, &wechsel);
}

} // namespace lunqar::ui
