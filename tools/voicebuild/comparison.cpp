/*
 * Measures pitch and spectral shape of 16-bit renderings every kHop samples and aligns two such
 * frame tracks by dynamic time warping. ReferencePitchRange narrows the band that FramePitch's
 * normalised autocorrelation searches. Analyse takes each frame's cepstrum from CepstrumAt, and
 * its F0 either from a reference recording's own track or from FramePitch. Align fills a full cost
 * matrix from ShapeDistance plus a level term, then walks it back from the last frames to the
 * first. WriteWav stores samples behind a 44-byte PCM header.
 */
#include "comparison.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace pelorin::voicebuild {

PitchRange ReferencePitchRange(const Recording& reference) {
    std::vector<float> voiced;
    for (float f : reference.f0) {
        if (f > 0) voiced.push_back(f);
    }
    if (voiced.empty()) return {};
    std::sort(voiced.begin(), voiced.end());
    // The 5th and 95th percentiles by index: with 100 voiced frames at voiced[5] = 120 Hz and
    // voiced[95] = 240 Hz, the range is 80 to 360 Hz.
    return {voiced[voiced.size() / 20] * 2 / 3, voiced[voiced.size() * 19 / 20] * 3 / 2};
}

float FramePitch(const std::vector<std::int16_t>& s, int centre, int rate, PitchRange range) {
    const int size = 512, from = centre - size / 2;
    if (from < 0 || from + size > static_cast<int>(s.size())) return 0;
    double energy = 0;
    for (int i = 0; i < size; ++i) energy += static_cast<double>(s[from + i]) * s[from + i];
    // A window whose RMS is below 300 counts as silence and is reported unvoiced.
    if (energy < size * 300.0 * 300.0) return 0;
    // Lags in samples: at 22 050 Hz and the default 60-500 Hz, lo = 44 and hi = 367. `r` has room
    // for lag hi + 1.
    const int lo = static_cast<int>(rate / range.highHz), hi = static_cast<int>(rate / range.lowHz);
    std::vector<double> r(static_cast<std::size_t>(hi + 2), 0.0);
    double best = 0;
    // One lag past hi is computed so the local-maximum test at hi has a right neighbour; that
    // extra lag does not raise `best`. The +1 under the root keeps a silent half from dividing by
    // zero.
    for (int lag = lo; lag <= hi + 1; ++lag) {
        double c = 0, e1 = 0, e2 = 0;
        for (int i = 0; i + lag < size; ++i) {
            c += static_cast<double>(s[from + i]) * s[from + i + lag];
            e1 += static_cast<double>(s[from + i]) * s[from + i];
            e2 += static_cast<double>(s[from + i + lag]) * s[from + i + lag];
        }
        r[static_cast<std::size_t>(lag)] = c / std::sqrt(e1 * e2 + 1);
        if (lag <= hi) best = std::max(best, r[static_cast<std::size_t>(lag)]);
    }
    if (best < 0.6) return 0;
    // The shortest lag that peaks close to the best: multiples of the period
    // correlate as well as the period itself.
    for (int lag = lo + 1; lag <= hi; ++lag) {
        const double v = r[static_cast<std::size_t>(lag)];
        // The scan starts at lo + 1 because r[lo - 1] is never computed. If no lag within 90 % of
        // the best is a local peak, the frame is unvoiced.
        if (v >= 0.9 * best && v >= r[static_cast<std::size_t>(lag - 1)] && v >= r[static_cast<std::size_t>(lag + 1)])
            return static_cast<float>(rate) / lag;
    }
    return 0;
}

Frames Analyse(const std::vector<std::int16_t>& s, int rate, const Recording* reference, PitchRange range) {
    Frames f;
    // Frame centres fall at 0, kHop, 2·kHop and so on. FramePitch gives 0 wherever the 512-sample
    // window runs off either end.
    for (int at = 0; at < static_cast<int>(s.size()); at += kHop) {
        f.cep.push_back(CepstrumAt(s, rate, at));
        f.f0.push_back(reference ? (reference->VoicedAt(at) ? reference->PitchAt(at) : 0.0f)
                                 : FramePitch(s, at, rate, range));
    }
    return f;
}

double ShapeDistance(const Cepstrum& a, const Cepstrum& b) {
    double sum = 0;
    // Coefficient 0, the level, is left out, so loudness alone does not count as a difference in
    // shape.
    for (int d = 1; d < kCepstrumSize; ++d) sum += (a.c[d] - b.c[d]) * (a.c[d] - b.c[d]);
    return sum;
}

std::vector<std::pair<int, int>> Align(const Frames& ref, const Frames& ours) {
    const std::size_t n = ref.cep.size(), m = ours.cep.size();
    // Row-major n×m tables. Memory grows with the product: 10 s on each side at 5 ms frames is
    // 2000 × 2000 cells.
    std::vector<double> cost(n * m);
    std::vector<std::uint8_t> step(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            // A tenth of the level difference is added, so frames of similar shape but different
            // loudness (silence against speech) still differ.
            double d =
                std::sqrt(ShapeDistance(ref.cep[i], ours.cep[j])) + 0.1 * std::fabs(ref.cep[i].c[0] - ours.cep[j].c[0]);
            double best = 0;
            std::uint8_t from = 0;
            if (i > 0 || j > 0) {
                best = 1e300;
                // Step 0 is diagonal, 1 advances the reference only, 2 advances ours only. Later
                // candidates need a strictly lower cost, so ties go to the diagonal.
                if (i > 0 && j > 0 && cost[(i - 1) * m + j - 1] < best) best = cost[(i - 1) * m + j - 1], from = 0;
                if (i > 0 && cost[(i - 1) * m + j] < best) best = cost[(i - 1) * m + j], from = 1;
                if (j > 0 && cost[i * m + j - 1] < best) best = cost[i * m + j - 1], from = 2;
            }
            cost[i * m + j] = best + d;
            step[i * m + j] = from;
        }
    std::vector<std::pair<int, int>> path;
    std::size_t i = n - 1, j = m - 1;
    while (true) {
        path.emplace_back(static_cast<int>(i), static_cast<int>(j));
        if (i == 0 && j == 0) break;
        std::uint8_t from = step[i * m + j];
        // On the first row or column only one move stays inside the matrix, so the stored step is
        // overridden.
        if (i == 0) from = 2;
        if (j == 0) from = 1;
        if (from == 0) --i, --j;
        else if (from == 1) --i;
        else --j;
    }
    // The path runs from (n-1, m-1) back to (0, 0), and every frame of both tracks appears in it
    // at least once.
    return path;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&out](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const auto bytes = static_cast<std::uint32_t>(2 * samples.size());
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: the 36 header bytes that follow plus
    // the data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Byte rate, then block align and sample size, for 16-bit mono.
    u32(static_cast<std::uint32_t>(2 * rate));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Each sample is written little-endian through u16.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    // False when opening or any write failed.
    return static_cast<bool>(out);
}

}  // namespace pelorin::voicebuild
