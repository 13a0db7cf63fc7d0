#include "straightness/ui/qvs_liste.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace lunqar::ui {

QvsListenZeichner::QvsListenZeichner(QListWidget* liste, const std::array<QLabel*, 4>& koepfe)
    : QStyledItemDelegate(liste), liste_(liste), koepfe_(koepfe)
{
}

int QvsListenZeichner::spalte(int i) const
{
    const QLabel* kopf = koepfe_.at(size_t(i));
    const QPoint imRahmen = kopf->mapTo(liste_->parentWidget(), QPoint(0, 0));
    return liste_->viewport()->mapFrom(liste_->parentWidget(), imRahmen).x();
}

std::array<QString, 4> QvsListenZeichner::felder(const QString& zeile)
{
    const QStringList teile = zeile.split(QLatin1Char('|'));
    if (teile.size() != 4)
        return {};
    std::array<QString, 4> f;
    for (size_t i = 0; i < 4; ++i)
        f[i] = teile[qsizetype(i)].trimmed();
    return f;
}

void QvsListenZeichner::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString zeile = index.data(Qt::DisplayRole).toString();
    const std::array<QString, 4> f = felder(zeile);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Background, selection and focus as the style draws them; the text here.
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* stil = w ? w->style() : QApplication::style();
    stil->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
    const QRect r = stil->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
    p->save();
    p->setFont(opt.font);
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm(opt.font);
    // The view scrolls its items sideways; the heads stay where they are, so
    // the columns follow the scrolled item rectangle.
    const int versatz = opt.rect.left();
    if (f[0].isEmpty()) {
        p->drawText(QRect(versatz + spalte(0), r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    zeile.trimmed());
        p->restore();
        return;
    }
    const Spalten s = spalten(f, fm);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            p->drawText(QRect(versatz + s.trenner[size_t(i)], r.top(), s.trennerBreite, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("|"));
        const QString& text = f[size_t(i)];
        p->drawText(QRect(versatz + s.text[size_t(i)], r.top(), fm.horizontalAdvance(text) + 2, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    p->restore();
}

QvsListenZeichner::Spalten QvsListenZeichner::spalten(const std::array<QString, 4>& f, const QFontMetrics& fm) const
{
    Spalten s;
    const int minus = fm.horizontalAdvance(QLatin1Char('-'));
    const int leer = fm.horizontalAdvance(QLatin1Char(' '));
    s.trennerBreite = fm.horizontalAdvance(QStringLiteral("| "));
    int ende = 0;   // where the field before ends
    for (int i = 0; i < 4; ++i) {
        int x = spalte(i);
        if (i > 0) {
            // The separator stands before the head; a field before it that
            // reaches further (a two-digit MP under a narrow head) pushes it
            // and the field after it to the right rather than being drawn over.
            s.trenner[size_t(i)] = std::max(x - s.trennerBreite, ende + leer);
            x = std::max(x, s.trenner[size_t(i)] + s.trennerBreite);
        }
        // The readings keep their digits in line: a value without a sign
        // leaves the place of the minus free.
        const QString& text = f[size_t(i)];
        if ((i == 1 || i == 2) && !text.startsWith(QLatin1Char('-')))
            x += minus;
        s.text[size_t(i)] = x;
        ende = x + fm.horizontalAdvance(text);
    }
    return s;
}

QSize QvsListenZeichner::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    const QString zeile = index.data(Qt::DisplayRole).toString();
    const std::array<QString, 4> f = felder(zeile);
    const QFontMetrics fm(option.font);
    // As wide as the last field reaches: the list scrolls sideways only when
    // a position is wider than the room behind its head.
    const int breite = f[0].isEmpty() ? spalte(0) + fm.horizontalAdvance(zeile.trimmed())
                                      : spalten(f, fm).text[3] + fm.horizontalAdvance(f[3]);
    s.setWidth(breite + fm.horizontalAdvance(QLatin1Char(' ')));
    return s;
}

} // namespace lunqar::ui
