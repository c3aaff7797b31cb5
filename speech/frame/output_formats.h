// The output formats (common/output_formats.h) as the sound device takes them.
#ifndef PELORIN_FRAME_OUTPUT_FORMATS_H
#define PELORIN_FRAME_OUTPUT_FORMATS_H

#include "common/output_formats.h"
#include "platform/audio_device.h"

namespace pelorin {

// The device format of output format `format` (0..14).
inline AudioFormat DeviceFormat(int format) {
    const OutputFormat& f = kOutputFormats[format];
    return AudioFormat{f.formatTag, f.sampleRate, f.bitsPerSample, f.BlockAlign(), f.BytesPerSecond()};
}

}  // namespace pelorin

#endif
