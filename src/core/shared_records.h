#pragma once
// The shared measurement records of the running program (the working
// straightness, parallelism/squareness and position measurements, the
// statistics set and the file transfer buffers). Filled in by the records
// layer; app_state.h holds the one instance every window sees.

namespace lunqar {

struct SharedRecords {
};

} // namespace lunqar
