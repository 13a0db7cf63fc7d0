#include "straightness/ui/diagramm_panels.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QResizeEvent>

namespace lunqar::ui {

namespace {

void gelbAufSchwarz(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace

void GPanelSatz::uebernehmen(const GPanelTexte& texte) const
{
    for (std::size_t k = 0; k < panel.size(); ++k)
        if (texte.gesetzt[k] && panel[k])
            panel[k]->setText(texte.text[k]);
}

GZoomPanel::GZoomPanel(bool istX, QWidget* eltern)
    : QFrame(eltern), istX_(istX)
{
    const QString a = istX ? QStringLiteral("X") : QStringLiteral("Y");
    setObjectName(QStringLiteral("Panel%1WertZoom").arg(a));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(this, 120, istX ? 100 : 4020, 12500, 3900);
    gelbAufSchwarz(this);

    wert_ = new QLabel(this);
    wert_->setObjectName(QStringLiteral("Panel%1WertZoomWert").arg(a));
    platz(wert_, 0, 0, 12500, 3900);
    wert_->setAlignment(Qt::AlignCenter);
    schriftSetzen(wert_, 129.75);
    gelbAufSchwarz(wert_);

    achse_ = new QLabel(a + QStringLiteral("99"), this);
    achse_->setObjectName(QStringLiteral("Label%1").arg(a));
    platz(achse_, 120, 120, 2175, 1215);
    schriftSetzen(achse_, 60);
    gelbAufSchwarz(achse_);

    einheit_ = new QLabel(QStringLiteral("[mm]"), this);
    einheit_->setObjectName(QStringLiteral("Label%1mm").arg(a));
    if (istX)
        platz(einheit_, 11640, 3120, 730, 250);
    else
        platz(einheit_, 11760, 3240, 620, 250);
    einheit_->setAlignment(Qt::AlignCenter);
    schriftSetzen(einheit_, 9.75);
    gelbAufSchwarz(einheit_);
    setVisible(false);
}

void GZoomPanel::setMPNummer(int aktMP)
{
    achse_->setText((istX_ ? QStringLiteral("X") : QStringLiteral("Y")) + g_MPNummerText(aktMP));
}

void GZoomPanel::setEinheit(int massArt)
{
    einheit_->setText(massArt == 1 ? QStringLiteral("[mil]") : QStringLiteral("[mm]"));
}

GBereichLeiste::GBereichLeiste(bool istX, QWidget* eltern)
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
        if (key == QLatin1String("PLUS"))
            addSeparator();
        QAction* a = addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        if (k.gruppe) {
            a->setCheckable(true);
            gruppe->addAction(a);
        } else {
            a->setEnabled(false);
        }
        tasten_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { klick(key); });
    }
    // Wide enough for all five keys: none behind an overflow arrow.
    platz(this, 850, 2800, 2700, 450);
    setCaptions();
    setVisible(false);
}

void GBereichLeiste::resizeEvent(QResizeEvent* e)
{
    // The fitted layout may make the bar narrower than designed: the keys
    // get smaller rather than going behind the overflow arrow.
    const int seite = qMax(8, qMin(PixelY(300), qMin(height() - 8, (width() - 24) / 5 - 9)));
    if (iconSize() != QSize(seite, seite))
        setIconSize(QSize(seite, seite));
    QToolBar::resizeEvent(e);
}

void GBereichLeiste::setCaptions()
{
    const int texte[3] = {istX_ ? DicNr(2028) : DicNr(2023), istX_ ? DicNr(2029) : DicNr(2024),
                          istX_ ? DicNr(2030) : DicNr(2025)};
    const char* keys[3] = {"AUTO", "HAND", "TOL"};
    for (int i = 0; i < 3; ++i)
        tasten_.value(QString::fromLatin1(keys[i]))->setToolTip(DicText(texte[i]));
    tasten_.value(QStringLiteral("PLUS"))->setToolTip(DicText(3061) + QStringLiteral(" +"));
    tasten_.value(QStringLiteral("MINUS"))->setToolTip(DicText(3061) + QStringLiteral(" -"));
}

void GBereichLeiste::verbinden(AchsDaten_G* achse, std::function<void()> nachKlick)
{
    achse_ = achse;
    nachKlick_ = std::move(nachKlick);
}

void GBereichLeiste::klick(const QString& key)
{
    if (!achse_ || !g_BereichTaste(*achse_, key, app().MassArt))
        return;
    if (QAction* a = tasten_.value(key); a && a->isCheckable())
        a->setChecked(true);
    const bool stufen = g_BereichStufenAktiv(*achse_);
    if (key == QLatin1String("AUTO") || key == QLatin1String("HAND") || key == QLatin1String("TOL")) {
        tasten_.value(QStringLiteral("PLUS"))->setEnabled(stufen);
        tasten_.value(QStringLiteral("MINUS"))->setEnabled(stufen);
    }
    if (nachKlick_)
        nachKlick_();
}

void GBereichLeiste::modusZeigen()
{
    if (!achse_)
        return;
    const QString key = g_BereichModusTaste(*achse_);
    if (key.isEmpty())
        return;
    tasten_.value(key)->setChecked(true);
    klick(key);
}

} // namespace lunqar::ui
