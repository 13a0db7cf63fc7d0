#pragma once
// Records of a parallelism or squareness measurement: the header, the axes of
// the current line, the file record and the record of one line. They share
// the sub-records of the straightness header (records_g.h).
#include "core/records_g.h"

namespace lunqar {

// Display switches of the parallelism and squareness diagrams (-1 on).
struct AnzeigeSchalter_P {
    Integer Gitter = 0;
    Integer Reserve = 0;
    Integer GerOderPar = 0; // -1 the line by itself, 0 against the base line
    Integer x = 0;
    Integer s = 0;
    Integer R = 0;
    Integer w = 0;
    Integer t = 0;
    LUNQAR_DISK_RECORD(AnzeigeSchalter_P, 16)
};

// What the protocol prints (-1 print).
struct DruckSchalter_P {
    Integer XDiagramm = 0;
    Integer YDiagramm = 0;
    Integer XTabelle = 0;
    Integer YTabelle = 0;
    Integer Messlinien = 0;
    LUNQAR_DISK_RECORD(DruckSchalter_P, 10)
};

// Angle data of the measurement.
struct WinkelDaten_P {
    double Sollwinkel = 0.0;  // degrees: 90 squareness, 0 parallelism
    double PentaFehler = 0.0; // degrees
    FestText<1> MessEbene;     // "X" or "Y"
    FestText<3> WinkelRichtung; // "CW" or "CCW"
    LUNQAR_DISK_RECORD(WinkelDaten_P, 20)
};

// Header of one line.
struct LinienKopf_P {
    Integer ErsterMP = 0;
    Integer LetzterMP = 0;
    Integer Reserve = 0;
    Integer Gueltig = 0;
    Integer LinienNr = 0; // 1 base line, 2..26 measuring lines
    FestText<40> LinienName;
    LUNQAR_DISK_RECORD(LinienKopf_P, 50)
};

// Header of a parallelism or squareness measurement.
struct MessKopf_P {
    ::lunqar::AnzeigeSchalter_P AnzeigeSchalter_P;
    ::lunqar::DateiStand DateiStand;
    ::lunqar::DruckSchalter_P DruckSchalter_P;
    ::lunqar::KameraPort KameraPort;
    ::lunqar::DistoPort DistoPort;
    ::lunqar::WinkelDaten_P WinkelDaten_P;
    ::lunqar::FirmaPfad FirmaPfad;
    ::lunqar::MessTexte MessTexte;
    ::lunqar::LinienKopf_P LinienKopf_P;
    Integer NKStellen = 0;
    Integer Auswertung = 0; // 0 ROH, 1 ISO, 2 REF
    Integer SFak = 0;
    ::lunqar::MPBlock MPBlock;
    ::lunqar::AdaptParameter AdaptParameter;
    LUNQAR_DISK_RECORD(MessKopf_P, 2696)
};

// One tolerance set of an axis (mm).
struct TolWerte_P {
    double ParallelGesamt = 0.0;
    double Gesamt = 0.0;
    double WertPro = 0.0;
    double ProEinheit = 0.0;
    LUNQAR_DISK_RECORD(TolWerte_P, 32)
};

// Statistics and tolerance of one axis of the current line.
struct StatBlock_P {
    double Mittel = 0.0;
    double Sigma = 0.0;
    double Max = 0.0;
    double Min = 0.0;
    Integer ToleranzBezug = 0;
    ::lunqar::TolWerte_P TolWerte_P;
    double Reserve1 = 0.0;
    double Reserve2 = 0.0;
    double LokalMax = 0.0;
    double LokalLaenge = 0.0;
    Integer LokalStartMP = 0; // 32767 = no result
    double Winkel = 0.0;      // radians against the base line; LeerWert = none
    LUNQAR_DISK_RECORD(StatBlock_P, 108)
};

// Least-squares line of the base line of an axis.
struct Regression_P {
    double Steigung = 0.0;
    double Achsabschnitt = 0.0;
    Integer Gueltig = 0; // -1 valid
    LUNQAR_DISK_RECORD(Regression_P, 18)
};

// One axis of the current line (memory only).
struct AchsDaten_P {
    MPFeld Werte{}; // [0] number of MPs, LeerWert = not measured
    MPFeld Linie{}; // line through the line's end points, per MP
    ::lunqar::Bereich Bereich;
    ::lunqar::StatBlock_P StatBlock_P;
    ::lunqar::Regression_P Regression_P;
    bool operator==(const AchsDaten_P&) const = default;
};

// File form of an axis: no readings (they live in the line records), but the
// tolerance sets of the base line and of the measuring lines.
struct AchsDatei_P {
    ::lunqar::Bereich Bereich;
    ::lunqar::StatBlock_P StatBlock_P;
    ::lunqar::Regression_P Regression_P;
    TolWerte_P TolBasis;
    TolWerte_P TolML;
    LUNQAR_DISK_RECORD(AchsDatei_P, 212)
};

// Record 1 of a parallelism or squareness file.
struct DateiSatz_P {
    FestText<8> Version;
    ::lunqar::MessKopf_P MessKopf_P;
    MPBlock MPBasis;
    MPBlock MPMess;
    AchsDatei_P X;
    AchsDatei_P Y;
    LUNQAR_DISK_RECORD(DateiSatz_P, 7216)
};

// One line: record k of the line store and of the line file is line k.
struct MLSatz_P {
    MPFeld X{};
    MPFeld Y{};
    ::lunqar::MPBlock MPBlock;
    ::lunqar::LinienKopf_P LinienKopf_P;
    LUNQAR_DISK_RECORD(MLSatz_P, 6126)
};

} // namespace lunqar
