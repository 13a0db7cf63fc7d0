#include "position/position_datei.h"

#include "core/einstellungen.h"
#include "core/binary_io.h"
#include "core/datei_lesen.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/sicher_schreiben.h"
#include "position/position_meldung.h"
#include "position/position_reihe.h"
#include "position/position_text.h"

#include <algorithm>
#include <vector>

namespace lunqar {

using namespace position_detail;

namespace {

const QString kSpeichern = QStringLiteral("o_DateiSpeichern");
const QString kLaden = QStringLiteral("o_DateiLaden");

QString ohneEndBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// The box of a load refused for its content: the point file does not match.
void ladenAbgelehnt(const QString& pfad)
{
    fehlerMelden(kLaden, 0, DicNr(1101),
                 DicLabelWert(3050, o_PunktDateiName(pfad)) + QStringLiteral("\r\n") + DicText(1107));
}

void ladeFehler(int nummer, const QString& beschreibung)
{
    fehlerMelden(kLaden, nummer, DicNr(1101), beschreibung);
}

// The box of a file that could not be read: missing, no regular file,
// longer or shorter than any of its kind, or refused by the system; it names
// the file.
void leseFehler(const QString& pfad, const DateiInhalt& d)
{
    ladeFehler(LeseFehlerNummer(d), LeseFehlerText(pfad, d));
}

// A longer record loads, once converted, as its first 2858 bytes: the older
// program saved a record over a longer file and left that file's tail. None
// is near this length; a longer file is no position file. A shorter one is
// cut off: no layout of the file is shorter than the record.
constexpr qint64 GroessterPosSatz = 64 * 1024;

// The longest point file that loads: the entries of the most points a
// series holds, and a remainder of less than one entry, which the count of
// whole entries leaves out.
constexpr qint64 GroesstePunktDatei = static_cast<qint64>(MaxPosPunkte + 2) * PosEintragLaenge - 1;

} // namespace

QString o_PunktDateiName(const QString& pfad)
{
    return pfad + QLatin1Char('1');
}

QByteArray o_PunktDateiBytes(const PosArbeit& arbeit, int anzahl)
{
    anzahl = std::clamp(anzahl, 0, MaxPosPunkte);
    BinSchreiber s((anzahl + 1) * PosEintragLaenge);
    for (int i = 0; i <= anzahl; ++i) {
        s.f64((*arbeit.punkteX)[i]);
        s.f64((*arbeit.punkteY)[i]);
        s.f64((*arbeit.zeit)[i]);
    }
    return s.nehmen();
}

bool o_DateiSpeichern(QString& pfad, const PosArbeit& arbeit, bool mitTextExport)
{
    pfad = ohneEndBlanks(pfad);

    DateiSatz_O& datei = *arbeit.datei;
    datei.X = *arbeit.x;
    datei.Y = *arbeit.y;
    datei.MessKopf_O = *arbeit.kopf;
    // What is on disk is by definition saved.
    datei.MessKopf_O.DateiStand.Geaendert = 0;

    const QByteArray satz = datei.schreiben();
    const QByteArray punkte = o_PunktDateiBytes(arbeit, arbeit.kopf->MessAblauf_O.AnzPunkte);

    // The points first: a record never points at a point file that is not there.
    SchreibFehler f;
    if (!SicherSchreiben({{o_PunktDateiName(pfad), punkte}, {pfad, satz}}, &f)) {
        fehlerMelden(kSpeichern, f.nummer, DicNr(1102), f.meldung());
        return false;
    }

    if (mitTextExport)
        o_AsciiDateiSpeichern(pfad + QLatin1Char('$'), arbeit);
    return true;
}

bool o_DateiSpeichern(QString& pfad)
{
    const bool mitText = IstWahr(einstellungText(E::AsciiDatei));
    return o_DateiSpeichern(pfad, posArbeit(), mitText);
}

OBefund o_DatenLaden(const QByteArray& satzBytes, const QByteArray* punktBytes, const PosArbeit& arbeit,
                     bool fremdeLaengeAnnehmen)
{
    if (satzBytes.size() < PosSatzLaenge)
        return OBefund::ZuKurz;
    const bool fremdeLaenge = satzBytes.size() != PosSatzLaenge;
    if (fremdeLaenge && !fremdeLaengeAnnehmen)
        return OBefund::FremdeLaenge;
    DateiSatz_O satz = *arbeit.datei;
    if (!satz.lesen(satzBytes.left(PosSatzLaenge)))
        return OBefund::Unlesbar;

    // The point file must hold exactly the record's count, which the series
    // must be able to take.
    if (!punktBytes)
        return OBefund::PunkteFalsch;
    const qint64 punktLaenge = punktBytes->size();
    const int n = satz.MessKopf_O.MessAblauf_O.AnzPunkte;
    if (punktLaenge <= 0 || n < 0 || n > MaxPosPunkte || punktLaenge / PosEintragLaenge - 1 != n)
        return OBefund::PunkteFalsch;

    std::vector<double> x(static_cast<std::size_t>(n) + 1), y(x.size()), zeit(x.size());
    // The reader keeps a reference: it reads the caller's bytes, which hold at
    // least the n + 1 entries checked above.
    BinLeser l(*punktBytes);
    for (int i = 0; i <= n; ++i) {
        x[i] = l.f64();
        y[i] = l.f64();
        zeit[i] = l.f64();
    }

    // Everything checked: now the live data.
    if (fremdeLaenge)
        satz.MessKopf_O.DateiStand.Geaendert = -1;
    *arbeit.datei = std::move(satz);
    PosReihe& px = *arbeit.punkteX;
    PosReihe& py = *arbeit.punkteY;
    PosReihe& pz = *arbeit.punkteZ;
    PosReihe& pzeit = *arbeit.zeit;
    for (int i = 1; i <= n; ++i) {
        px[i] = x[i];
        py[i] = y[i];
        pzeit[i] = zeit[i];
        pz[i] = LeerWert; // Z is not in the file
    }
    // The rest of each series is emptied by a block copy, not an element loop:
    // the same work, and the fuzzer's coverage tracing would otherwise meet
    // 120,000 compares per accepted file.
    static const std::vector<double> leer(MaxPosPunkte + 1, LeerWert);
    for (auto* reihe : {&px, &py, &pz, &pzeit}) {
        const std::size_t ab = std::min(reihe->size(), static_cast<std::size_t>(n) + 1);
        const std::size_t bis = std::min(reihe->size(), leer.size());
        if (bis > ab)
            std::copy(leer.begin() + static_cast<std::ptrdiff_t>(ab), leer.begin() + static_cast<std::ptrdiff_t>(bis),
                      reihe->begin() + static_cast<std::ptrdiff_t>(ab));
        if (reihe->size() > bis)
            std::fill(reihe->begin() + static_cast<std::ptrdiff_t>(bis), reihe->end(), LeerWert);
    }
    // Entry 0 stays as the file has it, so it is written back unchanged; the
    // header's count is the one counted (o_PunktAnzahl). Z has no entry.
    px[0] = x[0];
    py[0] = y[0];
    pzeit[0] = zeit[0];
    pz[0] = n;
    if (fremdeLaenge)
        arbeit.kopf->DateiStand.Geaendert = -1;
    return OBefund::Geladen;
}

namespace {

// The record and its point file, as read once for a load; false after the
// box naming what could not be read.
bool beideLesen(const QString& pfad, DateiInhalt& satz, DateiInhalt& punkte)
{
    // The record. A missing file, or one that is no regular file, is
    // reported, never created or waited for; one shorter than a record is
    // named itself, before its point file is looked at. One byte more than
    // a record is enough to know the length is foreign.
    satz = DateiLesen(pfad, PosSatzLaenge + 1, GroessterPosSatz, PosSatzLaenge);
    if (satz.befund != LeseBefund::Gelesen) {
        leseFehler(pfad, satz);
        return false;
    }
    // The point file, named with its own path where it is missing, too long
    // for any count of points, or no file.
    const QString punktPfad = o_PunktDateiName(pfad);
    punkte = DateiLesen(punktPfad, GroesstePunktDatei);
    if (punkte.befund != LeseBefund::Gelesen) {
        leseFehler(punktPfad, punkte);
        return false;
    }
    return true;
}

LadeBefund ausInhalt(const QString& pfad, const QByteArray& satzBytes, const QByteArray& punktBytes,
                     const PosArbeit& arbeit, AltesFormat altesFormat)
{
    const OBefund befund = o_DatenLaden(satzBytes, &punktBytes, arbeit,
                                        altesFormat == AltesFormat::Umwandeln);
    switch (befund) {
    case OBefund::Geladen:
        return LadeBefund::Geladen;
    case OBefund::ZuKurz: {
        // DateiLesen hands on no shorter record; named as it names one.
        DateiInhalt kurz;
        kurz.befund = LeseBefund::ZuKurz;
        kurz.laenge = satzBytes.size();
        leseFehler(pfad, kurz);
        return LadeBefund::Abgelehnt;
    }
    case OBefund::Unlesbar:
        ladeFehler(0, pfad);
        return LadeBefund::Abgelehnt;
    case OBefund::FremdeLaenge:
        // Nothing is touched before the caller decided; a declined
        // conversion is no fault of the file or of its point file, and
        // shows nothing more, as for a straightness file.
        return altesFormat == AltesFormat::Melden ? LadeBefund::Umwandeln : LadeBefund::Abgelehnt;
    case OBefund::PunkteFalsch:
        break;
    }
    ladenAbgelehnt(pfad);
    return LadeBefund::Abgelehnt;
}

} // namespace

LadeBefund o_DateiLaden(QString& pfad, const PosArbeit& arbeit, AltesFormat altesFormat)
{
    DateiInhalt satz, punkte;
    if (!beideLesen(pfad, satz, punkte))
        return LadeBefund::Abgelehnt;
    return ausInhalt(pfad, satz.bytes, punkte.bytes, arbeit, altesFormat);
}

bool o_DateiLadenMitFrage(const QString& pfad, const PosArbeit& arbeit, const std::function<bool()>& frage)
{
    // Read once: the bytes the question was asked about are the bytes
    // loaded, whatever becomes of either file while the question is open.
    DateiInhalt satz, punkte;
    if (!beideLesen(pfad, satz, punkte))
        return false;
    LadeBefund b = ausInhalt(pfad, satz.bytes, punkte.bytes, arbeit, AltesFormat::Melden);
    if (b == LadeBefund::Umwandeln) {
        const bool ja = frage && frage();
        b = ausInhalt(pfad, satz.bytes, punkte.bytes, arbeit, ja ? AltesFormat::Umwandeln : AltesFormat::Ablehnen);
    }
    return b == LadeBefund::Geladen;
}

void o_DateiUebernehmen(const PosArbeit& arbeit)
{
    *arbeit.x = arbeit.datei->X;
    *arbeit.y = arbeit.datei->Y;
    *arbeit.kopf = arbeit.datei->MessKopf_O;
    arbeit.kopf->DateiStand.DateiStatus = 1;
}

LadeBefund o_DateiLaden(QString& pfad, AltesFormat altesFormat)
{
    return o_DateiLaden(pfad, posArbeit(), altesFormat);
}

} // namespace lunqar
