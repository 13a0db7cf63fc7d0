/*
 * Draws the protocol elements, given in page millimetres, onto a paged Qt device and picks where a
 * run's output goes. MalerGeraet opens its QPainter only at the first element and scales by device
 * pixels per millimetre. It keeps the pen, brush and font last set so that an unchanged one is not
 * set again; a new page clears that memory. DruckAusgabe decides at its first element between the
 * default printer and a PDF, then forwards every element to the MalerGeraet it made. A PDF is
 * built in a QBuffer and saved with SicherSchreiben in ende. abbrechen, or the destructor of an
 * unfinished output, aborts the painter and any printer job.
 */
#include "printing/ui/druck_ausgabe.h"

#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QImage>
#include <QPixmap>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QBuffer>
#include <optional>

namespace lunqar::ui {

namespace {

// Dash and dot lengths in mm (a pen of 1/600 inch would make Qt's own
// patterns, counted in pen widths, too fine to see).
constexpr double StrichMm = 1.2;
// Dashed lines run 1.2 mm on and 0.6 mm off; dotted lines use 0.25 mm on and 0.25 mm off.
constexpr double LueckeMm = 0.6;
constexpr double PunktMm = 0.25;

} // namespace

// The painter with the pen, brush and font last set: a long protocol (tens
// of thousands of circles or cells) sets each only when it changes.
struct MalerGeraet::Maler {
    QPainter p;
    // Both scales are set in maler() from the device's width and height over SeitenBreite and
    // SeitenHoehe.
    double sx = 1;   // device pixels per mm
    double sy = 1;
    // An empty optional means the painter's state is unknown, so the next set always reaches the
    // painter.
    std::optional<QPen> stift;
    std::optional<QBrush> pinsel;
    std::optional<DruckSchrift> schrift;

    void setzeStift(const QPen& neu)
    {
        if (!stift || *stift != neu) {
            p.setPen(neu);
            stift = neu;
        }
    }
    void setzePinsel(const QBrush& neu)
    {
        if (!pinsel || *pinsel != neu) {
            p.setBrush(neu);
            pinsel = neu;
        }
    }
};

MalerGeraet::MalerGeraet(QPagedPaintDevice& geraet)
    : geraet_(geraet)
{
}

MalerGeraet::~MalerGeraet()
{
    // Ends a painter that is still active, without raising a fault as ende() would.
    if (maler_ && maler_->p.isActive())
        maler_->p.end();
}

MalerGeraet::Maler& MalerGeraet::maler()
{
    if (!maler_) {
        maler_ = std::make_unique<Maler>();
        // The device is opened only here, at the first element, so a MalerGeraet that draws
        // nothing never begins a page or a job.
        if (!maler_->p.begin(&geraet_))
            druckFehler(DruckFehlerNr::Drucker);
        maler_->p.setRenderHint(QPainter::Antialiasing, true);
        maler_->p.setRenderHint(QPainter::TextAntialiasing, true);
        // Example: a device 9921 px wide over a 210 mm page gives 47.24 px per mm.
        maler_->sx = geraet_.width() / SeitenBreite;
        maler_->sy = geraet_.height() / SeitenHoehe;
    }
    return *maler_;
}

void MalerGeraet::neueSeite()
{
    Maler& m = maler();
    if (!geraet_.newPage())
        druckFehler(DruckFehlerNr::Drucker);
    // A new page starts from the device's state: everything is set anew.
    m.stift.reset();
    // Cleared so that the first element on the new page sets its pen, brush and font again.
    m.pinsel.reset();
    m.schrift.reset();
}

namespace {

QPen stiftFuer(const DruckStift& s, double pxProMm)
{
    // At least half a pixel, so a 0 mm stroke still shows; 0.1 mm at 47.24 px/mm gives 4.7 px.
    const double breite = std::max(s.breiteMm * pxProMm, 0.5);
    QPen pen(QColor::fromRgba(s.farbe), breite);
    if (s.art == StrichArt::Voll) {
        pen.setCapStyle(Qt::RoundCap);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        // Qt counts dash lengths in pen widths, so each length in mm is divided by the width in
        // mm: with a 0.2 mm pen a dash is 1.2 / 0.2 = 6 widths and a gap is 3.
        const double w = breite / pxProMm;
        if (s.art == StrichArt::Gestrichelt)
            pen.setDashPattern({StrichMm / w, LueckeMm / w});
        else
            pen.setDashPattern({PunktMm / w, PunktMm / w});
    }
    return pen;
}

} // namespace

void MalerGeraet::linie(QPointF a, QPointF b, const DruckStift& stift)
{
    Maler& m = maler();
    m.setzeStift(stiftFuer(stift, m.sx));
    m.setzePinsel(Qt::NoBrush);
    m.p.drawLine(QPointF(a.x() * m.sx, a.y() * m.sy), QPointF(b.x() * m.sx, b.y() * m.sy));
}

void MalerGeraet::punkt(QPointF p, const DruckStift& stift)
{
    Maler& m = maler();
    // A point is a filled disc with no outline, its radius half the stroke width in pixels and
    // never under 0.5 px.
    const double r = std::max(stift.breiteMm * m.sx, 1.0) / 2;
    m.setzeStift(Qt::NoPen);
    m.setzePinsel(QColor::fromRgba(stift.farbe));
    m.p.drawEllipse(QPointF(p.x() * m.sx, p.y() * m.sy), r, r);
}

void MalerGeraet::kreis(QPointF mitte, double rx, double ry, const DruckStift& stift)
{
    Maler& m = maler();
    m.setzeStift(stiftFuer(stift, m.sx));
    // A fill colour with alpha 0 means the circle is drawn unfilled.
    if (qAlpha(stift.fuellung) != 0)
        m.setzePinsel(QColor::fromRgba(stift.fuellung));
    else
        m.setzePinsel(Qt::NoBrush);
    m.p.drawEllipse(QPointF(mitte.x() * m.sx, mitte.y() * m.sy), rx * m.sx, ry * m.sy);
}

void MalerGeraet::kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift)
{
    // Thousands of equal circles (a scatter): one picture of the circle at
    // 2400 dpi, placed at every centre, so that the document holds the
    // circle once and a position for every point; one path of many circles
    // would hold every circle's curve and take seconds to compress.
    Maler& m = maler();
    // 2400 dpi is 94.49 px per mm.
    constexpr double BildPxProMm = 2400.0 / 25.4;
    const double rand = stift.breiteMm;
    // The picture holds the ellipse plus one stroke width on each side. With rx = ry = 0.5 and a
    // 0.2 mm stroke the square is 1.4 mm, so ceil(1.4 * 94.49) = 133 px.
    const QSizeF groesseMm(2 * rx + 2 * rand, 2 * ry + 2 * rand);
    const QSize px(static_cast<int>(std::ceil(groesseMm.width() * BildPxProMm)),
                   static_cast<int>(std::ceil(groesseMm.height() * BildPxProMm)));
    // A zero size or a picture wider or taller than 4000 px goes to the base class's kreise
    // instead.
    if (px.width() <= 0 || px.height() <= 0 || px.width() > 4000 || px.height() > 4000) {
        DruckGeraet::kreise(mitten, rx, ry, stift);
        return;
    }
    QImage bild(px, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter b(&bild);
        b.setRenderHint(QPainter::Antialiasing, true);
        b.scale(BildPxProMm, BildPxProMm);
        // The picture's painter is already scaled to millimetres, so the pen is made at 1 px per
        // mm.
        b.setPen(stiftFuer(stift, 1.0));
        if (qAlpha(stift.fuellung) != 0)
            b.setBrush(QColor::fromRgba(stift.fuellung));
        b.drawEllipse(QPointF(groesseMm.width() / 2, groesseMm.height() / 2), rx, ry);
    }
    const QPixmap kreis = QPixmap::fromImage(bild);
    // The picture's size in device pixels, so each copy is centred on its point.
    const QSizeF ziel(groesseMm.width() * m.sx, groesseMm.height() * m.sy);
    for (const QPointF& p : mitten) {
        const QRectF r(QPointF(p.x() * m.sx - ziel.width() / 2, p.y() * m.sy - ziel.height() / 2), ziel);
        m.p.drawPixmap(r, kreis, QRectF(kreis.rect()));
    }
}

void MalerGeraet::text(QPointF obenLinks, const QString& t, const DruckSchrift& schrift, QRgb farbe)
{
    Maler& m = maler();
    m.setzeStift(QColor::fromRgba(farbe));
    // text() gets the top left corner but drawText places the baseline, so the ascent in mm is
    // added to y.
    const double oberlaenge = druckOberlaengeMm(schrift);
    QPointF punkt(obenLinks.x() * m.sx, (obenLinks.y() + oberlaenge) * m.sy);
    const std::vector<DruckStueck> stuecke = druckStuecke(t, schrift);
    // No pieces means one face for the whole string; its font is set only when it differs from the
    // one last set.
    if (stuecke.empty()) {
        if (!m.schrift || !(*m.schrift == schrift)) {
            m.p.setFont(druckFont(schrift));
            m.schrift = schrift;
        }
        m.p.drawText(punkt, t);
        return;
    }
    // A character drawn in another face: piece by piece, each after the one
    // before.
    m.schrift.reset();
    for (const DruckStueck& l : stuecke) {
        m.p.setFont(l.schrift);
        m.p.drawText(punkt, l.text);
        // Measured with the device's metrics, so each piece starts where the one before ended on
        // this device.
        punkt.rx() += QFontMetricsF(l.schrift, m.p.device()).horizontalAdvance(l.text);
    }
}

void MalerGeraet::ende()
{
    // When nothing was drawn there is no painter, so there is nothing to end; a failed end is a
    // printer fault.
    if (maler_ && maler_->p.isActive() && !maler_->p.end())
        druckFehler(DruckFehlerNr::Drucker);
}

void MalerGeraet::abbrechen()
{
    // Only a printer has a job to abort; a PDF writer just has its painter ended.
    if (auto* drucker = dynamic_cast<QPrinter*>(&geraet_))
        drucker->abort();
    if (maler_ && maler_->p.isActive())
        maler_->p.end();
}

// ---------------------------------------------------------------------------

QString druckPdfAusUmgebung()
{
    return qEnvironmentVariable("LUNQAR_PRINT_PDF");
}

struct DruckAusgabe::Offen {
    std::unique_ptr<QPrinter> drucker;
    QString pdfPfad;
    std::unique_ptr<QBuffer> datei;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<MalerGeraet> maler;
    bool fertig = false;
};

DruckAusgabe::DruckAusgabe(QWidget* eltern, const QString& pdfPfad)
    : eltern_(eltern)
    , pdfPfad_(pdfPfad)
{
}

DruckAusgabe::~DruckAusgabe()
{
    // An output that has been opened but neither ended nor aborted is aborted here.
    if (offen_ && !offen_->fertig)
        offen_->maler->abbrechen();
}

DruckGeraet& DruckAusgabe::ziel()
{
    // The target is chosen once per run; every later element reuses it.
    if (offen_)
        return *offen_->maler;
    auto o = std::make_unique<Offen>();
    // An explicit path goes before LUNQAR_PRINT_PDF. The file dialog is asked only when both are
    // empty and the system has no default printer.
    QString pfad = pdfPfad_.isEmpty() ? druckPdfAusUmgebung() : pdfPfad_;
    if (pfad.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
        DateiDialogAnfrage frage;
        frage.speichern = true;
        frage.titel = DicText(3068);
        frage.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        frage.standardEndung = QStringLiteral("pdf");
        const std::optional<QString> antwort = meldungen().dateiDialog(frage);
        // A closed dialog or an empty answer is a cancel rather than a fault, and nothing has been
        // opened.
        if (!antwort || antwort->isEmpty())
            throw DruckAbgebrochen{};
        pfad = *antwort;
    }
    if (pfad.isEmpty()) {
        o->drucker = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        o->drucker->setDocName(QStringLiteral("LUNQAR"));
        o->maler = std::make_unique<MalerGeraet>(*o->drucker);
    } else {
        // A missing folder ends the run before anything is drawn; the message names the path with
        // native separators.
        if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir())
            druckFehler(DruckFehlerNr::PfadFehlt, DicLabelWert(8122, QDir::toNativeSeparators(pfad)));
        // The PDF is made in memory and written by the safe writer only
        // after a complete run, so a failed run leaves no file.
        o->pdfPfad = pfad;
        o->datei = std::make_unique<QBuffer>();
        o->datei->open(QIODevice::WriteOnly);
        o->pdf = std::make_unique<QPdfWriter>(o->datei.get());
        o->pdf->setResolution(1200);
        o->pdf->setCreator(QStringLiteral("LUNQAR"));
        o->pdf->setTitle(QStringLiteral("LUNQAR"));
        // A4 portrait is 297 mm high; the 5 mm bottom margin leaves a paint rectangle of 210 x 292
        // mm, the page that MalerGeraet scales to.
        o->pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 5),
                                          QPageLayout::Millimeter));
        o->maler = std::make_unique<MalerGeraet>(*o->pdf);
    }
    offen_ = std::move(o);
    // Set only after a target was fully made, so a cancelled dialog or a missing folder leaves
    // leer() true.
    geoeffnet_ = true;
    return *offen_->maler;
}

void DruckAusgabe::neueSeite()
{
    ziel().neueSeite();
}

void DruckAusgabe::linie(QPointF a, QPointF b, const DruckStift& stift)
{
    ziel().linie(a, b, stift);
}

void DruckAusgabe::punkt(QPointF p, const DruckStift& stift)
{
    ziel().punkt(p, stift);
}

void DruckAusgabe::kreis(QPointF mitte, double rx, double ry, const DruckStift& stift)
{
    ziel().kreis(mitte, rx, ry, stift);
}

void DruckAusgabe::kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift)
{
    ziel().kreise(mitten, rx, ry, stift);
}

void DruckAusgabe::text(QPointF obenLinks, const QString& t, const DruckSchrift& schrift, QRgb farbe)
{
    ziel().text(obenLinks, t, schrift, farbe);
}

void DruckAusgabe::ende()
{
    // No element was drawn, so there is nothing to end and no file is written.
    if (!offen_)
        return;
    offen_->maler->ende();
    // The output counts as finished once the painter has ended, so a failing write below does not
    // make the destructor abort it again.
    offen_->fertig = true;
    if (offen_->datei) {
        SchreibFehler f;
        // This is the only place the PDF reaches disk; a failed write raises the writer's number
        // and message as a print fault.
        if (!SicherSchreiben(offen_->pdfPfad, offen_->datei->data(), &f))
            druckFehler(f.nummer, f.meldung());
    }
}

void DruckAusgabe::abbrechen()
{
    if (!offen_)
        return;
    offen_->maler->abbrechen();
    // Marked finished so that the destructor does not abort a second time.
    offen_->fertig = true;
}

} // namespace lunqar::ui
