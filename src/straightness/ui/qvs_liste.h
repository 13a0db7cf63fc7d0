#pragma once
// The reading list of the multi-segment frame: each line ("MP:   2  |
// 0.0100  |  -0.0100  |  50") is drawn in the frame's proportional font with
// its four fields under the column heads "MP:", "Xn:", "Yn:" and "Zn:" above
// the list, wherever the heads stand; the line's text stays as it is (a line
// without readings, "?.???", is drawn as it is).
#include <QFontMetrics>
#include <QStyledItemDelegate>

#include <array>

class QLabel;
class QListWidget;

namespace lunqar::ui {

class QvsListenZeichner : public QStyledItemDelegate {
    Q_OBJECT
public:
    // heads: the labels "MP:", "Xn:", "Yn:", "Zn:", siblings of the list.
    QvsListenZeichner(QListWidget* liste, const std::array<QLabel*, 4>& koepfe);

    // Where field i (0 MP, 1 X, 2 Y, 3 position) starts, in pixels of the
    // list's viewport: the left edge of its head.
    int spalte(int i) const;
    // The fields of a line: empty when it holds no readings.
    static std::array<QString, 4> felder(const QString& zeile);
    // Where a line's separators and fields are drawn (viewport pixels of an
    // unscrolled line): each field under its head, each "|" before the head,
    // both moved right when the field before would reach them.
    struct Spalten {
        std::array<int, 4> trenner{};   // left edge of the "|" before field i (i > 0)
        std::array<int, 4> text{};      // left edge of field i's text
        int trennerBreite = 0;
    };
    Spalten spalten(const std::array<QString, 4>& felder, const QFontMetrics& fm) const;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListWidget* liste_;
    std::array<QLabel*, 4> koepfe_;
};

} // namespace lunqar::ui
