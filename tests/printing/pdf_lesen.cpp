/*
 * Helpers that read a PDF back through the poppler command-line tools, plus two builders that fill
 * shared records with straightness measurements for the protocol tests. Each reader runs one tool
 * through ausfuehren and parses its standard output: pdftotext's XHTML for word boxes, pdfinfo's
 * text for the page count, and a PNG that pdftoppm writes for page pictures. The word vector from
 * pdfWoerter is what findeWort, findeWortBei and zeile search. The pointers they return point into
 * that vector and stay valid only while it is unchanged.
 */
#include "pdf_lesen.h"

#include "core/leerwert.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace lunqar::test {

namespace {

// PDF points are 1/72 inch, so 72 pt times this factor gives 25.4 mm.
constexpr double MmProPt = 25.4 / 72.0;

// Returns the tool's standard output, or an empty array when it cannot start, runs longer than 60
// s or exits non-zero, so callers see a failure as empty input.
QByteArray ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

std::vector<PdfWort> pdfWoerter(const QString& pdf)
{
    // Page 1 through the last page, since bis 0 passes no -l.
    return pdfWoerter(pdf, 1, 0);
}

std::vector<PdfWort> pdfWoerter(const QString& pdf, int von, int bis)
{
    std::vector<PdfWort> out;
    QStringList argumente{QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(von)};
    if (bis > 0)
        argumente << QStringLiteral("-l") << QString::number(bis);
    argumente << pdf << QStringLiteral("-");
    const QByteArray html = ausfuehren(QStringLiteral("pdftotext"), argumente);
    QXmlStreamReader xml(html);
    // The first page element raises this to von, so word pages keep the document's numbering even
    // when reading starts later.
    int seite = von - 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++seite;
        } else if (xml.name() == QLatin1String("word")) {
            // Box corners in points from the top left of the page, turned into mm on the same
            // origin.
            const auto a = xml.attributes();
            PdfWort w;
            w.seite = seite;
            w.x = a.value(QLatin1String("xMin")).toDouble() * MmProPt;
            w.y = a.value(QLatin1String("yMin")).toDouble() * MmProPt;
            w.rechts = a.value(QLatin1String("xMax")).toDouble() * MmProPt;
            w.unten = a.value(QLatin1String("yMax")).toDouble() * MmProPt;
            // Takes the word's text and moves the reader past its end element.
            w.text = xml.readElementText();
            out.push_back(w);
        }
    }
    return out;
}

int pdfSeiten(const QString& pdf)
{
    const QByteArray info = ausfuehren(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info));
    // Zero when pdfinfo fails or prints no "Pages:" line.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QImage pdfBild(const QString& pdf, int seite)
{
    // The directory and its PNG are deleted on return, so the image is loaded first.
    QTemporaryDir dir;
    const QString basis = dir.filePath(QStringLiteral("seite"));
    ausfuehren(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                            QString::number(seite), QStringLiteral("-l"), QString::number(seite), pdf,
                                            basis});
    // With -singlefile pdftoppm writes basis.png with no page suffix. If it failed, the image and
    // its conversion are null.
    return QImage(basis + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

const PdfWort* findeWort(const std::vector<PdfWort>& w, int seite, const QString& text)
{
    // The first match in vector order wins, which is reading order within a page.
    for (const PdfWort& x : w)
        if (x.seite == seite && x.text == text)
            return &x;
    return nullptr;
}

const PdfWort* findeWortBei(const std::vector<PdfWort>& w, int seite, const QString& text, double x, double y,
                            double toleranz)
{
    // Both offsets are checked on their own and inclusively, so the match area is a square of
    // twice toleranz, not a circle.
    for (const PdfWort& p : w)
        if (p.seite == seite && p.text == text && std::fabs(p.x - x) <= toleranz && std::fabs(p.y - y) <= toleranz)
            return &p;
    return nullptr;
}

QString zeile(const std::vector<PdfWort>& w, int seite, double y)
{
    std::vector<const PdfWort*> z;
    for (const PdfWort& p : w)
        if (p.seite == seite && std::fabs(p.y - y) <= 1.0)
            z.push_back(&p);
    // Words with equal x may come out in either order. No match gives an empty string.
    std::sort(z.begin(), z.end(), [](const PdfWort* a, const PdfWort* b) { return a->x < b->x; });
    QStringList t;
    for (const PdfWort* p : z)
        t << p->text;
    return t.join(QLatin1Char(' '));
}

void linieA(SharedRecords& r)
{
    MessKopf_G& k = r.GerKopf;
    k = MessKopf_G{};
    k.MPBlock.AnzMPs = 11;
    k.MPBlock.Distanz = 1000;
    k.MPBlock.MPAbstand = 100;
    // Index 0 stays unset; MPs 1..11 lie at 0, 100, ..., 1000 mm.
    for (int i = 1; i <= 11; ++i)
        k.MPBlock.Z[static_cast<std::size_t>(i)] = (i - 1) * 100.0;
    k.MPBlock.ZOffset = LeerWert;
    k.Messart = 1;
    k.NKStellen = 2;
    k.SFak = 1;
    k.REF1 = 1;
    k.REF2 = 11;
    k.DruckSchalter_G = {-1, -1, -1, -1};
    k.AnzeigeSchalter_G.Gitter = -1;
    k.FirmaPfad.FirmaName = "Werkzeugbau Muster";
    k.FirmaPfad.Pfad = "C:\\Messungen\\LINE-A.G";
    k.DateiStand.Datum = "3.07 2026 / 09:05:07";
    k.DateiStand.DateiStatus = 1;
    k.MessTexte.Bezeichnung = "Bett links";
    k.MessTexte.Bediener = "Keller";
    k.MessTexte.Kommentar = "nach Einlauf";
    k.MessTexte.Messart = "Geradheit";
    k.KameraPort.Filter = "2";
    r.GerX = AchsDaten_G{};
    r.GerY = AchsDaten_G{};
    // Element 0 holds the number of readings, and the readings follow from index 1.
    r.GerX.Werte[0] = 11;
    r.GerY.Werte[0] = 11;
    for (int i = 1; i <= 11; ++i) {
        r.GerX.Werte[static_cast<std::size_t>(i)] = 0;
        r.GerY.Werte[static_cast<std::size_t>(i)] = 0;
    }
    r.GerX.Werte[6] = 0.0095;
    r.GerX.Werte[7] = 0.002;
    // LeerWert marks the missing reading at MP 3.
    r.GerY.Werte[3] = LeerWert;
    r.GerX.Offset = LeerWert;
    r.GerY.Offset = LeerWert;
    StatBlock_G& t = r.GerX.StatBlock_G;
    t.ToleranzBezug = 1;
    t.Gesamt = 0.016;
    t.WertPro = 0.010;
    t.ProEinheit = 100;
}

void linieN(SharedRecords& r, int n)
{
    // The header, texts and tolerances come from linieA, and only the MP layout and readings are
    // replaced.
    linieA(r);
    MessKopf_G& k = r.GerKopf;
    k.MPBlock.AnzMPs = static_cast<Integer>(n);
    // For n = 3 this gives 200 mm with Z at 0, 100 and 200.
    k.MPBlock.Distanz = (n - 1) * 100.0;
    // Z entries past n are zeroed up to MaxMPs so none of linieA's 11 positions remain.
    for (int i = 1; i <= MaxMPs; ++i)
        k.MPBlock.Z[static_cast<std::size_t>(i)] = i <= n ? (i - 1) * 100.0 : 0.0;
    // Clears linieA's readings, including its offsets at MP 6 and 7, before the count goes into
    // element 0.
    r.GerX.Werte.fill(0);
    r.GerY.Werte.fill(0);
    r.GerX.Werte[0] = n;
    r.GerY.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        r.GerX.Werte[static_cast<std::size_t>(i)] = 0.001 * std::sin(i * 0.7);
        r.GerY.Werte[static_cast<std::size_t>(i)] = 0.002 * std::cos(i * 0.3);
    }
}

} // namespace lunqar::test
