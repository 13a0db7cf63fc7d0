#pragma once
// What a file loader's wrapper (the part that reads the file from disk)
// reports, and what it is told to do with an older or foreign layout.
//
// The wrapper never asks the user: when it meets a layout it could only take
// over converted, and was not told what to do, it touches nothing and answers
// Umwandeln. A window asks its user then and calls again with
// AltesFormat::Umwandeln (Yes) or AltesFormat::Ablehnen (any other answer);
// a caller without a user (a batch of files, the remote control) decides
// itself, without a box.
namespace lunqar {

enum class LadeBefund {
    Geladen,    // the file was taken over
    Abgelehnt,  // not loaded: the loader's message (if any) was shown
    Umwandeln,  // an older or foreign layout: nothing loaded, no message yet
};

enum class AltesFormat {
    Melden,     // answer Umwandeln without a message
    Umwandeln,  // convert and load (the measurement counts as modified)
    Ablehnen,   // refuse, as the loader does when the user declined
};

} // namespace lunqar
