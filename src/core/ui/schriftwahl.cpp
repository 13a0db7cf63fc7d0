#include "core/ui/schriftwahl.h"

#include "core/schriften.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace lunqar::ui {

void SchriftenFestlegen()
{
    // Qt puts a substitute in a face's place when the face is not installed
    // and asks the substitutes, in order, for a character the face lacks,
    // before fontconfig's own choice. An installed Arial stays Arial.
    static const QString standard = QGuiApplication::font().family();
    QStringList gesichter = {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif"), QStringLiteral("System")};
    if (!gesichter.contains(standard))
        gesichter << standard;
    bool geaendert = false;
    for (const QString& g : gesichter) {
        const QStringList folge = ErsatzSchriften(g);
        if (QFont::substitutes(g) == folge)
            continue;
        QFont::removeSubstitutions(g);
        QFont::insertSubstitutions(g, folge);
        geaendert = true;
    }
    if (!geaendert)
        return;
    // Faces already drawn keep the fallbacks they were drawn with until the
    // font database changes; adding and removing a face is the public way to
    // tell it, so the next drawing takes the new order.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

} // namespace lunqar::ui
