// The disk forms of the measurement records against their byte layout, apart
// from the record code: each record is one table of its fields with their
// offsets, every value is located and decoded by hand (little-endian, texts
// one Windows-1252 byte per character, blank-padded). For each record the
// table must claim every byte exactly once, each field must be written at
// its offset and read from it.
#include "core/records_g.h"
#include "core/records_o.h"
#include "core/records_p.h"
#include "records_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

using namespace lunqar;
using namespace lunqar::test::layout;

namespace {

// One field of a record: where it lies, how wide it is, and how to put a
// value derived from its row number into the record or the bytes and find
// it again on the other side.
template <typename R>
struct Feld {
    // The member path as written in the table, used only in failure messages.
    const char* name;
    // Position of the field's first byte in the disk form; the coverage check sorts rows by this.
    int offset;
    // Byte count, set by feld() from the member's type: 2 for Integer, 8 for double, 8 per element
    // for MPFeld, and the fixed length for texts.
    int breite;
    // Writes row nr's write-side value into the record through the member accessor.
    std::function<void(R&, int nr)> setzen;
    // Writes row nr's read-side value straight into the bytes at offset, using the hand-made
    // encoders rather than the record code.
    std::function<void(QByteArray&, int nr)> rohSetzen;
    // What is wrong with the field, empty when it holds the value of row nr.
    std::function<QString(const R&, int nr)> imSatz;
    // Same contract for the disk form: empty when the bytes at offset hold row nr's write-side
    // value.
    std::function<QString(const QByteArray&, int nr)> inDenBytes;
};

// Row nr's values: distinct per field, and another sign when read, so a
// field read from a neighbour's place or written to it shows.
Integer ganzzahl(int nr, bool gelesen) { return static_cast<Integer>(gelesen ? -(1000 + nr) : 1000 + nr); }
// Row 3 writes 3.25 and expects -3.25 when read. A quarter is exact in binary, so the exact ==
// checks below cannot fail through rounding.
double zahl(int nr, bool gelesen) { return gelesen ? -(nr + 0.25) : nr + 0.25; }
// Array values also depend on the element index k: row 2, element 5 writes 2005.5 and expects
// -2005 when read, so a shifted or swapped element shows too.
double reihenWert(int nr, int k, bool gelesen) { return gelesen ? -(nr * 1000.0 + k) : nr * 1000.0 + k + 0.5; }
// Row 12 writes T12 and expects R12 when read. One-byte fields cycle through the letters instead,
// A to Z written and a to z read, wrapping after 26 rows.
QByteArray text(int nr, int breite, bool gelesen)
{
    // One letter where the field holds one character, else "T<nr>" / "R<nr>".
    if (breite == 1)
        return QByteArray(1, char((gelesen ? 'a' : 'A') + nr % 26));
    return (gelesen ? QByteArray("R") : QByteArray("T")) + QByteArray::number(nr);
}

// Failure message, or an empty string when gleich holds; callers treat the empty string as
// success.
QString fehlt(bool gleich, const QString& ist, const QString& soll)
{
    return gleich ? QString() : QStringLiteral("holds %1, expected %2").arg(ist, soll);
}

// Builds the row for one member. The accessor's return type picks the branch, and one accessor
// serves both to set the member and to read it back.
template <typename R, typename Zugriff>
Feld<R> feld(const char* name, int offset, Zugriff zugriff)
{
    using T = std::remove_cvref_t<decltype(zugriff(std::declval<R&>()))>;
    // The accessor takes a non-const record, so checks on a const record call it through a
    // const_cast and only read through the reference.
    auto lies = [zugriff](const R& r) -> const T& { return zugriff(const_cast<R&>(r)); };
    // Width 0 and empty functions until one of the branches below fills them in.
    Feld<R> f{name, offset, 0, {}, {}, {}, {}};
    if constexpr (std::is_same_v<T, Integer>) {
        // A two-byte integer, encoded with putI16 and decoded with i16 rather than the record
        // code, so the two sides of each check stay independent.
        f.breite = 2;
        f.setzen = [zugriff](R& r, int nr) { zugriff(r) = ganzzahl(nr, false); };
        f.rohSetzen = [offset](QByteArray& d, int nr) { putI16(d, offset, ganzzahl(nr, true)); };
        // Read check: after lesen the member must hold the negative read-side value, e.g. -1005
        // for row 5.
        f.imSatz = [lies](const R& r, int nr) {
            return fehlt(lies(r) == ganzzahl(nr, true), QString::number(lies(r)), QString::number(ganzzahl(nr, true)));
        };
        // Write check: after schreiben the two bytes at offset must decode to the positive
        // write-side value, e.g. 1005 for row 5.
        f.inDenBytes = [offset](const QByteArray& d, int nr) {
            return fehlt(i16(d, offset) == ganzzahl(nr, false), QString::number(i16(d, offset)),
                         QString::number(ganzzahl(nr, false)));
        };
    } else if constexpr (std::is_same_v<T, double>) {
        // A double takes eight bytes; putF64 stores its IEEE bits low byte first and f64
        // reassembles them.
        f.breite = 8;
        f.setzen = [zugriff](R& r, int nr) { zugriff(r) = zahl(nr, false); };
        f.rohSetzen = [offset](QByteArray& d, int nr) { putF64(d, offset, zahl(nr, true)); };
        f.imSatz = [lies](const R& r, int nr) {
            return fehlt(lies(r) == zahl(nr, true), QString::number(lies(r)), QString::number(zahl(nr, true)));
        };
        f.inDenBytes = [offset](const QByteArray& d, int nr) {
            return fehlt(f64(d, offset) == zahl(nr, false), QString::number(f64(d, offset)),
                         QString::number(zahl(nr, false)));
        };
    } else if constexpr (std::is_same_v<T, MPFeld>) {
        // A fixed-size array of doubles stored element after element, 8 bytes each. The G table's
        // span from Z at 4820 to MPAbstand at 6836, 2016 bytes, is 252 such elements.
        f.breite = 8 * int(std::tuple_size_v<MPFeld>);
        f.setzen = [zugriff](R& r, int nr) {
            for (std::size_t k = 0; k < std::tuple_size_v<MPFeld>; ++k)
                zugriff(r)[k] = reihenWert(nr, int(k), false);
        };
        // Element k goes to offset + 8 * k, matching the width computed above.
        f.rohSetzen = [offset](QByteArray& d, int nr) {
            for (int k = 0; k < int(std::tuple_size_v<MPFeld>); ++k)
                putF64(d, offset + 8 * k, reihenWert(nr, k, true));
        };
        // Reports only the first element that differs, with its index, instead of the whole array.
        f.imSatz = [lies](const R& r, int nr) {
            for (std::size_t k = 0; k < std::tuple_size_v<MPFeld>; ++k)
                if (lies(r)[k] != reihenWert(nr, int(k), true))
                    return QStringLiteral("element %1 holds %2").arg(k).arg(lies(r)[k]);
            return QString();
        };
        f.inDenBytes = [offset](const QByteArray& d, int nr) {
            // Checks each element's eight bytes at offset + 8 * k against the write-side value,
            // stopping at the first mismatch.
            for (int k = 0; k < int(std::tuple_size_v<MPFeld>); ++k)
                if (f64(d, offset + 8 * k) != reihenWert(nr, k, false))
                    return QStringLiteral("element %1 holds %2").arg(k).arg(f64(d, offset + 8 * k));
            return QString();
        };
    } else {
        // Any other member type is taken as a fixed text whose static laenge() gives its byte
        // count; a type without laenge() does not compile here.
        const int n = int(T::laenge());
        f.breite = n;
        // Row texts are plain ASCII, so the Latin-1 conversion gives exactly the characters that
        // encode to one byte each in Windows-1252.
        f.setzen = [zugriff, n](R& r, int nr) { zugriff(r) = QString::fromLatin1(text(nr, n, false)); };
        // putText cuts or blank-pads the read-side text to n bytes before copying it in.
        f.rohSetzen = [offset, n](QByteArray& d, int nr) { putText(d, offset, n, text(nr, n, true).constData()); };
        f.imSatz = [lies, n](const R& r, int nr) {
            // Compared through text(), which returns the content without its trailing padding, as
            // the G tests show for Bediener.
            const QString soll = QString::fromLatin1(text(nr, n, true));
            return fehlt(lies(r).text() == soll, lies(r).text(), soll);
        };
        f.inDenBytes = [offset, n](const QByteArray& d, int nr) {
            // On disk the text must appear left-aligned and blank-padded to n bytes, e.g. T12
            // followed by blanks in a 75-byte field.
            const QByteArray soll = text(nr, n, false).leftJustified(n, ' ');
            return fehlt(d.mid(offset, n) == soll, QString::fromLatin1(d.mid(offset, n)), QString::fromLatin1(soll));
        };
    }
    return f;
}

// Turns a member path into a row: #pfad becomes the name, and the lambda reaches the member by
// that path in an R that each table function declares as an alias.
#define FELD(pfad, offset) feld<R>(#pfad, offset, [](R& r) -> auto& { return r.pfad; })

// DateiSatz_G: 6878 bytes.
const std::vector<Feld<DateiSatz_G>>& felderDateiSatz_G()
{
    using R = DateiSatz_G;
    // Built once on the first call. Row numbers are positions in this vector, so moving a row
    // changes its test values but not what is checked. Each offset is the previous one plus its
    // width: X.Werte at 8 follows the 8-byte Version, and HandBereich at 2024 is 8 + 2016.
    static const std::vector<Feld<R>> felder = {
        FELD(Version, 0),
        FELD(X.Werte, 8),
        FELD(X.Bereich.HandBereich, 2024),
        FELD(X.Bereich.LetzterBereich, 2032),
        FELD(X.Bereich.BereichModus, 2040),
        FELD(X.Bereich.NumZoomX, 2042),
        FELD(X.Bereich.NumZoomY, 2044),
        FELD(X.StatBlock_G.Mittel, 2046),
        FELD(X.StatBlock_G.Sigma, 2054),
        FELD(X.StatBlock_G.Max, 2062),
        FELD(X.StatBlock_G.Min, 2070),
        FELD(X.StatBlock_G.ToleranzBezug, 2078),
        FELD(X.StatBlock_G.Gesamt, 2080),
        FELD(X.StatBlock_G.WertPro, 2088),
        FELD(X.StatBlock_G.ProEinheit, 2096),
        FELD(X.StatBlock_G.Reserve, 2104),
        FELD(X.StatBlock_G.LokalMax, 2112),
        FELD(X.StatBlock_G.LokalLaenge, 2120),
        FELD(X.StatBlock_G.LokalStartMP, 2128),
        FELD(Y.Werte, 2130),
        FELD(Y.Bereich.HandBereich, 4146),
        FELD(Y.Bereich.LetzterBereich, 4154),
        FELD(Y.Bereich.BereichModus, 4162),
        FELD(Y.Bereich.NumZoomX, 4164),
        FELD(Y.Bereich.NumZoomY, 4166),
        FELD(Y.StatBlock_G.Mittel, 4168),
        FELD(Y.StatBlock_G.Sigma, 4176),
        FELD(Y.StatBlock_G.Max, 4184),
        FELD(Y.StatBlock_G.Min, 4192),
        FELD(Y.StatBlock_G.ToleranzBezug, 4200),
        FELD(Y.StatBlock_G.Gesamt, 4202),
        FELD(Y.StatBlock_G.WertPro, 4210),
        FELD(Y.StatBlock_G.ProEinheit, 4218),
        FELD(Y.StatBlock_G.Reserve, 4226),
        FELD(Y.StatBlock_G.LokalMax, 4234),
        FELD(Y.StatBlock_G.LokalLaenge, 4242),
        FELD(Y.StatBlock_G.LokalStartMP, 4250),
        FELD(MessKopf_G.AnzeigeSchalter_G.Gitter, 4252),
        FELD(MessKopf_G.AnzeigeSchalter_G.x, 4254),
        FELD(MessKopf_G.AnzeigeSchalter_G.s, 4256),
        FELD(MessKopf_G.AnzeigeSchalter_G.R, 4258),
        FELD(MessKopf_G.AnzeigeSchalter_G.t, 4260),
        FELD(MessKopf_G.AnzeigeSchalter_G.SigmaMP, 4262),
        FELD(MessKopf_G.DateiStand.Datum, 4264),
        FELD(MessKopf_G.DateiStand.DateiInfoIndex, 4304),
        FELD(MessKopf_G.DateiStand.DateiStatus, 4306),
        FELD(MessKopf_G.DateiStand.Geaendert, 4308),
        FELD(MessKopf_G.DruckSchalter_G.XDiagramm, 4310),
        FELD(MessKopf_G.DruckSchalter_G.YDiagramm, 4312),
        FELD(MessKopf_G.DruckSchalter_G.XTabelle, 4314),
        FELD(MessKopf_G.DruckSchalter_G.YTabelle, 4316),
        FELD(MessKopf_G.KameraPort.PortNr, 4318),
        FELD(MessKopf_G.KameraPort.BaudRate, 4320),
        FELD(MessKopf_G.KameraPort.KameraID, 4332),
        FELD(MessKopf_G.KameraPort.Montage, 4333),
        FELD(MessKopf_G.KameraPort.Filter, 4335),
        FELD(MessKopf_G.KameraPort.Montage1, 4336),
        FELD(MessKopf_G.KameraPort.MontageN, 4338),
        FELD(MessKopf_G.KameraPort.Filter1, 4340),
        FELD(MessKopf_G.KameraPort.FilterN, 4341),
        FELD(MessKopf_G.DistoPort.DistoPortNr, 4342),
        FELD(MessKopf_G.DistoPort.DistoBaudRate, 4344),
        FELD(MessKopf_G.DistoPort.DistoON, 4356),
        FELD(MessKopf_G.DistoPort.Reserve, 4358),
        FELD(MessKopf_G.FirmaPfad.FirmaName, 4359),
        FELD(MessKopf_G.FirmaPfad.Reserve, 4434),
        FELD(MessKopf_G.FirmaPfad.Pfad, 4454),
        FELD(MessKopf_G.FirmaPfad.AsciiDatei, 4529),
        FELD(MessKopf_G.MessTexte.Bezeichnung, 4531),
        FELD(MessKopf_G.MessTexte.Bediener, 4606),
        FELD(MessKopf_G.MessTexte.Kommentar, 4681),
        FELD(MessKopf_G.MessTexte.Messart, 4756),
        FELD(MessKopf_G.NKStellen, 4796),
        FELD(MessKopf_G.Messart, 4798),
        FELD(MessKopf_G.REF1, 4800),
        FELD(MessKopf_G.REF2, 4802),
        FELD(MessKopf_G.OffsetMP, 4804),
        FELD(MessKopf_G.SFak, 4806),
        FELD(MessKopf_G.MPBlock.AktMP, 4808),
        FELD(MessKopf_G.MPBlock.Distanz, 4810),
        FELD(MessKopf_G.MPBlock.AnzMPs, 4818),
        FELD(MessKopf_G.MPBlock.Z, 4820),
        FELD(MessKopf_G.MPBlock.MPAbstand, 6836),
        FELD(MessKopf_G.MPBlock.ZOffset, 6844),
        FELD(MessKopf_G.AdaptParameter.Beta5, 6852),
        FELD(MessKopf_G.AdaptParameter.Beta1, 6854),
        FELD(MessKopf_G.AdaptParameter.X_Genauigkeit, 6856),
        FELD(MessKopf_G.AdaptParameter.Y_Genauigkeit, 6864),
        FELD(MessKopf_G.AdaptParameter.MessZeitMin, 6872),
        FELD(MessKopf_G.AdaptParameter.MessZeitMax, 6874),
        FELD(MessKopf_G.AdaptParameter.AutoAdapt, 6876),
    };
    return felder;
}

// DateiSatz_O: 2858 bytes.
const std::vector<Feld<DateiSatz_O>>& felderDateiSatz_O()
{
    using R = DateiSatz_O;
    // Each axis here is flat, without a value array: ten doubles and two integers, 84 bytes, so X
    // covers 8 to 92 and Y 92 to 176.
    static const std::vector<Feld<R>> felder = {
        FELD(Version, 0),
        FELD(X.Wert, 8),
        FELD(X.Summe, 16),
        FELD(X.SummeQ, 24),
        FELD(X.Referenz, 32),
        FELD(X.Bereich, 40),
        FELD(X.LetzterBereich, 48),
        FELD(X.HandModus, 56),
        FELD(X.NumZoom, 58),
        FELD(X.Mittel, 60),
        FELD(X.Sigma, 68),
        FELD(X.Max, 76),
        FELD(X.Min, 84),
        FELD(Y.Wert, 92),
        FELD(Y.Summe, 100),
        FELD(Y.SummeQ, 108),
        FELD(Y.Referenz, 116),
        FELD(Y.Bereich, 124),
        FELD(Y.LetzterBereich, 132),
        FELD(Y.HandModus, 140),
        FELD(Y.NumZoom, 142),
        FELD(Y.Mittel, 144),
        FELD(Y.Sigma, 152),
        FELD(Y.Max, 160),
        FELD(Y.Min, 168),
        FELD(MessKopf_O.FirmaPfad.FirmaName, 176),
        FELD(MessKopf_O.FirmaPfad.Reserve, 251),
        FELD(MessKopf_O.FirmaPfad.Pfad, 271),
        FELD(MessKopf_O.FirmaPfad.AsciiDatei, 346),
        FELD(MessKopf_O.AnzeigeSchalter_O.Gitter, 348),
        FELD(MessKopf_O.AnzeigeSchalter_O.Reserve1, 350),
        FELD(MessKopf_O.AnzeigeSchalter_O.AlleZeigen, 352),
        FELD(MessKopf_O.AnzeigeSchalter_O.Reserve2, 354),
        FELD(MessKopf_O.AnzeigeSchalter_O.x, 356),
        FELD(MessKopf_O.AnzeigeSchalter_O.s, 358),
        FELD(MessKopf_O.AnzeigeSchalter_O.R, 360),
        FELD(MessKopf_O.AnzeigeSchalter_O.OffsetAn, 362),
        FELD(MessKopf_O.AnzeigeSchalter_O.OffsetPunkt, 364),
        FELD(MessKopf_O.KameraPort_O.PortNr, 366),
        FELD(MessKopf_O.KameraPort_O.BaudRate, 368),
        FELD(MessKopf_O.KameraPort_O.KameraID, 380),
        FELD(MessKopf_O.KameraPort_O.Montage, 381),
        FELD(MessKopf_O.KameraPort_O.Filter, 383),
        FELD(MessKopf_O.DistoPort.DistoPortNr, 384),
        FELD(MessKopf_O.DistoPort.DistoBaudRate, 386),
        FELD(MessKopf_O.DistoPort.DistoON, 398),
        FELD(MessKopf_O.DistoPort.Reserve, 400),
        FELD(MessKopf_O.NKStellen, 401),
        FELD(MessKopf_O.MessAblauf_O.Reserve1, 403),
        FELD(MessKopf_O.MessAblauf_O.Bezeichnung, 423),
        FELD(MessKopf_O.MessAblauf_O.Bediener, 498),
        FELD(MessKopf_O.MessAblauf_O.Kommentar, 573),
        FELD(MessKopf_O.MessAblauf_O.Messart, 648),
        FELD(MessKopf_O.MessAblauf_O.AktPunkt, 688),
        FELD(MessKopf_O.MessAblauf_O.VorPunkt, 690),
        FELD(MessKopf_O.MessAblauf_O.AnzPunkte, 692),
        FELD(MessKopf_O.MessAblauf_O.Countdown, 694),
        FELD(MessKopf_O.MessAblauf_O.Reserve2, 696),
        FELD(MessKopf_O.MessAblauf_O.AutoStart, 698),
        FELD(MessKopf_O.MessAblauf_O.StartZeit, 700),
        FELD(MessKopf_O.MessAblauf_O.AutoStop, 708),
        FELD(MessKopf_O.MessAblauf_O.StopZeit, 710),
        FELD(MessKopf_O.MessAblauf_O.Reserve3, 718),
        FELD(MessKopf_O.MessAblauf_O.Intervall, 720),
        FELD(MessKopf_O.DruckSchalter_O.Reserve1, 728),
        FELD(MessKopf_O.DruckSchalter_O.Reserve2, 730),
        FELD(MessKopf_O.DruckSchalter_O.XYDiagramm, 732),
        FELD(MessKopf_O.DruckSchalter_O.XTabelle, 734),
        FELD(MessKopf_O.DruckSchalter_O.YTabelle, 736),
        FELD(MessKopf_O.DruckSchalter_O.Reserve3, 738),
        FELD(MessKopf_O.DateiStand.Datum, 740),
        FELD(MessKopf_O.DateiStand.DateiInfoIndex, 780),
        FELD(MessKopf_O.DateiStand.DateiStatus, 782),
        FELD(MessKopf_O.DateiStand.Geaendert, 784),
        FELD(MessKopf_O.SFak, 786),
        FELD(MessKopf_O.MPBlock.AktMP, 788),
        FELD(MessKopf_O.MPBlock.Distanz, 790),
        FELD(MessKopf_O.MPBlock.AnzMPs, 798),
        FELD(MessKopf_O.MPBlock.Z, 800),
        FELD(MessKopf_O.MPBlock.MPAbstand, 2816),
        FELD(MessKopf_O.MPBlock.ZOffset, 2824),
        FELD(MessKopf_O.AdaptParameter.Beta5, 2832),
        FELD(MessKopf_O.AdaptParameter.Beta1, 2834),
        FELD(MessKopf_O.AdaptParameter.X_Genauigkeit, 2836),
        FELD(MessKopf_O.AdaptParameter.Y_Genauigkeit, 2844),
        FELD(MessKopf_O.AdaptParameter.MessZeitMin, 2852),
        FELD(MessKopf_O.AdaptParameter.MessZeitMax, 2854),
        FELD(MessKopf_O.AdaptParameter.AutoAdapt, 2856),
    };
    return felder;
}

// DateiSatz_P: 7216 bytes.
const std::vector<Feld<DateiSatz_P>>& felderDateiSatz_P()
{
    using R = DateiSatz_P;
    // The P record holds two point blocks, MPBasis at 2704 and MPMess at 4748, each spanning 2044
    // bytes, the MPBlock size from the G size test. Each axis then takes 212 bytes, X from 6792
    // and Y from 7004 to the end at 7216.
    static const std::vector<Feld<R>> felder = {
        FELD(Version, 0),
        FELD(MessKopf_P.AnzeigeSchalter_P.Gitter, 8),
        FELD(MessKopf_P.AnzeigeSchalter_P.Reserve, 10),
        FELD(MessKopf_P.AnzeigeSchalter_P.GerOderPar, 12),
        FELD(MessKopf_P.AnzeigeSchalter_P.x, 14),
        FELD(MessKopf_P.AnzeigeSchalter_P.s, 16),
        FELD(MessKopf_P.AnzeigeSchalter_P.R, 18),
        FELD(MessKopf_P.AnzeigeSchalter_P.w, 20),
        FELD(MessKopf_P.AnzeigeSchalter_P.t, 22),
        FELD(MessKopf_P.DateiStand.Datum, 24),
        FELD(MessKopf_P.DateiStand.DateiInfoIndex, 64),
        FELD(MessKopf_P.DateiStand.DateiStatus, 66),
        FELD(MessKopf_P.DateiStand.Geaendert, 68),
        FELD(MessKopf_P.DruckSchalter_P.XDiagramm, 70),
        FELD(MessKopf_P.DruckSchalter_P.YDiagramm, 72),
        FELD(MessKopf_P.DruckSchalter_P.XTabelle, 74),
        FELD(MessKopf_P.DruckSchalter_P.YTabelle, 76),
        FELD(MessKopf_P.DruckSchalter_P.Messlinien, 78),
        FELD(MessKopf_P.KameraPort.PortNr, 80),
        FELD(MessKopf_P.KameraPort.BaudRate, 82),
        FELD(MessKopf_P.KameraPort.KameraID, 94),
        FELD(MessKopf_P.KameraPort.Montage, 95),
        FELD(MessKopf_P.KameraPort.Filter, 97),
        FELD(MessKopf_P.KameraPort.Montage1, 98),
        FELD(MessKopf_P.KameraPort.MontageN, 100),
        FELD(MessKopf_P.KameraPort.Filter1, 102),
        FELD(MessKopf_P.KameraPort.FilterN, 103),
        FELD(MessKopf_P.DistoPort.DistoPortNr, 104),
        FELD(MessKopf_P.DistoPort.DistoBaudRate, 106),
        FELD(MessKopf_P.DistoPort.DistoON, 118),
        FELD(MessKopf_P.DistoPort.Reserve, 120),
        FELD(MessKopf_P.WinkelDaten_P.Sollwinkel, 121),
        FELD(MessKopf_P.WinkelDaten_P.PentaFehler, 129),
        FELD(MessKopf_P.WinkelDaten_P.MessEbene, 137),
        FELD(MessKopf_P.WinkelDaten_P.WinkelRichtung, 138),
        FELD(MessKopf_P.FirmaPfad.FirmaName, 141),
        FELD(MessKopf_P.FirmaPfad.Reserve, 216),
        FELD(MessKopf_P.FirmaPfad.Pfad, 236),
        FELD(MessKopf_P.FirmaPfad.AsciiDatei, 311),
        FELD(MessKopf_P.MessTexte.Bezeichnung, 313),
        FELD(MessKopf_P.MessTexte.Bediener, 388),
        FELD(MessKopf_P.MessTexte.Kommentar, 463),
        FELD(MessKopf_P.MessTexte.Messart, 538),
        FELD(MessKopf_P.LinienKopf_P.ErsterMP, 578),
        FELD(MessKopf_P.LinienKopf_P.LetzterMP, 580),
        FELD(MessKopf_P.LinienKopf_P.Reserve, 582),
        FELD(MessKopf_P.LinienKopf_P.Gueltig, 584),
        FELD(MessKopf_P.LinienKopf_P.LinienNr, 586),
        FELD(MessKopf_P.LinienKopf_P.LinienName, 588),
        FELD(MessKopf_P.NKStellen, 628),
        FELD(MessKopf_P.Auswertung, 630),
        FELD(MessKopf_P.SFak, 632),
        FELD(MessKopf_P.MPBlock.AktMP, 634),
        FELD(MessKopf_P.MPBlock.Distanz, 636),
        FELD(MessKopf_P.MPBlock.AnzMPs, 644),
        FELD(MessKopf_P.MPBlock.Z, 646),
        FELD(MessKopf_P.MPBlock.MPAbstand, 2662),
        FELD(MessKopf_P.MPBlock.ZOffset, 2670),
        FELD(MessKopf_P.AdaptParameter.Beta5, 2678),
        FELD(MessKopf_P.AdaptParameter.Beta1, 2680),
        FELD(MessKopf_P.AdaptParameter.X_Genauigkeit, 2682),
        FELD(MessKopf_P.AdaptParameter.Y_Genauigkeit, 2690),
        FELD(MessKopf_P.AdaptParameter.MessZeitMin, 2698),
        FELD(MessKopf_P.AdaptParameter.MessZeitMax, 2700),
        FELD(MessKopf_P.AdaptParameter.AutoAdapt, 2702),
        FELD(MPBasis.AktMP, 2704),
        FELD(MPBasis.Distanz, 2706),
        FELD(MPBasis.AnzMPs, 2714),
        FELD(MPBasis.Z, 2716),
        FELD(MPBasis.MPAbstand, 4732),
        FELD(MPBasis.ZOffset, 4740),
        FELD(MPMess.AktMP, 4748),
        FELD(MPMess.Distanz, 4750),
        FELD(MPMess.AnzMPs, 4758),
        FELD(MPMess.Z, 4760),
        FELD(MPMess.MPAbstand, 6776),
        FELD(MPMess.ZOffset, 6784),
        FELD(X.Bereich.HandBereich, 6792),
        FELD(X.Bereich.LetzterBereich, 6800),
        FELD(X.Bereich.BereichModus, 6808),
        FELD(X.Bereich.NumZoomX, 6810),
        FELD(X.Bereich.NumZoomY, 6812),
        FELD(X.StatBlock_P.Mittel, 6814),
        FELD(X.StatBlock_P.Sigma, 6822),
        FELD(X.StatBlock_P.Max, 6830),
        FELD(X.StatBlock_P.Min, 6838),
        FELD(X.StatBlock_P.ToleranzBezug, 6846),
        FELD(X.StatBlock_P.TolWerte_P.ParallelGesamt, 6848),
        FELD(X.StatBlock_P.TolWerte_P.Gesamt, 6856),
        FELD(X.StatBlock_P.TolWerte_P.WertPro, 6864),
        FELD(X.StatBlock_P.TolWerte_P.ProEinheit, 6872),
        FELD(X.StatBlock_P.Reserve1, 6880),
        FELD(X.StatBlock_P.Reserve2, 6888),
        FELD(X.StatBlock_P.LokalMax, 6896),
        FELD(X.StatBlock_P.LokalLaenge, 6904),
        FELD(X.StatBlock_P.LokalStartMP, 6912),
        FELD(X.StatBlock_P.Winkel, 6914),
        FELD(X.Regression_P.Steigung, 6922),
        FELD(X.Regression_P.Achsabschnitt, 6930),
        FELD(X.Regression_P.Gueltig, 6938),
        FELD(X.TolBasis.ParallelGesamt, 6940),
        FELD(X.TolBasis.Gesamt, 6948),
        FELD(X.TolBasis.WertPro, 6956),
        FELD(X.TolBasis.ProEinheit, 6964),
        FELD(X.TolML.ParallelGesamt, 6972),
        FELD(X.TolML.Gesamt, 6980),
        FELD(X.TolML.WertPro, 6988),
        FELD(X.TolML.ProEinheit, 6996),
        FELD(Y.Bereich.HandBereich, 7004),
        FELD(Y.Bereich.LetzterBereich, 7012),
        FELD(Y.Bereich.BereichModus, 7020),
        FELD(Y.Bereich.NumZoomX, 7022),
        FELD(Y.Bereich.NumZoomY, 7024),
        FELD(Y.StatBlock_P.Mittel, 7026),
        FELD(Y.StatBlock_P.Sigma, 7034),
        FELD(Y.StatBlock_P.Max, 7042),
        FELD(Y.StatBlock_P.Min, 7050),
        FELD(Y.StatBlock_P.ToleranzBezug, 7058),
        FELD(Y.StatBlock_P.TolWerte_P.ParallelGesamt, 7060),
        FELD(Y.StatBlock_P.TolWerte_P.Gesamt, 7068),
        FELD(Y.StatBlock_P.TolWerte_P.WertPro, 7076),
        FELD(Y.StatBlock_P.TolWerte_P.ProEinheit, 7084),
        FELD(Y.StatBlock_P.Reserve1, 7092),
        FELD(Y.StatBlock_P.Reserve2, 7100),
        FELD(Y.StatBlock_P.LokalMax, 7108),
        FELD(Y.StatBlock_P.LokalLaenge, 7116),
        FELD(Y.StatBlock_P.LokalStartMP, 7124),
        FELD(Y.StatBlock_P.Winkel, 7126),
        FELD(Y.Regression_P.Steigung, 7134),
        FELD(Y.Regression_P.Achsabschnitt, 7142),
        FELD(Y.Regression_P.Gueltig, 7150),
        FELD(Y.TolBasis.ParallelGesamt, 7152),
        FELD(Y.TolBasis.Gesamt, 7160),
        FELD(Y.TolBasis.WertPro, 7168),
        FELD(Y.TolBasis.ProEinheit, 7176),
        FELD(Y.TolML.ParallelGesamt, 7184),
        FELD(Y.TolML.Gesamt, 7192),
        FELD(Y.TolML.WertPro, 7200),
        FELD(Y.TolML.ProEinheit, 7208),
    };
    return felder;
}

// MLSatz_P: 6126 bytes.
const std::vector<Feld<MLSatz_P>>& felderMLSatz_P()
{
    using R = MLSatz_P;
    // MLSatz_P starts with X and Y as single 2016-byte fields at 0 and 2016, followed by a point
    // block and a line header, ending at 6126.
    static const std::vector<Feld<R>> felder = {
        FELD(X, 0),
        FELD(Y, 2016),
        FELD(MPBlock.AktMP, 4032),
        FELD(MPBlock.Distanz, 4034),
        FELD(MPBlock.AnzMPs, 4042),
        FELD(MPBlock.Z, 4044),
        FELD(MPBlock.MPAbstand, 6060),
        FELD(MPBlock.ZOffset, 6068),
        FELD(LinienKopf_P.ErsterMP, 6076),
        FELD(LinienKopf_P.LetzterMP, 6078),
        FELD(LinienKopf_P.Reserve, 6080),
        FELD(LinienKopf_P.Gueltig, 6082),
        FELD(LinienKopf_P.LinienNr, 6084),
        FELD(LinienKopf_P.LinienName, 6086),
    };
    return felder;
}

#undef FELD

// Sorted by offset, the rows must tile the record: the first starts at 0, each next one starts
// where the previous ended, and the last ends at DiskGroesse.
template <typename R>
void tabelleDecktJedesByte(const std::vector<Feld<R>>& felder)
{
    // Sorting pointers leaves the table's order as it is, and so the row numbers the other checks
    // use.
    std::vector<const Feld<R>*> sortiert;
    for (const auto& f : felder)
        sortiert.push_back(&f);
    std::sort(sortiert.begin(), sortiert.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
    int weiter = 0;
    for (const auto* f : sortiert) {
        // E.g. after Version at 0 with width 8, weiter is 8. A next row at 10 is reported as a
        // gap, one at 6 as an overlap, and the message names the row after the problem.
        EXPECT_EQ(f->offset, weiter) << f->name << ": a gap or an overlap before it";
        // Continuing from the reported row's own end means one misplaced row does not make every
        // later row fail as well.
        weiter = f->offset + f->breite;
    }
    // Catches a table that stops short of the record or runs past it.
    EXPECT_EQ(weiter, R::DiskGroesse) << "the fields do not end where the record does";
}

// Write check: every member of one record gets its row's write-side value, then the single
// schreiben output is examined at each row's offset.
template <typename R>
void wirdAnDenOffsetsGeschrieben(const std::vector<Feld<R>>& felder)
{
    R r;
    // Row i's value differs from every other row's, so a member written at a neighbour's offset
    // shows up as a wrong number there.
    for (std::size_t i = 0; i < felder.size(); ++i)
        felder[i].setzen(r, int(i));
    const QByteArray d = r.schreiben();
    // ASSERT stops the test on a wrong size, since the decoders below index the bytes without
    // bounds checks.
    ASSERT_EQ(d.size(), R::DiskGroesse);
    for (std::size_t i = 0; i < felder.size(); ++i) {
        const QString fehler = felder[i].inDenBytes(d, int(i));
        // A failure names the member, its expected offset and what the bytes held there.
        EXPECT_TRUE(fehler.isEmpty()) << felder[i].name << " at " << felder[i].offset << ": " << qPrintable(fehler);
    }
}

// Read check, the reverse direction: the bytes are built by hand from the table, and after lesen
// the record must hold each value at its member.
template <typename R>
void wirdVonDenOffsetsGelesen(const std::vector<Feld<R>>& felder)
{
    // Starts from a buffer of exactly DiskGroesse zero bytes; where the table covers every byte,
    // each byte is then overwritten by one row.
    QByteArray d(R::DiskGroesse, '\0');
    for (std::size_t i = 0; i < felder.size(); ++i)
        felder[i].rohSetzen(d, int(i));
    R r;
    // lesen refuses any other length, as the G tests show, and its result must be true before the
    // members are compared.
    ASSERT_TRUE(r.lesen(d));
    for (std::size_t i = 0; i < felder.size(); ++i) {
        // Each member is compared with what its row put into the bytes, through the same accessor
        // the write check uses.
        const QString fehler = felder[i].imSatz(r, int(i));
        EXPECT_TRUE(fehler.isEmpty()) << felder[i].name << " from " << felder[i].offset << ": " << qPrintable(fehler);
    }
}

} // namespace

// Expands to three tests named after the type, each handing the record's table to one of the
// checks above.
#define SATZ_PRUEFEN(Typ)                                                                            \
    TEST(RecordLayout, Typ##TabelleDecktJedesByte) { tabelleDecktJedesByte(felder##Typ()); }          \
    TEST(RecordLayout, Typ##AnDenOffsetsGeschrieben) { wirdAnDenOffsetsGeschrieben(felder##Typ()); }  \
    TEST(RecordLayout, Typ##VonDenOffsetsGelesen) { wirdVonDenOffsetsGelesen(felder##Typ()); }

// All four records go through the coverage, write and read checks.
SATZ_PRUEFEN(DateiSatz_G)
SATZ_PRUEFEN(DateiSatz_O)
SATZ_PRUEFEN(DateiSatz_P)
SATZ_PRUEFEN(MLSatz_P)
