#include "settings/pruefregeln.h"

#include "core/formate.h"
#include "settings/p_einstellungen.h"

#include <cmath>

namespace lunqar {

namespace {

QString f(const char* s)
{
    return QString::fromLatin1(s);
}

// The leading number of a text with "." as decimal point ("," ends it), as
// the two measuring times compare each other.
double fuehrendeZahl(const QString& text)
{
    const qsizetype k = text.indexOf(QLatin1Char(','));
    return Val(k >= 0 ? text.left(k) : text);
}

// The two measuring times (5 to 99 s) stay in order: an accepted maximum
// below the minimum lowers the minimum, an accepted minimum not below the
// maximum raises the maximum.
void zeitPruefen(PruefFolge& r, QString& text, bool istMax, int andere, const QMap<int, QString>& felder)
{
    r.angenommen = PruefeInt(text, 5, 99, false);
    if (!r.angenommen)
        return;
    const double a = fuehrendeZahl(felder.value(andere));
    const double e = fuehrendeZahl(text);
    if (istMax ? a > e : !(a > e))
        r.setzen.push_back({andere, text});
}

// The boxes of the instrument page the straightness and the parallelism
// dialogs share, by their indices in the dialog.
struct InstrumentBoxen {
    int xGenau, yGenau, zeitMax, zeitMin, portNr;
};

// Checks feld when it is one of those boxes (r then holds the check).
bool instrumentPruefen(int feld, const InstrumentBoxen& b, QString& text, bool zoll, const QMap<int, QString>& felder,
                       PruefFolge& r)
{
    if (feld == b.xGenau || feld == b.yGenau)
        // In mils the accuracy keeps three decimals, as the box shows it, so
        // an accepted 0.004 mil is not rounded to 0.
        r.angenommen = zoll ? PruefeReal(f("0.000"), text, 0.1, 100.0, false)
                            : PruefeReal(f("0.0000"), text, 0.0001, 0.1, false);
    else if (feld == b.zeitMax)
        zeitPruefen(r, text, true, b.zeitMin, felder);
    else if (feld == b.zeitMin)
        zeitPruefen(r, text, false, b.zeitMax, felder);
    else if (feld == b.portNr)
        r.angenommen = PruefeInt(text, 1, 16, false);
    else
        return false;
    return true;
}

} // namespace

bool gHatPruefung(int feld)
{
    switch (feld) {
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 19: case 21: case 22: case 23: case 25:
        return true;
    default:
        return false;
    }
}

PruefFolge gFeldPruefen(int feld, QString& text, GArbeitswerte& w, const QMap<int, QString>& felder,
                        int massArt)
{
    using namespace GFeld;
    PruefFolge r;
    const bool zoll = massArt == 1;
    if (instrumentPruefen(feld, {XGenau, YGenau, ZeitMax, ZeitMin, PortNr}, text, zoll, felder, r))
        return r;
    switch (feld) {
    case AnzMPs:
        r.angenommen = PruefeInt(text, 2, 250, false);
        if (r.angenommen) {
            w.AktAnzMPs = static_cast<int>(std::floor(StrToDbl(text)));
            w.AktAeq_Distanz = w.AktDistanz / (w.AktAnzMPs - 1);
            r.setzen.push_back({AeqDistanz, Format(w.AktAeq_Distanz, f("0.0"))});
        }
        break;
    case Distanz:
        r.angenommen = PruefeReal(f("0.0"), text, 100.0, 60000.0, false);
        if (r.angenommen) {
            w.AktDistanz = StrToDbl(text);
            w.AktAeq_Distanz = w.AktDistanz / (w.AktAnzMPs - 1);
            r.setzen.push_back({AeqDistanz, Format(w.AktAeq_Distanz, f("0.0"))});
        }
        break;
    case XGesamt: case XWertPro: case YGesamt: case YWertPro:
        r.angenommen = PruefeLaenge(text);
        break;
    case XProEinheit: case YProEinheit:
        r.angenommen = PruefeReal(f("0.0"), text, 1.0, 60000.0, true);
        break;
    case AeqDistanz: {
        const double maxMm = (zoll ? w.AktDistanz * 25.4 : w.AktDistanz) - 5.0;
        r.angenommen = PruefeReal(f("0.0"), text, 5.0, maxMm, false);
        if (r.angenommen) {
            w.AktAeq_Distanz = StrToDbl(text);
            w.AktDistanz = (w.AktAnzMPs - 1) * w.AktAeq_Distanz;
            r.setzen.push_back({Distanz, Format(w.AktDistanz, f("0.0"))});
        }
        break;
    }
    case AnzSegment:
        r.angenommen = PruefeInt(text, 1, 16, false);
        r.qvs = r.angenommen;
        break;
    case Ueberlappung:
        // The bound follows the last accepted point count, not whatever box 8
        // holds at the moment.
        r.angenommen = PruefeInt(text, 2, w.AktAnzMPs - 1, false);
        r.qvs = r.angenommen;
        break;
    default:
        break;
    }
    return r;
}

bool hHatPruefung(int feld)
{
    return feld == HFeld::PortNr || feld == HFeld::LevelPortNr || feld == HFeld::NormInt
           || feld == HFeld::DistoPortNr || feld == HFeld::DistoIntervall;
}

bool hFeldPruefen(int feld, QString& text)
{
    switch (feld) {
    case HFeld::PortNr:
    case HFeld::LevelPortNr:
    case HFeld::DistoPortNr:
        return PruefeInt(text, 1, 16, false);
    case HFeld::NormInt:
        return PruefeInt(text, 10, 95, false);
    case HFeld::DistoIntervall:
        return PruefeInt(text, 1, 25, false);
    default:
        return true;
    }
}

bool pHatPruefung(int feld)
{
    return (feld >= PFeld::BasisAnz && feld <= PFeld::Penta) || (feld >= PFeld::XGenau && feld <= PFeld::ZeitMax)
           || feld == PFeld::PortNr;
}

PruefFolge pFeldPruefen(int feld, QString& text, const QMap<int, QString>& felder, int massArt)
{
    using namespace PFeld;
    PruefFolge r;
    const bool zoll = massArt == 1;
    if (instrumentPruefen(feld, {XGenau, YGenau, ZeitMax, ZeitMin, PortNr}, text, zoll, felder, r))
        return r;
    switch (feld) {
    case BasisAnz: case MessAnz:
        r.angenommen = PruefeInt(text, 2, 250, false);
        break;
    case BasisDistanz: case MessDistanz:
        r.angenommen = PruefeReal(f("0.0"), text, 100.0, 60000.0, false);
        break;
    case ParallelX: case ParallelY:
        r.angenommen = PruefeLaenge(text);
        break;
    case Penta: {
        // The error is kept as typed ("2,35" stays "2,35"); only its range is
        // checked, fractions included.
        QString probe = text;
        r.angenommen = PruefeInt(probe, -15, 15, true);
        if (r.angenommen && text.trimmed().isEmpty())
            text.clear();
        break;
    }
    default:
        if (feld >= TolBasis && feld < TolMess + 6) {
            if ((feld - TolBasis) % 3 == 2)
                r.angenommen = PruefeReal(f("0.0"), text, 1.0, 60000.0, true);
            else
                r.angenommen = PruefeLaenge(text);
        }
        break;
    }
    return r;
}

} // namespace lunqar
