#pragma once
// Reads a PDF back the way a person checking a protocol would: the words of
// each page with their positions (pdftotext -bbox) and page pictures at 10
// pixels per mm (pdftoppm -r 254).
#include "core/app_state.h"

#include <QImage>
#include <QString>
#include <vector>

namespace lunqar::test {

struct PdfWort {
    int seite;     // 1-based
    double x;      // left edge in mm from the left of the sheet
    double y;      // top edge in mm from the top of the sheet
    QString text;
    double rechts = 0;   // right and bottom edge, in mm as x and y
    double unten = 0;
};

// Empty when the file cannot be read.
std::vector<PdfWort> pdfWoerter(const QString& pdf);
// The words of pages von..bis only (a long protocol read in part).
std::vector<PdfWort> pdfWoerter(const QString& pdf, int von, int bis);
int pdfSeiten(const QString& pdf);
// Page as a greyscale picture at 254 dpi (10 px per mm).
QImage pdfBild(const QString& pdf, int seite);

// The first word on the page equal to text (and, when given, near the
// position within toleranz mm); nullptr when there is none.
const PdfWort* findeWort(const std::vector<PdfWort>& w, int seite, const QString& text);
const PdfWort* findeWortBei(const std::vector<PdfWort>& w, int seite, const QString& text, double x, double y,
                            double toleranz = 1.5);
// The words of a page on one line (top within 1 mm of y), left to right,
// joined by blanks.
QString zeile(const std::vector<PdfWort>& w, int seite, double y);

// The straightness measurement the protocol tests print: 11 MPs over 1000 mm,
// least-squares evaluation, X readings 0 but 0.0095 at MP 6 and 0.002 at
// MP 7 (symmetric tolerance 0.016, 0.010 per 100 mm), Y readings 0 but none at
// MP 3; all four print switches on.
void linieA(SharedRecords& r);
// n MPs 100 mm apart with small readings in both axes.
void linieN(SharedRecords& r, int n);

} // namespace lunqar::test
