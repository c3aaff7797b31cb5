// Echo, biquad output filter and volume of the output blocks.
#include "output_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine.h"
#include "exact_math.h"
#include "synthesis.h"
#include "voice_data.h"

namespace pelorin::synthesis::filters {
namespace {

// Bound used by Clip in the echo and volume steps; ProcessBlock saturates to the 16-bit range
// separately at the end.
constexpr int kClip = 32000;

// Echo accumulator: index 0 is the current block's first sample and higher indices lie ahead in
// time; ProcessBlock shifts it one block left after each echo block.
std::int32_t g_echo[kEchoSamples];
// Q15 b0, b1, b2, a1, a2; the initial b0 = 32768 with the rest 0 passes the signal unchanged until
// DesignShelving runs.
int g_coefficients[5] = {32768, 0, 0, 0, 0};
// The biquad's last two inputs and outputs, kept across blocks so consecutive blocks filter
// without a seam.
int g_x1 = 0, g_x2 = 0, g_y1 = 0, g_y2 = 0;

std::int32_t Clip(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kClip, kClip)); }

void ApplyEcho(std::int32_t* x, int blockSize) {
    const EngineParams& p = engine::params;
    const int rate = voice::Rate();
    // At least 1 sample, so later taps always move forward; e.g. 100 ms at 16000 Hz gives 1600.
    const int delay = std::max(1, p.echoDelayMs * rate / 1000);
    // Percent to Q14: 50 gives 8192.
    const int ratio = p.echoRatio * 16384 / 100;
    // Taps that fit a rate / 5 (200 ms) window; e.g. rate 16000, block 32, delay 1600 gives (3200
    // - 32) / 1600 = 1, so taps 0 and 1 are written.
    const int taps = (rate / 5 - blockSize) / delay;
    std::int64_t gain = 16384;
    // Tap 0 adds the dry block at gain 1 and offset 0; each later tap lies one delay further and
    // is scaled by ratio once more (16384, 8192, 4096 at 50 %) until the gain reaches 0.
    for (int tap = 0; tap <= taps && gain != 0; ++tap) {
        const int offset = tap * delay;
        if (offset + blockSize > kEchoSamples) break;
        for (int s = 0; s < blockSize; ++s) g_echo[offset + s] += static_cast<std::int32_t>((x[s] * gain) >> 14);
        gain = (gain * ratio) >> 14;
    }
    // The output is this block's dry part plus the echoes that earlier blocks wrote into the same
    // place.
    for (int s = 0; s < blockSize; ++s) x[s] = Clip(g_echo[s]);
}

void ApplyFilter(std::int32_t* x, int blockSize) {
    const int* c = g_coefficients;
    for (int s = 0; s < blockSize; ++s) {
        std::int64_t acc = static_cast<std::int64_t>(c[0]) * x[s] + static_cast<std::int64_t>(c[1]) * g_x1 +
                           static_cast<std::int64_t>(c[2]) * g_x2 - static_cast<std::int64_t>(c[3]) * g_y1 -
                           static_cast<std::int64_t>(c[4]) * g_y2;
        // The shelf lifts loud high frequencies past the 16-bit range: they
        // are held at its ends (keeping only the low 16 bits would flip them
        // from one end to the other, a click).
        const std::int16_t y = Saturate16(acc >> 15);
        g_x2 = g_x1;
        g_x1 = x[s];
        g_y2 = g_y1;
        g_y1 = y;
        x[s] = y;
    }
}

void ApplyVolume(std::int32_t* x, int blockSize) {
    const int level = std::clamp(engine::params.volume, 0, 9);
    // Q14 factors for levels 0..4: 0, 3/16, 6/16, 9/16 and 12/16.
    static constexpr int kQuiet[5] = {0, 3072, 6144, 9216, 12288};
    for (int s = 0; s < blockSize; ++s) {
        std::int64_t v = x[s];
        switch (level) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: v = (v * kQuiet[level]) >> 14; break;
            case 5: break;
            // Levels 6..9 multiply by 1.25, 1.4375, 1.625 and 1.875 (2v - v/8), each clipped to
            // ±kClip.
            case 6: v = Clip(v + (v >> 2)); break;
            case 7: v = Clip(v + ((v * 7168) >> 14)); break;
            case 8: v = Clip(v + ((v * 10240) >> 14)); break;
            default: v = Clip(2 * v - (v >> 3)); break;
        }
        x[s] = static_cast<std::int32_t>(v);
    }
}

}  // namespace

void ProcessBlock(std::int16_t* block) {
    const int blockSize = voice::BlockSize();
    std::int32_t x[1024];
    for (int s = 0; s < blockSize; ++s) x[s] = block[s];
    const bool echo = engine::params.echoOn == 1;
    if (echo) ApplyEcho(x, blockSize);
    // While another filter is chosen the biquad state is left untouched.
    if (engine::params.filter == kFilterShelving) ApplyFilter(x, blockSize);
    ApplyVolume(x, blockSize);
    for (int s = 0; s < blockSize; ++s) block[s] = Saturate16(x[s]);
    if (echo) {
        // Advance the accumulator one block and zero the freed tail, so the next block reads its
        // own samples and new taps start from silence.
        std::memmove(g_echo, g_echo + blockSize, sizeof(std::int32_t) * (kEchoSamples - blockSize));
        std::fill(g_echo + kEchoSamples - blockSize, g_echo + kEchoSamples, 0);
    }
}

void ClearEcho() { std::fill(std::begin(g_echo), std::end(g_echo), 0); }

void ClearFilterState() { g_x1 = g_x2 = g_y1 = g_y2 = 0; }

// Delay in 2 ms blocks: a 100 ms delay gives 50.
int EchoTailBlocks() { return engine::params.echoOn == 1 ? engine::params.echoDelayMs / 2 : 0; }

void FilterCoefficients(int out[5]) { std::copy(g_coefficients, g_coefficients + 5, out); }

int DesignShelving(int rate, int frequencyHz, int kind, int gainDb) {
    // On kBadArgument the previous coefficients stay in force.
    if (kind < 0 || kind > 2 || frequencyHz < 1 || frequencyHz > rate / 2) return kBadArgument;
    // a = 10^(gainDb / 40); 0 dB gives a = 1, where each kind's b terms equal its a terms and the
    // filter passes the signal unchanged.
    const double a = ExactExp(gainDb / 40.0 * kLn10);
    const double w = 2 * kPi * frequencyHz / rate;
    const double sinW = ExactSin(w), cosW = ExactCos(w);
    const double s = std::sqrt(a) * sinW, c = cosW;
    double b0, b1, b2, a0, a1, a2;
    if (kind == 0) {
        b0 = a * ((a + 1) + (a - 1) * c + s);
        b1 = -2 * a * ((a - 1) + (a + 1) * c);
        b2 = a * ((a + 1) + (a - 1) * c - s);
        a0 = (a + 1) - (a - 1) * c + s;
        a1 = 2 * ((a - 1) - (a + 1) * c);
        a2 = (a + 1) - (a - 1) * c - s;
    } else if (kind == 1) {
        b0 = a * ((a + 1) - (a - 1) * c + s);
        b1 = 2 * a * ((a - 1) - (a + 1) * c);
        b2 = a * ((a + 1) - (a - 1) * c - s);
        a0 = (a + 1) + (a - 1) * c + s;
        a1 = -2 * ((a - 1) + (a + 1) * c);
        a2 = (a + 1) + (a - 1) * c - s;
    } else {
        const double h = sinW / 2;
        b0 = 1 + h * a;
        b1 = -2 * c;
        b2 = 1 - h * a;
        a0 = 1 + h / a;
        a1 = -2 * c;
        a2 = 1 - h / a;
    }
    const double values[5] = {b0, b1, b2, a1, a2};
    // Dividing by a0 normalises it to 1, so it is not stored; the rest is scaled to Q15.
    for (int i = 0; i < 5; ++i) g_coefficients[i] = static_cast<int>(values[i] / a0 * 32768 + 0.5);
    return kOk;
}

}  // namespace pelorin::synthesis::filters
