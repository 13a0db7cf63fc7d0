#include "core/ui/werkzeugleiste.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

namespace lunqar::ui {

namespace {

// Smaller pictures are no longer told apart at a glance.
constexpr int MindestSymbol = 16;

class SymbolEinpassung : public QObject {
public:
    SymbolEinpassung(QToolBar* leiste, int hoechstens, std::function<int()> breite, const QList<QAction*>& spaeter)
        : QObject(leiste), leiste_(leiste), hoechstens_(hoechstens), breite_(std::move(breite))
    {
        for (QAction* a : spaeter)
            spaeter_.append(a);
        leiste->installEventFilter(this);
    }

    void einpassen()
    {
        const int verfuegbar = breite_ ? breite_() : leiste_->width();
        if (verfuegbar <= 0)
            return;
        int s = qMax(hoechstens_, MindestSymbol);
        while (s > MindestSymbol && benoetigt(s) > verfuegbar)
            --s;
        if (leiste_->iconSize() != QSize(s, s))
            leiste_->setIconSize(QSize(s, s));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == leiste_ && e->type() == QEvent::Resize)
            einpassen();
        return false;
    }

private:
    // The width all keys take with pictures of s pixels: the visible ones as
    // the toolbar lays them out, each hidden one that may appear as one more
    // key of the same size.
    int benoetigt(int s)
    {
        if (leiste_->iconSize() != QSize(s, s))
            leiste_->setIconSize(QSize(s, s));
        int breite = leiste_->sizeHint().width();
        int knopf = 0;
        for (QAction* a : leiste_->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            if (QWidget* w = leiste_->widgetForAction(a)) {
                knopf = w->sizeHint().width();
                break;
            }
        }
        const int abstand = leiste_->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, leiste_);
        for (const QPointer<QAction>& a : std::as_const(spaeter_))
            if (a && !a->isVisible())
                breite += knopf + abstand;
        return breite;
    }

    QToolBar* leiste_;
    int hoechstens_;
    std::function<int()> breite_;
    QList<QPointer<QAction>> spaeter_;
};

} // namespace

void symboleEinpassen(QToolBar* leiste, int hoechstens, std::function<int()> breite, QList<QAction*> spaeter)
{
    if (!leiste)
        return;
    auto* e = new SymbolEinpassung(leiste, hoechstens, std::move(breite), spaeter);
    e->einpassen();
}

} // namespace lunqar::ui
