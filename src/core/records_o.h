#pragma once
// Records of a position measurement: running statistics per axis, the header
// and the file record. The header shares FirmaPfad, DistoPort, DateiStand,
// MPBlock and AdaptParameter with the straightness header (records_g.h).
#include "core/records_g.h"

namespace lunqar {

// Running statistics of one axis of the position series (of Z only Wert is used).
struct AchsDaten_O {
    double Wert = 0.0;
    double Summe = 0.0;
    double SummeQ = 0.0;
    double Referenz = 0.0;
    double Bereich = 0.0; // manual half-range of the XY diagram
    double LetzterBereich = 0.0;
    Integer HandModus = 0;
    Integer NumZoom = 0;
    double Mittel = 0.0;
    double Sigma = 0.0;
    double Max = 0.0;
    double Min = 0.0;
    LUNQAR_DISK_RECORD(AchsDaten_O, 84)
};

// Display switches of the position window (-1 on).
struct AnzeigeSchalter_O {
    Integer Gitter = 0;
    Integer Reserve1 = 0;
    Integer AlleZeigen = 0; // 0 = all points
    Integer Reserve2 = 0;
    Integer x = 0;
    Integer s = 0;
    Integer R = 0;
    Integer OffsetAn = 0;
    Integer OffsetPunkt = 0;
    LUNQAR_DISK_RECORD(AnzeigeSchalter_O, 18)
};

// Receiver port of a position measurement.
struct KameraPort_O {
    Integer PortNr = 0;
    FestText<12> BaudRate;
    FestText<1> KameraID;
    Integer Montage = 0;
    FestText<1> Filter;
    LUNQAR_DISK_RECORD(KameraPort_O, 18)
};

// Texts and run control of a position measurement.
struct MessAblauf_O {
    FestText<20> Reserve1;
    FestText<75> Bezeichnung;
    FestText<75> Bediener;
    FestText<75> Kommentar;
    FestText<40> Messart;
    Integer AktPunkt = 0;
    Integer VorPunkt = 0;
    Integer AnzPunkte = 0;
    Integer Countdown = 0; // -1 = unlimited
    Integer Reserve2 = 0;
    Integer AutoStart = 0;
    OleDatum StartZeit = 0.0;
    Integer AutoStop = 0;
    OleDatum StopZeit = 0.0;
    Integer Reserve3 = 0;
    double Intervall = 0.0; // seconds
    LUNQAR_DISK_RECORD(MessAblauf_O, 325)
};

// What the position protocol prints (-1 print).
struct DruckSchalter_O {
    Integer Reserve1 = 0;
    Integer Reserve2 = 0;
    Integer XYDiagramm = 0;
    Integer XTabelle = 0;
    Integer YTabelle = 0;
    Integer Reserve3 = 0;
    LUNQAR_DISK_RECORD(DruckSchalter_O, 12)
};

// Header of a position measurement.
struct MessKopf_O {
    ::lunqar::FirmaPfad FirmaPfad;
    ::lunqar::AnzeigeSchalter_O AnzeigeSchalter_O;
    ::lunqar::KameraPort_O KameraPort_O;
    ::lunqar::DistoPort DistoPort;
    Integer NKStellen = 0;
    ::lunqar::MessAblauf_O MessAblauf_O;
    ::lunqar::DruckSchalter_O DruckSchalter_O;
    ::lunqar::DateiStand DateiStand;
    Integer SFak = 0;
    ::lunqar::MPBlock MPBlock; // only ZOffset is used
    ::lunqar::AdaptParameter AdaptParameter;
    LUNQAR_DISK_RECORD(MessKopf_O, 2682)
};

// Record 1 of a position file.
struct DateiSatz_O {
    FestText<8> Version;
    AchsDaten_O X;
    AchsDaten_O Y;
    ::lunqar::MessKopf_O MessKopf_O;
    LUNQAR_DISK_RECORD(DateiSatz_O, 2858)
};

} // namespace lunqar
