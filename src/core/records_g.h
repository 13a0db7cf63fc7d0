#pragma once
// Records of a straightness measurement and the sub-records every measurement
// header shares (Bereich, DateiStand, KameraPort, DistoPort, FirmaPfad,
// MessTexte, MPBlock, AdaptParameter), each with its disk form: fields in
// order, nothing between them, Integer 2 bytes and Double/Date 8 bytes
// little-endian, a text of n characters n bytes in Windows-1252.
//
// Integer fields are qint16 and truth values hold -1 (true) or 0 (false).
#include "core/binary_io.h"
#include "core/codepage.h"

#include <QByteArray>
#include <array>

namespace lunqar {

using Integer = qint16;
using OleDatum = double; // days since 30 December 1899, the fraction the time of day

// Number of elements of every MP array (element 0 holds the count, 1..251 the MPs).
inline constexpr int MaxMPs = 251;
using MPFeld = std::array<double, MaxMPs + 1>;

// Version text of files written by this program.
inline constexpr const char* DateiVersion = "v6301";

// Diagram range state of one axis.
struct Bereich {
    double HandBereich = 0.0;
    double LetzterBereich = 0.0;
    Integer BereichModus = 0; // 0 automatic, 1 manual, 2 from the tolerance
    Integer NumZoomX = 0;
    Integer NumZoomY = 0;
    LUNQAR_DISK_RECORD(Bereich, 22)
};

// Statistics and tolerance of one straightness axis.
struct StatBlock_G {
    double Mittel = 0.0;
    double Sigma = 0.0;
    double Max = 0.0;
    double Min = 0.0;
    Integer ToleranzBezug = 0; // 0 from the minimum, 1 symmetric, 2 from the maximum
    double Gesamt = 0.0;
    double WertPro = 0.0;
    double ProEinheit = 0.0;
    double Reserve = 0.0;
    double LokalMax = 0.0;
    double LokalLaenge = 0.0;
    Integer LokalStartMP = 0; // 32767 = no result
    LUNQAR_DISK_RECORD(StatBlock_G, 84)
};

// One axis of a straightness measurement (memory only).
struct AchsDaten_G {
    MPFeld Werte{};  // [0] = number of MPs, [k] reading of MP k in mm, LeerWert = not measured
    double Offset = 0.0;
    ::lunqar::Bereich Bereich;
    ::lunqar::StatBlock_G StatBlock_G;
    bool operator==(const AchsDaten_G&) const = default;
};

// The file form of an axis: Werte, Bereich, StatBlock_G (no Offset).
struct AchsDatei_G {
    MPFeld Werte{};
    ::lunqar::Bereich Bereich;
    ::lunqar::StatBlock_G StatBlock_G;
    LUNQAR_DISK_RECORD(AchsDatei_G, 2122)

    static AchsDatei_G aus(const AchsDaten_G& achse);
    // Copies the three parts back; Offset of the axis is kept.
    void nach(AchsDaten_G& achse) const;
};

// Display switches of the straightness and statistics diagrams (-1 on).
struct AnzeigeSchalter_G {
    Integer Gitter = 0;
    Integer x = 0;
    Integer s = 0;
    Integer R = 0;
    Integer t = 0;
    Integer SigmaMP = 0;
    LUNQAR_DISK_RECORD(AnzeigeSchalter_G, 12)
};

// Document state, shared by every measurement header.
struct DateiStand {
    FestText<40> Datum;
    Integer DateiInfoIndex = 0; // 0 save, 1 cancel
    Integer DateiStatus = 0;    // 0 new, 1 loaded, 2 named
    Integer Geaendert = 0;
    LUNQAR_DISK_RECORD(DateiStand, 46)
};

// What the straightness protocol prints (-1 print).
struct DruckSchalter_G {
    Integer XDiagramm = 0;
    Integer YDiagramm = 0;
    Integer XTabelle = 0;
    Integer YTabelle = 0;
    LUNQAR_DISK_RECORD(DruckSchalter_G, 8)
};

// Receiver port and measuring settings.
struct KameraPort {
    Integer PortNr = 0;
    FestText<12> BaudRate;
    FestText<1> KameraID;
    Integer Montage = 0; // 0..3 for 0, 90, 180, 270 degrees
    FestText<1> Filter;
    Integer Montage1 = 0;
    Integer MontageN = 0;
    FestText<1> Filter1;
    FestText<1> FilterN;
    LUNQAR_DISK_RECORD(KameraPort, 24)
};

// Distance meter port.
struct DistoPort {
    Integer DistoPortNr = 0;
    FestText<12> DistoBaudRate;
    Integer DistoON = 0;
    FestText<1> Reserve;
    LUNQAR_DISK_RECORD(DistoPort, 17)
};

// Company name, document path and text-export switch.
struct FirmaPfad {
    FestText<75> FirmaName;
    FestText<20> Reserve;
    FestText<75> Pfad;
    Integer AsciiDatei = 0;
    LUNQAR_DISK_RECORD(FirmaPfad, 172)
};

// The texts of a measurement.
struct MessTexte {
    FestText<75> Bezeichnung;
    FestText<75> Bediener;
    FestText<75> Kommentar;
    FestText<40> Messart;
    LUNQAR_DISK_RECORD(MessTexte, 265)
};

// Measuring-point geometry.
struct MPBlock {
    Integer AktMP = 0;
    double Distanz = 0.0;
    Integer AnzMPs = 0;
    MPFeld Z{};             // Z[k]: position of MP k in mm; [0] unused
    double MPAbstand = 0.0;
    double ZOffset = 0.0;   // LeerWert = not yet set
    LUNQAR_DISK_RECORD(MPBlock, 2044)
};

// Parameters of adaptive measuring.
struct AdaptParameter {
    Integer Beta5 = 0;
    Integer Beta1 = 0;
    double X_Genauigkeit = 0.0;
    double Y_Genauigkeit = 0.0;
    Integer MessZeitMin = 0;
    Integer MessZeitMax = 0;
    Integer AutoAdapt = 0;
    LUNQAR_DISK_RECORD(AdaptParameter, 26)
};

// Header of a straightness measurement or of a statistics set.
struct MessKopf_G {
    ::lunqar::AnzeigeSchalter_G AnzeigeSchalter_G;
    ::lunqar::DateiStand DateiStand;
    ::lunqar::DruckSchalter_G DruckSchalter_G;
    ::lunqar::KameraPort KameraPort;
    ::lunqar::DistoPort DistoPort;
    ::lunqar::FirmaPfad FirmaPfad;
    ::lunqar::MessTexte MessTexte;
    Integer NKStellen = 0;
    Integer Messart = 0; // 0 ROH, 1 ISO, 2 REF, 3 one reference MP, 4 offset point
    Integer REF1 = 0;
    Integer REF2 = 0;
    Integer OffsetMP = 0; // -1 = none
    Integer SFak = 0;
    ::lunqar::MPBlock MPBlock;
    ::lunqar::AdaptParameter AdaptParameter;
    LUNQAR_DISK_RECORD(MessKopf_G, 2626)
};

// The record of a straightness file.
struct DateiSatz_G {
    FestText<8> Version;
    AchsDatei_G X;
    AchsDatei_G Y;
    ::lunqar::MessKopf_G MessKopf_G;
    LUNQAR_DISK_RECORD(DateiSatz_G, 6878)
};

} // namespace lunqar
