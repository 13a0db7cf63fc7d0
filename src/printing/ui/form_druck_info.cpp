/*
 * Shows the modal dialog opened before each of the four protocols (straightness, statistics,
 * parallelism and position). It shows the header's texts and print switches, writes the user's
 * changes back into the record header and then runs the print callback. DruckInfoFelder holds
 * pointers into the header. A druckInfoFelder overload builds them for each header kind, so one
 * dialog class edits G, P and O headers alike. The fields are filled at the first show. The Print
 * button checks that some diagram or table is ticked, writes every field back, sets the modified
 * mark when something changed and calls drucken_. Each subclass binds a callback that opens a
 * DruckAusgabe for one run and calls its protocol.
 */
#include "printing/ui/form_druck_info.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"
#include "printing/seitenrahmen.h"
#include "printing/ui/druck_ausgabe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lunqar::ui {

namespace {

// Design positions are in twips; the dialogs keep their design size.
int tw(int twips)
{
    // Design units to pixels, rounded: (1700 + 7) / 15 = 113 px.
    return (twips + 7) / 15;
}

QRect twRect(int x, int y, int w, int h)
{
    return QRect(tw(x), tw(y), tw(w), tw(h));
}

bool an(Integer schalter)
{
    // Any nonzero value counts as ticked.
    return schalter != 0;
}

Integer schalter(const QCheckBox* c)
{
    // A ticked box is stored as -1 and a cleared one as 0.
    return c->isChecked() ? -1 : 0;
}

} // namespace

// Statistics also uses a G header; only straightness passes true, so only it gets the modified
// mark.
FormDruckInfo::FormDruckInfo(Art art, MessKopf_G& kopf, const QString& dateiTitel, std::function<void()> drucken,
                             QWidget* parent)
    : FormDruckInfo(art, druckInfoFelder(kopf, art == Art::Geradheit), dateiTitel,
                    art == Art::Geradheit ? DicText(501) : DicText(506), std::move(drucken), parent)
{
}

FormDruckInfo::FormDruckInfo(Art art, const DruckInfoFelder& felder, const QString& dateiTitel,
                             const QString& titel, std::function<void()> drucken, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , art_(art)
    , f_(felder)
    , dateiTitel_(dateiTitel)
    , drucken_(std::move(drucken))
{
    // These arrays and those in bauen are indexed by Art's value, so their order has to follow the
    // enum's.
    static const char* const masken[] = {"*.G", "-.-", "*.P", "*.O"};
    maske_ = QString::fromLatin1(masken[static_cast<int>(art_)]);
    bauen(titel);
}

void FormDruckInfo::bauen(const QString& titel)
{
    const bool g = art_ == Art::Geradheit;
    const bool p = art_ == Art::Parallel;
    const bool o = art_ == Art::Position;
    static const char* const namen[] = {"FormDruckInfoG", "FormDruckInfoGS", "FormDruckInfoP", "FormDruckInfoO"};
    setObjectName(QString::fromLatin1(namen[static_cast<int>(art_)]));
    setModal(true);
    setWindowTitle(DicLabelWert(3068, titel));
    QFont dialogSchrift(QStringLiteral("Arial"));
    dialogSchrift.setPointSizeF(9);
    setFont(dialogSchrift);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
    const QSize groesse[] = {QSize(tw(7200), tw(3480)), QSize(tw(7110), tw(3375)), QSize(tw(7125), tw(3750)),
                             QSize(tw(7125), tw(3420))};
    setFixedSize(groesse[static_cast<int>(art_)]);

    auto* rahmen = new QFrame(this);
    rahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Set after setFixedSize, so the raised frame covers the whole dialog.
    rahmen->setGeometry(rect());

    QFont labelSchrift(QStringLiteral("Arial"));
    labelSchrift.setPointSizeF(8.25);
    labelSchrift.setBold(true);
    QFont wertSchrift = dialogSchrift;
    if (art_ == Art::Statistik || o) {
        wertSchrift = QFont(QStringLiteral("MS Sans Serif"));
        wertSchrift.setPointSizeF(8.25);
        wertSchrift.setBold(o);
    }

    // The labels take the room left of the value column, which stands at
    // 1700: at 1440 the labels of most languages would be cut.
    auto label = [&](const char* name, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, rahmen);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(labelSchrift);
        l->setGeometry(twRect(x, y, w, 255));
        return l;
    };
    label("lblBezeichnung", DicLabel(3044), 180, 360, 1500);
    label("lblMessart", DicLabel(3048), 180, 720, 1500);
    label("lblPfad", DicLabel(3050), 180, 1080, 1500);
    label("lblDatei", DicLabel(3055), 180, 1440, 1500);
    // Right-aligned, a few pixels short of the print stamp beside it.
    label("lblPrint", DicLabel(3051), 3600, 1440, 1150)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label("lblBediener", DicLabel(3008), 180, 1800, 1500);
    label("lblKommentar", DicLabel(3009), 180, 2160, 1500);
    label("lblDiagramm", DicLabel(3017), 180, 2520, 1590)
        ->setToolTip(DicText(8112));
    label("lblTabelle", DicLabel(3018), 180, 2880, 1590)
        ->setToolTip(DicText(8113));

    // Each text field starts 40 units above its label's row and is taller than the label.
    const int textY[3] = {320, 1760, 2120};
    for (int i = 0; i < 3; ++i) {
        text_[i] = new QLineEdit(rahmen);
        text_[i]->setObjectName(QStringLiteral("TextDateiInfo(%1)").arg(i));
        text_[i]->setFont(wertSchrift);
        text_[i]->setGeometry(twRect(1700, textY[i], 5240, 310));
        // Any edit marks the dialog changed; erstesZeichnen clears the mark after its own filling.
        connect(text_[i], &QLineEdit::textChanged, this, [this] { geaendert_ = true; });
    }
    const QRect infoRect[4] = {twRect(1700, 680, 5240, 310), twRect(1700, 1040, 5240, 310),
                               twRect(1700, 1400, 1890, 310), twRect(4830, 1400, 2110, 310)};
    for (int i = 0; i < 4; ++i) {
        info_[i] = new QLabel(rahmen);
        info_[i]->setObjectName(QStringLiteral("lblDateiInfo(%1)").arg(i));
        info_[i]->setFont(wertSchrift);
        info_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        info_[i]->setGeometry(infoRect[i]);
    }
    // The check boxes stand a little right of the text fields' column: the
    // longest labels ("Valeurs mesurées :") reach it.
    constexpr int kBoxX = 1845;
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        // The position protocol gets one box, captioned "X/Y" in slot 0. The second diagram slot
        // is not created for it, which is why later loops test diagramm_[i].
        if (!o || i == 0) {
            diagramm_[i] = new QCheckBox(o ? QStringLiteral("X/Y") : name, rahmen);
            diagramm_[i]->setObjectName(o ? QStringLiteral("CheckDiagramm") : QStringLiteral("CheckDiagramm(%1)").arg(i));
            // The one XY box is wide enough for its caption in this style.
            diagramm_[i]->setGeometry(o ? twRect(kBoxX, 2520, 900, 260)
                                        : twRect(i == 0 ? kBoxX : kBoxX + 480, 2520, 495, 255));
            connect(diagramm_[i], &QCheckBox::clicked, this, [this] { geaendert_ = true; });
        }
        tabelle_[i] = new QCheckBox(name, rahmen);
        tabelle_[i]->setObjectName(QStringLiteral("CheckTabelle(%1)").arg(i));
        tabelle_[i]->setGeometry(twRect(i == 0 ? kBoxX : kBoxX + 480, 2880, 495, 255));
        connect(tabelle_[i], &QCheckBox::clicked, this, [this] { geaendert_ = true; });
    }
    // Only the parallelism dialog has the measuring-lines row, which is why its buttons sit lower
    // than in the others.
    if (p) {
        // Text 6034 of the other dialogs' numbering names a date message in
        // this dictionary; the row takes the words for measuring lines.
        label("lblMesslinien", DicLabel(3087), 180, 3240, 1590)
            ->setToolTip(DicText(8114));
        messlinien_ = new QCheckBox(DicText(500), rahmen);
        messlinien_->setObjectName(QStringLiteral("CheckMesslinien"));
        // In the boxes' column, clear of the Spanish "Líneas de medición :",
        // and short of the buttons: "Archivo de medición" ends a few pixels
        // before Print.
        messlinien_->setGeometry(twRect(kBoxX, 3240, 3890 - kBoxX, 250));
    }
    const int knopfText[2] = {DicNr(3052), DicNr(3053)};
    for (int i = 0; i < 2; ++i) {
        knopf_[i] = new QPushButton(DicText(knopfText[i]), rahmen);
        knopf_[i]->setObjectName(QStringLiteral("CommandDruckAbbrechen(%1)").arg(i));
        if (p)
            knopf_[i]->setGeometry(twRect(i == 0 ? 3900 : 5460, 3120, 1480, 380));
        else
            knopf_[i]->setGeometry(twRect(i == 0 ? 3720 : 5400, 2760, 1575, 375));
        // Index 0 is Print and index 1 is Cancel.
        connect(knopf_[i], &QPushButton::clicked, this, [this, i] { knopfGedrueckt(i); });
    }
    // Enter prints.
    knopf_[0]->setDefault(true);
    (void)g;
}

void FormDruckInfo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (erstesMal_)
        erstesZeichnen();
}

void FormDruckInfo::erstesZeichnen()
{
    // Runs once: knopfGedrueckt calls it as well, and a second run would overwrite what the user
    // typed.
    if (!erstesMal_)
        return;
    erstesMal_ = false;
    text_[0]->setText(f_.bezeichnung->text());
    info_[0]->setText(f_.messart->voll());
    // A stored path wider than the row shows the row in a smaller type.
    if (f_.pfad) {
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSizeF(9);
        // The path is measured in 9 pt Arial against the row's width; a wider one switches the row
        // to 7 pt bold.
        if (QFontMetricsF(arial).horizontalAdvance(f_.pfad->voll()) > info_[1]->width()) {
            QFont klein = info_[1]->font();
            klein.setPointSizeF(7);
            klein.setBold(true);
            info_[1]->setFont(klein);
        }
    }
    // Statistics shows "-.-". The others show the file title, or their mask for a measurement with
    // no title.
    if (art_ == Art::Statistik)
        info_[1]->setText(QStringLiteral("-.-"));
    else
        info_[1]->setText(dateiTitel_.isEmpty() ? maske_ : dateiTitel_);
    info_[2]->setText(f_.datum->voll());
    info_[3]->setText(ZeitStempel());
    text_[1]->setText(f_.bediener->text());
    text_[2]->setText(f_.kommentar->text());
    for (int i = 0; i < 2; ++i) {
        if (diagramm_[i])
            diagramm_[i]->setChecked(an(*f_.diagramm[i]));
        tabelle_[i]->setChecked(an(*f_.tabelle[i]));
    }
    if (messlinien_)
        messlinien_->setChecked(an(*f_.messlinien));
    // Cleared after filling, so only the user's own changes set the modified mark.
    geaendert_ = false;
}

void FormDruckInfo::knopfGedrueckt(int index)
{
    if (index != 0) {
        done(QDialog::Rejected);
        return;
    }
    erstesZeichnen();
    // With no diagram and no table ticked the run would print nothing at
    // all: the user is told so and can tick one or cancel.
    bool etwas = false;
    for (int i = 0; i < 2; ++i)
        etwas = etwas || (diagramm_[i] && diagramm_[i]->isChecked()) || tabelle_[i]->isChecked();
    if (!etwas) {
        meldungen().msgBox(DicText(8667), MsgStil::Information, windowTitle());
        return;
    }
    // Nothing is written back before the check passes, and Cancel writes nothing at all.
    f_.bezeichnung->bearbeitet(text_[0]->text());
    f_.bediener->bearbeitet(text_[1]->text());
    f_.kommentar->bearbeitet(text_[2]->text());
    for (int i = 0; i < 2; ++i) {
        if (diagramm_[i])
            *f_.diagramm[i] = schalter(diagramm_[i]);
    }
    for (int i = 0; i < 2; ++i)
        *f_.tabelle[i] = schalter(tabelle_[i]);
    if (messlinien_)
        *f_.messlinien = schalter(messlinien_);
    // The mark is set only where the header has one and the user changed a text or a box.
    if (f_.geaendert && geaendert_)
        *f_.geaendert = -1;
    // The parallelism protocol keeps the pointer as it is.
    const bool sanduhr = art_ != Art::Parallel;
    // The wait cursor is set for every kind but parallelism and restored after the callback
    // returns.
    if (sanduhr)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (drucken_)
        drucken_();
    if (sanduhr)
        QApplication::restoreOverrideCursor();
    // Accepted after the callback, whatever the run returned.
    done(QDialog::Accepted);
}

void FormDruckInfo::reject()
{
    // Escape and the close button take the same path as Cancel.
    knopfGedrueckt(1);
}

// ---------------------------------------------------------------------------

bool g_ProtokollDruckenAusgabe(QWidget* parent, const QString& dateiTitel)
{
    // One output per run; it is destroyed at return, which aborts an output that was left
    // unfinished.
    DruckAusgabe ausgabe(parent);
    return g_ProtokollDrucken(ausgabe, dateiTitel);
}

FormDruckInfoG::FormDruckInfoG(const QString& dateiTitel, QWidget* parent)
    : FormDruckInfo(Art::Geradheit, app().records.GerKopf, dateiTitel,
                    [this, dateiTitel] { g_ProtokollDruckenAusgabe(this, dateiTitel); }, parent)
{
}

void druckeGeradheit(QWidget* parent, const QString& dateiTitel)
{
    FormDruckInfoG dialog(dateiTitel, parent);
    dialog.exec();
}

bool gs_ProtokollDruckenAusgabe(QWidget* parent, const StatSatz& satz, const QStringList& dateien)
{
    DruckAusgabe ausgabe(parent);
    return gs_ProtokollDrucken(ausgabe, satz, dateien);
}

FormDruckInfoGS::FormDruckInfoGS(StatSatz& satz, const QStringList& dateien, QWidget* parent)
    : FormDruckInfo(Art::Statistik, satz.Kopf, QString(),
                    [this, &satz, dateien] { gs_ProtokollDruckenAusgabe(this, satz, dateien); }, parent)
{
}

void druckeStatistik(QWidget* parent, StatSatz& satz, const QStringList& dateien)
{
    FormDruckInfoGS dialog(satz, dateien, parent);
    dialog.exec();
}

bool p_ProtokollDruckenAusgabe(QWidget* parent, int art, const QString& dateiTitel)
{
    DruckAusgabe ausgabe(parent);
    // A local copy whose kind is set to the one chosen, so the run does not change the shared
    // working state.
    ParArbeit a = parArbeit();
    a.aktMessArt = art;
    return p_ProtokollDrucken(ausgabe, a, dateiTitel);
}

namespace {

// The texts, dates and modified mark of a header with MessTexte.
DruckInfoFelder texteFelder(MessTexte& t, DateiStand& d)
{
    DruckInfoFelder f;
    f.bezeichnung = &t.Bezeichnung;
    f.bediener = &t.Bediener;
    f.kommentar = &t.Kommentar;
    f.messart = &t.Messart;
    f.datum = &d.Datum;
    f.geaendert = &d.Geaendert;
    return f;
}

} // namespace

DruckInfoFelder druckInfoFelder(MessKopf_G& k, bool geaendert)
{
    DruckInfoFelder f = texteFelder(k.MessTexte, k.DateiStand);
    // For statistics the header's modified mark is left out.
    if (!geaendert)
        f.geaendert = nullptr;
    f.diagramm[0] = &k.DruckSchalter_G.XDiagramm;
    f.diagramm[1] = &k.DruckSchalter_G.YDiagramm;
    f.tabelle[0] = &k.DruckSchalter_G.XTabelle;
    f.tabelle[1] = &k.DruckSchalter_G.YTabelle;
    return f;
}

DruckInfoFelder druckInfoFelder(MessKopf_P& k)
{
    DruckInfoFelder f = texteFelder(k.MessTexte, k.DateiStand);
    f.diagramm[0] = &k.DruckSchalter_P.XDiagramm;
    f.diagramm[1] = &k.DruckSchalter_P.YDiagramm;
    f.tabelle[0] = &k.DruckSchalter_P.XTabelle;
    f.tabelle[1] = &k.DruckSchalter_P.YTabelle;
    // Only the parallelism header has a switch for all measuring lines.
    f.messlinien = &k.DruckSchalter_P.Messlinien;
    return f;
}

DruckInfoFelder druckInfoFelder(MessKopf_O& k)
{
    // The position header keeps its texts in MessAblauf_O and adds a path. It has a single XY
    // diagram, so diagramm[1] stays unset.
    DruckInfoFelder f;
    MessAblauf_O& a = k.MessAblauf_O;
    f.bezeichnung = &a.Bezeichnung;
    f.bediener = &a.Bediener;
    f.kommentar = &a.Kommentar;
    f.messart = &a.Messart;
    f.datum = &k.DateiStand.Datum;
    f.geaendert = &k.DateiStand.Geaendert;
    f.diagramm[0] = &k.DruckSchalter_O.XYDiagramm;
    f.tabelle[0] = &k.DruckSchalter_O.XTabelle;
    f.tabelle[1] = &k.DruckSchalter_O.YTabelle;
    f.pfad = &k.FirmaPfad.Pfad;
    return f;
}

FormDruckInfoP::FormDruckInfoP(int art, const QString& dateiTitel, QWidget* parent)
    : FormDruckInfo(Art::Parallel, druckInfoFelder(app().records.ParKopf), dateiTitel, ArtName(art),
                    [this, art, dateiTitel] { p_ProtokollDruckenAusgabe(this, art, dateiTitel); }, parent)
{
    // The same dialog serves both kinds: a new squareness measurement is a "*.R".
    maske_ = ArtMaske(art);
}

void druckeParallel(QWidget* parent, int art, const QString& dateiTitel)
{
    FormDruckInfoP dialog(art, dateiTitel, parent);
    dialog.exec();
}

bool o_ProtokollDruckenAusgabe(QWidget* parent, const QString& dateiTitel)
{
    DruckAusgabe ausgabe(parent);
    // The position protocol takes the records and the unit system straight from the application
    // state.
    return o_ProtokollDrucken(ausgabe, app().records, app().MassArt, dateiTitel);
}

FormDruckInfoO::FormDruckInfoO(const QString& dateiTitel, QWidget* parent)
    : FormDruckInfo(Art::Position, druckInfoFelder(app().records.PosKopf), dateiTitel, DicText(505),
                    [this, dateiTitel] { o_ProtokollDruckenAusgabe(this, dateiTitel); }, parent)
{
}

void druckePosition(QWidget* parent, const QString& dateiTitel)
{
    FormDruckInfoO dialog(dateiTitel, parent);
    dialog.exec();
}

} // namespace lunqar::ui
