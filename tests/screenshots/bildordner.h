#pragma once
// The folder every picture of the documentation goes to: LUNQAR_SCREENSHOT_DIR
// (make screenshot sets it to docs/ of the source tree), else docs.
//
// LUNQAR_SCREENSHOT_LANGUAGE=<0..7> takes every picture in that language
// instead of the one its set-up reads (make screenshot-languages runs the
// pictures once per language into a folder of its own, to look at).
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/ui/icons.h"
#include "core/ui/main_window.h"
#include "core/ui/schriftwahl.h"
#include "core/ui/sprache.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

namespace lunqar::test {

inline QString bildOrdner()
{
    return qEnvironmentVariable("LUNQAR_SCREENSHOT_DIR", QStringLiteral("docs"));
}

// The folder name of a language's pictures (docs/lang/<code>/).
inline QString sprachKuerzel(int sprache)
{
    static const char* const k[] = {"de", "en", "fr", "it", "es", "sv", "zh", "ja"};
    return sprache >= 0 && sprache < 8 ? QString::fromLatin1(k[sprache]) : QString();
}

// The language LUNQAR_SCREENSHOT_LANGUAGE names, or -1.
inline int bildSprache()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("LUNQAR_SCREENSHOT_LANGUAGE", &ok);
    return ok && s >= 0 && s < 8 ? s : -1;
}

// Changes to a language as the user does from the Extras menu: through the
// main window when one is open, else the dictionary, the faces and Qt's texts,
// and every open window its captions.
inline void spracheWechseln(int sprache)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<ui::MainWindow*>(w)) {
            h->spracheWaehlen(sprache);
            return;
        }
    app().Sprache = sprache;
    DicSprache(sprache);
    ui::SchriftenFestlegen();
    ui::SpracheAnwenden(sprache);
}

// At the start of a picture's test, after its set-up: the language
// LUNQAR_SCREENSHOT_LANGUAGE names, if any.
inline void bildSpracheAnwenden()
{
    if (const int s = bildSprache(); s >= 0)
        spracheWechseln(s);
}

// A window as it stands in the main window's work area, not maximised: with
// the title bar Qt draws there, its title in the dialogue language (on the
// virtual screen no window system draws one). A frame of the work area
// (rahmen) is shown with its window at groesse; a dialog is put into a work
// area of its own, which it then belongs to, with the program's icon that it
// has over the main window.
inline QImage mitTitelleiste(QMdiSubWindow* rahmen, QSize groesse)
{
    rahmen->showNormal();
    rahmen->resize(groesse + (rahmen->size() - rahmen->contentsRect().size()));
    QTest::qWait(300);
    return rahmen->grab().toImage();
}

inline QImage mitTitelleiste(QWidget* dialog)
{
    auto* bereich = new QMdiArea;
    bereich->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowIcon(ui::icon(QStringLiteral("ICON31")));
    QMdiSubWindow* rahmen = bereich->addSubWindow(dialog);
    bereich->resize(dialog->size() + QSize(40, 60));
    bereich->show();
    const QImage bild = mitTitelleiste(rahmen, dialog->size());
    bereich->close();
    return bild;
}

} // namespace lunqar::test
