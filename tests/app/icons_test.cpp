// Toolbar and status pictures: every picture key the program asks for is
// collected from the sources (any "ICON..." literal), and each must have a
// pictogram of its own, not the neutral badge, distinct from every other key.
// (`make screenshot` draws a sheet of all pictures, to look them over.)
#include "common/test_support.h"
#include "core/ui/icons.h"

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using lunqar::test::sourcePath;
namespace ui = lunqar::ui;

namespace {

// key -> first place it is used ("file:line"); the picture code itself is left out.
QMap<QString, QString> gesammelteSchluessel()
{
    static const QRegularExpression muster(QStringLiteral(R"re("(ICON[A-Za-z0-9_]+)")re"));
    QMap<QString, QString> keys;
    QDirIterator it(sourcePath("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (pfad.contains(QStringLiteral("core/ui/icons.")))
            continue;
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto treffer = muster.globalMatch(text);
        while (treffer.hasNext()) {
            const auto m = treffer.next();
            if (!keys.contains(m.captured(1))) {
                const int zeile = int(text.left(m.capturedStart()).count('\n')) + 1;
                keys.insert(m.captured(1), QStringLiteral("%1:%2").arg(pfad.mid(sourcePath("").size())).arg(zeile));
            }
        }
    }
    return keys;
}

QImage bild(const QString& key, int size)
{
    return ui::iconPixmap(key, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of pixels that are not transparent.
double deckung(const QImage& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += qAlpha(b.pixel(x, y)) > 0;
    return double(n) / (b.width() * b.height());
}

} // namespace

TEST(Icons, EveryKeyInTheSourcesHasAPictogramOfItsOwn)
{
    const auto keys = gesammelteSchluessel();
    // The straightness toolbar alone asks for more than thirty.
    ASSERT_GT(keys.size(), 40);
    QStringList fehlend;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (!ui::hasIconPicture(it.key())) {
            fehlend << QStringLiteral("%1 (used at %2)").arg(it.key(), it.value());
            continue;
        }
        for (int size : {16, 24, 32, 48}) {
            const QPixmap pm = ui::iconPixmap(it.key(), size);
            ASSERT_FALSE(pm.isNull()) << qPrintable(it.key());
            EXPECT_EQ(pm.size(), QSize(size, size)) << qPrintable(it.key());
            EXPECT_NE(pm.toImage(), ui::neutralIconPixmap(it.key(), size).toImage()) << qPrintable(it.key());
            // Something must be drawn, but not a filled tile.
            const double d = deckung(bild(it.key(), size));
            EXPECT_GT(d, 0.08) << qPrintable(it.key()) << " at " << size;
        }
        EXPECT_FALSE(ui::icon(it.key()).isNull()) << qPrintable(it.key());
    }
    EXPECT_TRUE(fehlend.isEmpty()) << "no pictogram for:\n" << qPrintable(fehlend.join("\n"));
}

TEST(Icons, DifferentKeysGiveDifferentPictures)
{
    // Keys that stand for the same command in different windows.
    const QSet<QSet<QString>> gleicheBedeutung = {
        {"ICON28", "ICON81"},   // single measurement
        {"ICON29", "ICON82"},   // continuous measurement
        {"ICON83", "ICON93"},   // quick adjustment
    };
    QStringList keys = ui::iconKeysWithPicture();
    for (const QString& k : gesammelteSchluessel().keys())
        if (!keys.contains(k))
            keys << k;
    for (int size : {24, 32}) {
        QMap<QString, QImage> bilder;
        for (const QString& k : keys)
            bilder.insert(k, bild(k, size));
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j) {
                const bool gleich = bilder[keys[i]] == bilder[keys[j]];
                EXPECT_EQ(gleich, gleicheBedeutung.contains(QSet<QString>{keys[i], keys[j]}))
                    << qPrintable(keys[i]) << " and " << qPrintable(keys[j]) << " at " << size;
            }
    }
}

TEST(Icons, UnknownKeysGetTheNeutralBadge)
{
    for (const char* k : {"ICON999", "ICONXYZ", "", "irgendwas"}) {
        const QString key = QString::fromLatin1(k);
        EXPECT_FALSE(ui::hasIconPicture(key));
        const QPixmap pm = ui::iconPixmap(key, 32);
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.toImage(), ui::neutralIconPixmap(key, 32).toImage());
        EXPECT_FALSE(ui::icon(key).isNull());
    }
    // Sizes that make no sense still give a picture instead of a crash.
    EXPECT_FALSE(ui::iconPixmap(QStringLiteral("ICON81"), 0).isNull());
    EXPECT_FALSE(ui::iconPixmap(QStringLiteral("ICON81"), -5).isNull());
    EXPECT_FALSE(ui::iconPixmap(QStringLiteral("ICON81"), 1).isNull());
}

// An icon draws a size of its picture when a toolbar first asks for it; what
// it then gives must be exactly what the icon holding all four sizes gives,
// for every size asked for, enabled and disabled, also on a painter. Each
// request goes to an icon nothing has asked before (keys of their own, with
// the neutral badge, whose lettering differs with the size drawn), so a wrong
// choice of the size to draw cannot hide behind sizes drawn earlier; the
// pictograms are compared as well.
TEST(Icons, DrawnOnFirstUseLikeTheIconOfAllFourSizes)
{
    const auto alleGroessen = [](const QString& key) {
        QIcon alle;
        for (int s : {16, 24, 32, 48})
            alle.addPixmap(ui::iconPixmap(key, s));
        return alle;
    };
    int frisch = 0;
    const auto neuerSchluessel = [&frisch] { return QStringLiteral("ICONPRUEF%1").arg(++frisch); };
    for (int s : {1, 8, 15, 16, 17, 20, 24, 28, 32, 40, 48, 64, 100}) {
        const QSize g(s, s);
        for (QIcon::Mode m : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            const QString key = neuerSchluessel();
            const QIcon alle = alleGroessen(key);
            EXPECT_EQ(ui::icon(key).actualSize(g, m), alle.actualSize(g, m)) << s;
            EXPECT_EQ(ui::icon(key).pixmap(g, m).toImage(), alle.pixmap(g, m).toImage()) << s << " mode " << m;
            for (const char* bild : {"ICON31", "ICON81"})
                EXPECT_EQ(ui::icon(bild).pixmap(g, m).toImage(), alleGroessen(bild).pixmap(g, m).toImage())
                    << bild << " at " << s << " mode " << m;
        }
        const QString key = neuerSchluessel();
        QImage a(s + 6, s + 6, QImage::Format_ARGB32_Premultiplied), b = a;
        a.fill(Qt::white);
        b.fill(Qt::white);
        {
            QPainter pa(&a), pb(&b);
            ui::icon(key).paint(&pa, QRect(3, 3, s, s));
            alleGroessen(key).paint(&pb, QRect(3, 3, s, s));
        }
        EXPECT_EQ(a, b) << "painted at " << s;
    }
    // A request that is not square picks by area, as the icon of all sizes does.
    const QString key = neuerSchluessel();
    EXPECT_EQ(ui::icon(key).pixmap(QSize(40, 20)).toImage(), alleGroessen(key).pixmap(QSize(40, 20)).toImage());
    EXPECT_EQ(ui::icon(key).availableSizes(), alleGroessen(key).availableSizes());
    EXPECT_FALSE(ui::icon(key).isNull());
}

// A picture added to a copy of an icon joins that copy only, as with the icon
// of all four sizes; the icon every window shares stays as it was.
TEST(Icons, APictureAddedToACopyLeavesTheSharedIcon)
{
    const QString key = QStringLiteral("ICONPRUEFKOPIE");
    QPixmap rot(20, 20);
    rot.fill(Qt::red);
    QIcon kopie = ui::icon(key);
    kopie.addPixmap(rot);
    QIcon alle;
    for (int s : {16, 24, 32, 48})
        alle.addPixmap(ui::iconPixmap(key, s));
    alle.addPixmap(rot);
    EXPECT_EQ(kopie.availableSizes(), alle.availableSizes());
    for (int s : {16, 20, 22, 48})
        EXPECT_EQ(kopie.pixmap(s).toImage(), alle.pixmap(s).toImage()) << s;
    EXPECT_EQ(ui::icon(key).availableSizes().size(), 4);
    EXPECT_NE(ui::icon(key).pixmap(20).toImage(), rot.toImage());
}
