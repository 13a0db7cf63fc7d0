#pragma once
// The application state: every global that more than one window needs lives
// in this one object, reached through app(). Everything runs on the one
// user-interface thread, so nothing here is locked. All values start as 0 or
// empty; the start-up sets CrLf, Cr, ScaleX, ScaleY, MassArt and ErstStart
// before any window opens.
#include "core/leerwert.h"
#include "core/shared_records.h"

#include <QString>
#include <array>

namespace lunqar {

// Measurement kinds (AktMessArt).
namespace MessArt {
constexpr int Geradheit = 0;        // also statistics and environment analysis
constexpr int Position = 1;         // also the live display
constexpr int Parallelitaet = 2;
constexpr int Rechtwinkligkeit = 3;
constexpr int Tcp = 4;              // remote control
} // namespace MessArt

struct AppState {
    // --- set by the start-up -------------------------------------------------
    QString DbPfad;                 // path of the dictionary database
    QString CrLf;                   // "\r\n"
    QString Cr;                     // "\r"
    double ScaleX = 0;              // screen width in twips / 1280 / 10
    double ScaleY = 0;              // screen height in twips / 1024 / 10
    int ErstStart = 0;              // -1: the default settings were written in this start
    int MassArt = 0;                // 0 metric, 1 imperial (inch / mil)
    int Sprache = 0;                // language index 0..7 in use
    QString SprachSpalte;           // dictionary column of that language

    // --- set by the main window's commands -----------------------------------
    int AktMessArt = 0;             // kind of the window being opened (MessArt)

    // --- message box being shown ---------------------------------------------
    QString MsgTitel;
    QString MsgText;

    // --- instruments ---------------------------------------------------------
    double LaserFaktor = 0;         // factor of the laser power loop (LeerWert: serials differ)
    double LaserLeistung = 0;       // power value last accepted by the transmitter

    // --- measuring direction and adaptive measuring work area ----------------
    int MessRichtung = 0;           // -1 forward, 0 backward
    std::array<double, 1002> AdaptX{};  // series: element 0 = the readings held (AdaptAnz, at most 1001)
    std::array<double, 1002> AdaptY{};
    int AdaptAnz = 0;
    double AdaptSigmaX = 0;
    double AdaptSigmaY = 0;
    int BetaProzent = 0;            // 5 for 95 %, 1 for 99 %
    double AdaptGenauX = 0;
    double AdaptGenauY = 0;
    int AdaptEnde = 0;
    double AdaptZeit = 0;
    double AdaptZeitMin = 0;
    double AdaptZeitMax = 0;

    // --- shared measurement records (records layer) ---------------------------
    SharedRecords records;
};

// The one instance every window sees.
AppState& app();
// Its shared measurement records.
inline SharedRecords& rec()
{
    return app().records;
}

// Back to the state at program start (tests).
void resetAppState();

} // namespace lunqar
