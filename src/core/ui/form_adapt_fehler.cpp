#include "core/einstellungen.h"
#include "core/ui/form_adapt_fehler.h"

#include "core/adapt_messung.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/records_g.h"
#include "core/ui/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace lunqar::ui {

namespace {

QString genauText(double mm, bool metrisch)
{
    return metrisch ? Format(mm, QStringLiteral("0.0000")) : Format(mm / 0.0254, QStringLiteral("0.00"));
}

} // namespace

FormAdaptFehlerG::Werte FormAdaptFehlerG::Werte::aus(const AdaptMessung& punkt, const AdaptParameter& ap, int massArt)
{
    Werte w;
    w.genauX = punkt.genauX();
    w.genauY = punkt.genauY();
    w.limitX = ap.X_Genauigkeit;
    w.limitY = ap.Y_Genauigkeit;
    w.zeitMax = ap.MessZeitMax;
    w.metrisch = massArt == 0;
    return w;
}

FormAdaptFehlerG::FormAdaptFehlerG(const Werte& w, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), w_(w)
{
    setObjectName(w.name.isEmpty() ? QStringLiteral("FormAdaptFehlerG") : w.name);
    setModal(true);
    setWindowTitle(DicText(2217));
    auto* klient = new TwipsKlient(5655, 3330, this);
    klient->setFont(SkalierteSchrift(10.5));
    struct Platz { double l, o, b, h; };
    const std::array<Platz, 11> plaetze{{{360, 240, 4572, 300}, {720, 1080, 1200, 280}, {2040, 1080, 1200, 280},
                                         {720, 1440, 1200, 280}, {2040, 1440, 1200, 280}, {80, 2040, 3900, 620},
                                         {80, 2820, 3900, 252}, {3360, 1080, 1200, 280}, {3360, 1440, 1200, 280},
                                         {2040, 600, 1200, 440}, {3360, 600, 1200, 440}}};
    for (std::size_t i = 0; i < lbl_.size(); ++i) {
        auto* l = new QLabel(klient);
        l->setObjectName(QStringLiteral("lblAdaptMsg_%1").arg(i));
        platz(l, plaetze[i].l, plaetze[i].o, plaetze[i].b, plaetze[i].h);
        const bool kasten = (i >= 1 && i <= 4) || i == 7 || i == 8;
        schriftSetzen(l, 10.5, kasten || i == 0);
        l->setAlignment(i == 5 || i == 6 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        if (kasten || i == 0) {
            l->setFrameShape(QFrame::Box);
            hintergrund(l, i == 0 ? 0xFF8080 : 0xFFFFC0);
        }
        lbl_[i] = l;
    }
    for (std::size_t i = 0; i < cmd_.size(); ++i) {
        auto* b = new QPushButton(klient);
        b->setObjectName(QStringLiteral("CmdAdaptCont_%1").arg(i));
        platz(b, 4080, i == 0 ? 2160 : 2760, 1500, 370);
        b->setFont(SkalierteSchrift(12));
        cmd_[i] = b;
    }
    // The question beside the accept key takes two lines where its language
    // needs them (French, Italian, Spanish with a time of two digits), centred
    // on the key as one line is; those languages keep the number with its
    // unit ("99 s", a no-break space).
    lbl_[5]->setWordWrap(true);
    lbl_[0]->setText(DicText(2241));
    lbl_[1]->setText(DicText(8006));
    lbl_[3]->setText(DicText(8007));
    lbl_[6]->setText(DicText(2240));
    // The column heads are narrow: two lines, in a smaller type. The
    // buttons are wider than the first design had them, so that "Übernehmen"
    // keeps its full type; the loop below only guards a dictionary of
    // someone else's.
    lbl_[9]->setText(DicText(8008));
    lbl_[10]->setText(DicText(8009));
    for (QLabel* l : {lbl_[9], lbl_[10]}) {
        l->setWordWrap(true);
        schriftSetzen(l, 8.25);
    }
    cmd_[0]->setText(DicText(3020));
    cmd_[1]->setText(DicText(1006));
    for (QPushButton* b : cmd_) {
        QFont f = b->font();
        while (f.pointSizeF() > MinPunkte && QFontMetrics(f).horizontalAdvance(b->text()) > PixelX(1500) - 8)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }

    vorschlag_ = AdaptVorschlag(w.genauX, w.limitX, w.genauY, w.limitY, w.zeitMax);
    if (std::isfinite(vorschlag_) && vorschlag_ < w.vorschlagMin)
        vorschlag_ = w.vorschlagMin;
    // A required accuracy of 0 or less can never be reached: no time helps.
    const bool erreichbar = w.limitX > 0 && w.limitY > 0;
    // Red where the required accuracy was missed, green where it was kept.
    const quint32 fx = w.genauX > w.limitX ? 0xFF0000 : 0x00FF00;
    const quint32 fy = w.genauY > w.limitY ? 0xFF0000 : 0x00FF00;
    hintergrund(lbl_[1], fx);
    hintergrund(lbl_[2], fx);
    hintergrund(lbl_[3], fy);
    hintergrund(lbl_[4], fy);
    lbl_[2]->setText(genauText(w.genauX, w.metrisch));
    lbl_[4]->setText(genauText(w.genauY, w.metrisch));
    lbl_[7]->setText(genauText(w.limitX, w.metrisch));
    lbl_[8]->setText(genauText(w.limitY, w.metrisch));
    if (!erreichbar || !AdaptVorschlagAnnehmbar(vorschlag_)) {
        lbl_[5]->setText(DicText(8004));
        cmd_[0]->setEnabled(false);
    } else {
        lbl_[5]->setText(DicFormat(8005, {Format(vorschlag_, QStringLiteral("0"))}));
        cmd_[0]->setEnabled(true);
    }
    connect(cmd_[0], &QPushButton::clicked, this, [this] {
        // A time that could not be stored is not taken either: the user hears
        // why and may try again or end the point, as in the settings dialogs.
        if (w_.zeitMaxEinstellung
            && !einstellungSchreiben(*w_.zeitMaxEinstellung, QString::number(vorschlag_, 'f', 0), w_.art)) {
            EinstellungsFehlerMelden();
            return;
        }
        angenommen_ = true;
        accept();
    });
    connect(cmd_[1], &QPushButton::clicked, this, &QDialog::reject);
    resize(PixelX(5655), PixelY(3330));
    klient->resize(size());
}

void FormAdaptFehlerG::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (erstAufruf_) {
        erstAufruf_ = false;
        meldungen().beep();
    }
}

} // namespace lunqar::ui
