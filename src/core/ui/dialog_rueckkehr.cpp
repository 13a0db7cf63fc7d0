#include "core/ui/dialog_rueckkehr.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace lunqar::ui {

namespace {

bool modalesFenster(const QObject* o)
{
    if (!o || !o->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(o);
    return w->isWindow() && w->isModal();
}

class DialogRueckkehr : public QObject {
public:
    DialogRueckkehr() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                tastatur_ = static_cast<QWidget*>(o);
            break;
        case QEvent::WindowDeactivate:
            // Taken away from a window that is still shown: the user went to
            // another window or program. The deactivation that comes with a
            // window's hiding (before its Hide) leaves the book as it is.
            if (o == tastatur_ && !static_cast<QWidget*>(o)->isHidden())
                tastatur_ = nullptr;
            break;
        case QEvent::Show:
            if (modalesFenster(o) && !e->spontaneous())
                gezeigt(static_cast<QWidget*>(o));
            break;
        case QEvent::Hide:
            if (modalesFenster(o) && !e->spontaneous())
                verborgen(static_cast<QWidget*>(o));
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Offen {
        QPointer<QWidget> dialog;
        QPointer<QWidget> zurueck;   // the window that opened it
    };

    void gezeigt(QWidget* dialog)
    {
        aufraeumen();
        for (const Offen& d : std::as_const(offen_))
            if (d.dialog == dialog)
                return;
        // The window it stands over; a box made without one (no window had
        // the keyboard at that moment, a dialog that has just gone) goes
        // back where the keyboard was last.
        QWidget* zurueck = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (!zurueck || zurueck == dialog)
            zurueck = QApplication::activeWindow() != dialog ? QApplication::activeWindow() : nullptr;
        if (!zurueck && tastatur_ != dialog)
            zurueck = tastatur_;
        offen_.append(Offen{dialog, zurueck});
    }

    void verborgen(QWidget* dialog)
    {
        aufraeumen();
        QPointer<QWidget> zurueck;
        for (qsizetype i = 0; i < offen_.size(); ++i) {
            if (offen_[i].dialog == dialog) {
                zurueck = offen_.takeAt(i).zurueck;
                break;
            }
        }
        // Only a dialog that had the keyboard up to its end gives it back.
        if (tastatur_ != dialog)
            return;
        tastatur_ = nullptr;
        // A window that has gone meanwhile hands on to the one it would
        // have gone back to.
        while (zurueck && !zurueck->isVisible()) {
            QPointer<QWidget> weiter;
            for (const Offen& d : std::as_const(offen_))
                if (d.dialog == zurueck)
                    weiter = d.zurueck;
            zurueck = weiter;
        }
        if (!zurueck)
            return;
        // Another modal window that stands over it keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != zurueck && modal != dialog)
            return;
        tastatur_ = zurueck;
        zurueck->activateWindow();
    }

    void aufraeumen()
    {
        offen_.removeIf([](const Offen& d) { return !d.dialog; });
    }

    QList<Offen> offen_;
    QPointer<QWidget> tastatur_;   // the window that has the keyboard, as far as this program knows
};

} // namespace

void DialogRueckkehrEinrichten()
{
    static QPointer<DialogRueckkehr> watch;
    if (!watch && qApp)
        watch = new DialogRueckkehr;
}

} // namespace lunqar::ui
