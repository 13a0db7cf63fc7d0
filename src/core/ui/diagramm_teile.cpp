/*
 * Builds two widgets of a diagram window. BereichLeiste is a tool bar of five keys, with AUTO,
 * HAND and TOL in one exclusive group and PLUS and MINUS disabled at first, that passes clicks to
 * the range logic of core/bereich.h. NumZoomPanel is a yellow-on-black panel with a value, an axis
 * label and a unit. Clicks do nothing until verbinden has been called; after each accepted click
 * the callback given there runs. Both widgets start hidden and are placed in design twips through
 * platz.
 */
#include "core/ui/diagramm_teile.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>

namespace lunqar::ui {

namespace {

// Without autofill, the black Window colour of the palette would not be painted behind the widget.
void gelbAufSchwarz(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace

BereichLeiste::BereichLeiste(bool istX, QWidget* eltern)
    : QToolBar(eltern), istX_(istX)
{
    setObjectName(istX ? QStringLiteral("tbrXBereich") : QStringLiteral("tbrYBereich"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(PixelY(300), PixelY(300)));
    auto* gruppe = new QActionGroup(this);
    const struct {
        const char* key;
        const char* bild;
        bool gruppe;
    } knoepfe[] = {{"AUTO", "ICON41", true},  {"HAND", "ICON42", true},  {"TOL", "ICON43", true},
                   {"PLUS", "ICON12", false}, {"MINUS", "ICON13", false}};
    for (const auto& k : knoepfe) {
        const QString key = QString::fromLatin1(k.key);
        // The separator sets the step keys PLUS and MINUS apart from the three mode keys.
        if (key == QLatin1String("PLUS"))
            addSeparator();
        QAction* a = addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        if (k.gruppe) {
            a->setCheckable(true);
            gruppe->addAction(a);
        } else {
            // PLUS and MINUS stay off until klick finds, after a mode key, that steps are active.
            a->setEnabled(false);
        }
        tasten_.insert(key, a);
        // key is captured by value, so each action reports its own name.
        connect(a, &QAction::triggered, this, [this, key] { klick(key); });
    }
    setCaptions();
    setVisible(false);
}

int BereichLeiste::knopfBreite() const
{
    QWidget* w = widgetForAction(tasten_.value(QStringLiteral("AUTO")));
    // Without a widget for AUTO, the width falls back to the icon width plus 6 pixels.
    return w ? w->sizeHint().width() : iconSize().width() + 6;
}

void BereichLeiste::platzInKnoepfen(double links, double oben, double knoepfe)
{
    // Marks the key size as fixed, so resizeEvent no longer shrinks the icons.
    festeKnoepfe_ = true;
    if (layout()) {
        layout()->setSpacing(0);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    // With 5 keys 30 pixels wide the bar gets 150 pixels; platz receives 150·15/FaktorX() twips,
    // and the width is then fixed at 150.
    const double pixel = knoepfe * knopfBreite();
    // The design place is in twips of the design screen; the width is held so
    // that on this screen it comes out as the given number of keys.
    platz(this, links, oben, pixel * 15.0 / FaktorX(), 450);
    setFixedWidth(int(std::ceil(pixel)));
}

void BereichLeiste::resizeEvent(QResizeEvent* e)
{
    // The fitted layout may make the bar narrower than designed: the keys
    // get smaller rather than going behind the overflow arrow.
    if (!festeKnoepfe_) {
        // For a bar 200 by 40, (200-24)/5-9 = 26 and 40-8 = 32, so the icons become 26 square if
        // PixelY(300) is larger; they never go below 8.
        const int seite = qMax(8, qMin(PixelY(300), qMin(height() - 8, (width() - 24) / 5 - 9)));
        if (iconSize() != QSize(seite, seite))
            setIconSize(QSize(seite, seite));
    }
    QToolBar::resizeEvent(e);
}

void BereichLeiste::setCaptions()
{
    // The X and Y bars take their mode tooltips from different dictionary numbers.
    const int texte[3] = {istX_ ? DicNr(2028) : DicNr(2023), istX_ ? DicNr(2029) : DicNr(2024),
                          istX_ ? DicNr(2030) : DicNr(2025)};
    const char* keys[3] = {"AUTO", "HAND", "TOL"};
    for (int i = 0; i < 3; ++i)
        tasten_.value(QString::fromLatin1(keys[i]))->setToolTip(DicText(texte[i]));
    tasten_.value(QStringLiteral("PLUS"))->setToolTip(DicText(8015));
    tasten_.value(QStringLiteral("MINUS"))->setToolTip(DicText(8016));
}

void BereichLeiste::verbinden(Bereich* bereich, std::function<void()> nachKlick)
{
    bereich_ = bereich;
    nachKlick_ = std::move(nachKlick);
}

void BereichLeiste::klick(const QString& key)
{
    // Nothing happens without a range from verbinden, or when BereichTaste refuses the key for the
    // current MassArt.
    if (!bereich_ || !BereichTaste(*bereich_, key, app().MassArt))
        return;
    // Only the mode keys are checkable, so PLUS and MINUS leave the check where it is.
    if (QAction* a = tasten_.value(key); a && a->isCheckable())
        a->setChecked(true);
    const bool stufen = BereichStufenAktiv(*bereich_);
    // Step availability is read again only after a mode key, so a PLUS or MINUS click does not
    // change the enabled state of either.
    if (key == QLatin1String("AUTO") || key == QLatin1String("HAND") || key == QLatin1String("TOL")) {
        tasten_.value(QStringLiteral("PLUS"))->setEnabled(stufen);
        tasten_.value(QStringLiteral("MINUS"))->setEnabled(stufen);
    }
    if (nachKlick_)
        nachKlick_();
}

void BereichLeiste::modusZeigen()
{
    if (!bereich_)
        return;
    const QString key = BereichModusTaste(*bereich_);
    if (key.isEmpty())
        return;
    // The current mode of the range is shown by checking its key and running klick as if it had
    // been pressed, which also sets PLUS and MINUS and calls the callback.
    tasten_.value(key)->setChecked(true);
    klick(key);
}

// Uses the default Plaetze.
NumZoomPanel::NumZoomPanel(bool istX, QWidget* eltern)
    : NumZoomPanel(istX, eltern, Plaetze{})
{
}

NumZoomPanel::NumZoomPanel(bool istX, QWidget* eltern, const Plaetze& p)
    : QFrame(eltern), istX_(istX)
{
    const QString a = istX ? QStringLiteral("X") : QStringLiteral("Y");
    setObjectName(QStringLiteral("Panel%1WertZoom").arg(a));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The X and Y panels share left edge and size and differ only in top, oben or yOben.
    platz(this, p.links, istX ? p.oben : p.yOben, p.breite, p.hoehe);
    gelbAufSchwarz(this);

    wert_ = new QLabel(this);
    wert_->setObjectName(QStringLiteral("Panel%1WertZoomWert").arg(a));
    platz(wert_, 0, 0, p.breite, p.hoehe);
    wert_->setAlignment(Qt::AlignCenter);
    schriftSetzen(wert_, 129.75);
    gelbAufSchwarz(wert_);

    // The axis text starts as X99 or Y99 until setMPNummer or setAchsText replaces it.
    achse_ = new QLabel(a + QStringLiteral("99"), this);
    achse_->setObjectName(QStringLiteral("Label%1").arg(a));
    platz(achse_, p.achse.left(), p.achse.top(), p.achse.width(), p.achse.height());
    schriftSetzen(achse_, 60);
    gelbAufSchwarz(achse_);

    einheit_ = new QLabel(QStringLiteral("[mm]"), this);
    einheit_->setObjectName(QStringLiteral("Label%1mm").arg(a));
    const QRectF e = istX ? p.einheitX : p.einheitY;
    platz(einheit_, e.left(), e.top(), e.width(), e.height());
    einheit_->setAlignment(Qt::AlignCenter);
    schriftSetzen(einheit_, p.einheitPunkte);
    gelbAufSchwarz(einheit_);
    setVisible(false);
}

void NumZoomPanel::setMPNummer(int aktMP)
{
    // With aktMP 12 on the Y panel, the label reads Y12.
    setAchsText(QString::number(aktMP));
}

void NumZoomPanel::setAchsText(const QString& nachBuchstabe)
{
    achse_->setText((istX_ ? QStringLiteral("X") : QStringLiteral("Y")) + nachBuchstabe);
}

void NumZoomPanel::setEinheit(int massArt)
{
    // massArt 1 shows [mil]; every other value shows [mm].
    einheit_->setText(massArt == 1 ? QStringLiteral("[mil]") : QStringLiteral("[mm]"));
}

} // namespace lunqar::ui
