// The position window's display: run information, panels, the scatter with
// its offset, statistics and range keys, the numeric zoom and the dynamic
// data file written after every update.
#include "position/ui/form_position.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_anzeige.h"
#include "position/position_reihe.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/reihen_spalte.h"
#include "position/ui/streu_diagramm.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::ui {

namespace {


} // namespace

// Nothing is drawn until the set-up has made the display ready. A flag of -1 sets the header's
// Geaendert to -1, which schliessenBestaetigt later reads before it asks about saving. Any other
// flag leaves the modified mark as it was.
void FormPosition::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    if (flag == -1)
        kopf().DateiStand.Geaendert = -1;
    zeigeAblaufInfo();
    anzeigeAktualisieren();
}

void FormPosition::zeigeAblaufInfo()
{
    const OAblaufTexte t = o_AblaufTexte(kopf());
    // Each of the four labels is shown only when its text is non-empty, so an empty interval,
    // start or stop text hides the label instead of leaving a blank field.
    const std::pair<QLabel*, QString> felder[] = {
        {messRate_, t.intervall}, {mpsStart_, t.mpsStart}, {panelZeit_[0], t.start}, {panelZeit_[1], t.stop}};
    for (const auto& [l, text] : felder) {
        l->setVisible(!text.isEmpty());
        l->setText(text);
    }
    panelZeit_[2]->setVisible(t.uhr);
    // The clock timer is started only if it is not already running, so repeated updates do not
    // restart it. uhrTick runs at once so the time appears without waiting for the first timeout.
    // When no clock is wanted, the timer stops.
    if (t.uhr && !tmrUhr_->isActive()) {
        tmrUhr_->start();
        uhrTick();
    } else if (!t.uhr) {
        tmrUhr_->stop();
    }
}

void FormPosition::uhrTick()
{
    // The seconds become milliseconds, taken modulo 86400000 so the time wraps at midnight. For
    // example, 90061.5 s gives 90061500 ms, which wraps to 3661500 and shows "01:01:01". Two
    // spaces pad the panel text.
    panelZeit_[2]->setText(QTime::fromMSecsSinceStartOfDay(int(uhr_.sekunden() * 1000) % 86400000).toString(QStringLiteral("HH:mm:ss"))
                           + QStringLiteral("  "));
}

void FormPosition::anzeigeAktualisieren()
{
    const PosArbeit a = posArbeit();
    MessKopf_O& k = *a.kopf;
    reiheZeichnen(*streu_, a);

    const OPanelTexte t = o_PanelTexte(a);
    ReihenSpalte{statistik_, wertX_, wertY_, messPkt_, zeit_, statX_, statY_}.setzen(t);
    zoomX_->setText(t.x);
    zoomY_->setText(t.y);
    wertZ_->setText(t.z);
    mpTotal_->setVisible(t.totalSichtbar);
    mpTotal_->setText(t.total);
    // With the offset on, the label gets a green background. With it off, the default palette is
    // put back so an earlier green does not stay.
    const bool offset = k.AnzeigeSchalter_O.OffsetAn != 0;
    lblOffset_->setText(o_OffsetText(a, offset));
    if (offset)
        hintergrund(lblOffset_, 0x00FF00);
    else
        lblOffset_->setPalette(QPalette());

    // The dynamic file is written on every update only while the setting is true. Its name and
    // folder are read from the settings each time, so a change takes effect at the next update.
    if (IstWahr(einstellungText(E::O::DynamicDatei))) {
        QString name = einstellungText(E::O::DynamicFileName);
        dyna_.schreiben(name, MessDateiOrdner(einstellungText(E::PfadMessFile)), a);
    }
}

// The offset is applied to the working set, and the values turn green with it or yellow without
// it. The last ranges are reset for the scatter, and the update marks the measurement modified.
void FormPosition::setOffset(bool an)
{
    o_OffsetSetzen(posArbeit(), an);
    setWertFarbe(an ? 0x00FF00 : 0xFFFF00);
    diagrammNeuZeichnen();
    aktualisieren(-1);
}

void FormPosition::setStatistikModus()
{
    const AnzeigeSchalter_O& s = kopf().AnzeigeSchalter_O;
    // For each key, the header's switch (-1 meaning on) checks the key. statistikTaste then writes
    // it back and shows or hides that key's X and Y statistic labels.
    const std::pair<const char*, Integer> tasten[] = {{"x", s.x}, {"s", s.s}, {"R", s.R}};
    for (const auto& [key, an] : tasten) {
        knopf(QString::fromLatin1(key))->setChecked(an == -1);
        statistikTaste(QString::fromLatin1(key));
    }
}

void FormPosition::statistikTaste(const QString& key)
{
    // "x" maps to 0 and "s" to 1; any other key maps to 2, the R switch. The index picks both the
    // header field and the statX_/statY_ labels.
    const int i = key == QLatin1String("x") ? 0 : key == QLatin1String("s") ? 1 : 2;
    const bool an = knopf(key)->isChecked();
    AnzeigeSchalter_O& s = kopf().AnzeigeSchalter_O;
    (i == 0 ? s.x : i == 1 ? s.s : s.R) = an ? -1 : 0;
    statX_[size_t(i)]->setVisible(an);
    statY_[size_t(i)]->setVisible(an);
}

void FormPosition::gitterUmschalten()
{
    diagrammNeuZeichnen();
    kopf().AnzeigeSchalter_O.Gitter = menue(QStringLiteral("M_Gitter"))->isChecked() ? -1 : 0;
    aktualisieren(-1);
}

void FormPosition::numZoomUmschalten()
{
    QAction* m = menue(QStringLiteral("M_xyNumZoom"));
    // Called by the menu (already toggled) or by the key and the set-up.
    if (sender() != m)
        m->setChecked(!m->isChecked());
    // The menu's checked state decides everything that follows: NumZoom, the NZOOM key, and
    // whether the zoom labels or the scatter panel pnlXY_ are visible (one or the other).
    const bool an = m->isChecked();
    rec().PosX.NumZoom = an ? -1 : 0;
    knopf(QStringLiteral("NZOOM"))->setChecked(an);
    zoomX_->setVisible(an);
    zoomY_->setVisible(an);
    pnlXY_->setVisible(!an);
    // Only MassArt 1 changes the axis unit labels, to [mil]. Other values leave them as they are.
    if (app().MassArt == 1) {
        labelXmm_->setText(QStringLiteral("[mil]"));
        labelYmm_->setText(QStringLiteral("[mil]"));
    }
    diagrammNeuZeichnen();
    aktualisieren(-1);
}

void FormPosition::bereichTaste(const QString& key)
{
    AchsDaten_O& x = rec().PosX;
    AchsDaten_O& y = rec().PosY;
    const int m = app().MassArt;
    // AUTO or HAND sets both axes' HandModus together (1 for HAND, 0 for AUTO). The four range
    // keys are enabled only in hand mode. The other keys step one axis's range with the unit kind
    // m.
    if (key == QLatin1String("AUTO") || key == QLatin1String("HAND")) {
        const Integer modus = key == QLatin1String("HAND") ? 1 : 0;
        x.HandModus = y.HandModus = modus;
        for (const char* k : {"YPLUS", "YMINUS", "XPLUS", "XMINUS"})
            bereichKnopf(QString::fromLatin1(k))->setEnabled(modus == 1);
        bereichKnopf(key)->setChecked(true);
    } else if (key == QLatin1String("YPLUS")) {
        BereichPlus(y.Bereich, m);
    } else if (key == QLatin1String("YMINUS")) {
        BereichMinus(y.Bereich, m);
    } else if (key == QLatin1String("XPLUS")) {
        BereichPlus(x.Bereich, m);
    } else if (key == QLatin1String("XMINUS")) {
        BereichMinus(x.Bereich, m);
    }
    // Every key, an unknown one included, ends in an update that marks the measurement modified.
    aktualisieren(-1);
}

} // namespace lunqar::ui
