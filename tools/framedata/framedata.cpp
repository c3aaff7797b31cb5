// Writes the small data-folder files that the frame reads besides the
// dictionaries and voices:
//   pldeli.txt           extra segment delimiters (Shift-JIS, tab-separated)
//   plbeep00..03.wav     short notification tones for the ＜ＶＢnn＞ command
//
// Usage: framedata OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "common/little_endian.h"

namespace {

using pelorin::AppendLe16;
using pelorin::AppendLe32;

// Extra delimiters, in Shift-JIS: text, emotion name, keep flag.  The
// built-in ones (。、？！，． and line feeds) are switched by parameters and
// are not repeated here.
struct DelimiterLine {
    const char* text;
    const char* emotion;
    int keep;
};

const DelimiterLine kDelimiters[] = {
    {"\x81\x48\x81\x49", "NONE", 1},  // ？！
    {"\x81\x49\x81\x48", "NONE", 1},  // ！？
    {"\x81\x63", "NONE", 1},          // …
    {"\x81\x64", "NONE", 1},          // ‥
    {"\x81\x47", "NONE", 1},          // ；
};

bool WriteDelimiters(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    for (const DelimiterLine& d : kDelimiters) std::fprintf(f, "%s\t%s\t%d\r\n", d.text, d.emotion, d.keep);
    return std::fclose(f) == 0;
}

// A tone sweeping from `fromHz` to `toHz` with 5 ms fades, 16-bit mono at
// 22 050 Hz, as a complete WAV file image.
std::vector<std::uint8_t> Tone(double fromHz, double toHz, int milliseconds, double amplitude) {
    constexpr int kRate = 22050;
    const int count = kRate * milliseconds / 1000;
    const int fade = kRate * 5 / 1000;
    std::vector<std::uint8_t> wav;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    AppendLe32(wav, 36 + count * 2);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(wav, 16);
    AppendLe16(wav, 1);
    AppendLe16(wav, 1);
    AppendLe32(wav, kRate);
    AppendLe32(wav, kRate * 2);
    AppendLe16(wav, 2);
    AppendLe16(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    AppendLe32(wav, count * 2);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double hz = fromHz + (toHz - fromHz) * i / count;
        phase += 2 * M_PI * hz / kRate;
        double gain = amplitude;
        if (i < fade) gain *= static_cast<double>(i) / fade;
        if (count - i < fade) gain *= static_cast<double>(count - i) / fade;
        AppendLe16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(gain * std::sin(phase)))));
    }
    return wav;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: framedata OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    struct Beep {
        double fromHz, toHz;
        int milliseconds;
    } beeps[] = {
        {1000, 1000, 80},  // 00 short tick
        {1500, 1500, 80},  // 01 higher tick
        {600, 1200, 150},  // 02 rising: something opened
        {1200, 600, 150},  // 03 falling: something closed
    };
    bool ok = WriteDelimiters(folder + "pldeli.txt");
    for (int n = 0; n < static_cast<int>(std::size(beeps)); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "plbeep%02d.wav", n);
        ok = WriteFile(folder + name, Tone(beeps[n].fromHz, beeps[n].toHz, beeps[n].milliseconds, 12000)) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "framedata: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
