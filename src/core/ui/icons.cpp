#include "core/ui/icons.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace lunqar::ui {

namespace {

struct Badge {
    const char* text;
    QRgb farbe;
};

// Badges of the pictures the main window and the status area use; any other
// key gets its number on a colour of its own.
const QHash<QString, Badge>& bekannte()
{
    static const QHash<QString, Badge> b = {
        {"ICON31", {"G", qRgb(0x1f, 0x5f, 0xb0)}},   // straightness
        {"ICON32", {"P", qRgb(0x2e, 0x8b, 0x57)}},   // parallelism
        {"ICON35", {"R", qRgb(0x8b, 0x45, 0x13)}},   // squareness
        {"ICON34", {"O", qRgb(0x6a, 0x3d, 0x9a)}},   // position
        {"ICON38", {"3D", qRgb(0x00, 0x80, 0x80)}},  // live display
        {"ICON36", {"\u03a3", qRgb(0xb0, 0x30, 0x60)}}, // statistics
        {"ICON3", {"\u25b2", qRgb(0xc0, 0x90, 0x20)}},  // open file
        {"ICON84", {"U", qRgb(0x50, 0x70, 0x30)}},   // environment analysis
        {"ICON95", {"TCP", qRgb(0x40, 0x40, 0x40)}}, // remote control
        {"ICONSIM", {"SIM", qRgb(0xd0, 0x20, 0x20)}},
        {"ICON_OK", {"OK", qRgb(0x20, 0xa0, 0x20)}},
        {"ICONBAT", {"BAT", qRgb(0xd0, 0x80, 0x00)}},
        {"ICONINTE", {"I", qRgb(0xd0, 0x80, 0x00)}},
        {"ICONINTENS", {"I%", qRgb(0xd0, 0x80, 0x00)}},
        {"ICONDISTO", {"D", qRgb(0xd0, 0x80, 0x00)}},
        {"ICONFUNK", {"RF", qRgb(0xd0, 0x80, 0x00)}},
        {"ICONFRG", {"?", qRgb(0xd0, 0x80, 0x00)}},
        {"ICON_V3", {"V3", qRgb(0x30, 0x60, 0xa0)}},
    };
    return b;
}

} // namespace

QPixmap iconPixmap(const QString& key, int size)
{
    Badge badge{nullptr, 0};
    QString text;
    if (auto it = bekannte().find(key); it != bekannte().end()) {
        badge = *it;
        text = QString::fromUtf8(badge.text);
    } else {
        QString nummer = key;
        nummer.remove("ICON");
        text = nummer.left(3);
        const uint h = qHash(key);
        badge.farbe = QColor::fromHsv(int(h % 360), 140, 150).rgb();
    }
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rahmen;
    rahmen.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    p.fillPath(rahmen, QColor(badge.farbe));
    p.setPen(QPen(QColor(badge.farbe).darker(150), 1));
    p.drawPath(rahmen);
    QFont f("Arial");
    f.setBold(true);
    f.setPixelSize(text.size() <= 1 ? size * 6 / 10 : text.size() == 2 ? size * 4 / 10 : size * 3 / 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}

QIcon icon(const QString& key)
{
    // Drawn once per key; Qt scales the 48-pixel picture down where needed.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(iconPixmap(key, 48)));
    return *it;
}

} // namespace lunqar::ui
