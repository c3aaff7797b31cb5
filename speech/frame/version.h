#ifndef PELORIN_FRAME_VERSION_H
#define PELORIN_FRAME_VERSION_H

namespace pelorin {

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 63;

// Writes "VER.03.63" (nine characters and a NUL) into `out`.
void FormatVersion(char out[10]);

}  // namespace pelorin

#endif
