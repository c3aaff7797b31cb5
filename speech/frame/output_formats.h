// The fifteen output formats of the Format parameter.
#ifndef PELORIN_FRAME_OUTPUT_FORMATS_H
#define PELORIN_FRAME_OUTPUT_FORMATS_H

namespace pelorin {

struct OutputFormat {
    int formatTag;       // 1 linear PCM, 7 mu-law
    int sampleRate;
    int bitsPerSample;
    int blockAlign;
    int bytesPerSecond;
};

inline constexpr int kFormatCount = 15;
inline constexpr OutputFormat kOutputFormats[kFormatCount] = {
    {1, 8000, 8, 1, 8000},   {1, 16000, 8, 1, 16000}, {1, 8000, 16, 2, 16000}, {1, 16000, 16, 2, 32000},
    {7, 8000, 8, 1, 8000},   {7, 16000, 8, 1, 16000}, {1, 11025, 8, 1, 11025}, {1, 22050, 8, 1, 22050},
    {1, 11025, 16, 2, 22050}, {1, 22050, 16, 2, 44100}, {7, 11025, 8, 1, 11025}, {7, 22050, 8, 1, 22050},
    {1, 4000, 8, 1, 4000},   {1, 4000, 16, 2, 8000},  {7, 4000, 8, 1, 4000},
};

}  // namespace pelorin

#endif
