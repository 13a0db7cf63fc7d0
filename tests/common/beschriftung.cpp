/*
 * Finds captions that would be drawn clipped, crowded or too close to a neighbour, and returns one
 * text line per finding. abgeschnitteneTexte builds a Pruefer over a top widget. Its pruefen
 * visits each considered descendant and compares the room the current style gives a text with the
 * size its font needs. For labels, check boxes and radio buttons it then calls nachbarn, which
 * tests the drawn text against sibling widgets and an enclosing group box frame. Separately,
 * fensterTexte gathers a window's strings under keys so leerBefunde can scan them for blanks after
 * full-width punctuation. beschriftungsBild saves screenshots when a folder is set in the
 * environment.
 */
#include "common/beschriftung.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QVariantList>
#include <QVariantMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>

#include <algorithm>

namespace lunqar::test {
namespace {

// The text as drawn: a single "&" marks the mnemonic and is not shown.
QString ohneKuerzel(const QString& t)
{
    // Every '&' that has a character after it is dropped and that character kept. So "&&" yields
    // one '&', "E&xit" yields "Exit", and a final lone '&' stays.
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('&') && i + 1 < t.size()) {
            ++i;
        }
        r += t[i];
    }
    return r;
}

QString pfad(const QWidget* w, const QWidget* oben)
{
    // Collects object names from w up to, but not including, oben, leaving out unnamed widgets,
    // then appends the class. For example: "gruppe/ok [QPushButton]".
    QStringList teile;
    for (const QWidget* p = w; p && p != oben; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            teile.prepend(p->objectName());
    return teile.join(QLatin1Char('/')) + QLatin1String(" [") + QLatin1String(w->metaObject()->className())
           + QLatin1Char(']');
}

// Shown, or only on a page a tab or stack does not show now.
bool betrachtet(const QWidget* w, const QWidget* oben)
{
    // Skips a widget that is hidden itself or under a hidden ancestor, unless that hidden widget
    // is a page of a QStackedWidget. oben itself is not tested.
    for (const QWidget* p = w; p && p != oben; p = p->parentWidget()) {
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return false;
    }
    return true;
}

class Pruefer {
public:
    // abstand is the gap in pixels a text must keep from a sibling beside it; 0 turns that check
    // off.
    Pruefer(QWidget* oben, QString name, int abstand) : oben_(oben), name_(std::move(name)), abstand_(abstand) {}

    QStringList befunde;

    void melden(const QWidget* w, const QString& text, const QString& was, int braucht, int hat)
    {
        QString t = text;
        // Newlines are written as \n so each finding stays on one line.
        t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        befunde << QStringLiteral("%1: %2 \"%3\" %4 needs %5 px, has %6")
                       .arg(name_, pfad(w, oben_), t, was)
                       .arg(braucht)
                       .arg(hat);
    }

    // The room of the text right of its drawn part: the text must not reach
    // into a visible sibling drawn over or under it.
    void nachbarn(const QWidget* w, QRect textRect, const QString& text)
    {
        const QWidget* eltern = w->parentWidget();
        if (!eltern || textRect.isEmpty())
            return;
        // textRect is in w's own coordinates. Moved by w->pos(), it can be compared with sibling
        // geometries in the parent.
        const QRect imEltern = textRect.translated(w->pos());
        // Inside a group box the text stays below the box's frame line.
        if (auto* g = qobject_cast<const QGroupBox*>(eltern)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect inhalt = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g);
            // Reaching more than one pixel above the contents rect counts as crossing the frame.
            // The finding's needed value is the overshoot and its available value is 0.
            if (imEltern.top() < inhalt.top() - 1)
                melden(w, text, QStringLiteral("crosses the frame of ") + pfad(g, oben_) + QStringLiteral(":"),
                       inhalt.top() - imEltern.top(), 0);
        }
        for (const QObject* o : eltern->children()) {
            const auto* n = qobject_cast<const QWidget*>(o);
            if (!n || n == w || n->isHidden() || n->isWindow())
                continue;
            if (n->geometry().contains(w->geometry()))
                continue;   // a panel the control stands on
            if (auto* l = qobject_cast<const QLabel*>(n);
                l && l->text().isEmpty() && l->pixmap().isNull() && l->frameShape() == QFrame::NoFrame)
                continue;   // an empty label draws nothing
            // The overlap must be wider than 1 and taller than 2 pixels, so widgets that only
            // touch at an edge are not flagged. The reported remaining room is the text width left
            // outside the overlap.
            const QRect schnitt = imEltern.intersected(n->geometry());
            if (schnitt.width() > 1 && schnitt.height() > 2) {
                melden(w, text, QStringLiteral("runs into ") + pfad(n, oben_) + QStringLiteral(":"),
                       textRect.width(), textRect.width() - schnitt.width());
                continue;
            }
            // Beside it on its row: it keeps its distance.
            const QRect nahe = imEltern.adjusted(-abstand_, 0, abstand_, 0).intersected(n->geometry());
            // The gap counts the free pixels in between. With the text's right edge at 100 and a
            // neighbour starting at 103, an abstand of 4 reaches it, and the gap is 103 - 100 - 1
            // = 2.
            if (abstand_ > 0 && nahe.width() > 0 && nahe.height() > 2) {
                const int luecke = n->geometry().left() >= imEltern.right() ? n->geometry().left() - imEltern.right() - 1
                                                                             : imEltern.left() - n->geometry().right() - 1;
                melden(w, text, QStringLiteral("comes within %1 px of ").arg(luecke) + pfad(n, oben_)
                                    + QStringLiteral(", gap"),
                       abstand_, luecke);
            }
        }
    }

    void label(QLabel* l)
    {
        const QString text = l->text();
        if (text.trimmed().isEmpty())
            return;
        // The room for text is the contents rect less the margin on all sides, then less the
        // indent on the side the text is aligned to.
        QRect cr = l->contentsRect();
        const int m = l->margin();
        cr.adjust(m, m, -m, -m);
        const QFontMetrics fm(l->font());
        int indent = l->indent();
        // Mirrors QLabel's effective indent when none is set and the label has a frame: half the
        // width of 'x', here less the margin.
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - m;
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (indent > 0) {
            if (a & Qt::AlignLeft)
                cr.setLeft(cr.left() + indent);
            else if (a & Qt::AlignRight)
                cr.setRight(cr.right() - indent);
        }
        // Rich text is laid out by a QTextDocument without a document margin. With word wrap its
        // width is fixed first, so the height is the wrapped height and idealWidth is the widest
        // line.
        const bool reich = l->textFormat() == Qt::RichText
                           || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize braucht;
        if (reich) {
            QTextDocument d;
            d.setDefaultFont(l->font());
            d.setDocumentMargin(0);
            d.setHtml(text);
            if (l->wordWrap()) {
                d.setTextWidth(cr.width());
                braucht = QSize(qCeil(d.idealWidth()), qCeil(d.size().height()));
            } else {
                braucht = QSize(qCeil(d.idealWidth()), qCeil(d.size().height()));
            }
        } else {
            // Blanks at the end of a left-aligned text draw nothing.
            QString t = ohneKuerzel(text);
            // Trailing blanks are dropped only for left-aligned text; right or centred text keeps
            // them as occupied room.
            if (!(a & (Qt::AlignRight | Qt::AlignHCenter)))
                while (!t.isEmpty() && t.back().isSpace())
                    t.chop(1);
            if (l->wordWrap()) {
                // The tall rectangle leaves width as the only limit. A word longer than cr still
                // widens the result, and that is how a wrapped label fails the width test.
                const QRect r = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap | int(a), t);
                braucht = r.size();
            } else {
                braucht = fm.size(Qt::TextExpandTabs, t);
            }
        }
        // Each label yields at most one size finding, and width is tested first.
        if (braucht.width() > cr.width()) {
            melden(l, text, QStringLiteral("width"), braucht.width(), cr.width());
            return;
        }
        // A label that fits its text by shrinking its type: whole, but
        // smaller than the type it is designed in.
        if (const QVariant voll = l->property("vollePunkte"); voll.isValid()) {
            const double punkte = l->font().pointSizeF();
            // vollePunkte holds the designed point size; the 0.01 absorbs rounding.
            if (punkte > 0 && punkte < voll.toDouble() - 0.01)
                befunde << QStringLiteral("%1: %2 \"%3\" type shrunk to %4 pt, designed in %5 pt")
                               .arg(name_, pfad(l, oben_), QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")))
                               .arg(punkte, 0, 'f', 2)
                               .arg(voll.toDouble(), 0, 'f', 2);
        }
        // The line count is estimated from the needed height. With a line spacing of 16, a needed
        // height of 16 is one line and gets the font's descent as slack, say 4, so a room of 12
        // still passes. Two or more lines get only 2 pixels.
        const int zeilen = qMax(1, braucht.height() / qMax(1, fm.lineSpacing()));
        const int toleranz = zeilen > 1 ? 2 : fm.descent();   // a single line may lose a little below
        if (braucht.height() > cr.height() + toleranz) {
            melden(l, text, QStringLiteral("height"), braucht.height(), cr.height());
            return;
        }
        // Where the text is drawn inside the label.
        QRect t(QPoint(0, 0), braucht);
        // The drawn block sits at the aligned side horizontally and is always centred vertically
        // before the neighbour check.
        if (a & Qt::AlignRight)
            t.moveRight(cr.right());
        else if (a & Qt::AlignHCenter)
            t.moveLeft(cr.left() + (cr.width() - braucht.width()) / 2);
        else
            t.moveLeft(cr.left());
        t.moveTop(cr.top() + (cr.height() - braucht.height()) / 2);
        nachbarn(l, t, text);
    }

    void knopf(QAbstractButton* b)
    {
        const QString text = b->text();
        if (text.trimmed().isEmpty())
            return;
        if (auto* tb = qobject_cast<QToolButton*>(b); tb && tb->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // Only push buttons, check boxes and radio buttons are measured. Any other button, such as
        // a tool button with text, returns here.
        QStyle::SubElement se = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            se = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            se = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(b))
            return;
        const QRect inhalt = b->style()->subElementRect(se, &opt, b);
        // The width is measured with the mnemonic handled, plus the icon and a 4-pixel gap when an
        // icon is set.
        int braucht = b->fontMetrics().size(Qt::TextShowMnemonic, text).width();
        if (!b->icon().isNull())
            braucht += b->iconSize().width() + 4;
        if (se != QStyle::SE_PushButtonContents)
            braucht += 1;   // the style leaves a pixel before the text
        if (braucht > inhalt.width()) {
            melden(b, text, QStringLiteral("width"), braucht, inhalt.width());
            return;
        }
        // Only check box and radio text stands free beside its indicator, so only these are
        // compared with neighbours. The compared span runs from the content's left edge over the
        // needed width.
        if (se != QStyle::SE_PushButtonContents) {
            QRect t = inhalt;
            t.setWidth(braucht);
            nachbarn(b, t, text);
        }
    }

    void rahmen(QGroupBox* g)
    {
        const QString titel = g->title();
        if (titel.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = titel;
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::Alignment(g->alignment());
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        // This is where the style puts the title. The room runs from there, clamped at 0, to the
        // box's right edge less 2 pixels.
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The styles draw the title bold (Fusion) or in the box's font.
        QFont f = g->font();
        // Measuring bold covers both cases, since bold is never narrower.
        f.setBold(true);
        const int braucht = QFontMetrics(f).size(Qt::TextShowMnemonic, titel).width();
        const int hat = g->width() - qMax(0, label.left()) - 2;
        if (braucht > hat)
            melden(g, titel, QStringLiteral("title width"), braucht, hat);
    }

    void liste(QComboBox* c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // The edit field loses 4 pixels when editable and 2 otherwise. Every item is checked, not
        // only the current one.
        const int hat = feld.width() - (c->isEditable() ? 4 : 2);
        const QFontMetrics fm(c->font());
        for (int i = 0; i < c->count(); ++i) {
            const QString t = c->itemText(i);
            int braucht = fm.horizontalAdvance(t);
            if (!c->itemIcon(i).isNull())
                braucht += c->iconSize().width() + 4;
            if (braucht > hat)
                melden(c, t, QStringLiteral("entry width"), braucht, hat);
        }
    }

    void zeile(QLineEdit* e)
    {
        // displayText is what the edit shows, for example the mask characters in password mode.
        const QString t = e->displayText();
        if (t.trimmed().isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        const int hat = r.width() - tm.left() - tm.right() - 4;   // the edit's own margin of 2 on each side
        const int braucht = e->fontMetrics().horizontalAdvance(t);
        if (braucht > hat)
            melden(e, t, QStringLiteral("text width"), braucht, hat);
    }

    void reiter(QTabBar* t)
    {
        // A tab bar inside a QTabWidget may use the tab widget's full width. sizeHint is the width
        // of all tabs side by side.
        int verfuegbar = t->width();
        if (auto* tw = qobject_cast<QTabWidget*>(t->parentWidget()))
            verfuegbar = tw->width();
        const int braucht = t->sizeHint().width();
        if (braucht > verfuegbar) {
            QStringList texte;
            for (int i = 0; i < t->count(); ++i)
                texte << t->tabText(i);
            // One finding names all tab texts, joined by " | ".
            melden(t, texte.join(QLatin1String(" | ")), QStringLiteral("tabs width"), braucht, verfuegbar);
        }
    }

    void kopf(QHeaderView* h)
    {
        QAbstractItemModel* m = h->model();
        if (!m || h->isHidden())
            return;
        // The header margin counts on both sides of the text.
        const int rand = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int n = h->orientation() == Qt::Horizontal ? m->columnCount() : m->rowCount();
        for (int i = 0; i < n; ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (t.trimmed().isEmpty())
                continue;
            QFont f = h->font();
            const QVariant fv = m->headerData(i, h->orientation(), Qt::FontRole);
            if (fv.isValid())
                f = fv.value<QFont>();
            const QSize s = QFontMetrics(f).size(0, t);
            // Horizontal sections have their own size, while a vertical header's sections share
            // its width. Height is checked only for horizontal headers whose width fits.
            const int hat = (h->orientation() == Qt::Horizontal ? h->sectionSize(i) : h->width()) - rand;
            if (s.width() > hat)
                melden(h, t, QStringLiteral("heading width"), s.width(), hat);
            else if (h->orientation() == Qt::Horizontal && s.height() > h->height())
                melden(h, t, QStringLiteral("heading height"), s.height(), h->height());
        }
    }

    void zellen(QAbstractItemView* v)
    {
        QAbstractItemModel* m = v->model();
        if (!m)
            return;
        // A list that scrolls sideways shows every text whole.
        if (v->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !qobject_cast<QTableView*>(v))
            return;
        // The focus frame margin plus one pixel, taken on both sides of the cell.
        const int rand = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        for (int r = 0; r < m->rowCount(); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                const QString t = i.data(Qt::DisplayRole).toString();
                if (t.trimmed().isEmpty())
                    continue;
                QFont f = v->font();
                if (const QVariant fv = i.data(Qt::FontRole); fv.isValid())
                    f = fv.value<QFont>();
                const int braucht = QFontMetrics(f).size(0, t).width();
                const int hat = v->visualRect(i).width() - rand;
                // Cells left with no room after the margin are skipped.
                if (hat > 0 && braucht > hat)
                    melden(v, t, QStringLiteral("cell width"), braucht, hat);
            }
        }
    }

    // Captions a control paints centred in bordered boxes (the cells of the
    // multi-segment grids), named by its beschriftungen(): the ink of each
    // keeps a pixel clear of its box's border line on every side.
    void gemalt(QWidget* w)
    {
        // Only widgets with an invokable beschriftungen() take part. Each list entry is a map of
        // text, kasten (the box rect) and schrift (the font).
        if (w->metaObject()->indexOfMethod("beschriftungen()") < 0)
            return;
        QVariantList liste;
        if (!QMetaObject::invokeMethod(w, "beschriftungen", Q_RETURN_ARG(QVariantList, liste)))
            return;
        for (const QVariant& v : std::as_const(liste)) {
            const QVariantMap m = v.toMap();
            const QString t = m.value(QStringLiteral("text")).toString();
            if (t.trimmed().isEmpty())
                continue;
            const QRectF kasten = m.value(QStringLiteral("kasten")).toRectF();
            // Where Qt::AlignCenter puts the ink: the advance centred across,
            // the line centred down.
            const QFontMetricsF fm(m.value(QStringLiteral("schrift")).value<QFont>());
            // tightBoundingRect is relative to the baseline origin. The shift centres the advance
            // across the box and puts the baseline at the centre, less half the height, plus the
            // ascent.
            const QRectF tinte = fm.tightBoundingRect(t).translated(
                kasten.center().x() - fm.horizontalAdvance(t) / 2, kasten.center().y() - fm.height() / 2 + fm.ascent());
            // The room the ink needs around the centre, the border line and
            // a pixel on each side included.
            const double breit = 2 * std::max(kasten.center().x() - tinte.left(), tinte.right() - kasten.center().x()) + 4;
            const double hoch = 2 * std::max(kasten.center().y() - tinte.top(), tinte.bottom() - kasten.center().y()) + 4;
            // Example: a box 40 wide, centred at 20, with ink from 3 to 37 needs 2 * 17 + 4 = 38
            // and passes; ink from 1 to 39 needs 42 and is reported. Height is checked only when
            // width passes.
            if (breit > kasten.width())
                melden(w, t, QStringLiteral("box width"), qCeil(breit), int(kasten.width()));
            else if (hoch > kasten.height())
                melden(w, t, QStringLiteral("box height"), qCeil(hoch), int(kasten.height()));
        }
    }

    void titel(QWidget* w)
    {
        const QString t = w->windowTitle();
        if (t.trimmed().isEmpty())
            return;
        // The title, measured in titelleistenSchrift plus the fixed TitelleistenRand, must fit
        // within the window's width.
        const int braucht = QFontMetrics(titelleistenSchrift()).horizontalAdvance(t) + TitelleistenRand;
        if (braucht > w->width())
            melden(w, t, QStringLiteral("window title"), braucht, w->width());
    }

    void pruefen()
    {
        // Titles are checked only for top-level dialogs and main windows.
        if (oben_->isWindow() && (qobject_cast<QDialog*>(oben_) || qobject_cast<QMainWindow*>(oben_)))
            titel(oben_);
        for (QWidget* w : oben_->findChildren<QWidget*>()) {
            if (!betrachtet(w, oben_))
                continue;
            // Painted captions are checked on every considered widget, in addition to its type
            // check.
            gemalt(w);
            // Only the first matching type applies. QHeaderView must come before
            // QAbstractItemView, which it derives from, and a QLineEdit inside a combo box is left
            // to liste.
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                knopf(b);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                rahmen(g);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                liste(c);
            else if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(e->parentWidget()))
                zeile(e);
            else if (auto* t = qobject_cast<QTabBar*>(w))
                reiter(t);
            else if (auto* h = qobject_cast<QHeaderView*>(w))
                kopf(h);
            else if (auto* v = qobject_cast<QAbstractItemView*>(w))
                zellen(v);
        }
    }

private:
    QWidget* oben_;
    QString name_;
    int abstand_ = 0;
};

} // namespace

QFont titelleistenSchrift()
{
    QFont f = QApplication::font();
    // The application's font, fixed at 10 pt and bold.
    f.setPointSizeF(10.0);
    f.setBold(true);
    return f;
}

void beschriftungsBild(QWidget* fenster, const QString& name)
{
    const QString ordner = qEnvironmentVariable("LUNQAR_CAPTION_PICTURES");
    // Does nothing unless LUNQAR_CAPTION_PICTURES names a folder, which is created if missing.
    if (ordner.isEmpty() || !fenster)
        return;
    QDir().mkpath(ordner);
    QString datei = name;
    // Each run of other characters becomes one underscore: "Form Gerad (de)" gives
    // "Form_Gerad_de_".
    datei.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    fenster->grab().save(ordner + QLatin1Char('/') + datei + QStringLiteral(".png"));
    // A dialog with tabs: one picture of each tab.
    if (auto* tabs = fenster->findChild<QTabWidget*>()) {
        const int vorher = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            fenster->grab().save(ordner + QLatin1Char('/') + datei + QStringLiteral("-tab%1.png").arg(i));
        }
        tabs->setCurrentIndex(vorher);
    }
}

QStringList leerBefunde(const QString& text)
{
    // A blank, no-break space or ideographic space after the full-width colon.
    static const QRegularExpression nachDoppelpunkt(QStringLiteral("\uff1a[ \u00a0\u3000]"));
    // An ASCII or full-width opening bracket followed by blanks and a number, optionally signed.
    static const QRegularExpression inKlammer(QStringLiteral("[(\uff08][ \u00a0]+[-+]?\\d"));
    // The other full-width marks of Chinese and Japanese that end a word or
    // a sentence: a Latin blank after one widens a room the mark holds
    // already ("多点测量（中心）  /  测点").
    static const QRegularExpression nachVollbreit(
        QStringLiteral("[\uff09\u300d\u300f\u3011\u3015\uff0c\u3001\u3002\uff1b\uff01\uff1f][ \u00a0]"));
    QStringList befunde;
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // Each rule reports at most once per text, however many places match.
    if (text.contains(nachDoppelpunkt))
        befunde << QStringLiteral("\"%1\": a blank after the full-width colon").arg(t);
    if (text.contains(inKlammer))
        befunde << QStringLiteral("\"%1\": a blank inside the bracket before a number").arg(t);
    if (text.contains(nachVollbreit))
        befunde << QStringLiteral("\"%1\": a blank after a full-width mark").arg(t);
    return befunde;
}

QMap<QString, QString> fensterTexte(QWidget* fenster)
{
    QMap<QString, QString> t;
    // Controls without a name, or of the same name, each keep their text.
    const auto eintragen = [&t](const QString& schluessel, const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        QString k = schluessel;
        for (int zweit = 2; t.contains(k); ++zweit)
            k = QStringLiteral("%1 #%2").arg(schluessel).arg(zweit);
        t.insert(k, text);
    };
    eintragen(QStringLiteral("title"), fenster->windowTitle());
    const QList<QWidget*> kinder = fenster->findChildren<QWidget*>();
    for (QWidget* w : kinder) {
        const QString n = w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            eintragen(n, l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            eintragen(n, g->title());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            eintragen(n, b->text());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                eintragen(QStringLiteral("%1[%2]").arg(n).arg(i), c->itemText(i));
        } else if (auto* leiste = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < leiste->count(); ++i) {
                // Tab texts are keyed only by index, so a second tab bar's entries get the
                // numbered suffixes.
                eintragen(QStringLiteral("tab %1").arg(i), leiste->tabText(i));
                eintragen(QStringLiteral("tab %1 tooltip").arg(i), leiste->tabToolTip(i));
            }
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            // A combo box's own list holds the combo box's entries.
            const QAbstractItemModel* m = v->model();
            // Models parented to a QComboBox are skipped, since their rows already came in as the
            // combo box's items.
            if (m && !qobject_cast<QComboBox*>(m->parent()))
                for (int zeile = 0; zeile < m->rowCount(); ++zeile)
                    for (int spalte = 0; spalte < m->columnCount(); ++spalte)
                        eintragen(QStringLiteral("%1[%2,%3]").arg(n).arg(zeile).arg(spalte),
                                  m->index(zeile, spalte).data().toString());
        }
    }
    // Adds the tooltips of the window and every child, and the texts and tooltips of the actions
    // attached to each.
    QList<QWidget*> alle = kinder;
    alle.prepend(fenster);
    for (QWidget* w : alle) {
        eintragen(w->objectName() + QStringLiteral(" tooltip"), w->toolTip());
        for (const QAction* a : w->actions()) {
            eintragen(a->objectName() + QStringLiteral(" action"), a->text());
            eintragen(a->objectName() + QStringLiteral(" action tooltip"), a->toolTip());
        }
    }
    // Returned as a QMap, so the keys come back sorted.
    return t;
}

QStringList leerBefunde(QWidget* fenster, const QString& name)
{
    QStringList befunde;
    // Each finding is prefixed with the given name and the text's key.
    const QMap<QString, QString> texte = fensterTexte(fenster);
    for (auto it = texte.begin(); it != texte.end(); ++it)
        for (const QString& b : leerBefunde(it.value()))
            befunde << QStringLiteral("%1: %2 %3").arg(name, it.key(), b);
    return befunde;
}

QStringList abgeschnitteneTexte(QWidget* fenster, const QString& name, int abstand)
{
    // A null window yields a single finding.
    if (!fenster)
        return {QStringLiteral("%1: no window").arg(name)};
    // An empty name falls back to the window's class name.
    Pruefer p(fenster, name.isEmpty() ? QString::fromLatin1(fenster->metaObject()->className()) : name, abstand);
    p.pruefen();
    return p.befunde;
}

} // namespace lunqar::test
