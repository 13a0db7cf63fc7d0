// The icon of a key: a Qt icon engine that draws each size of a pictogram
// when it is first asked for.
#include "core/ui/icons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <iterator>
#include <memory>

namespace lunqar::ui {

namespace {

// The sizes every pictogram is offered in; Qt picks the nearest one for each
// toolbar and scales it.
constexpr int kGroessen[] = {16, 24, 32, 48};

// A pictogram is drawn when a size of it is first asked for, not when the
// icon is made: windows and toolbars build many icons that are shown later or
// never (hidden toolbars, menus not opened), and drawing them eagerly cost
// most of the start-up. Each request is answered by a plain QIcon that holds
// the sizes drawn so far; the one it picks is drawn beforehand. It is the
// smallest offered size at least as large as the request, or the largest
// one: the size the QIcon would pick if all four were drawn, so every
// picture, scaled or generated for the disabled state, stays the same.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(const QString& key) : teil_(std::make_shared<Teil>()) { teil_->key = key; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        bereit(rect.size() * dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (teil_->ergaenzt)
            return teil_->gezeichnet.actualSize(size, mode, state);
        QSize s(passendeGroesse(size), passendeGroesse(size));
        if (s.width() > size.width() || s.height() > size.height())
            s.scale(size, Qt::KeepAspectRatio);
        return s;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return bereit(size).pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            scale = 1.0;
        return bereit(size).pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (teil_->ergaenzt)
            return teil_->gezeichnet.availableSizes(mode, state);
        QList<QSize> out;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int g : kGroessen)
                out << QSize(g, g);
        return out;
    }

    QString key() const override { return QStringLiteral("lunqar-pictogram"); }
    // A picture added to an icon (Qt then works on a copy of it) joins the
    // four sizes, all drawn first, as it would join the icon of all sizes.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        ergaenzen();
        teil_->gezeichnet.addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& datei, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        ergaenzen();
        teil_->gezeichnet.addFile(datei, size, mode, state);
    }

    QIconEngine* clone() const override
    {
        auto* kopie = new LazyIconEngine(*this);
        kopie->teil_ = std::make_shared<Teil>(*teil_);
        return kopie;
    }
    bool isNull() override { return false; }

private:
    struct Teil {
        QString key;
        QIcon gezeichnet;
        bool drawn[std::size(kGroessen)] = {};
        bool ergaenzt = false;   // all sizes drawn and more pictures added
    };

    void ergaenzen()
    {
        for (int g : kGroessen)
            bereit(QSize(g, g));
        teil_->ergaenzt = true;
    }

    static int passendeGroesse(const QSize& angefragt)
    {
        const qint64 flaeche = qint64(angefragt.width()) * angefragt.height();
        for (int g : kGroessen)
            if (qint64(g) * g >= flaeche)
                return g;
        return kGroessen[std::size(kGroessen) - 1];
    }

    const QIcon& bereit(const QSize& angefragt)
    {
        if (teil_->ergaenzt)
            return teil_->gezeichnet;
        const int g = passendeGroesse(angefragt);
        for (size_t i = 0; i < std::size(kGroessen); ++i) {
            if (kGroessen[i] == g && !teil_->drawn[i]) {
                teil_->gezeichnet.addPixmap(iconPixmap(teil_->key, g));
                teil_->drawn[i] = true;
            }
        }
        return teil_->gezeichnet;
    }

    std::shared_ptr<Teil> teil_;   // every QIcon holding this engine shares it
};

} // namespace

QIcon icon(const QString& key)
{
    // One icon per key; its sizes are drawn on first use.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(new LazyIconEngine(key)));
    return *it;
}

} // namespace lunqar::ui
