/*
 * Builds the frame shared by every printed protocol page: the header and footer, the print
 * position, the mapping of a page rectangle onto diagram data, the label and value rows of the
 * info block, guarded number and date texts, and the run that wraps all pages. The caller's
 * ersteSeite is the state shared across headers: the first header of a job draws on the page
 * already open and later ones open a new page. DruckLauf hands a fresh DruckSeite to the page
 * callback and ends the job. On a fault it aborts the job and shows the warning box; a cancel is
 * aborted without a box.
 */
#include "printing/seitenrahmen.h"

#include "core/datum_zeit.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <new>

namespace lunqar {

namespace {

// Beyond this no measured value lies; such a number comes from a damaged file.
constexpr double GroessterDruckwert = 1e9;

} // namespace

void DruckSeitenKopf(DruckSeite& s, Integer& ersteSeite, const QString& firmaName)
{
    // The first page of the job is already open, so only later headers call neueSeite; clearing
    // the mark to 0 is what makes the next header open a page.
    if (ersteSeite == -1)
        ersteSeite = 0;
    else
        s.neueSeite();
    // Page millimetres again before any position is set, because a diagram drawn before may have
    // left its own DruckScale mapping active.
    s.seitenSkala();
    s.setzeSchriftGroesse(18);
    s.setzeFett(false);
    s.farbe(0xff000000);
    s.strichArt(StrichArt::Voll);
    SetzeDruckPos(s, 20, 10);
    s.drucke(DicFormat(8027, {firmaName}), true);
    s.strichBreite(3);
    s.linie(20, 20, InfoBlockRechts, 20, 0xff000000);
}

void DruckSeitenFuss(DruckSeite& s)
{
    s.seitenSkala();
    s.setzeSchriftGroesse(7);
    SetzeDruckPos(s, 20, 275);
    s.drucke(DicText(8115), true);
    SetzeDruckPos(s, 180, 275);
    // The page number is padded to two digits: page 3 prints "03", page 12 prints "12".
    s.drucke(DicLabelWert(3063, QString::number(s.seite()).rightJustified(2, QLatin1Char('0'))), true);
}

void SetzeDruckPos(DruckSeite& s, double x, double y)
{
    s.setzePos(static_cast<float>(x), static_cast<float>(y));
}

void DruckScale(DruckSeite& s, double links, double oben, double breite, double hoehe, double xLinks,
                double yOben, double xRechts, double yUnten)
{
    // Checked before the two divisions below.
    if (breite == 0 || hoehe == 0)
        druckFehler(DruckFehlerNr::DivisionDurchNull);
    // Example: page x from 20 mm over 170 mm, data 0 to 1000: kx = 1000 / 170 = 5.88 data units
    // per mm, sx = 0 - 5.88 * 20 = -117.6, so page x 0 is -117.6 and page x 20 is 0; the page
    // corners in data units go to skala.
    const double kx = (xRechts - xLinks) / breite;
    const double ky = (yUnten - yOben) / hoehe;
    const double sx = xLinks - kx * links;
    const double sy = yOben - ky * oben;
    s.skala(sx, sy, sx + kx * SeitenBreite, sy + ky * SeitenHoehe);
}

void DruckInfoTitel(DruckSeite& s, double y0)
{
    s.seitenSkala();
    s.setzeSchriftGroesse(9);
    s.setzeFett(true);
    SetzeDruckPos(s, 20, y0);
    s.drucke(DicText(3001), true);
    s.setzeFett(false);
}

namespace {

// A label and its value: the value in its column, or, where the language's
// label is wider than the column leaves room for, a little after the label,
// so that the two never read as one word.
void infoPaar(DruckSeite& s, double y, double labelX, double wertX, const QString& label, const QString& wert)
{
    SetzeDruckPos(s, labelX, y);
    s.drucke(label, true);
    // Trailing spaces are not measured, so a label padded with blanks does not push its value
    // further right.
    QString sichtbar = label;
    while (!sichtbar.isEmpty() && sichtbar.back().isSpace())
        sichtbar.chop(1);
    const double labelEnde = labelX + s.textBreite(sichtbar);
    // Example: a label at 20 whose text ends at 50 mm, value column 45: the value goes to max(45,
    // 51.5) = 51.5.
    SetzeDruckPos(s, std::max(wertX, labelEnde + InfoLabelAbstand), y);
    s.drucke(wert, true);
}

} // namespace

void DruckInfoZeile(DruckSeite& s, double y, const QString& label, const QString& wert)
{
    infoPaar(s, y, 20, 45, label, wert);
}

void DruckInfoZeile(DruckSeite& s, double y, const QString& label, const QString& wert, const QString& label2,
                    const QString& wert2)
{
    DruckInfoZeile(s, y, label, wert);
    infoPaar(s, y, 90, 120, label2, wert2);
}

QString DruckZahl(double wert, const QString& muster)
{
    if (!std::isfinite(wert) || std::fabs(wert) >= GroessterDruckwert)
        return QStringLiteral("?.?");
    return Format(wert, muster);
}

QString DruckWertText(double wert, const QString& muster, const QString& alternative)
{
    // Exact comparison: 0.0 and -0.0 both print the alternative; any other value goes through the
    // DruckZahl guard.
    return wert == 0.0 ? alternative : DruckZahl(wert, muster);
}

QString DruckDatum(const QString& gespeichert, const QString& vorsatz)
{
    static const QRegularExpression muster(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2}) (\\d{4}) / (\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = muster.match(gespeichert);
    if (!m.hasMatch())
        return gespeichert;
    auto zahl = [&m](int i) { return m.captured(i).toInt(); };
    QString s = vorsatz;
    // The captures are handed over as year, month, day, hours, minutes, seconds, the order the
    // appender takes.
    DatumZeitText(DatumZeitText::Form::Druck).anhaengen(s, zahl(3), zahl(2), zahl(1), zahl(4), zahl(5), zahl(6));
    return s;
}

bool DruckLauf(DruckGeraet& geraet, const std::function<void(DruckSeite&)>& seiten)
{
    // Made outside the try so that every catch below can still abort the same page.
    DruckSeite s(geraet);
    DruckFehler fehler;
    try {
        seiten(s);
        // ende is inside the try, so a fault while finishing the job also reaches the error box.
        s.ende();
        return true;
    } catch (const DruckFehler& f) {
        fehler = f;
    } catch (const DruckAbgebrochen&) {
        s.abbrechen();
        return false;
    } catch (const std::bad_alloc&) {
        fehler = {7, QStringLiteral("Out of memory")};
    }
    // A second fault from aborting is swallowed so that it cannot escape and replace the fault
    // already recorded.
    try {
        s.abbrechen();
    } catch (const DruckFehler&) {
        // The job is gone either way; the box below tells the first fault.
    }
    AppState& a = app();
    // The space only goes before a number of 0 or more: fault 7 reads "<title> 7", fault -1 reads
    // "<title>-1".
    a.MsgTitel = DicText(1100) + (fehler.nummer >= 0 ? QStringLiteral(" ") : QString()) + QString::number(fehler.nummer);
    a.MsgText = DicText(1105) + QStringLiteral("\r\n") + fehler.beschreibung;
    Warnung(a.MsgTitel, a.MsgText);
    return false;
}

} // namespace lunqar
