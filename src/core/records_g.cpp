/*
 * Moves each straightness record and shared sub-record between memory and its disk form through
 * BinLeser and BinSchreiber, field by field in declaration order. Each lesen and schreiben pair
 * must name the same fields in the same order and type, because the bytes carry no names or gaps
 * and each LUNQAR_DISK_RECORD size counts exactly these bytes. Larger records call their
 * sub-records' methods in turn. AchsDatei_G is filled from AchsDaten_G by aus and copied back by
 * nach.
 */
#include "core/records_g.h"

namespace lunqar {

void Bereich::lesen(BinLeser& l)
{
    // Two f64 of 8 bytes and three i16 of 2 bytes give 16 + 6 = 22, the size declared for Bereich.
    HandBereich = l.f64();
    LetzterBereich = l.f64();
    BereichModus = l.i16();
    NumZoomX = l.i16();
    NumZoomY = l.i16();
}

void Bereich::schreiben(BinSchreiber& s) const
{
    s.f64(HandBereich);
    s.f64(LetzterBereich);
    s.i16(BereichModus);
    s.i16(NumZoomX);
    s.i16(NumZoomY);
}

void StatBlock_G::lesen(BinLeser& l)
{
    // Ten doubles (80 bytes) and two Integers (4 bytes) make the 84 bytes. ToleranzBezug sits
    // between Min and Gesamt, so moving it in either list shifts every later field.
    Mittel = l.f64();
    Sigma = l.f64();
    Max = l.f64();
    Min = l.f64();
    ToleranzBezug = l.i16();
    Gesamt = l.f64();
    WertPro = l.f64();
    ProEinheit = l.f64();
    Reserve = l.f64();
    LokalMax = l.f64();
    LokalLaenge = l.f64();
    LokalStartMP = l.i16();
}

void StatBlock_G::schreiben(BinSchreiber& s) const
{
    s.f64(Mittel);
    s.f64(Sigma);
    s.f64(Max);
    s.f64(Min);
    s.i16(ToleranzBezug);
    s.f64(Gesamt);
    s.f64(WertPro);
    s.f64(ProEinheit);
    s.f64(Reserve);
    s.f64(LokalMax);
    s.f64(LokalLaenge);
    s.i16(LokalStartMP);
}

void AchsDatei_G::lesen(BinLeser& l)
{
    // f64Feld moves all 252 elements, element 0 (the count) included. That is 2016 bytes, which
    // with Bereich (22) and StatBlock_G (84) give 2122.
    l.f64Feld(Werte);
    Bereich.lesen(l);
    StatBlock_G.lesen(l);
}

void AchsDatei_G::schreiben(BinSchreiber& s) const
{
    s.f64Feld(Werte);
    Bereich.schreiben(s);
    StatBlock_G.schreiben(s);
}

AchsDatei_G AchsDatei_G::aus(const AchsDaten_G& achse)
{
    AchsDatei_G d;
    // Offset is not copied, as the file form has no field for it.
    d.Werte = achse.Werte;
    d.Bereich = achse.Bereich;
    d.StatBlock_G = achse.StatBlock_G;
    return d;
}

void AchsDatei_G::nach(AchsDaten_G& achse) const
{
    achse.Werte = Werte;
    achse.Bereich = Bereich;
    achse.StatBlock_G = StatBlock_G;
}

void AnzeigeSchalter_G::lesen(BinLeser& l)
{
    Gitter = l.i16();
    x = l.i16();
    s = l.i16();
    R = l.i16();
    t = l.i16();
    SigmaMP = l.i16();
}

// The writer is named w because a parameter named s would hide the member s.
void AnzeigeSchalter_G::schreiben(BinSchreiber& w) const
{
    w.i16(Gitter);
    w.i16(x);
    w.i16(s);
    w.i16(R);
    w.i16(t);
    w.i16(SigmaMP);
}

void DateiStand::lesen(BinLeser& l)
{
    // Texts are read in place into fixed-length fields. Datum takes 40 bytes, so the record is 40
    // + 3 × 2 = 46 bytes.
    l.text(Datum);
    DateiInfoIndex = l.i16();
    DateiStatus = l.i16();
    Geaendert = l.i16();
}

void DateiStand::schreiben(BinSchreiber& s) const
{
    s.text(Datum);
    s.i16(DateiInfoIndex);
    s.i16(DateiStatus);
    s.i16(Geaendert);
}

void DruckSchalter_G::lesen(BinLeser& l)
{
    XDiagramm = l.i16();
    YDiagramm = l.i16();
    XTabelle = l.i16();
    YTabelle = l.i16();
}

void DruckSchalter_G::schreiben(BinSchreiber& s) const
{
    s.i16(XDiagramm);
    s.i16(YDiagramm);
    s.i16(XTabelle);
    s.i16(YTabelle);
}

void KameraPort::lesen(BinLeser& l)
{
    // Integers and texts follow each other with no padding: 2 + 12 + 1 + 2 + 1 + 2 + 2 + 1 + 1 =
    // 24 bytes.
    PortNr = l.i16();
    l.text(BaudRate);
    l.text(KameraID);
    Montage = l.i16();
    l.text(Filter);
    Montage1 = l.i16();
    MontageN = l.i16();
    l.text(Filter1);
    l.text(FilterN);
}

void KameraPort::schreiben(BinSchreiber& s) const
{
    s.i16(PortNr);
    s.text(BaudRate);
    s.text(KameraID);
    s.i16(Montage);
    s.text(Filter);
    s.i16(Montage1);
    s.i16(MontageN);
    s.text(Filter1);
    s.text(FilterN);
}

void DistoPort::lesen(BinLeser& l)
{
    DistoPortNr = l.i16();
    l.text(DistoBaudRate);
    DistoON = l.i16();
    l.text(Reserve);
}

void DistoPort::schreiben(BinSchreiber& s) const
{
    s.i16(DistoPortNr);
    s.text(DistoBaudRate);
    s.i16(DistoON);
    s.text(Reserve);
}

void FirmaPfad::lesen(BinLeser& l)
{
    l.text(FirmaName);
    l.text(Reserve);
    l.text(Pfad);
    AsciiDatei = l.i16();
}

void FirmaPfad::schreiben(BinSchreiber& s) const
{
    s.text(FirmaName);
    s.text(Reserve);
    s.text(Pfad);
    s.i16(AsciiDatei);
}

void MessTexte::lesen(BinLeser& l)
{
    l.text(Bezeichnung);
    l.text(Bediener);
    l.text(Kommentar);
    l.text(Messart);
}

void MessTexte::schreiben(BinSchreiber& s) const
{
    s.text(Bezeichnung);
    s.text(Bediener);
    s.text(Kommentar);
    s.text(Messart);
}

void MPBlock::lesen(BinLeser& l)
{
    AktMP = l.i16();
    Distanz = l.f64();
    AnzMPs = l.i16();
    // Z is moved whole, its unused element 0 too, so MPBlock is 2 + 8 + 2 + 2016 + 8 + 8 = 2044
    // bytes.
    l.f64Feld(Z);
    MPAbstand = l.f64();
    ZOffset = l.f64();
}

void MPBlock::schreiben(BinSchreiber& s) const
{
    s.i16(AktMP);
    s.f64(Distanz);
    s.i16(AnzMPs);
    s.f64Feld(Z);
    s.f64(MPAbstand);
    s.f64(ZOffset);
}

void AdaptParameter::lesen(BinLeser& l)
{
    Beta5 = l.i16();
    Beta1 = l.i16();
    X_Genauigkeit = l.f64();
    Y_Genauigkeit = l.f64();
    MessZeitMin = l.i16();
    MessZeitMax = l.i16();
    AutoAdapt = l.i16();
}

void AdaptParameter::schreiben(BinSchreiber& s) const
{
    s.i16(Beta5);
    s.i16(Beta1);
    s.f64(X_Genauigkeit);
    s.f64(Y_Genauigkeit);
    s.i16(MessZeitMin);
    s.i16(MessZeitMax);
    s.i16(AutoAdapt);
}

void MessKopf_G::lesen(BinLeser& l)
{
    // Sub-records come in this order on disk. The position and parallelism headers order theirs
    // differently, so each header needs its own pair.
    AnzeigeSchalter_G.lesen(l);
    DateiStand.lesen(l);
    DruckSchalter_G.lesen(l);
    KameraPort.lesen(l);
    DistoPort.lesen(l);
    FirmaPfad.lesen(l);
    MessTexte.lesen(l);
    NKStellen = l.i16();
    Messart = l.i16();
    REF1 = l.i16();
    REF2 = l.i16();
    OffsetMP = l.i16();
    SFak = l.i16();
    MPBlock.lesen(l);
    AdaptParameter.lesen(l);
}

void MessKopf_G::schreiben(BinSchreiber& s) const
{
    AnzeigeSchalter_G.schreiben(s);
    DateiStand.schreiben(s);
    DruckSchalter_G.schreiben(s);
    KameraPort.schreiben(s);
    DistoPort.schreiben(s);
    FirmaPfad.schreiben(s);
    MessTexte.schreiben(s);
    s.i16(NKStellen);
    s.i16(Messart);
    s.i16(REF1);
    s.i16(REF2);
    s.i16(OffsetMP);
    s.i16(SFak);
    MPBlock.schreiben(s);
    AdaptParameter.schreiben(s);
}

void DateiSatz_G::lesen(BinLeser& l)
{
    // Version takes bytes 0..7, X starts at byte 8, Y at byte 2130 and the header at byte 4252.
    l.text(Version);
    X.lesen(l);
    Y.lesen(l);
    MessKopf_G.lesen(l);
}

void DateiSatz_G::schreiben(BinSchreiber& s) const
{
    s.text(Version);
    X.schreiben(s);
    Y.schreiben(s);
    MessKopf_G.schreiben(s);
}

} // namespace lunqar
