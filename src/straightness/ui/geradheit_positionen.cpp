// The MP positions of the straightness window: status-bar fields, a typed
// position, and MPs moved with the mouse and the arrow keys.
#include "straightness/ui/geradheit_positionen.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/twips.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace lunqar::ui {

GPositionen::GPositionen(FormGeradheit& f, Felder felder) : fenster_(f), f_(felder)
{
    // A new window shows the position; the typed one and the z offset are hidden.
    f_.lblZOffset->setVisible(false);
    f_.lblDistanzAct->setEnabled(true);
    f_.lblDistanzAct->setVisible(true);
    f_.txtDistanz->setEnabled(false);
    f_.txtDistanz->setVisible(false);
}

// Inch mode divides millimetres by 25.4 and uses one decimal, so z = 254 mm shows "10.0" while 254
// mm in metric shows "254". When g_MPPosition returns LeerWert, the position shows "?". The
// z-offset label is made visible here only when an offset exists and the distance meter is on. It
// is never hidden here; only the constructor and zOffsetAusblenden hide it.
void GPositionen::anzeigen()
{
    SharedRecords& rec = app().records;
    const MPBlock& mp = rec.GerKopf.MPBlock;
    const bool zoll = app().MassArt == 1;
    const double z = g_MPPosition(rec.GerKopf, mp.AktMP);
    const QString fmt = zoll ? QStringLiteral("0.0") : QStringLiteral("0");
    const QString einheit = zoll ? QStringLiteral(" in") : QStringLiteral(" mm");
    const double f = zoll ? 25.4 : 1.0;
    // The position carries no unit, while the line length is followed by " in" or " mm".
    texteSetzen(z == LeerWert ? QStringLiteral("?") : Format(z / f, fmt), Format(mp.Distanz / f, fmt) + einheit);
    if (mp.ZOffset != LeerWert && rec.GerKopf.DistoPort.DistoON != 0) {
        f_.lblZOffset->setVisible(true);
        f_.lblZOffset->setText(Format(mp.ZOffset / f, fmt) + einheit);
    }
}

void GPositionen::texteSetzen(const QString& position, const QString& laenge)
{
    f_.txtDistanz->setText(position);
    f_.lblDistanzAct->setText(position);
    f_.lblDistanzMax->setText(laenge);
}

void GPositionen::eingegeben()
{
    // Typed positions are taken only while ZMMOD is pressed.
    if (!editieren())
        return;
    MessKopf_G& k = app().records.GerKopf;
    // The entry check of every typed length: a text that is no number is
    // refused with its message and the position stays as it was.
    const bool zoll = app().MassArt == 1;
    QString eingabe = f_.txtDistanz->text();
    if (eingabe.trimmed().isEmpty()) {   // nothing typed: nothing changes
        meldungen().beep();
        anzeigen();
        return;
    }
    // A refused or out-of-range text makes anzeigen rewrite the box with the stored position, so
    // the rejected entry disappears.
    if (!PruefeReal(zoll ? QStringLiteral("0.0") : QStringLiteral("0"), eingabe, -1e9, 1e9, false)) {
        anzeigen();
        return;
    }
    double d = StrToDbl(f_.txtDistanz->text());
    // Inches are stored as millimetres, so 2 typed in inch mode stores 50.8.
    if (zoll)
        d *= 25.4;
    g_PositionEingeben(k, d);
    anzeigen();
    // Every position change here (typed, dragged or nudged) clears LetzterBereich on both axes
    // before the full redraw with -1.
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    fenster_.aktualisieren(-1);
    f_.txtDistanz->setEnabled(false);
    f_.txtDistanz->setEnabled(true);
}

// Exactly one of the two position fields is visible: the editable white box while the mode is on,
// and the label while it is off.
void GPositionen::modus(bool an)
{
    zeiger(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
    hintergrund(f_.txtDistanz, an ? 0xFFFFFF : 0xF0F0F0);
    f_.txtDistanz->setEnabled(an);
    f_.txtDistanz->setVisible(an);
    if (an)
        f_.txtDistanz->setToolTip(DicText(3092));
    f_.lblDistanzAct->setEnabled(!an);
    f_.lblDistanzAct->setVisible(!an);
}

void GPositionen::gespeichert()
{
    // This resets the colours that ordnungsFehler sets on the two position fields.
    hintergrund(f_.txtDistanz, 0xF0F0F0);
    hintergrund(f_.lblDistanzAct, 0xF0F0F0);
    hintergrund(f_.lblZOffset, 0x0000FF);
    vordergrund(f_.lblZOffset, 0xFFFF00);
}

void GPositionen::ordnungsFehler()
{
    hintergrund(f_.txtDistanz, 0xFF0000);
    hintergrund(f_.lblDistanzAct, 0xFF0000);
}

void GPositionen::setCaptions()
{
    f_.txtDistanz->setToolTip(editieren() ? DicText(3092) : QString());
}

void GPositionen::zOffsetAusblenden()
{
    f_.lblZOffset->setVisible(false);
}

bool GPositionen::editieren() const
{
    // The ZMMOD key's checked state gates typing, dragging, releasing and nudging.
    return fenster_.knopf(GTaste::ZMMod)->isChecked();
}

void GPositionen::zeiger(Qt::CursorShape form)
{
    fenster_.diagrammFlaeche(true)->setCursor(form);
    fenster_.diagrammFlaeche(false)->setCursor(form);
}

void GPositionen::druecken(double x)
{
    // The open multi-point frame's centre belongs to the MP of its caption.
    if (fenster_.mehrpunktOffen())
        return;
    MessKopf_G& k = app().records.GerKopf;
    const ZMausDruck d = ZMausDruecken(app().records.ZMaus_G, k.MPBlock, editieren(), x);
    // setAktuellerMP takes a step rather than an index: with AktMP 3 and waehle 5 it moves +2. A
    // waehle of 0 or less selects nothing.
    if (d.waehle > 0 && d.waehle != k.MPBlock.AktMP)
        fenster_.setAktuellerMP(d.waehle - k.MPBlock.AktMP);
    if (d.gehalten)
        anzeigen();
}

void GPositionen::ziehen(int knoepfe, double x)
{
    SharedRecords& rec = app().records;
    // Dragging needs the edit mode, the first button alone (knoepfe 1) and ZMaus_G.Aktiv at -1.
    if (!editieren() || knoepfe != 1 || rec.ZMaus_G.Aktiv != -1)
        return;
    zeiger(Qt::SizeHorCursor);
    if (!ZMausZiehen(rec.ZMaus_G, rec.GerKopf.MPBlock, true, knoepfe, static_cast<float>(x)))
        return;
    anzeigen();
    rec.GerX.Bereich.LetzterBereich = 0;
    rec.GerY.Bereich.LetzterBereich = 0;
    fenster_.aktualisieren(-1);
}

void GPositionen::loslassen()
{
    SharedRecords& rec = app().records;
    if (!editieren())
        return;
    // The cursor returns from the horizontal drag shape to the edit shape even when nothing was
    // held.
    zeiger(Qt::SizeAllCursor);
    if (!ZMausLoslassen(rec.ZMaus_G, true))
        return;
    rec.GerX.Bereich.LetzterBereich = 0;
    rec.GerY.Bereich.LetzterBereich = 0;
    // A step of 0 re-selects the current MP after a successful drop, before the beep.
    fenster_.setAktuellerMP(0);
    meldungen().beep();
}

void GPositionen::taste(int tastenCode)
{
    SharedRecords& rec = app().records;
    // This is the same guard as dragging, but without any button check.
    if (!editieren() || rec.ZMaus_G.Aktiv != -1)
        return;
    if (!ZMausTaste(rec.ZMaus_G, rec.GerKopf.MPBlock, true, tastenCode))
        return;
    anzeigen();
    rec.GerX.Bereich.LetzterBereich = 0;
    rec.GerY.Bereich.LetzterBereich = 0;
    fenster_.aktualisieren(-1);
}

} // namespace lunqar::ui
