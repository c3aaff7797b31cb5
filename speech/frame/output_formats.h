// The fifteen output formats of the Format parameter, as the sound device
// and the WAV file header describe them.
#ifndef PELORIN_FRAME_OUTPUT_FORMATS_H
#define PELORIN_FRAME_OUTPUT_FORMATS_H

#include "platform/audio_device.h"

namespace pelorin {

inline constexpr int kFormatCount = 15;
inline constexpr AudioFormat kOutputFormats[kFormatCount] = {
    {kFormatTagPcm, 8000, 8, 1, 8000},     {kFormatTagPcm, 16000, 8, 1, 16000},   {kFormatTagPcm, 8000, 16, 2, 16000},
    {kFormatTagPcm, 16000, 16, 2, 32000},  {kFormatTagMuLaw, 8000, 8, 1, 8000},   {kFormatTagMuLaw, 16000, 8, 1, 16000},
    {kFormatTagPcm, 11025, 8, 1, 11025},   {kFormatTagPcm, 22050, 8, 1, 22050},   {kFormatTagPcm, 11025, 16, 2, 22050},
    {kFormatTagPcm, 22050, 16, 2, 44100},  {kFormatTagMuLaw, 11025, 8, 1, 11025}, {kFormatTagMuLaw, 22050, 8, 1, 22050},
    {kFormatTagPcm, 4000, 8, 1, 4000},     {kFormatTagPcm, 4000, 16, 2, 8000},    {kFormatTagMuLaw, 4000, 8, 1, 4000},
};

}  // namespace pelorin

#endif
