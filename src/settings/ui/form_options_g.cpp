#include "settings/ui/form_options_g.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/offene_fenster.h"
#include "settings/ui/qvs_vorschau_flaeche.h"
#include "straightness/mp_positionen.h"
#include "straightness/ui/form_geradheit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace lunqar::ui {

namespace {

// Left of the text boxes and lists, the width of the labels before them.
constexpr double kSpalte = 2300;

constexpr InstrumentFelder kInstrument{
    GFeld::PortNr, GFeld::XGenau, GFeld::YGenau, GFeld::ZeitMax, GFeld::ZeitMin, "Label6(5)", "Label6(6)"};

} // namespace

FormOptionsG::FormOptionsG(QWidget* parent) : EinstellungsDialog(8000, 5300, parent)
{
    setObjectName(QStringLiteral("FormOptionsG"));
    fensterOffen_ = offenesFenster(MessArt::Geradheit) != nullptr;
    // The counts, lengths and segments hang together: a stored value out of
    // its range (an overlap of 1) is not saved again unseen.
    beimSpeichernAllePruefen();
    aufbauen();
    setCaptions();
    laden();
}

void FormOptionsG::aufbauen()
{
    using namespace GFeld;
    tabLeiste(120, 120, 7695, 4050);
    QWidget* objekt = seiteAnlegen(QStringLiteral("TabMessobjekt"));
    QWidget* geraet = seiteAnlegen(QStringLiteral("TabMessinstrument"));
    QWidget* anzeige = seiteAnlegen(QStringLiteral("TabDisplay"));
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    QWidget* qvs = seiteAnlegen(QStringLiteral("TabQVS"));
    befehleAnlegen(4320, 3600, 5040, 6480);

    // Measuring object: points, length, spacing and the switches beside them.
    QGroupBox* daten = rahmen(objekt, QStringLiteral("FrmObjData"), 120, 60, 7350, 1560);
    const double zeilen[] = {330, 750, 1170};
    beschriftung(daten, QStringLiteral("lblAnzMPs"), 150, zeilen[0], 2100, 255);
    feldAnlegen(AnzMPs, daten, kSpalte, zeilen[0] - 30, 900);
    beschriftung(daten, QStringLiteral("lblDistanz"), 150, zeilen[1], 2100, 255);
    feldAnlegen(Distanz, daten, kSpalte, zeilen[1] - 30, 900);
    beschriftung(daten, QStringLiteral("Label6(9)"), 3250, zeilen[1], 600, 255, QStringLiteral("[mm]"));
    beschriftung(daten, QStringLiteral("LblAeqiDistanz"), 150, zeilen[2], 2100, 255);
    feldAnlegen(AeqDistanz, daten, kSpalte, zeilen[2] - 30, 900);
    beschriftung(daten, QStringLiteral("Label6(10)"), 3250, zeilen[2], 600, 255, QStringLiteral("[mm]"));
    beschriftung(daten, QStringLiteral("LblQVS_Ein"), 4000, zeilen[0], 2700, 255);
    pruefkastenAnlegen(GName::QvsOn, daten, 6800, zeilen[0], 300);
    beschriftung(daten, QStringLiteral("lblBiDirMP"), 4000, zeilen[1], 2700, 255)->hide();
    pruefkastenAnlegen(GName::Bidir, daten, 6800, zeilen[1], 300)->hide();
    beschriftung(daten, QStringLiteral("lblzAequidist"), 4000, zeilen[2], 2700, 255)->hide();
    pruefkastenAnlegen(QStringLiteral("CheckzAquidistant"), daten, 6800, zeilen[2], 300)->hide();

    // Tolerances of X and Y: total, and a value per reference length.
    QGroupBox* tol = rahmen(objekt, QStringLiteral("FrmObjTol"), 120, 1680, 7350, 1800);
    // The reference method and the tolerance reference one under the other:
    // side by side their captions and lists do not fit the frame in every
    // language.
    beschriftung(tol, QStringLiteral("lblRefMeths"), 150, 330, 2400, 255);
    listeAnlegen(GName::RefMeth, tol, 2600, 300, 1300, {{DicText(8161), 0}, {DicText(8162), 1}});
    beschriftung(tol, QStringLiteral("lblBezug"), 150, 720, 2400, 255);
    listeAnlegen(GName::TolBezug, tol, 2600, 690, 2600,
                 {{QStringLiteral("0 - ") + DicText(3027), 0}, {QStringLiteral("1 - ") + DicText(3028), 1},
                  {QStringLiteral("2 - ") + DicText(3026), 2}});
    const int label6[2][5] = {{0, 1, 2, 11, 7}, {12, 3, 4, 14, 8}};
    const int tolFeld[2][3] = {{XGesamt, XWertPro, XProEinheit}, {YGesamt, YWertPro, YProEinheit}};
    for (int a = 0; a < 2; ++a) {
        const double t = 1110 + a * 390;
        const auto l6 = [&](int i) { return QStringLiteral("Label6(%1)").arg(label6[a][i]); };
        beschriftung(tol, l6(0), 150, t, 400, 255, achsLabel(a == 0 ? QStringLiteral("X") : QStringLiteral("Y")));
        feldAnlegen(tolFeld[a][0], tol, 600, t - 30, 1000);
        beschriftung(tol, l6(1), 1650, t, 600, 255, QStringLiteral("[mm]"));
        feldAnlegen(tolFeld[a][1], tol, 2700, t - 30, 1000);
        beschriftung(tol, l6(2), 3750, t, 600, 255, QStringLiteral("[mm]"));
        beschriftung(tol, l6(3), 4450, t, 200, 255, QStringLiteral("/"));
        feldAnlegen(tolFeld[a][2], tol, 4700, t - 30, 1200);
        beschriftung(tol, l6(4), 5950, t, 600, 255, QStringLiteral("[mm]"));
    }

    frmMessen_ = instrumentSeiteAnlegen(geraet, kInstrument);
    anzeigeSeiteAnlegen(anzeige);

    // General texts.
    allgemeineTexteAnlegen(allgemein, {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"}, {Pfad, "lblPfad"},
                                       {Bediener, "lblBediener"}, {Kommentar, "lblKommentar"}},
                           300, 480);

    // Multi-segment set-up and its preview.
    frmMultiSegm_ = rahmen(qvs, QStringLiteral("FrmMultiSegm"), 240, 60, 7335, 1305);
    beschriftung(frmMultiSegm_, QStringLiteral("LblAnzSegment"), 150, 330, 2300, 255);
    feldAnlegen(AnzSegment, frmMultiSegm_, 2500, 300, 700);
    beschriftung(frmMultiSegm_, QStringLiteral("LblAnzMP_Seg"), 150, 780, 2300, 255);
    feldAnlegen(MPSegment, frmMultiSegm_, 2500, 750, 700)->setEnabled(false);
    beschriftung(frmMultiSegm_, QStringLiteral("LblUeberlappung"), 3500, 330, 2300, 255);
    feldAnlegen(Ueberlappung, frmMultiSegm_, 5900, 300, 700);
    rechnenAnlegen(frmMultiSegm_, 3500, 720, 3100, 400);
    lblInfoMessObj_ = beschriftung(qvs, QStringLiteral("LblInfoMessObj"), 240, 1450, 7000, 255);
    // The cells start at 240 / 1900 twips of the page; their columns share the
    // page's width less 550 twips.
    vorschau_ = new QvsVorschauFlaeche(7695 - 550, qvs);
    platzieren(vorschau_, 240, 1800, 7695 - 360, 1850);
}

void FormOptionsG::setCaptions()
{
    using namespace GFeld;
    setWindowTitle(DicLabelWert(2037, DicText(501)));
    const std::tuple<const char*, int, QString> tabTexte[] = {
        {"TabMessobjekt", DicNr(2221), DicText(2226)},
        {"TabMessinstrument", DicNr(2222), DicText(2227)},
        {"TabDisplay", DicNr(2223), DicText(8165)},
        {"TabAllgemein", DicNr(2220), DicText(2225)},
        {"TabQVS", DicNr(3313), DicText(3313)}};
    for (const auto& [key, text, tipp] : tabTexte) {
        const int i = tabs()->indexOf(seite(QString::fromLatin1(key)));
        tabs()->setTabText(i, DicText(text));
        tabs()->setTabToolTip(i, tipp);
    }
    beschriften("FrmObjData", DicText(2206));
    beschriften("lblAnzMPs", DicLabel(3010));
    beschriften("lblDistanz", DicLabel(3000));
    beschriften("LblAeqiDistanz", DicLabel(3046));
    beschriften("FrmObjTol", DicText(2202));
    beschriften("lblBezug", DicLabel(3011));
    beschriften("lblRefMeths", DicLabel(8180));
    instrumentSeiteBeschriften(kInstrument);
    anzeigeSeiteBeschriften();
    allgemeineTexteBeschriften();
    beschriften("FrmMultiSegm", DicText(3300));
    beschriften("LblAnzSegment", DicText(3303));
    feld(AnzSegment)->setToolTip(DicText(3303));
    beschriften("LblAnzMP_Seg", DicText(3304));
    feld(MPSegment)->setToolTip(DicText(3304));
    beschriften("LblUeberlappung", DicText(3305));
    feld(Ueberlappung)->setToolTip(DicText(3305));
    befehl(Rechnen)->setText(DicText(3306));

    const std::pair<const char*, int> listTipps[] = {{GName::TolBezug, DicNr(3037)}, {GName::BpS, DicNr(3024)},
                                                     {GName::Filter, DicNr(3040)}, {GName::Montage, DicNr(3041)},
                                                     {GName::AnzStellen, DicNr(3042)}, {GName::Sfak, DicNr(3043)}};
    for (auto [name, n] : listTipps)
        liste(QString::fromLatin1(name))->setToolTip(DicText(n));
    liste(GName::RefMeth)->setToolTip(DicText(8164));

    // With a measurement open the port belongs to it, and the multi-segment
    // switch cannot change under it.
    if (fensterOffen_) {
        feld(PortNr)->setEnabled(false);
        feld(PortNr)->hide();
        liste(GName::BpS)->setEnabled(false);
        liste(GName::BpS)->hide();
        findChild<QLabel*>(QStringLiteral("lblPortNr"))->hide();
        schalter(GName::QvsOn)->setEnabled(false);
    }
    if (app().MassArt == 1) {
        for (int i = 1; i <= 6; ++i)
            findChild<QLabel*>(QStringLiteral("Label6(%1)").arg(i))->setText(QStringLiteral("[mil]"));
        for (int i = 7; i <= 10; ++i)
            findChild<QLabel*>(QStringLiteral("Label6(%1)").arg(i))->setText(QStringLiteral("[in]"));
    }
}

void FormOptionsG::laden()
{
    using namespace GFeld;
    const int massArt = app().MassArt;
    GGeladen g = gLaden(massArt);
    if (fensterOffen_) {
        const SharedRecords& r = app().records;
        gAusKopf(g, r.GerKopf, r.GerX, r.GerY, massArt);
    }
    arbeit_ = g.arbeit;
    werteSetzen(g.werte);

    findChild<QLabel*>(QStringLiteral("lblBiDirMP"))->setText(DicLabel(3097));
    schalter(GName::Bidir)->setToolTip(DicText(3098));
    findChild<QLabel*>(QStringLiteral("lblBiDirMP"))->show();
    schalter(GName::Bidir)->show();
    findChild<QLabel*>(QStringLiteral("LblQVS_Ein"))->setText(DicLabel(3301));
    schalter(GName::QvsOn)->setToolTip(DicText(3302));
    infoSchreiben();

    if (fensterOffen_) {
        auto* lbl = findChild<QLabel*>(QStringLiteral("lblzAequidist"));
        QAbstractButton* aeq = schalter(QStringLiteral("CheckzAquidistant"));
        lbl->setText(DicText(8166));
        aeq->setToolTip(DicText(3047));
        lbl->show();
        aeq->show();
        const bool gleich = gs_IstAequidistant(app().records.GerKopf) != 0;
        aeq->setEnabled(!gleich);
        aeq->setChecked(gleich);
    }

    frmMessen_->setVisible(schalter(GName::AdaptOn)->isChecked());
    const bool qvsAn = schalter(GName::QvsOn)->isChecked();
    frmMultiSegm_->setEnabled(qvsAn);
    frmMultiSegm_->setVisible(qvsAn);
    qvsVorschau(false);
    if (qvsAn) {
        qvsParameterBerechnen();
        qvsVorschau(true);
    }

    // Nothing changed yet: apply and save wait for a change, as in every
    // settings dialog (the segment plan computed above is no change).
    befehleNachLaden();
    befehl(Rechnen)->setEnabled(true);
    befehl(Abbrechen)->setFocus(Qt::OtherFocusReason);
}

void FormOptionsG::infoSchreiben()
{
    lblInfoMessObj_->setText(DicLabelWert(3080, Format(arbeit_.AktAnzMPs, QStringLiteral("0"))) + QStringLiteral("  /  ")
                             + DicLabelWert(3000, Format(arbeit_.AktDistanz, QStringLiteral("0.0"))));
}

void FormOptionsG::qvsParameterBerechnen()
{
    using namespace GFeld;
    const QvsRechnung r =
        qvsBerechnen(feld(AnzSegment)->text(), feld(Ueberlappung)->text(), feld(AnzMPs)->text());
    // Only counts that can be computed become working values; a point count
    // left rejected in its box does not.
    if (r.gueltig) {
        arbeit_.AktAnzSegment = r.S;
        arbeit_.AktAnzMP_Ueberlappung = r.u;
        arbeit_.AktAnzMPs = r.n;
    }
    infoSchreiben();
    QLineEdit* m = feld(MPSegment);
    m->setText(r.text);
    rot_ = !r.gueltig || !r.ganz;
    // The box only shows a result (it is disabled): black on the colour, not
    // the pale grey of a disabled box, so it reads at a glance. Through its
    // palette: a style sheet would give it a type of its own.
    QPalette pal = m->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, rot_ ? QColor(255, 0, 0) : QColor(0, 255, 0));
        pal.setColor(g, QPalette::Text, Qt::black);
    }
    m->setPalette(pal);
    if (!rot_)
        arbeit_.AktAnzMP_Segment = static_cast<int>(r.q);
    knoepfeNachStand();
}

void FormOptionsG::qvsVorschau(bool mitSegmenten)
{
    const QvsVorschau v = lunqar::qvsVorschau(arbeit_.AktAnzMPs, arbeit_.AktAnzSegment, arbeit_.AktAnzMP_Segment,
                                      arbeit_.AktAnzMP_Ueberlappung, mitSegmenten);
    vorschau_->setVorschau(v);
    if (v.warnung) {
        app().MsgTitel = DicText(8025);
        app().MsgText = DicText(8168);
        Warnung(app().MsgTitel, app().MsgText);
    }
}

void FormOptionsG::rechnen()
{
    qvsParameterBerechnen();
    qvsVorschau(true);
}

bool FormOptionsG::hatPruefung(int index) const
{
    return gHatPruefung(index);
}

bool FormOptionsG::feldPruefen(int index, bool mitFolgen)
{
    QLineEdit* e = feld(index);
    if (!e || !gHatPruefung(index))
        return true;
    QMap<int, QString> felder;
    for (int i : {GFeld::ZeitMax, GFeld::ZeitMin})
        felder[i] = feld(i)->text();
    GArbeitswerte probe = arbeit_;
    QString text = e->text();
    const PruefFolge f = gFeldPruefen(index, text, mitFolgen ? arbeit_ : probe, felder, app().MassArt);
    e->setText(text);
    if (mitFolgen && f.angenommen)
        for (const auto& [i, t] : f.setzen)
            feld(i)->setText(t);
    return f.angenommen;
}

bool FormOptionsG::speichernAnbieten() const
{
    // While the segment count or the overlap is edited the plan is not
    // computed yet: apply and OK wait until the box is left. A plan that does
    // not add up cannot be stored while the mode is on. In any other box a
    // press of either checks the entry first.
    if (feld(GFeld::AnzSegment)->hasFocus() || feld(GFeld::Ueberlappung)->hasFocus())
        return false;
    return !(rot_ && schalter(GName::QvsOn)->isChecked());
}

void FormOptionsG::feldVerlassen(int index, bool angenommen)
{
    if (angenommen && (index == GFeld::AnzMPs || index == GFeld::Distanz || index == GFeld::AeqDistanz))
        infoSchreiben();
    // The points per segment follow every count they hang on, the line's
    // points too: a new count never leaves the old plan standing. The line's
    // points only compute the plan again; the preview and its warning follow
    // the segment counts and the compute key, not every pass through the box.
    if (!angenommen || !schalter(GName::QvsOn)->isChecked())
        return;
    if (index == GFeld::AnzSegment || index == GFeld::Ueberlappung)
        rechnen();
    else if (index == GFeld::AnzMPs)
        qvsParameterBerechnen();
}

void FormOptionsG::geklickt(const QString& name, bool an)
{
    if (name == QLatin1String(GName::AdaptOn)) {
        frmMessen_->setVisible(an);
    } else if (name == QLatin1String(GName::QvsOn)) {
        frmMultiSegm_->setVisible(an);
        frmMultiSegm_->setEnabled(an);
        // The set-up is computed at once, so the box and the buttons show
        // whether it can be stored.
        if (an)
            rechnen();
        else
            qvsVorschau(false);
    } else if (name == QLatin1String("CheckzAquidistant")) {
        gs_MPPositionenSetzen(app().records.GerKopf);
    }
}

bool FormOptionsG::speichernPruefen()
{
    using namespace GFeld;
    // The stored plan adds up: AnzMPs = S·m − (S−1)·u, m computed once more
    // from what the boxes hold now. With the mode off the plan waits unused:
    // m follows where it comes out whole (else speichern stores no plan),
    // and ticking the mode computes it again before it can be stored.
    const QvsRechnung r =
        qvsBerechnen(feld(AnzSegment)->text(), feld(Ueberlappung)->text(), feld(AnzMPs)->text());
    if (!schalter(GName::QvsOn)->isChecked()) {
        if (r.gueltig && r.ganz)
            feld(MPSegment)->setText(r.text);
        return true;
    }
    qvsParameterBerechnen();
    if (!rot_)
        return true;
    Warnung(DicText(8025), DicFormat(8600, {QString::number(r.n), QString::number(r.S), QString::number(r.u), r.text}));
    tabs()->setCurrentWidget(seite(QStringLiteral("TabQVS")));
    feld(AnzSegment)->setFocus(Qt::OtherFocusReason);
    return false;
}

bool FormOptionsG::speichern()
{
    using namespace GFeld;
    const int massArt = app().MassArt;
    // The plan's counts hold only together (AnzMPs = S·m − (S−1)·u). With
    // the mode off, a plan whose m does not come out whole is stored as
    // none: its three counts leave the file.
    const QvsRechnung r =
        qvsBerechnen(feld(AnzSegment)->text(), feld(Ueberlappung)->text(), feld(AnzMPs)->text());
    const bool keinPlan = !schalter(GName::QvsOn)->isChecked() && !(r.gueltig && r.ganz);
    const QStringList plan = {QString::fromLatin1(E::G::AnzSegment.schluessel),
                              QString::fromLatin1(E::G::AnzMP_Segment.schluessel),
                              QString::fromLatin1(E::G::AnzMP_Ueberlappung.schluessel)};
    const auto zeilen = [&](const DialogWerte& x) {
        std::vector<ProfilEintrag> z = zeilenBilden(x, gSpeicherTabelle(), fensterOffen_, massArt);
        for (ProfilEintrag& e : z)
            e.entfernen = keinPlan && plan.contains(e.schluessel, Qt::CaseInsensitive);
        return z;
    };
    if (!schreiben(zeilen, plan + QStringList{QString::fromLatin1(E::G::AnzMPs.schluessel),
                                              QString::fromLatin1(E::G::QVS_ON.schluessel)}))
        return false;
    // Only what is stored reaches the open measurement.
    if (fensterOffen_) {
        gMessungAnwenden(werte(), massArt, [] {
            if (FormGeradheit* f = FormGeradheit::offen())
                f->zOffsetAusblenden();
        });
    }
    return true;
}

} // namespace lunqar::ui
