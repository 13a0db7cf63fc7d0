/*
 * Moves the parallelism and squareness records between memory and disk through BinLeser and
 * BinSchreiber in declaration order, reusing the shared sub-records of records_g.h. DateiSatz_P
 * holds the header, the two MP blocks and the axis file forms but no readings. Each MLSatz_P
 * carries one line's X and Y readings together with its own MPBlock and LinienKopf_P.
 */
#include "core/records_p.h"

namespace lunqar {

void AnzeigeSchalter_P::lesen(BinLeser& l)
{
    Gitter = l.i16();
    Reserve = l.i16();
    GerOderPar = l.i16();
    x = l.i16();
    s = l.i16();
    R = l.i16();
    w = l.i16();
    t = l.i16();
}

void AnzeigeSchalter_P::schreiben(BinSchreiber& o) const
{
    // Named o because a parameter named s would hide the member s.
    o.i16(Gitter);
    o.i16(Reserve);
    o.i16(GerOderPar);
    o.i16(x);
    o.i16(s);
    o.i16(R);
    o.i16(w);
    o.i16(t);
}

void DruckSchalter_P::lesen(BinLeser& l)
{
    XDiagramm = l.i16();
    YDiagramm = l.i16();
    XTabelle = l.i16();
    YTabelle = l.i16();
    Messlinien = l.i16();
}

void DruckSchalter_P::schreiben(BinSchreiber& s) const
{
    s.i16(XDiagramm);
    s.i16(YDiagramm);
    s.i16(XTabelle);
    s.i16(YTabelle);
    s.i16(Messlinien);
}

void WinkelDaten_P::lesen(BinLeser& l)
{
    Sollwinkel = l.f64();
    PentaFehler = l.f64();
    // The record is 8 + 8 + 1 + 3 = 20 bytes. MessEbene and WinkelRichtung take their declared
    // lengths whatever text they hold.
    l.text(MessEbene);
    l.text(WinkelRichtung);
}

void WinkelDaten_P::schreiben(BinSchreiber& s) const
{
    s.f64(Sollwinkel);
    s.f64(PentaFehler);
    s.text(MessEbene);
    s.text(WinkelRichtung);
}

void LinienKopf_P::lesen(BinLeser& l)
{
    // LinienNr follows four Integers at byte 8, and LinienName fills bytes 10..49.
    ErsterMP = l.i16();
    LetzterMP = l.i16();
    Reserve = l.i16();
    Gueltig = l.i16();
    LinienNr = l.i16();
    l.text(LinienName);
}

void LinienKopf_P::schreiben(BinSchreiber& s) const
{
    s.i16(ErsterMP);
    s.i16(LetzterMP);
    s.i16(Reserve);
    s.i16(Gueltig);
    s.i16(LinienNr);
    s.text(LinienName);
}

void MessKopf_P::lesen(BinLeser& l)
{
    // This header puts WinkelDaten_P after DistoPort and LinienKopf_P after MessTexte, 2696 bytes
    // in all.
    AnzeigeSchalter_P.lesen(l);
    DateiStand.lesen(l);
    DruckSchalter_P.lesen(l);
    KameraPort.lesen(l);
    DistoPort.lesen(l);
    WinkelDaten_P.lesen(l);
    FirmaPfad.lesen(l);
    MessTexte.lesen(l);
    LinienKopf_P.lesen(l);
    NKStellen = l.i16();
    Auswertung = l.i16();
    SFak = l.i16();
    MPBlock.lesen(l);
    AdaptParameter.lesen(l);
}

void MessKopf_P::schreiben(BinSchreiber& s) const
{
    AnzeigeSchalter_P.schreiben(s);
    DateiStand.schreiben(s);
    DruckSchalter_P.schreiben(s);
    KameraPort.schreiben(s);
    DistoPort.schreiben(s);
    WinkelDaten_P.schreiben(s);
    FirmaPfad.schreiben(s);
    MessTexte.schreiben(s);
    LinienKopf_P.schreiben(s);
    s.i16(NKStellen);
    s.i16(Auswertung);
    s.i16(SFak);
    MPBlock.schreiben(s);
    AdaptParameter.schreiben(s);
}

void TolWerte_P::lesen(BinLeser& l)
{
    ParallelGesamt = l.f64();
    Gesamt = l.f64();
    WertPro = l.f64();
    ProEinheit = l.f64();
}

void TolWerte_P::schreiben(BinSchreiber& s) const
{
    s.f64(ParallelGesamt);
    s.f64(Gesamt);
    s.f64(WertPro);
    s.f64(ProEinheit);
}

void StatBlock_P::lesen(BinLeser& l)
{
    Mittel = l.f64();
    Sigma = l.f64();
    Max = l.f64();
    Min = l.f64();
    ToleranzBezug = l.i16();
    // The nested tolerance set takes bytes 34..65, right after ToleranzBezug. Winkel ends the
    // record at byte 100, giving 108 bytes.
    TolWerte_P.lesen(l);
    Reserve1 = l.f64();
    Reserve2 = l.f64();
    LokalMax = l.f64();
    LokalLaenge = l.f64();
    LokalStartMP = l.i16();
    Winkel = l.f64();
}

void StatBlock_P::schreiben(BinSchreiber& s) const
{
    s.f64(Mittel);
    s.f64(Sigma);
    s.f64(Max);
    s.f64(Min);
    s.i16(ToleranzBezug);
    TolWerte_P.schreiben(s);
    s.f64(Reserve1);
    s.f64(Reserve2);
    s.f64(LokalMax);
    s.f64(LokalLaenge);
    s.i16(LokalStartMP);
    s.f64(Winkel);
}

void Regression_P::lesen(BinLeser& l)
{
    Steigung = l.f64();
    Achsabschnitt = l.f64();
    Gueltig = l.i16();
}

void Regression_P::schreiben(BinSchreiber& s) const
{
    s.f64(Steigung);
    s.f64(Achsabschnitt);
    s.i16(Gueltig);
}

void AchsDatei_P::lesen(BinLeser& l)
{
    // The parts make 22 + 108 + 18 + 32 + 32 = 212 bytes, with TolBasis before TolML.
    Bereich.lesen(l);
    StatBlock_P.lesen(l);
    Regression_P.lesen(l);
    TolBasis.lesen(l);
    TolML.lesen(l);
}

void AchsDatei_P::schreiben(BinSchreiber& s) const
{
    Bereich.schreiben(s);
    StatBlock_P.schreiben(s);
    Regression_P.schreiben(s);
    TolBasis.schreiben(s);
    TolML.schreiben(s);
}

void DateiSatz_P::lesen(BinLeser& l)
{
    l.text(Version);
    // Here the header comes straight after Version, then MPBasis, MPMess and the axes: 8 + 2696 +
    // 2 × 2044 + 2 × 212 = 7216 bytes.
    MessKopf_P.lesen(l);
    MPBasis.lesen(l);
    MPMess.lesen(l);
    X.lesen(l);
    Y.lesen(l);
}

void DateiSatz_P::schreiben(BinSchreiber& s) const
{
    s.text(Version);
    MessKopf_P.schreiben(s);
    MPBasis.schreiben(s);
    MPMess.schreiben(s);
    X.schreiben(s);
    Y.schreiben(s);
}

void MLSatz_P::lesen(BinLeser& l)
{
    // Both arrays go whole, element 0 included: 2 × 2016 + 2044 + 50 = 6126 bytes per line record.
    l.f64Feld(X);
    l.f64Feld(Y);
    MPBlock.lesen(l);
    LinienKopf_P.lesen(l);
}

void MLSatz_P::schreiben(BinSchreiber& s) const
{
    s.f64Feld(X);
    s.f64Feld(Y);
    MPBlock.schreiben(s);
    LinienKopf_P.schreiben(s);
}

} // namespace lunqar
