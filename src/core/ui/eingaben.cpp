#include "core/ui/eingaben.h"

#include "core/eingabe_uhr.h"
#include "core/utilities.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <cstdint>
#include <utility>

namespace lunqar::ui {

namespace {

// Which key the keyboard holds down. Qt flags X's release and press pair of
// a repeat only when it finds the press already queued behind the release;
// input that a wait held back (Warten) is delivered later from another
// queue, and then every repeat looks like a new press. The keyboard is one
// for the whole program, and so is this record.
class GehalteneTaste {
public:
    bool wiederholung(const QKeyEvent& k, std::uint64_t stempel)
    {
        const bool druck = k.type() != QEvent::KeyRelease;
        const Ereignis e{druck, k.key(), stempel, k.isAutoRepeat(), k.modifiers()};
        if (e == letztes_)
            return letzteAntwort_;
        letztes_ = e;
        letzteAntwort_ = false;
        if (druck) {
            // A time stamp of 0 is none (events made by code): no pair.
            letzteAntwort_ = e.wiederholt || e.taste == gehalten_
                             || (e.taste == losgelassen_ && e.zeit != 0 && e.zeit == losgelassenUm_);
            gehalten_ = e.taste;
            losgelassen_ = 0;
        } else if (!e.wiederholt && e.taste == gehalten_) {
            // Let go, or the first half of a repeat: the next press tells.
            gehalten_ = 0;
            losgelassen_ = e.taste;
            losgelassenUm_ = e.zeit;
        }
        return letzteAntwort_;
    }
    // The program lost the keyboard: what is let go elsewhere never comes here.
    void vergessen() { *this = {}; }

private:
    struct Ereignis {
        bool druck = false;
        int taste = 0;
        std::uint64_t zeit = 0;
        bool wiederholt = false;
        Qt::KeyboardModifiers mod;
        bool operator==(const Ereignis&) const = default;
    };
    Ereignis letztes_;
    bool letzteAntwort_ = false;
    int gehalten_ = 0;
    int losgelassen_ = 0;
    std::uint64_t losgelassenUm_ = 0;
};

class Beobachter;

struct Eingaben {
    GehalteneTaste taste;
    EingabeUhr uhr;
    // The key without a stamp on its way to a control now, the question
    // about a shortcut Qt asks for it, and the stamp of its original (0 for
    // none). An event is known by its address and its type while it passes
    // from receiver to receiver.
    const QEvent* kopie = nullptr;
    QEvent::Type kopieTyp = QEvent::None;
    const QEvent* kopieFrage = nullptr;
    bool kopieFragt = false;   // a copy has just reached its window: its question comes next
    std::uint64_t kopieStempel = 0;
    QPointer<Beobachter> beobachter;

    bool istKopie(const QEvent& e) const
    {
        return (&e == kopie && e.type() == kopieTyp) || (&e == kopieFrage && e.type() == QEvent::ShortcutOverride);
    }
};

Eingaben& eingaben()
{
    static Eingaben e;
    return e;
}

EingabeUhr::Taste tasteVon(const QKeyEvent& k)
{
    return {int(k.type()), k.key(), int(k.modifiers())};
}

// The stamp of e; a key forwarded without one has its original's.
std::uint64_t stempel(const QInputEvent& e)
{
    if (e.timestamp() != 0)
        return e.timestamp();
    const Eingaben& ein = eingaben();
    return ein.istKopie(e) ? ein.kopieStempel : 0;
}

class Beobachter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        Eingaben& ein = eingaben();
        switch (e->type()) {
        case QEvent::ApplicationDeactivate:
            ein.taste.vergessen();
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            taste(o, *static_cast<QKeyEvent*>(e));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (e->spontaneous())
                ein.uhr.vermerken(static_cast<QInputEvent*>(e)->timestamp(), MonotonSekunden());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window system hands a key to a window (QWindow), which passes it
    // on to the control with the focus, unless something between takes it;
    // for a press it first asks the control about a shortcut (with a
    // question of its own, ShortcutOverride). A copy without a stamp reaches
    // the window as well: posted to it, it is asked about after it reached
    // the window; handed over through the window system, before.
    static void taste(QObject* o, const QKeyEvent& k)
    {
        Eingaben& ein = eingaben();
        const double jetzt = MonotonSekunden();
        const std::uint64_t zeit = k.timestamp();
        const bool frage = k.type() == QEvent::ShortcutOverride;
        const bool fragt = std::exchange(ein.kopieFragt, false);
        // A key reaches its window first, and once: there it is a new one,
        // whatever address it has (the next may come at the same).
        const bool amFenster = o->isWindowType() && !frage;
        if (amFenster)
            ein.kopieFrage = nullptr;
        if (zeit != 0) {
            if (!k.spontaneous())
                return;
            ein.uhr.vermerken(zeit, jetzt);
            if (frage)
                return;
            if (amFenster)
                ein.uhr.uebergeben(tasteVon(k), zeit, jetzt);
            else
                ein.uhr.zugestellt(tasteVon(k), zeit);
        } else if (amFenster) {
            ein.kopie = &k;
            ein.kopieTyp = k.type();
            ein.kopieFragt = k.type() == QEvent::KeyPress;
            ein.kopieStempel = ein.uhr.originalStempel(tasteVon(k), jetzt);
        } else if (frage) {
            if (&k != ein.kopieFrage && !fragt) {
                // Asked before its key reaches the window: the original the
                // key will take.
                ein.kopie = nullptr;
                ein.kopieStempel =
                    ein.uhr.naechsterOriginalStempel({int(QEvent::KeyPress), k.key(), int(k.modifiers())});
            }
            ein.kopieFrage = &k;
        } else if (!ein.istKopie(k)) {
            // Made by code and sent to the control itself.
            ein.kopie = nullptr;
            ein.kopieFrage = nullptr;
            ein.kopieStempel = 0;
        }
    }
};

} // namespace

void eingabenVorn()
{
    Eingaben& ein = eingaben();
    if (!qApp)
        return;
    if (!ein.beobachter)
        ein.beobachter = new Beobachter(qApp);
    // Installed again, a filter goes first.
    qApp->installEventFilter(ein.beobachter);
}

bool tasteWiederholt(const QKeyEvent& k)
{
    return eingaben().taste.wiederholung(k, stempel(k));
}

double gemachtUm(const QInputEvent& e)
{
    return eingaben().uhr.gemachtUm(stempel(e), MonotonSekunden());
}

bool gemachtVor(const QInputEvent& e, double moment)
{
    return gemachtUm(e) < moment - EingabeUhr::Koernung;
}

} // namespace lunqar::ui
