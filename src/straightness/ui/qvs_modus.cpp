// The multi-segment mode of the straightness window: its frame and keys, the
// start, taking readings into the segment, the list and the progress grid,
// saving segments, joining and ending, loading a segment file.
#include "straightness/ui/qvs_modus.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/messwerte.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/g_datei.h"
#include "straightness/g_global.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/g_datei_oeffnen.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_positionen.h"
#include "straightness/ui/geradheit_zyklus.h"
#include "straightness/ui/qvs_gitter.h"
#include "straightness/ui/qvs_liste.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

namespace {

constexpr quint32 HellRot = 0xFFC0C0;
constexpr quint32 Gruen = 0x00FF00;
constexpr quint32 HellGrau = 0xC0C0C0;

struct QvsKnopfZeile {
    QvsTaste taste;
    const char* key;
    const char* bild;
    int tooltip;
    bool trennerDavor;
};

// TbrQVS left to right with its pictures and tooltips.
const QvsKnopfZeile QvsKnoepfe[] = {
    {QvsTaste::XYMPNN, "XYMPNN_QVS", "ICON83", DicNr(2027), false},
    {QvsTaste::XYMP1, "XYMP1_QVS", "ICON81", DicNr(2021), true},
    {QvsTaste::ZL, "ZL_QVS", "ICON10", DicNr(2019), true},
    {QvsTaste::ZR, "ZR_QVS", "ICON9", DicNr(2020), false},
    {QvsTaste::Speichern, "QVS_speichern", "ICON2", DicNr(2001), true},
    {QvsTaste::Kalk, "QVS_Kalk", "ICON99", DicNr(3306), true},
    {QvsTaste::End, "QVS_End", "ICON98", DicNr(3307), true},
    {QvsTaste::Laden, "QVS_laden", "ICON3", DicNr(2002), true},
};

QString messOrdner()
{
    return MessDateiOrdner(einstellungText(E::PfadMessFile));
}

QString dateiTitelVon(const QString& pfad)
{
    QString laufwerk, ordner, datei;
    PfadZerlegen(pfad, laufwerk, ordner, datei);
    return datei;
}

QLabel* beschriftung(QWidget* eltern, const char* name, double l, double o, double b, double h, const QString& text)
{
    QLabel* lbl = panel(eltern, QString::fromLatin1(name), l, o, b, h, text);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl->setFrameStyle(QFrame::NoFrame);
    return lbl;
}

QLabel* zaehler(QWidget* eltern, const char* name, double l, double o, double b, double h, const QString& text)
{
    QLabel* lbl = panel(eltern, QString::fromLatin1(name), l, o, b, h, text);
    lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
    lbl->setAutoFillBackground(true);
    return lbl;
}

} // namespace

std::function<int(const QString&)>& QvsModus::dateiInfo()
{
    static std::function<int(const QString&)> hook;
    return hook;
}

QvsModus::QvsModus(FormGeradheit& fenster)
    : QObject(&fenster), f_(fenster)
{
    baueRahmen();
}

QvsModus::~QvsModus() = default;

void QvsModus::baueRahmen()
{
    frm_ = new QGroupBox(f_.diagrammFlaeche(false));
    frm_->setObjectName(QStringLiteral("FRM_QVS"));
    frm_->setAutoFillBackground(true);
    QPalette pal = frm_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Mid));
    frm_->setPalette(pal);
    platz(frm_, 2500, 45, 4455, 3735);
    schriftSetzen(frm_, 9.75, true);
    frm_->setVisible(false);

    tbr_ = new QToolBar(frm_);
    tbr_->setObjectName(QStringLiteral("TbrQVS"));
    tbr_->setMovable(false);
    tbr_->setFloatable(false);
    tbr_->setIconSize(QSize(PixelY(300), PixelY(300)));
    platz(tbr_, 120, 225, 4200, 450);
    for (const QvsKnopfZeile& z : QvsKnoepfe) {
        if (z.trennerDavor)
            tbr_->addSeparator();
        const QString key = QString::fromLatin1(z.key);
        QAction* a = tbr_->addAction(icon(QString::fromLatin1(z.bild)), key);
        a->setObjectName(key);
        a->setCheckable(z.taste == QvsTaste::XYMP1 || z.taste == QvsTaste::XYMPNN);
        knoepfe_[size_t(z.taste)] = a;
        const QvsTaste t = z.taste;
        connect(a, &QAction::triggered, this, [this, t] { taste(t); });
    }
    knopf(QvsTaste::Laden)->setVisible(false);
    knopf(QvsTaste::Laden)->setEnabled(false);

    // The labels take the room up to the counters, which stand with their
    // check marks at the frame's right: "Points per segment" runs long in
    // several languages.
    lblSegmente_ = beschriftung(frm_, "LblSegmente", 120, 765, 2850, 255, QString());
    lblAnzSegmente_ = zaehler(frm_, "LblAnzSegmente", 3045, 765, 750, 300, QStringLiteral("1 / 5"));
    lblAnzMPperSeg_ = beschriftung(frm_, "LblAnzMPperSeg", 120, 1155, 2850, 255, QString());
    lblAktAnzMPs_ = zaehler(frm_, "LblAktAnzMPs", 3045, 1125, 750, 300, QStringLiteral("1 / 7"));
    lblAnzUeberlap_ = beschriftung(frm_, "LblAnzUeberlap", 120, 1560, 2850, 255, QString());
    lblUeberlappung_ = zaehler(frm_, "Lbl_Ueberlappung", 3045, 1560, 750, 300, QStringLiteral("3"));
    imgQvs1_ = panel(frm_, QStringLiteral("Image_QVS1"), 3850, 765, 300, 300);
    imgQvs2_ = panel(frm_, QStringLiteral("Image_QVS2"), 3850, 1155, 300, 300);
    for (QLabel* b : {imgQvs1_, imgQvs2_}) {
        b->setFrameStyle(QFrame::NoFrame);
        b->setPixmap(iconPixmap(QStringLiteral("ICON_OK"), PixelY(280)));
        b->setVisible(false);
    }
    // The heads Xn, Yn, Zn and MP (its caption comes with the language).
    const std::pair<const char*, std::array<double, 4>> kopf[] = {
        {"Xn", {960, 1920, 300, 255}}, {"Yn", {1920, 1920, 300, 255}},
        {"Zn", {2760, 1920, 300, 255}}, {"", {240, 1920, 420, 255}}};
    int i = 0;
    for (const auto& [text, g] : kopf) {
        QLabel* l = beschriftung(frm_, "", g[0], g[1], g[2], g[3], QString::fromLatin1(text));
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        schriftSetzen(l, 9.75, true);
        koepfe_[size_t((i + 1) % 4)] = l;   // MP, Xn, Yn, Zn
        ++i;
    }
    liste_ = new QListWidget(frm_);
    liste_->setObjectName(QStringLiteral("Lst_QVS_Xvals"));
    platz(liste_, 120, 2160, 4155, 1500);
    schriftSetzen(liste_, 9.75, false);
    // Each line's fields stand under their heads.
    liste_->setItemDelegate(new QvsListenZeichner(liste_, koepfe_));
    connect(liste_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { listeDoppelklick(liste_->row(it)); });

    gitter_ = new QvsGitterRahmen(f_.diagrammFlaeche(true));
    platz(gitter_, 700, 495, 25000, 3000);
    schriftSetzen(gitter_, 9);
    gitter_->setVisible(false);
}

QString QvsModus::titel() const
{
    return DicText(8025);
}

void QvsModus::fehlerBox(const QString& grund)
{
    Warnung(titel(), DicText(8420) + app().CrLf + grund);
}

// ---------------------------------------------------------------------------
// Start and end

bool QvsModus::starten()
{
    MessKopf_G& k = app().records.GerKopf;
    liste_->clear();
    gespeichert_ = false;
    basis_.clear();
    const QvsEinstellungen e = g_QVSEinstellungenLesen();
    QvsGeometrie g;
    // Counts that are no numbers, or segments that do not make up the line
    // or would leave the matrices: nothing of the window changes, and the
    // box names the count or the numbers that do not fit.
    QString grund;
    if (!g_QVSStartPruefen(e, k.MPBlock.AnzMPs, g, &grund)) {
        fehlerBox(grund);
        return false;
    }
    g_ = g;
    segment_ = 1;
    textEinpassen(lblUeberlappung_, e.ueberlappung);
    hintergrund(lblUeberlappung_, HellGrau);
    textEinpassen(lblAnzSegmente_, QStringLiteral(" 1 / ") + e.segmente);
    hintergrund(lblAnzSegmente_, HellRot);
    textEinpassen(lblAktAnzMPs_, QStringLiteral("1 / ") + e.punkte);
    hintergrund(lblAktAnzMPs_, HellRot);
    MPBlock& seg = d_.SegKopf.MPBlock;
    seg.AnzMPs = Integer(g.n);
    seg.Distanz = g.n * k.MPBlock.MPAbstand;

    // One segment is the line itself: the settings first, the values read
    // before them hold.
    if (g.S == 1 && FormGeradheit::einstellungsDialog())
        f_.menueEinrichten();
    if (app().records.GerX.Bereich.NumZoomX == -1 && f_.menue(GMenue::XNumZoom)->isChecked())
        f_.numZoomUmschalten(true);
    if (app().records.GerY.Bereich.NumZoomY == -1 && f_.menue(GMenue::YNumZoom)->isChecked())
        f_.numZoomUmschalten(false);

    layoutEin();
    g_QVSMessungInit(d_, g.N);
    fortschritt_.aufbauen(g.S, g.n, g.o, g.N);
    gitterRahmenBemessen();
    gitter_->setFortschritt(&fortschritt_);
    gitter_->setVisible(true);
    gitter_->setEnabled(true);
    gitter_->raise();
    rahmenFertig_ = true;
    modus_ = -1;
    positionZeigen();
    Warnung(titel(), DicFormat(8421, {QStringLiteral("1")}));
    return true;
}

void QvsModus::gitterRahmenBemessen()
{
    // The first build in the window's life sizes the frame to the grid;
    // later builds keep its size. Either way it holds every row and column
    // of the grid (the size the first build gives leaves the rows of one or
    // two segments outside), with half a row below the last.
    const QRectF r = designPlatz(gitter_);
    double breite = r.width();
    double hoehe = r.height();
    if (!rahmenFertig_) {
        breite = (g_.N / 101.0 + 0.1) * r.width();
        hoehe = r.height() * (g_.S * 1.4 / 16.0) * 1.25;
    }
    const QRectF kaesten = fortschritt_.umriss();
    breite = std::max(breite, kaesten.right() + kaesten.left());
    hoehe = std::max(hoehe, kaesten.bottom() + QvsFortschritt::ZeilenHoehe / 2);
    if (breite != r.width() || hoehe != r.height()) {
        platz(gitter_, r.left(), r.top(), breite, hoehe);
        f_.klientNeuAnordnen();
    }
}

void QvsModus::layoutEin()
{
    frm_->setVisible(true);
    frm_->raise();
    f_.tbr_->setEnabled(false);
    f_.tbr_->setVisible(false);
    for (const GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        f_.menue(m)->setEnabled(false);
    tbr_->setEnabled(true);
    tbr_->setVisible(true);
    for (const QvsKnopfZeile& z : QvsKnoepfe)
        knopf(z.taste)->setIcon(icon(QString::fromLatin1(z.bild)));
    knopf(QvsTaste::XYMP1)->setIcon(icon(app().records.GerKopf.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85")
                                                                                       : QStringLiteral("ICON81")));
    for (const QvsTaste t : {QvsTaste::Speichern, QvsTaste::Kalk}) {
        knopf(t)->setChecked(false);
        knopf(t)->setEnabled(false);
    }
    knopf(QvsTaste::Laden)->setVisible(true);
    knopf(QvsTaste::Laden)->setEnabled(true);
    imgQvs1_->setVisible(false);
    imgQvs2_->setVisible(false);
}

void QvsModus::setCaptions()
{
    frm_->setTitle(DicText(3300));
    gitter_->setTitle(DicText(8418));
    for (const QvsKnopfZeile& z : QvsKnoepfe) {
        QAction* a = knopf(z.taste);
        a->setToolTip(DicText(z.tooltip));
        a->setText(a->toolTip());
    }
    textEinpassen(lblSegmente_, DicLabel(3303));
    textEinpassen(lblAnzMPperSeg_, DicLabel(3304));
    textEinpassen(lblAnzUeberlap_, DicLabel(3305));
    // Column heads, not labels: no colon. The axis heads keep their letters
    // in every language.
    koepfe_[0]->setText(DicText(8282));
    liste_->setToolTip(DicText(3312));
}

void QvsModus::beenden(bool mitLinie)
{
    frm_->setVisible(false);
    gitter_->setVisible(false);
    f_.tbr_->setEnabled(true);
    f_.tbr_->setVisible(true);
    for (const GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        f_.menue(m)->setEnabled(true);
    modus_ = 0;
    fortschritt_.loeschen();
    gitter_->setFortschritt(nullptr);
    // The status bar showed the segment's point; the line's comes back.
    f_.positionen().anzeigen();
    if (!mitLinie)
        return;
    // The joined line is saved under the base name: the path is set first,
    // so after a failed write the menu's save writes there again; the
    // caption changes only with a written file.
    MessKopf_G& k = app().records.GerKopf;
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    k.MPBlock.AktMP = 1;
    bool ok = false;
    if (basis_.isEmpty()) {
        ok = f_.dateiBefehle().SpeichernUnter_G();
    } else {
        g_DokumentPfadSetzen(basis_);
        k.DateiStand.DateiStatus = 2;
        ok = f_.dateiBefehle().Speichern_G();
    }
    k.DateiStand.Geaendert = ok ? 0 : -1;
    f_.positionen().anzeigen();
}

// ---------------------------------------------------------------------------
// Readings

void QvsModus::messend(bool an)
{
    if (!aktiv())
        return;
    knopf(QvsTaste::XYMP1)->setChecked(an);
    tbr_->setEnabled(!an);
    if (!an)
        knopf(QvsTaste::XYMPNN)->setChecked(false);
}

void QvsModus::mpUebernehmen(EmpfaengerAntwort& r)
{
    if (f_.pruefeIntensitaet(r)) {
        f_.anzeige().setWertFarbe(0xFFFFFF);
        if (mpSpeichern(r)) {
            distanzSichern();
            Warten(FormGeradheit::pausen().nachMP, true);
            for (int i = 0; i < 3; ++i)
                meldungen().beep();
            setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
        }
    }
    segmentListe();
}

void QvsModus::mittelSpeichern(EmpfaengerAntwort& mittel)
{
    if (mpSpeichern(mittel)) {
        distanzSichern();
        setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
    }
    segmentListe();
}

bool QvsModus::mpSpeichern(EmpfaengerAntwort& r)
{
    MPBlock& seg = d_.SegKopf.MPBlock;
    const int k = std::clamp<int>(seg.AktMP, 1, MaxMPs);
    const int n = std::clamp<int>(seg.AnzMPs, 1, MaxMPs);
    if (app().records.GerKopf.DistoPort.DistoON != 0) {
        d_.SegDisto[k] = instrumente().DistoKanal.Wert3;
        if (!g_DistanzOrdnungOk(d_.SegDisto, k, n)) {
            d_.SegX.Werte[k] = d_.SegY.Werte[k] = d_.SegDisto[k] = LeerWert;
            f_.zyklus().distanzOrdnungMelden(k);
            return false;
        }
    }
    double x = (r.RohX - 250000.0) / 10000.0;
    double y = (r.RohY - 250000.0) / 10000.0;
    AchsenDrehen(app().records.GerKopf.KameraPort.Montage, x, y);
    d_.SegX.Werte[k] = x;
    d_.SegY.Werte[k] = y;
    // A saved segment measured again no longer matches its file.
    gespeichert_ = false;
    f_.pruefeIntensitaet(r);
    f_.positionen().gespeichert();
    if (g_QVSSegmentVollstaendig(d_)) {
        knopf(QvsTaste::Speichern)->setEnabled(true);
        imgQvs2_->setEnabled(true);
        imgQvs2_->setVisible(true);
        hintergrund(lblAktAnzMPs_, Gruen);
        g_QVSSegmentKopieren(d_.SegX, seg.AnzMPs, d_.SegWerteX, segment_, g_.n, g_.o);
        g_QVSSegmentKopieren(d_.SegY, seg.AnzMPs, d_.SegWerteY, segment_, g_.n, g_.o);
        if (segment_ >= g_.S) {
            imgQvs1_->setEnabled(true);
            imgQvs1_->setVisible(true);
            hintergrund(lblAnzSegmente_, Gruen);
        }
    }
    return true;
}

void QvsModus::distanzSichern()
{
    // The segment's own positions, from its MP 1; the line, its length and
    // the stored length stay as they are until the segments are joined.
    if (app().records.GerKopf.DistoPort.DistoON == 0)
        return;
    g_QVSPosAusDistanz(d_);
    positionZeigen();
}

void QvsModus::setAktuellerMP(int schritt)
{
    MPBlock& seg = d_.SegKopf.MPBlock;
    if (app().records.GerKopf.DistoPort.DistoON != 0 && seg.AktMP == seg.AnzMPs) {
        // The distance meter makes the segment one MP longer at its end, as
        // long as its columns stay within the line's arrays.
        if (g_QVSSegmentDarfWachsen(segment_, g_.n, g_.o, seg.AnzMPs))
            ++seg.AnzMPs;
        else
            meldungen().beep();
    }
    seg.AktMP = Integer(std::clamp(seg.AktMP + schritt, 1, std::max<int>(1, seg.AnzMPs)));
    positionZeigen();
}

void QvsModus::positionZeigen()
{
    const MPBlock& seg = d_.SegKopf.MPBlock;
    const bool zoll = app().MassArt == 1;
    const double f = zoll ? 25.4 : 1.0;
    const QString fmt = zoll ? QStringLiteral("0.0") : QStringLiteral("0");
    const QString pos = Format(seg.Z[std::clamp<int>(seg.AktMP, 0, MaxMPs)] / f, fmt);
    f_.positionen().texteSetzen(pos, Format(seg.Distanz / f, fmt) + (zoll ? QStringLiteral(" in") : QStringLiteral(" mm")));
}

void QvsModus::segmentListe()
{
    const MPBlock& seg = d_.SegKopf.MPBlock;
    liste_->clear();
    liste_->addItems(g_QVSListe(d_, seg.AktMP));
    if (liste_->count() > 0)
        liste_->setCurrentRow(liste_->count() - 1);
    knopf(QvsTaste::XYMP1)->setIcon(icon(app().records.GerKopf.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85")
                                                                                       : QStringLiteral("ICON81")));
    textEinpassen(lblAktAnzMPs_, QLatin1Char(' ') + QString::number(seg.AktMP) + QStringLiteral(" / ")
                                     + QString::number(seg.AnzMPs));
    const bool gezeigt = fortschritt_.markieren(segment_, seg.AktMP);
    gitter_->markierteAktualisieren();
    if (!gezeigt)
        Warnung(titel(), DicText(8168));
}

void QvsModus::listeDoppelklick(int zeile)
{
    if (zeile < 0)
        return;
    d_.SegKopf.MPBlock.AktMP = Integer(std::min(zeile + 1, int(d_.SegKopf.MPBlock.AnzMPs)));
    setAktuellerMP(0);
    segmentListe();
}

// ---------------------------------------------------------------------------
// Keys

void QvsModus::taste(QvsTaste t)
{
    if (!aktiv())
        return;
    switch (t) {
    case QvsTaste::XYMP1:
        einzelmessung();
        break;
    case QvsTaste::ZR:
    case QvsTaste::ZL:
        setAktuellerMP(t == QvsTaste::ZR ? 1 : -1);
        segmentListe();
        break;
    case QvsTaste::Speichern:
        gespeichert_ = segmentSpeichern(segment_);
        if (gespeichert_ && segment_ >= g_.S)
            knopf(QvsTaste::Kalk)->setEnabled(true);
        break;
    case QvsTaste::Laden:
        laden();
        break;
    case QvsTaste::Kalk:
        kalk();
        break;
    case QvsTaste::End:
        ende();
        break;
    case QvsTaste::XYMPNN:
        f_.tastenstatus_ = Anfrage::Schnell;
        f_.tmrKeyPressed_->stop();
        f_.tmrKeyPressed_->start();
        knopf(t)->setChecked(true);
        break;
    case QvsTaste::Anzahl:
        break;
    }
    // A line saved as the mode ended is not modified by the redraw.
    f_.aktualisieren(aktiv() ? -1 : 0);
}

void QvsModus::einzelmessung()
{
    // A press while a measurement runs or its request waits is not taken;
    // during an adaptive point it ends the point.
    f_.messTaste(
        [this] {
            for (QTimer* t : {f_.tmrKeyPressed_, f_.tmrPolling_, f_.tmrJ_, f_.tmrMj_})
                t->stop();
            gespeichert_ = false;
            Warten(0.1, true);
            f_.tastenstatus_ = Anfrage::Einzel;
            f_.tmrPolling_->start();
        },
        true);
}

bool QvsModus::segmentSpeichern(int& k)
{
    // The MP the distance meter added past the segment's end holds nothing
    // until it is measured: it is no part of the segment being saved.
    MPBlock& seg = d_.SegKopf.MPBlock;
    if (app().records.GerKopf.DistoPort.DistoON != 0 && seg.AnzMPs > g_.n && istLeer(d_.SegX.Werte[seg.AnzMPs])
        && istLeer(d_.SegY.Werte[seg.AnzMPs])) {
        --seg.AnzMPs;
        seg.AktMP = std::min(seg.AktMP, seg.AnzMPs);
    }
    if (!g_QVSSegmentVollstaendig(d_)) {
        Warnung(titel(), DicText(3311));
        return false;
    }
    const bool gesichert = segmentDateiSpeichern(k);
    if (k >= g_.S) {
        if (!gesichert) {
            Warnung(titel(), DicText(3311));
            return false;
        }
        const int a = meldungen().msgBox(DicText(3309) + DicText(3310), MsgStil::Question | MsgStil::YesNoCancel,
                                         titel());
        return a == MsgAntwort::Yes || a == MsgAntwort::No;
    }
    // The next segment begins whether or not the file was written: the
    // readings are in the matrices and go into the line.
    ++k;
    gespeichert_ = false;
    textEinpassen(lblAnzSegmente_, QLatin1Char(' ') + QString::number(k) + QStringLiteral(" / ") + QLatin1Char(' ')
                                       + QString::number(g_.S));
    hintergrund(lblAnzSegmente_, HellRot);
    d_.SegKopf.MPBlock.AnzMPs = Integer(g_.n);
    d_.SegKopf.MPBlock.Distanz = g_.n * app().records.GerKopf.MPBlock.MPAbstand;
    g_QVSMessungInit(d_, g_.N);
    segmentListe();
    imgQvs2_->setVisible(false);
    knopf(QvsTaste::Speichern)->setEnabled(false);
    hintergrund(lblAktAnzMPs_, HellRot);
    positionZeigen();
    Warnung(titel(), DicFormat(8421, {QString::number(k)}));
    return false;
}

bool QvsModus::segmentDateiSpeichern(int k)
{
    MessKopf_G& kopf = app().records.GerKopf;
    // Without a base name (the first segment, or its dialog cancelled) the
    // name is asked for: no segment is ever written nowhere.
    if (basis_.isEmpty()) {
        // Where the measurement came from: the segments of a line opened
        // from a file go beside it.
        const QString vorschlag = SpeichernVorschlag(
            kopf.DateiStand.DateiStatus == 0 ? QString() : g_DokumentPfad(), QStringLiteral("*.G"), messOrdner());
        // The folder's straightness files listed, the proposal selected.
        basis_ = DateiAuswahl(vorschlag, g_DateiFilter(), DicText(2045), false);
        if (basis_.isEmpty())
            return false;
    }
    QString name = g_QVSSegmentDateiName(basis_, k);
    d_.SegKopf.FirmaPfad.Pfad = name;
    const int info = dateiInfo() ? dateiInfo()(dateiTitelVon(name)) : FormDateiInfoG::zeigen(dateiTitelVon(name), &f_);
    if (info != 0)
        return false;
    const bool text = einstellungWahr(E::AsciiDatei);
    if (!g_QVS_DateiSpeichern(name, d_, app().records.GerX, app().records.GerY, kopf, app().records.GerDatei, text, app().MassArt)) {
        // A name that cannot be written to is asked for again next time.
        basis_.clear();
        return false;
    }
    f_.setWindowTitle(GDateiBefehle::titel(name));
    return true;
}

bool QvsModus::verbinden(bool yZuerst)
{
    auto achse = [this](bool y) {
        AchsDaten_G& linie = y ? app().records.GerY : app().records.GerX;
        // Every MP of the line gets its joined value: the axis counts them
        // all, also where a loaded file counted fewer.
        MesswerteAufLinie(linie.Werte, g_.N, g_.N);
        return g_QVSSegmenteVerbinden(y ? d_.SegWerteY : d_.SegWerteX, g_.S, g_.o, g_.n, linie);
    };
    return achse(yZuerst) && achse(!yZuerst);
}

void QvsModus::kalk()
{
    if (!gespeichert_)
        gespeichert_ = segmentSpeichern(segment_);
    if (gespeichert_ && verbinden(true))
        beenden(true);
}

void QvsModus::ende()
{
    // 3310 begins on a line of its own; 6009 follows on the same line, as
    // each language sets one sentence after another.
    const QString text = gespeichert_ ? DicText(3309) + DicText(3310) : DicLabelAbstand(DicText(3309), 1) + DicText(6009);
    const int a = meldungen().msgBox(text, MsgStil::Question | MsgStil::YesNoCancel, titel());
    if (a == MsgAntwort::Yes) {
        if (!gespeichert_ && !segmentSpeichern(segment_))
            return;
        gespeichert_ = true;
        if (verbinden(false))
            beenden(true);
    } else if (a == MsgAntwort::No) {
        beenden(false);
    }
}

void QvsModus::laden()
{
    meldungen().beep();
    const QString pfad =
        DateiAuswahl(messOrdner(), g_DateiFilter(), DicText(2044), true);
    if (!pfad.isEmpty()) {
        DateiSatz_G satz;
        MessKopf_G& k = app().records.GerKopf;
        if (g_DateiOeffnen(GerArbeit{.kopf = &k, .datei = &satz}, pfad, "g_QVSDateiLaden")) {
            // A file of another line does not fit the segments: the mode
            // and the measurement stay as they were.
            QvsGeometrie g;
            QString grund;
            if (!g_QVSStartPruefen(g_QVSEinstellungenLesen(), satz.MessKopf_G.MPBlock.AnzMPs, g, &grund)) {
                fehlerBox(grund);
            } else {
                app().records.GerDatei = satz;
                satz.X.nach(app().records.GerX);
                satz.Y.nach(app().records.GerY);
                app().records.GerX.Bereich.LetzterBereich = 0;
                app().records.GerY.Bereich.LetzterBereich = 0;
                k = satz.MessKopf_G;
                k.DateiStand.DateiStatus = 1;
                MesscodeUebernehmen(k.KameraPort.Filter, E::G::Filter);
                if (f_.menue(GMenue::ZQKOnline)->isEnabled())
                    f_.kameraZeigen();
                g_UebernahmeBereinigen(gerArbeit());
                g_DokumentPfadSetzen(pfad);
                starten();
            }
        }
    }
    segmentListe();
}

} // namespace lunqar::ui
