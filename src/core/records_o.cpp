/*
 * Moves the position-measurement records between memory and disk through BinLeser and BinSchreiber
 * in declaration order, as the straightness records do. The sub-records FirmaPfad, DistoPort,
 * DateiStand, MPBlock and AdaptParameter are reused through their own lesen and schreiben. Unlike
 * a straightness axis, AchsDaten_O is written as it stands, with no separate file form.
 */
#include "core/records_o.h"

namespace lunqar {

void AchsDaten_O::lesen(BinLeser& l)
{
    // Ten doubles and two Integers make 84 bytes, with HandModus and NumZoom falling between
    // LetzterBereich and Mittel.
    Wert = l.f64();
    Summe = l.f64();
    SummeQ = l.f64();
    Referenz = l.f64();
    Bereich = l.f64();
    LetzterBereich = l.f64();
    HandModus = l.i16();
    NumZoom = l.i16();
    Mittel = l.f64();
    Sigma = l.f64();
    Max = l.f64();
    Min = l.f64();
}

void AchsDaten_O::schreiben(BinSchreiber& s) const
{
    s.f64(Wert);
    s.f64(Summe);
    s.f64(SummeQ);
    s.f64(Referenz);
    s.f64(Bereich);
    s.f64(LetzterBereich);
    s.i16(HandModus);
    s.i16(NumZoom);
    s.f64(Mittel);
    s.f64(Sigma);
    s.f64(Max);
    s.f64(Min);
}

void AnzeigeSchalter_O::lesen(BinLeser& l)
{
    Gitter = l.i16();
    // Reserve fields are read and written like the others so every later field keeps its byte
    // position.
    Reserve1 = l.i16();
    AlleZeigen = l.i16();
    Reserve2 = l.i16();
    x = l.i16();
    s = l.i16();
    R = l.i16();
    OffsetAn = l.i16();
    OffsetPunkt = l.i16();
}

void AnzeigeSchalter_O::schreiben(BinSchreiber& o) const
{
    // Named o because a parameter named s would hide the member s.
    o.i16(Gitter);
    o.i16(Reserve1);
    o.i16(AlleZeigen);
    o.i16(Reserve2);
    o.i16(x);
    o.i16(s);
    o.i16(R);
    o.i16(OffsetAn);
    o.i16(OffsetPunkt);
}

void KameraPort_O::lesen(BinLeser& l)
{
    // These are the same first five fields, in the same order, as KameraPort, so this record
    // matches that record's first 18 bytes.
    PortNr = l.i16();
    l.text(BaudRate);
    l.text(KameraID);
    Montage = l.i16();
    l.text(Filter);
}

void KameraPort_O::schreiben(BinSchreiber& s) const
{
    s.i16(PortNr);
    s.text(BaudRate);
    s.text(KameraID);
    s.i16(Montage);
    s.text(Filter);
}

void MessAblauf_O::lesen(BinLeser& l)
{
    l.text(Reserve1);
    l.text(Bezeichnung);
    l.text(Bediener);
    l.text(Kommentar);
    l.text(Messart);
    AktPunkt = l.i16();
    VorPunkt = l.i16();
    AnzPunkte = l.i16();
    Countdown = l.i16();
    Reserve2 = l.i16();
    AutoStart = l.i16();
    // Doubles follow Integers with no padding, so StartZeit lies at byte 297 of the 325-byte
    // record.
    StartZeit = l.f64();
    AutoStop = l.i16();
    StopZeit = l.f64();
    Reserve3 = l.i16();
    Intervall = l.f64();
}

void MessAblauf_O::schreiben(BinSchreiber& s) const
{
    s.text(Reserve1);
    s.text(Bezeichnung);
    s.text(Bediener);
    s.text(Kommentar);
    s.text(Messart);
    s.i16(AktPunkt);
    s.i16(VorPunkt);
    s.i16(AnzPunkte);
    s.i16(Countdown);
    s.i16(Reserve2);
    s.i16(AutoStart);
    s.f64(StartZeit);
    s.i16(AutoStop);
    s.f64(StopZeit);
    s.i16(Reserve3);
    s.f64(Intervall);
}

void DruckSchalter_O::lesen(BinLeser& l)
{
    Reserve1 = l.i16();
    Reserve2 = l.i16();
    XYDiagramm = l.i16();
    XTabelle = l.i16();
    YTabelle = l.i16();
    Reserve3 = l.i16();
}

void DruckSchalter_O::schreiben(BinSchreiber& s) const
{
    s.i16(Reserve1);
    s.i16(Reserve2);
    s.i16(XYDiagramm);
    s.i16(XTabelle);
    s.i16(YTabelle);
    s.i16(Reserve3);
}

void MessKopf_O::lesen(BinLeser& l)
{
    // FirmaPfad comes first here, unlike the straightness header; the parts add up to 2682 bytes.
    FirmaPfad.lesen(l);
    AnzeigeSchalter_O.lesen(l);
    KameraPort_O.lesen(l);
    DistoPort.lesen(l);
    NKStellen = l.i16();
    MessAblauf_O.lesen(l);
    DruckSchalter_O.lesen(l);
    DateiStand.lesen(l);
    SFak = l.i16();
    MPBlock.lesen(l);
    AdaptParameter.lesen(l);
}

void MessKopf_O::schreiben(BinSchreiber& s) const
{
    FirmaPfad.schreiben(s);
    AnzeigeSchalter_O.schreiben(s);
    KameraPort_O.schreiben(s);
    DistoPort.schreiben(s);
    s.i16(NKStellen);
    MessAblauf_O.schreiben(s);
    DruckSchalter_O.schreiben(s);
    DateiStand.schreiben(s);
    s.i16(SFak);
    MPBlock.schreiben(s);
    AdaptParameter.schreiben(s);
}

void DateiSatz_O::lesen(BinLeser& l)
{
    // X starts at byte 8, Y at byte 92 and the header at byte 176.
    l.text(Version);
    X.lesen(l);
    Y.lesen(l);
    MessKopf_O.lesen(l);
}

void DateiSatz_O::schreiben(BinSchreiber& s) const
{
    s.text(Version);
    X.schreiben(s);
    Y.schreiben(s);
    MessKopf_O.schreiben(s);
}

} // namespace lunqar
