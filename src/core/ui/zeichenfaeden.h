#pragma once
// Qt's raster engine draws large areas in pieces on the global thread pool,
// whose threads end after 30 s idle; each one started anew makes an event
// loop whose wake-up needs a descriptor, and GLib ends the program when it
// gets none (`GLib-ERROR: Creating pipes for GWakeup`). A flood of
// connections on the remote control can take the process's last
// descriptors, so the pool's threads are started at the program's start,
// while descriptors are free, and kept for the process's life: drawing at
// the limit then needs none.

namespace lunqar::ui {

// Starts every thread of the global pool and keeps them. Returns at once:
// the threads take their descriptors as they start, on their own; nothing
// here waits for them. Once per process; a later call does nothing.
void ZeichenfaedenVorhalten();

} // namespace lunqar::ui
