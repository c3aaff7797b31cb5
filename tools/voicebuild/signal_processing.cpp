/*
 * Signal-processing helpers for the voice builder, each a free function over 16-bit sample vectors
 * with no shared state. Resample filters through a windowed-sinc table built once per call, and
 * HighPass runs one biquad forwards and then backwards. PlacePitchMarks alternates between
 * fixed-step marks in unvoiced stretches and peak-following marks in voiced ones, finding the
 * peaks with PeakIn. CepstrumAt windows a 512-sample frame, transforms it with the in-place Fft,
 * pools the power into mel bands and takes a cosine transform of their logs; CepstralDistance
 * compares two such results.
 */
#include "signal_processing.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace pelorin::voicebuild {
namespace {

constexpr double kPi = std::numbers::pi;

// Normalised sinc, sin(πx)/(πx), with the removable singularity at 0 set to 1.
double Sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

// In-place iterative radix-2 forward transform (negative exponent, no scaling); the size must be a
// power of two, as CepstrumAt's 512 is.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Bit-reversal permutation first: j tracks the bit-reversed index of i, and each pair is
    // swapped only once, when i < j.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Butterfly passes over blocks of 2, 4, … n points; w steps through each block's twiddle
    // factors by multiplying by `step`.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * kPi / static_cast<double>(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Position of the largest sample (by sign `polarity`) in [from, to).
int PeakIn(const std::vector<std::int16_t>& s, int from, int to, int polarity) {
    // The range is clipped to the signal, and an empty range returns the clipped `from`. Polarity
    // -1 makes this a search for the most negative sample.
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(s.size()));
    int best = from, bestValue = -1 << 30;
    for (int i = from; i < to; ++i) {
        int v = polarity * s[i];
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::vector<std::int16_t> HighPass(const std::vector<std::int16_t>& in, int rate, double cutoffHz) {
    // An empty input is returned as it is, before the mean would divide by zero.
    if (in.empty()) return in;
    // Bilinear-transform Butterworth high-pass.
    constexpr double kQ = 1 / std::numbers::sqrt2;
    // Biquad coefficients normalised by a0; Q = 1/√2 gives the Butterworth response. Example: 60
    // Hz at 48000 Hz gives w ≈ 0.00785 rad.
    const double w = 2 * kPi * cutoffHz / rate;
    const double alpha = std::sin(w) / (2 * kQ);
    const double cosW = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 + cosW) / 2 / a0, b1 = -(1 + cosW) / a0, b2 = b0;
    const double a1 = -2 * cosW / a0, a2 = (1 - alpha) / a0;
    const double mean = std::accumulate(in.begin(), in.end(), 0.0) / static_cast<double>(in.size());
    std::vector<double> x(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) x[i] = in[i] - mean;
    auto pass = [&](auto first, auto last) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto it = first; it != last; ++it) {
            const double y = b0 * *it + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = *it;
            y2 = y1;
            y1 = y;
            *it = y;
        }
    };
    // The second pass runs over the reversed signal and cancels the first pass's phase shift; each
    // pass starts from zero state.
    pass(x.begin(), x.end());
    pass(x.rbegin(), x.rend());
    std::vector<std::int16_t> out(in.size());
    // The result is rounded and clamped to the 16-bit range, because the filtered signal can go
    // beyond it.
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(x[i]), -32768L, 32767L));
    return out;
}

std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int fromRate, int toRate) {
    if (fromRate == toRate) return in;
    // Example: 48000 to 16000 Hz gives ratio 3, a cutoff of 0.95/3 ≈ 0.317 and half = ceil(16 /
    // 0.317) = 51, so 102 taps; 16000 to 48000 gives a cutoff of 0.95 and half = 17.
    const double ratio = static_cast<double>(fromRate) / toRate;  // input samples per output sample
    const double cutoff = 0.95 * std::min(1.0, 1.0 / ratio);      // of the input Nyquist frequency
    const int half = static_cast<int>(std::ceil(16 / cutoff));
    // Output sample n sits at input position n * from / to: its fractional
    // part takes only `phases` values, so the filter taps are tabulated.
    const long long phases = toRate / std::gcd(fromRate, toRate);
    // Example: 22050 to 16000 Hz has gcd 50, so 320 phases are tabulated, with 2·half taps each.
    std::vector<double> taps(static_cast<std::size_t>(phases) * 2 * half);
    for (long long p = 0; p < phases; ++p) {
        double fraction = static_cast<double>(p) / static_cast<double>(phases);
        for (int j = 0; j < 2 * half; ++j) {
            double x = fraction + (half - 1) - j;  // distance from tap k = centre - half + 1 + j
            // The Hann window reaches zero at distance half + 1, just past the outermost tap.
            // Scaling by the cutoff keeps the DC gain near one.
            double window = 0.5 + 0.5 * std::cos(kPi * x / (half + 1));
            taps[static_cast<std::size_t>(p * 2 * half + j)] = cutoff * Sinc(cutoff * x) * window;
        }
    }
    // The output length truncates in.size() · to / from; the 64-bit product keeps long inputs from
    // overflowing.
    const std::size_t outCount = static_cast<std::size_t>(static_cast<long long>(in.size()) * toRate / fromRate);
    std::vector<std::int16_t> out(outCount);
    for (std::size_t n = 0; n < outCount; ++n) {
        long long position = static_cast<long long>(n) * fromRate;
        long long centre = position / toRate;
        // position % toRate is a multiple of gcd(from, to), so this division is exact and selects
        // the tabulated fraction.
        long long phase = (position % toRate) * phases / toRate;
        const double* tap = &taps[static_cast<std::size_t>(phase * 2 * half)];
        double sum = 0;
        for (int j = 0; j < 2 * half; ++j) {
            long long k = centre - half + 1 + j;
            // Taps that reach past either end of the input add nothing, as if those samples were
            // zero.
            if (k >= 0 && k < static_cast<long long>(in.size())) sum += in[static_cast<std::size_t>(k)] * tap[j];
        }
        out[n] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

std::vector<int> PlacePitchMarks(const std::vector<std::int16_t>& samples, int rate,
                                 const std::function<float(int)>& pitchAt, int unvoicedStep) {
    std::vector<int> marks;
    const int size = static_cast<int>(samples.size());
    int at = 0;
    while (at < size) {
        float f0 = pitchAt(at);
        // Unvoiced: one mark here, then a fixed step on. unvoicedStep has to be positive, because
        // only it moves `at` forward in this branch.
        if (f0 <= 0) {
            marks.push_back(at);
            at += unvoicedStep;
            continue;
        }
        // A voiced stretch: its end, then the polarity of its stronger peaks.
        int end = at;
        while (end < size && pitchAt(end) > 0) end += std::max(1, unvoicedStep / 4);
        // The voicing end is probed in steps of a quarter unvoicedStep, so `end` can overshoot the
        // last voiced sample by up to one probe step; here it is clipped to the signal.
        end = std::min(end, size);
        long long positive = 0, negative = 0;
        for (int i = at; i < end; ++i) {
            positive = std::max<long long>(positive, samples[i]);
            negative = std::max<long long>(negative, -samples[i]);
        }
        // Polarity follows the larger of the biggest positive and biggest negative excursions in
        // the stretch; a tie goes to positive.
        const int polarity = positive >= negative ? 1 : -1;
        int period = std::max(2, static_cast<int>(rate / f0));
        int mark = PeakIn(samples, at, std::min(end, at + period), polarity);
        // A first mark closer than half a period to the previous stretch's last mark is moved to
        // exactly half a period after it.
        if (!marks.empty() && mark - marks.back() < period / 2) mark = marks.back() + period / 2;
        while (mark < end) {
            marks.push_back(mark);
            float f = pitchAt(mark);
            // The period is read again at each mark, falling back to the stretch's opening F0
            // where pitchAt gives 0.
            period = std::max(2, static_cast<int>(rate / (f > 0 ? f : f0)));
            int expected = mark + period;
            if (expected >= end) break;  // the next period would lie outside the stretch
            // The peak is searched within a quarter period either side of the predicted place.
            int next = PeakIn(samples, expected - period / 4, expected + period / 4 + 1, polarity);
            // If no peak lies past the current mark, the predicted place is used, so the marks
            // keep moving forward.
            if (next <= mark) next = expected;
            mark = next;
        }
        // The walk resumes no closer than half a step after the last voiced mark, so the next
        // unvoiced mark never crowds it.
        at = std::max(end, marks.back() + unvoicedStep / 2);
    }
    return marks;
}

Cepstrum CepstrumAt(const std::vector<std::int16_t>& samples, int rate, int centre) {
    // Example at 16000 Hz: FFT bins are 31.25 Hz apart and the top mel value is about 2840, so the
    // band edges lie about 113.6 mel apart.
    constexpr int kSize = 512, kBands = 24;
    std::vector<std::complex<double>> frame(kSize);
    for (int i = 0; i < kSize; ++i) {
        int at = centre - kSize / 2 + i;
        double x = at >= 0 && at < static_cast<int>(samples.size()) ? samples[at] : 0.0;
        // The Hann window is applied over the frame; positions outside the signal are zero.
        frame[i] = x * (0.5 - 0.5 * std::cos(2 * kPi * i / (kSize - 1)));
    }
    Fft(frame);
    // Triangular mel bands up to the Nyquist frequency.
    auto mel = [](double hz) { return 2595 * std::log10(1 + hz / 700); };
    auto hz = [](double m) { return 700 * (std::pow(10, m / 2595) - 1); };
    double top = mel(rate / 2.0);
    double energy[kBands];
    // Band b rises from mel point b to b+1 and falls to b+2 of 26 equally spaced points from 0 to
    // Nyquist. Bins 1 to 255 are pooled, so DC and the Nyquist bin are left out.
    for (int b = 0; b < kBands; ++b) {
        double lo = hz(top * b / (kBands + 1)), mid = hz(top * (b + 1) / (kBands + 1)),
               hi = hz(top * (b + 2) / (kBands + 1));
        // The 1e-3 floor keeps the log finite for silence or for a band that no bin falls into.
        double sum = 1e-3;
        for (int k = 1; k < kSize / 2; ++k) {
            double f = static_cast<double>(k) * rate / kSize;
            double w = f <= lo || f >= hi ? 0 : f < mid ? (f - lo) / (mid - lo) : (hi - f) / (hi - mid);
            if (w > 0) sum += w * std::norm(frame[k]);
        }
        energy[b] = std::log(sum);
    }
    Cepstrum c;
    // DCT-II of the 24 log energies divided by 24; for n = 0 the cosine is 1, so c[0] is their
    // mean, the log energy.
    for (int n = 0; n < kCepstrumSize; ++n) {
        double sum = 0;
        for (int b = 0; b < kBands; ++b) sum += energy[b] * std::cos(kPi * n * (b + 0.5) / kBands);
        c.c[n] = static_cast<float>(sum / kBands);
    }
    return c;
}

float CepstralDistance(const Cepstrum& a, const Cepstrum& b) {
    // The c[0] difference is weighted by 0.25 when squared, which counts it at half its size in
    // the Euclidean sum.
    double sum = 0.25 * (a.c[0] - b.c[0]) * (a.c[0] - b.c[0]);
    for (int n = 1; n < kCepstrumSize; ++n) sum += (a.c[n] - b.c[n]) * (a.c[n] - b.c[n]);
    return static_cast<float>(std::sqrt(sum));
}

}  // namespace pelorin::voicebuild
