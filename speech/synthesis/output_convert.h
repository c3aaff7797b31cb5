// Output stage of the synthesis engine: volume scaling and conversion of
// samples into one of the fifteen output formats.
//
// Both functions are pure: they work on caller-supplied buffers and keep no
// state between calls.  The pipeline scales a segment's samples with
// ScaleVolume and then converts them with ConvertOutput.
#ifndef PELORIN_SYNTHESIS_OUTPUT_CONVERT_H
#define PELORIN_SYNTHESIS_OUTPUT_CONVERT_H

#include <cstdint>

namespace pelorin::synthesis {

// Result codes of this stage.
enum OutputCode : int {
    kOutputOk = 0,
    // Unknown source rate, source bit depth or format code, a negative count,
    // a null buffer, or an output larger than a 32-bit byte count.  Nothing
    // is written and the byte count is 0.
    kOutputUnsupported = 3010,
};

// Converts `sampleCount` samples at `sourceRate` Hz into the output format
// `format` (0..14) and writes them to `destination`.
//
// `source` holds signed 16-bit samples (native byte order) when `sourceBits`
// is 16, unsigned 8-bit samples (silence 128) when it is 8.  Accepted sources
// are 8000, 11025, 16000 and 22050 Hz in 8 or 16 bits, and 11000 and 22000 Hz
// in 16 bits.  16-bit output is written in native byte order.
//
// The last rate-converter block is completed with silence: only the
// `sampleCount` given samples are read, and `source` is never written.
// `destination` must hold ConvertedByteCount(...) bytes.
//
// Returns kOutputOk with *byteCount = bytes written, or kOutputUnsupported
// with *byteCount = 0 and nothing written.
int ConvertOutput(const void* source, std::int32_t sampleCount, std::int32_t sourceRate, int sourceBits, int format,
                  void* destination, std::int32_t* byteCount);

// True for a source rate and bit depth that ConvertOutput takes: 8000, 11025,
// 16000 and 22050 Hz in 8 or 16 bits, 11000 and 22000 Hz in 16 bits.
bool IsConvertibleRate(std::int32_t sourceRate, int sourceBits);

// The number of bytes ConvertOutput writes for these arguments, or 0 when it
// would refuse them.
std::int32_t ConvertedByteCount(std::int32_t sampleCount, std::int32_t sourceRate, int sourceBits, int format);

// Scales `count` samples in place by the volume level (5 = unchanged; 0..4
// quieter down to silence at 0; 6..10 louder up to double at 10, clipped to
// the sample range).  Other levels are accepted too: 11 triples, 12 and above
// double, and anything below 0 silences.  `bits` is 16 (signed samples) or 8 (unsigned,
// silence 128).  Returns kOutputOk, or kOutputUnsupported for other bit
// depths, a null buffer or a negative count, leaving the samples unchanged.
int ScaleVolume(void* samples, std::int32_t count, int bits, int level);

}  // namespace pelorin::synthesis

#endif
