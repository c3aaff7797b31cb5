// The fifteen output formats of the Format parameter (0..14), shared by the
// synthesis output stage, which converts samples into them, and the frame,
// which plays them on the sound device or writes them into WAV files.  All
// are mono.
#ifndef PELORIN_COMMON_OUTPUT_FORMATS_H
#define PELORIN_COMMON_OUTPUT_FORMATS_H

namespace pelorin {

// The format tags of WAVE files and of the Windows audio functions.
inline constexpr int kFormatTagPcm = 1;
inline constexpr int kFormatTagMuLaw = 7;

struct OutputFormat {
    int formatTag;  // kFormatTagPcm (8 or 16 bits) or kFormatTagMuLaw (8 bits)
    int sampleRate;
    int bitsPerSample;

    constexpr int BlockAlign() const { return bitsPerSample / 8; }
    constexpr int BytesPerSecond() const { return sampleRate * BlockAlign(); }
};

inline constexpr int kFormatCount = 15;
inline constexpr OutputFormat kOutputFormats[kFormatCount] = {
    {kFormatTagPcm, 8000, 8},   {kFormatTagPcm, 16000, 8},   {kFormatTagPcm, 8000, 16},   {kFormatTagPcm, 16000, 16},
    {kFormatTagMuLaw, 8000, 8}, {kFormatTagMuLaw, 16000, 8}, {kFormatTagPcm, 11025, 8},   {kFormatTagPcm, 22050, 8},
    {kFormatTagPcm, 11025, 16}, {kFormatTagPcm, 22050, 16},  {kFormatTagMuLaw, 11025, 8}, {kFormatTagMuLaw, 22050, 8},
    {kFormatTagPcm, 4000, 8},   {kFormatTagPcm, 4000, 16},   {kFormatTagMuLaw, 4000, 8},
};

}  // namespace pelorin

#endif
