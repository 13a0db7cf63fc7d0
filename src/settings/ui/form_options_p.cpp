/*
 * Builds and runs the settings dialog shared by parallelism and squareness. The constructor picks
 * the kind, notes whether the shared measuring window is open, then builds five tabs, captions
 * them and loads the values. Loading starts from the stored values and, with the window open,
 * overlays values taken from the current work, which arbeit() supplies on each call. Field checks
 * pass the two time fields along and may set other fields on acceptance; saving writes the rows
 * first and applies them to the open measurement only when that succeeded.
 */
#include "settings/ui/form_options_p.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/offene_fenster.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_linienspeicher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace lunqar::ui {

namespace {

// Field indices and label names handed to both instrumentSeiteAnlegen and
// instrumentSeiteBeschriften; the two labels named here are among those setCaptions switches to
// [mil] for MassArt 1.
constexpr InstrumentFelder kInstrument{
    PFeld::PortNr, PFeld::XGenau, PFeld::YGenau, PFeld::ZeitMax, PFeld::ZeitMin, "Label6(14)", "Label6(15)"};

} // namespace

// A static callable that defaults to parArbeit() and can be replaced through the returned
// reference; each arbeit()() call fetches the work anew.
std::function<ParArbeit()>& FormOptionsP::arbeit()
{
    static std::function<ParArbeit()> f = [] { return parArbeit(); };
    return f;
}

FormOptionsP::FormOptionsP(QWidget* parent) : EinstellungsDialog(8000, 5900, parent)
{
    setObjectName(QStringLiteral("FormOptionsP"));
    // Any current kind other than squareness, parallelism included, gives parallelism.
    art_ = app().AktMessArt == MessArt::Rechtwinkligkeit ? MessArt::Rechtwinkligkeit : MessArt::Parallelitaet;
    // Parallelism and squareness share one measuring window.
    fensterOffen_ = offenesFenster(MessArt::Parallelitaet) != nullptr
                    || offenesFenster(MessArt::Rechtwinkligkeit) != nullptr;
    aufbauen();
    setCaptions();
    laden();
}

void FormOptionsP::aufbauen()
{
    using namespace PFeld;
    // Pages are found by name later, so their order here only sets the order of the tabs.
    tabLeiste(120, 120, 7695, 4650);
    QWidget* objekt = seiteAnlegen(QStringLiteral("TabMessobjekt"));
    QWidget* geraet = seiteAnlegen(QStringLiteral("TabMessinstrument"));
    QWidget* penta = seiteAnlegen(QStringLiteral("TabPenta"));
    QWidget* anzeige = seiteAnlegen(QStringLiteral("TabDisplay"));
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    befehleAnlegen(4920, 3600, 5040, 6480);

    // Base line and measuring lines: points and length of each; the
    // bidirectional and equidistance switches under them.
    QGroupBox* daten = rahmen(objekt, QStringLiteral("FrmObjData"), 120, 60, 7350, 1380);
    // The unit of the lengths stands beside the first of them: above the
    // column it would cross the frame line of the box.
    beschriftung(daten, QStringLiteral("Label6(10)"), 6420, 390, 600, 255, QStringLiteral("[mm]"));
    // Each row is a name label, a count field, a distance field and the top coordinate. k numbers
    // the lblAnzMPs(k) and lblDistanz(k) captions: 0 for the base line, 1 for the measuring line,
    // as setCaptions's loop expects.
    const std::tuple<const char*, int, int, double> linien[] = {{"lblBezugsLinie", BasisAnz, BasisDistanz, 390},
                                                                {"lblMesslinie", MessAnz, MessDistanz, 720}};
    int k = 0;
    for (auto [name, anz, dist, t] : linien) {
        // A line's name and its point count read as two captions: a gap
        // between them in every language.
        beschriftung(daten, QString::fromLatin1(name), 150, t, 1700, 255);
        beschriftung(daten, QStringLiteral("lblAnzMPs(%1)").arg(k), 1950, t, 1550, 255);
        feldAnlegen(anz, daten, 3500, t - 30, 600);
        beschriftung(daten, QStringLiteral("lblDistanz(%1)").arg(k), 4250, t, 1150, 255);
        feldAnlegen(dist, daten, 5450, t - 30, 900);
        ++k;
    }
    // Both rows start hidden: laden shows the bidirectional row always and the equidistance row
    // only with the window open.
    beschriftung(daten, QStringLiteral("lblBiDirMP"), 150, 1050, 2900, 255)->hide();
    pruefkastenAnlegen(PName::Bidir, daten, 3100, 1050, 300)->hide();
    beschriftung(daten, QStringLiteral("lblzAequidist"), 3700, 1050, 2900, 255)->hide();
    // This switch is known only by this literal name; laden and geklickt use the same string.
    pruefkastenAnlegen(QStringLiteral("CheckzAquidistant"), daten, 6700, 1050, 300)->hide();

    // Tolerances: per line kind X and Y total, per length and its reference
    // length; then the parallelism (squareness) tolerance of X and Y.
    QGroupBox* tol = rahmen(objekt, QStringLiteral("FrmObjTol"), 120, 1480, 7350, 2780);
    beschriftung(tol, QStringLiteral("lblBezug"), 150, 270, 1800, 255);
    listeAnlegen(PName::TolBezug, tol, 2000, 240, 2600,
                 {{QStringLiteral("0 - ") + DicText(3027), 0}, {QStringLiteral("1 - ") + DicText(3028), 1},
                  {QStringLiteral("2 - ") + DicText(3026), 2}});
    beschriftung(tol, QStringLiteral("Label6(12)"), 2300, 560, 1000, 255, QStringLiteral("[mm]"));
    beschriftung(tol, QStringLiteral("Label6(13)"), 3900, 560, 1000, 255, QStringLiteral("[mm]"));
    beschriftung(tol, QStringLiteral("Label6(11)"), 5600, 560, 1000, 255, QStringLiteral("[mm]"));
    // Rows start at 820 and move down 300 per axis: base X 820, base Y 1120, measuring X 1420,
    // measuring Y 1720, then the parallel caption at 2020 and its fields at 2320.
    double t = 820;
    for (auto [name, erstes] : {std::pair{"lblTolBezugslinie", TolBasis}, {"lblTolMesslinie", TolMess}}) {
        beschriftung(tol, QString::fromLatin1(name), 150, t, 1700, 255);
        for (int a = 0; a < 2; ++a) {
            beschriftung(tol, QStringLiteral("lblTolAchse%1_%2").arg(erstes).arg(a), 1950, t, 350, 255,
                         achsLabel(a == 0 ? QStringLiteral("X") : QStringLiteral("Y")));
            // Index layout: erstes + 3 * axis + column. For the measuring line, Y takes TolMess +
            // 3 to TolMess + 5, so each line kind needs six consecutive field indices.
            feldAnlegen(erstes + 3 * a, tol, 2300, t - 30, 1200);
            feldAnlegen(erstes + 3 * a + 1, tol, 3900, t - 30, 1200);
            beschriftung(tol, QStringLiteral("lblTolPro%1_%2").arg(erstes).arg(a), 5250, t, 300, 255,
                         QStringLiteral("/"));
            feldAnlegen(erstes + 3 * a + 2, tol, 5600, t - 30, 1200);
            t += 300;
        }
    }
    beschriftung(tol, QStringLiteral("lblTolParallel"), 150, t, 3400, 255);
    t += 300;
    beschriftung(tol, QStringLiteral("lblTolParX"), 1950, t, 350, 255, achsLabel(QStringLiteral("X")));
    feldAnlegen(ParallelX, tol, 2300, t - 30, 1200);
    beschriftung(tol, QStringLiteral("lblTolParY"), 3600, t, 300, 255, achsLabel(QStringLiteral("Y")));
    feldAnlegen(ParallelY, tol, 3900, t - 30, 1200);

    // The frame is kept so that the AdaptOn switch can show or hide it.
    frmMessen_ = instrumentSeiteAnlegen(geraet, kInstrument);

    // Pentaprism: its error with the measuring plane, and the set-up's
    // direction of travel.
    QGroupBox* fp = rahmen(penta, QStringLiteral("FrmPenta"), 240, 120, 7210, 1500);
    beschriftung(fp, QStringLiteral("lblPrisma(0)"), 150, 390, 2800, 255);
    feldAnlegen(Penta, fp, 3000, 360, 900);
    beschriftung(fp, QStringLiteral("lblPrismaEinheit"), 3950, 390, 300, 255, QStringLiteral("\""));
    beschriftung(fp, QStringLiteral("lblPrisma(1)"), 150, 900, 2800, 255);
    optionAnlegen(PName::EbeneX, fp, 3000, 900, 900, 255, QStringLiteral("X"));
    optionAnlegen(PName::EbeneY, fp, 4000, 900, 900, 255, QStringLiteral("Y"));
    QGroupBox* aufbau = rahmen(penta, QStringLiteral("FrmAufbau"), 240, 1740, 7210, 1500);
    beschriftung(aufbau, QStringLiteral("lblPrisma(4)"), 150, 390, 2800, 255);
    optionAnlegen(PName::Ccw, aufbau, 3000, 390, 900, 255, QStringLiteral("CCW"));
    optionAnlegen(PName::Cw, aufbau, 4000, 390, 900, 255, QStringLiteral("CW"));
    // Height 600 with word wrap leaves room for a hint of several lines.
    QLabel* hinweis = beschriftung(aufbau, QStringLiteral("lblPrisma(5)"), 150, 780, 6900, 600);
    hinweis->setWordWrap(true);

    anzeigeSeiteAnlegen(anzeige);

    allgemeineTexteAnlegen(allgemein, {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"}, {Pfad, "lblPfad"},
                                       {Bediener, "lblBediener"}, {Kommentar, "lblKommentar"}},
                           300, 480);
}

void FormOptionsP::setCaptions()
{
    using namespace PFeld;
    // The title names the kind chosen in the constructor.
    setWindowTitle(DicLabelWert(2037, ArtName(art_)));
    const std::tuple<const char*, int, int> tabTexte[] = {
        {"TabAllgemein", DicNr(2220), DicNr(2225)}, {"TabMessobjekt", DicNr(2221), DicNr(2226)},
        {"TabMessinstrument", DicNr(2222), DicNr(2227)}, {"TabPenta", DicNr(2235), DicNr(2236)},
        {"TabDisplay", DicNr(2223), DicNr(2228)}};
    for (const auto& [key, text, tipp] : tabTexte) {
        const int i = tabs()->indexOf(seite(QString::fromLatin1(key)));
        tabs()->setTabText(i, DicText(text));
        tabs()->setTabToolTip(i, DicText(tipp));
    }
    beschriften("FrmObjData", DicText(2206));
    beschriften("lblBezugsLinie", DicLabel(3086));
    beschriften("lblMesslinie", DicLabel(3087));
    for (int i = 0; i < 2; ++i) {
        // Names built the same way as in aufbauen; the Latin-1 temporary lives until the end of
        // the statement, long enough for the call.
        beschriften(QStringLiteral("lblAnzMPs(%1)").arg(i).toLatin1().constData(), DicLabel(3010));
        beschriften(QStringLiteral("lblDistanz(%1)").arg(i).toLatin1().constData(), DicLabel(3000));
    }
    beschriften("FrmObjTol", DicText(2202));
    beschriften("lblTolBezugslinie", DicLabel(3086));
    beschriften("lblTolMesslinie", DicLabel(3087));
    // The tolerance caption differs by kind; the fields stay the same.
    beschriften("lblTolParallel", art_ == MessArt::Parallelitaet ? DicLabel(3088) : DicLabel(3091));
    beschriften("lblBezug", DicLabel(3011));
    instrumentSeiteBeschriften(kInstrument);
    beschriften("FrmPenta", DicText(2200));
    beschriften("FrmAufbau", DicText(3105));
    beschriften("lblPrisma(0)", DicLabel(3093));
    beschriften("lblPrisma(1)", DicLabel(3104), DicLabel(3106));
    beschriften("lblPrisma(4)", DicLabel(3105), DicLabel(3107));
    beschriften("lblPrisma(5)", DicLabel(3108), DicLabel(3107));
    anzeigeSeiteBeschriften();
    allgemeineTexteBeschriften();

    const std::pair<const char*, int> listTipps[] = {{PName::TolBezug, DicNr(3037)}, {PName::BpS, DicNr(3024)},
                                                     {PName::Filter, DicNr(3040)}, {PName::Montage, DicNr(3041)},
                                                     {PName::AnzStellen, DicNr(3042)}, {PName::Sfak, DicNr(3043)}};
    for (auto [name, n] : listTipps)
        liste(QString::fromLatin1(name))->setToolTip(DicText(n));

    // With a measurement open the port belongs to it.
    if (fensterOffen_) {
        // Disabled as well as hidden, so feldPruefen accepts the port field without checking it.
        feld(PortNr)->setEnabled(false);
        feld(PortNr)->hide();
        liste(PName::BpS)->setEnabled(false);
        liste(PName::BpS)->hide();
        findChild<QLabel*>(QStringLiteral("lblPortNr"))->hide();
    }
    // For MassArt 1 the lengths read [in] and the tolerances and instrument values [mil];
    // otherwise the [mm] set in aufbauen stays.
    if (app().MassArt == 1) {
        for (int i : {10, 11})
            findChild<QLabel*>(QStringLiteral("Label6(%1)").arg(i))->setText(QStringLiteral("[in]"));
        for (int i = 12; i <= 15; ++i)
            findChild<QLabel*>(QStringLiteral("Label6(%1)").arg(i))->setText(QStringLiteral("[mil]"));
    }
}

void FormOptionsP::laden()
{
    DialogWerte w = pLaden(art_, app().MassArt);
    if (fensterOffen_) {
        // The overlay replaces stored values with those of the open measurement.
        const ParArbeit a = arbeit()();
        pAusKopf(w, a, app().MassArt);
    }
    werteSetzen(w);
    // The bidirectional row gets its texts and is shown only after werteSetzen.
    findChild<QLabel*>(QStringLiteral("lblBiDirMP"))->setText(DicLabel(3097));
    schalter(PName::Bidir)->setToolTip(DicText(3098));
    findChild<QLabel*>(QStringLiteral("lblBiDirMP"))->show();
    schalter(PName::Bidir)->show();
    if (fensterOffen_) {
        auto* lbl = findChild<QLabel*>(QStringLiteral("lblzAequidist"));
        QAbstractButton* aeq = schalter(QStringLiteral("CheckzAquidistant"));
        lbl->setText(DicText(8166));
        aeq->setToolTip(DicText(3047));
        lbl->show();
        aeq->show();
        // If the points are already equidistant the switch is checked and locked; otherwise it is
        // unchecked and the user can turn it on.
        const bool gleich = p_IstAequidistant(*arbeit()().kopf);
        aeq->setEnabled(!gleich);
        aeq->setChecked(gleich);
    }
    // Visibility follows the loaded AdaptOn state, as geklickt does on a click.
    frmMessen_->setVisible(schalter(PName::AdaptOn)->isChecked());
    befehleNachLaden();
    befehl(Abbrechen)->setFocus(Qt::OtherFocusReason);
}

bool FormOptionsP::hatPruefung(int index) const
{
    return pHatPruefung(index);
}

bool FormOptionsP::feldPruefen(int index, bool mitFolgen)
{
    QLineEdit* e = feld(index);
    // Accepted without checking when the field does not exist, has no check or is disabled, for
    // example the hidden port field.
    if (!e || !pHatPruefung(index) || !e->isEnabled())
        return true;
    QMap<int, QString> felder;
    for (int i : {PFeld::ZeitMax, PFeld::ZeitMin})
        felder[i] = feld(i)->text();
    QString text = e->text();
    const PruefFolge f = pFeldPruefen(index, text, felder, app().MassArt);
    // The text pFeldPruefen may have changed is written back even when it is rejected.
    e->setText(text);
    // Values for other fields are written only when asked for and only when the entry was
    // accepted.
    if (mitFolgen && f.angenommen)
        for (const auto& [i, t] : f.setzen)
            feld(i)->setText(t);
    return f.angenommen;
}

void FormOptionsP::geklickt(const QString& name, bool an)
{
    if (name == QLatin1String(PName::AdaptOn))
        frmMessen_->setVisible(an);
    else if (name == QLatin1String("CheckzAquidistant"))
        p_MPPositionenSetzen(*arbeit()().kopf);
}

bool FormOptionsP::speichern()
{
    // Read once so the rows and the applied values use the same unit system.
    const int massArt = app().MassArt;
    if (!schreiben([&](const DialogWerte& x) { return pZeilen(x, art_, fensterOffen_, massArt); }))
        return false;
    // Only what is stored reaches the open measurement.
    if (fensterOffen_) {
        // A fresh work is fetched, so values stored this time reach the measurement that is open
        // now.
        ParArbeit a = arbeit()();
        pMessungAnwenden(a, werte(), massArt);
    }
    return true;
}

} // namespace lunqar::ui
