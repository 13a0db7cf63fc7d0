#pragma once
// The marker of a missing reading or an undefined result. It is recognised
// only by exact equality and is never converted to another unit.

namespace lunqar {

inline constexpr double LeerWert = 32767.0;
inline constexpr short LeerWertInt = 32767;

inline bool istLeer(double v) { return v == LeerWert; }

} // namespace lunqar
