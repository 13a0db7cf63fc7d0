#pragma once
// Where a protocol goes: the system's default printer; without a printer a
// PDF named in the program's file dialog; with LUNQAR_PRINT_PDF=<file> that
// PDF without asking. Nothing is opened before the first element is drawn,
// so a run that prints no page sends nothing and writes no file. A PDF is
// made in memory and written through the safe writer after a complete run; a
// failed run aborts a printer job and leaves no file.
#include "printing/druck_seite.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace lunqar::ui {

// The painter back end on any paged device (printer or PDF writer): the
// device's paint rectangle stands for 210 x 292 mm.
class MalerGeraet : public DruckGeraet {
public:
    explicit MalerGeraet(QPagedPaintDevice& geraet);
    ~MalerGeraet() override;
    void neueSeite() override;
    void linie(QPointF a, QPointF b, const DruckStift& stift) override;
    void punkt(QPointF p, const DruckStift& stift) override;
    void kreis(QPointF mitte, double rx, double ry, const DruckStift& stift) override;
    void kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift) override;
    void text(QPointF obenLinks, const QString& text, const DruckSchrift& schrift, QRgb farbe) override;
    void ende() override;
    void abbrechen() override;

private:
    struct Maler;
    Maler& maler();
    QPagedPaintDevice& geraet_;
    std::unique_ptr<Maler> maler_;
};

// The output of one print run, opened at its first element.
class DruckAusgabe : public DruckGeraet {
public:
    // pdfPfad empty: LUNQAR_PRINT_PDF, else the default printer, else ask.
    explicit DruckAusgabe(QWidget* eltern = nullptr, const QString& pdfPfad = QString());
    ~DruckAusgabe() override;
    void neueSeite() override;
    void linie(QPointF a, QPointF b, const DruckStift& stift) override;
    void punkt(QPointF p, const DruckStift& stift) override;
    void kreis(QPointF mitte, double rx, double ry, const DruckStift& stift) override;
    void kreise(const std::vector<QPointF>& mitten, double rx, double ry, const DruckStift& stift) override;
    void text(QPointF obenLinks, const QString& text, const DruckSchrift& schrift, QRgb farbe) override;
    void ende() override;
    void abbrechen() override;

    // True when nothing was sent or written.
    bool leer() const { return !geoeffnet_; }

private:
    DruckGeraet& ziel();
    struct Offen;
    QWidget* eltern_;
    QString pdfPfad_;
    bool geoeffnet_ = false;
    std::unique_ptr<Offen> offen_;
};

// The PDF target LUNQAR_PRINT_PDF names, empty when unset.
QString druckPdfAusUmgebung();

} // namespace lunqar::ui
