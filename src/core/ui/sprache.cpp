#include "core/ui/sprache.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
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

std::vector<std::unique_ptr<QTranslator>>& geladen()
{
    static std::vector<std::unique_ptr<QTranslator>> g;
    return g;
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
    const char* const module[][2] = {{"qtbase", "qt"}, {"qtserialport", nullptr}};
    for (const auto& namen : module) {
        for (const char* modul : namen) {
            if (!modul)
                break;
            auto t = std::make_unique<QTranslator>();
            if (!t->load(QStringLiteral("%1_%2").arg(QLatin1String(modul), QLatin1String(kuerzel)), ordner))
                continue;
            QCoreApplication::installTranslator(t.get());
            g.push_back(std::move(t));
            break;
        }
    }
    return int(g.size());
}

void SpracheAnwenden(int sprache)
{
    QtTexteLaden(sprache);
    // Qt posts its own LanguageChange for each translator it installs or
    // removes, for later and not when none was loaded (English); this one is
    // sent at once to every window, and a window that has its captions in the
    // language already lets the later ones pass.
    QEvent wechsel(QEvent::LanguageChange);
    for (QWidget* w : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(w, &wechsel);
}

} // namespace lunqar::ui
