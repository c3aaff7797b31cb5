// WAV files that stay complete and valid after every appended segment.
#ifndef PELORIN_FRAME_WAV_FILE_H
#define PELORIN_FRAME_WAV_FILE_H

#include <cstddef>
#include <cstdint>

namespace pelorin {

inline constexpr int kLinearHeaderSize = 44;
inline constexpr int kMuLawHeaderSize = 58;

// The header size of an output format (0..14).
int WavHeaderSize(int format);

// Appends `bytes` of output in `format` to the file at `path`; `written` is
// the file's length so far (0 for a new file: the header is written first)
// and grows by what was appended.  The size fields are patched so that the
// file is valid afterwards.  False when opening or writing failed; the file
// is then as valid as before the call: the segment is cut off again, a new
// file whose samples failed is an empty WAV file, and one whose header
// failed is removed.
bool AppendToWavFile(const char* path, int format, const void* data, std::size_t bytes, std::uint32_t* written);

}  // namespace pelorin

#endif
