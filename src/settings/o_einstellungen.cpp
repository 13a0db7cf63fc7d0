/*
 * Loads the position settings dialog from the settings store, mirrors the open position header's
 * filter, mounting and automatic-run values into it, writes those automatic values back and checks
 * single boxes. oLaden and oFilterMontageAusKopf fill a DialogWerte. oAutomatikLaden and
 * oAutomatikSchreiben convert between the header's countdown, interval and OLE start and stop
 * times and the text boxes 7 to 12. oFeldPruefen checks and rewrites one box with a message, while
 * oAutomatikSchreiben repeats the same checks silently and writes nothing unless all pass. Dates
 * are read with oDatumLesen and written with the same two-digit pattern in both directions.
 */
#include "settings/o_einstellungen.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/profile.h"
#include "core/utilities.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace lunqar {

namespace {

using SF = SpeicherForm;

// Shared by loading, checking and writing, so a date or time the dialog shows parses back with the
// same pattern.
const QString kDatum = QStringLiteral("dd.MM.yy");
const QString kZeit = QStringLiteral("HH:mm:ss");

// Title and text go through app()'s MsgTitel and MsgText before the box is shown.
void meldung(int titelNr, const QString& text)
{
    meldungen().beep();
    app().MsgTitel = DicText(titelNr);
    app().MsgText = text;
    meldungen().msgBox(app().MsgText, MsgStil::Information, app().MsgTitel);
}

// The automatic run's start or stop: the date box read with the time box.
void zeitpunktSchreiben(Integer& an, OleDatum& zeit, const QString& datum, const QString& uhrzeit)
{
    // An empty time switches the run off (0) and leaves the stored time as it was; any other time
    // switches it on (-1).
    if (uhrzeit.isEmpty()) {
        an = 0;
        return;
    }
    an = -1;
    const QTime t = QTime::fromString(uhrzeit, kZeit);
    // An unreadable date would give an invalid QDate here; oAutomatikSchreiben has rejected that
    // case before calling.
    zeit = datumZuOle(QDateTime(oDatumLesen(datum), t));
}

} // namespace

const std::vector<SpeicherZeile>& oSpeicherTabelle()
{
    using namespace OFeld;
    // Rows are written in this order; a box number of -1 means the value comes from the named list
    // or switch instead of a text box.
    static const std::vector<SpeicherZeile> t = {
        {&E::PortNr, PortNr, nullptr, SF::Zahl, true},
        {&E::BaudRate, -1, OName::BpS, SF::Index, true},
        {&E::DistoPortNr, DistoPortNr, nullptr, SF::Zahl, true},
        {&E::DistoBaudRate, -1, OName::DistoBps, SF::Index, true},
        {&E::FirmaName, Firma, nullptr, SF::Text, false},
        {&E::O::Bezeichnung, Bezeichnung, nullptr, SF::Text, false},
        {&E::PfadMessFile, Pfad, nullptr, SF::Text, false},
        {&E::O::Bediener, Bediener, nullptr, SF::Text, false},
        {&E::O::Kommentar, Kommentar, nullptr, SF::Text, false},
        {&E::DistoIntervall, DistoIntervall, nullptr, SF::Zahl, false},
        {&E::O::Filter, -1, OName::Filter, SF::Index, false},
        {&E::O::Montage, -1, OName::Montage, SF::Index, false},
        {&E::NKStellen, -1, OName::AnzStellen, SF::Index, false},
        {&E::O::SFak, -1, OName::Sfak, SF::Index, false},
        {&E::O::CheckXYDiagramm, -1, OName::Diagramm, SF::Wahr, false},
        {&E::O::CheckXTabelle, -1, OName::TabelleX, SF::Wahr, false},
        {&E::O::CheckYTabelle, -1, OName::TabelleY, SF::Wahr, false},
        {&E::AsciiDatei, -1, OName::Ascii, SF::Wahr, false},
        {&E::O::DynamicDatei, -1, OName::DynDatei, SF::Wahr, false},
        {&E::O::DynamicFileName, DynName, nullptr, SF::Text, false},
    };
    return t;
}

DialogWerte oLaden(int massArt)
{
    using namespace OFeld;
    DialogWerte w;
    for (auto [feld, e] :
         {std::pair{Firma, &E::FirmaName}, {Bezeichnung, &E::O::Bezeichnung},
          {Bediener, &E::O::Bediener}, {Kommentar, &E::O::Kommentar},
          {DynName, &E::O::DynamicFileName}}) {
        const QString t = einstellungText(*e);
        w.laden(feld, t, t);
    }
    const QString pfad = MessDateiOrdner(einstellungText(E::PfadMessFile));
    w.laden(Pfad, pfad, pfad);
    for (auto [feld, e] : {std::pair{PortNr, &E::PortNr}, {DistoPortNr, &E::DistoPortNr},
                           {DistoIntervall, &E::DistoIntervall}}) {
        const QString t = einstellungText(*e);
        // Ports and distance interval are shown with no decimals but keep the stored text as the
        // written-back source.
        w.laden(feld, Format(StrToDbl(t), QStringLiteral("0")), t);
    }
    // listenCodeLesen gets the entry count of each list; the decimals list has 2 entries in inches
    // and 4 in mm.
    w.liste[OName::BpS] = listenCodeLesen(einstellungText(E::BaudRate), 3);
    w.liste[OName::Filter] = listenCodeLesen(einstellungText(E::O::Filter), 5);
    w.liste[OName::Montage] = listenCodeLesen(einstellungText(E::O::Montage), 4);
    w.liste[OName::AnzStellen] =
        listenCodeLesen(einstellungText(E::NKStellen), massArt == 1 ? 2 : 4);
    w.liste[OName::Sfak] =
        listenCodeLesen(QString::number(StrToDbl(einstellungText(E::O::SFak)) - 1), 3) + 1;
    // The distance meter's baud list always shows entry 0, whatever is stored.
    w.liste[OName::DistoBps] = 0;
    w.schalter[OName::Diagramm] = IstWahr(einstellungText(E::O::CheckXYDiagramm));
    w.schalter[OName::TabelleX] = IstWahr(einstellungText(E::O::CheckXTabelle));
    w.schalter[OName::TabelleY] = IstWahr(einstellungText(E::O::CheckYTabelle));
    w.schalter[OName::Ascii] = IstWahr(einstellungText(E::AsciiDatei));
    w.schalter[OName::DynDatei] = IstWahr(einstellungText(E::O::DynamicDatei));
    // The automatic-run switch always starts off.
    w.schalter[OName::AutoOn] = false;
    return w;
}

void oFilterMontageAusKopf(DialogWerte& w, const MessKopf_O& kopf)
{
    // A header without a measuring-time code says nothing: the stored
    // measuring time stays selected.
    if (const int code = MesscodeStufe(kopf.KameraPort_O.Filter.text()); code >= 0)
        w.liste[OName::Filter] = code;
    // Mounting is held to the four entries 0..3 even when the header holds another value.
    w.liste[OName::Montage] = ganzzahlBegrenzt(kopf.KameraPort_O.Montage, 0, 3);
}

void oAutomatikLaden(DialogWerte& w, const MessKopf_O& kopf, const QDate& heute)
{
    using namespace OFeld;
    const MessAblauf_O& m = kopf.MessAblauf_O;
    // Countdown -1 means no limit and shows an empty box; oAutomatikSchreiben turns an empty box
    // back into -1.
    const QString punkte = m.Countdown == -1 ? QString() : QString::number(m.Countdown);
    w.laden(Punkte, punkte, punkte);
    // Regional decimal separator with up to 15 significant digits, so the box reads back the
    // stored double; 2.5 shows "2,5" under a locale with a decimal comma.
    const QString intervall = Regionaleinstellungen().toString(m.Intervall, 'g', 15);
    w.laden(Intervall, intervall, intervall);
    // Start and stop take the same steps: when the flag is on, the stored OLE date-time is split
    // into date and time; when off, the date shows today and the time is empty, which writing
    // reads as off again.
    for (auto [datum, zeit, an, ole] : {std::tuple{StartDatum, StartZeit, m.AutoStart, m.StartZeit},
                                       {StopDatum, StopZeit, m.AutoStop, m.StopZeit}}) {
        const QDateTime dt = oleZuDatum(ole);
        const QString d = an != 0 ? dt.date().toString(kDatum) : heute.toString(kDatum);
        const QString z = an != 0 ? dt.time().toString(kZeit) : QString();
        w.laden(datum, d, d);
        w.laden(zeit, z, z);
    }
}

bool oAutomatikSchreiben(MessKopf_O& kopf, const QMap<int, QString>& felder)
{
    using namespace OFeld;
    // The boxes have been checked with their messages; what is still not
    // valid here writes nothing.
    const QString punkteText = felder.value(Punkte).trimmed();
    // An empty count is allowed; otherwise it must be a strict number in 1..32767.
    double zahl = 0;
    if (!punkteText.isEmpty() && !(StrToDblStreng(punkteText, zahl) && zahl >= 1 && zahl <= 32767))
        return false;
    // The interval must be positive and finite.
    if (!(StrToDblStreng(felder.value(Intervall), zahl) && zahl > 0 && std::isfinite(zahl)))
        return false;
    // A date is needed only when its time is filled; with an empty time the date is ignored.
    for (auto [datum, zeit] : {std::pair{StartDatum, StartZeit}, {StopDatum, StopZeit}})
        if (!felder.value(zeit).isEmpty()
            && (!oDatumLesen(felder.value(datum)).isValid()
                || !QTime::fromString(felder.value(zeit), kZeit).isValid()))
            return false;
    // Every check runs before the first write, so a false return leaves the header exactly as it
    // was.
    MessAblauf_O& m = kopf.MessAblauf_O;
    const QString punkte = felder.value(Punkte);
    m.Countdown = punkte.trimmed().isEmpty()
                      ? Integer(-1)
                      : static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(punkte), 1, 32767));
    m.Intervall = StrToDbl(felder.value(Intervall));
    zeitpunktSchreiben(m.AutoStart, m.StartZeit, felder.value(StartDatum), felder.value(StartZeit));
    zeitpunktSchreiben(m.AutoStop, m.StopZeit, felder.value(StopDatum), felder.value(StopZeit));
    return true;
}

QDate oDatumLesen(const QString& text)
{
    // Day and month take one or two digits, the year exactly two, with surrounding blanks allowed:
    // " 5.3.26 " matches, "5.3.2026" does not.
    static const QRegularExpression muster(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2})\\s*$"));
    const auto t = muster.match(text);
    if (!t.hasMatch())
        return {};
    // The year is always 2000 plus the two digits, so "1.1.99" is 2099; QDate is invalid for a day
    // that does not exist, such as 31.2.26.
    return QDate(2000 + t.captured(3).toInt(), t.captured(2).toInt(), t.captured(1).toInt());
}

bool oHatPruefung(int feld)
{
    // True for boxes 6 to 14 (ports, the automatic-run boxes and the distance interval); the texts
    // 0 to 5 and DynName (15) go unchecked.
    return feld >= OFeld::PortNr && feld <= OFeld::DistoIntervall;
}

bool oFeldPruefen(int feld, QString& text)
{
    using namespace OFeld;
    switch (feld) {
    case PortNr:
    case DistoPortNr:
        // Ports must be a whole number 1..16.
        return PruefeInt(text, 1, 16, false);
    case DistoIntervall:
        return PruefeInt(text, 1, 25, false);
    case StartZeit:
    case StopZeit:
        return PruefeZeit(text);
    case Punkte:
        // Empty: no limit; else a count of points the header can hold.
        return PruefeInt(text, 1, 32767, true);
    case Intervall: {
        double v = 0;
        // The same test oAutomatikSchreiben makes, so an interval accepted here is also written
        // there; !(v > 0) rejects NaN too.
        if (!StrToDblStreng(text, v) || !(v > 0) || !std::isfinite(v)) {
            meldung(DicNr(6036), app().CrLf + DicText(6037) + app().CrLf + DicLabelWert(6032, QStringLiteral("2.5")));
            return false;
        }
        return true;
    }
    case StartDatum:
    case StopDatum: {
        const QDate d = oDatumLesen(text);
        if (!d.isValid()) {
            meldung(DicNr(6034), app().CrLf + DicLabelWert(6035, QStringLiteral("dd.mm.yy")) + app().CrLf + DicLabelWert(6032, QStringLiteral("24.12.26")));
            return false;
        }
        // An accepted date is rewritten in the stored pattern, so "5.3.26" becomes "05.03.26".
        text = d.toString(kDatum);
        return true;
    }
    default:
        return true;
    }
}

} // namespace lunqar
