/*
 * Builds a small synthetic voice and writes it as the byte images the synthesis code loads. These
 * are the header, duration, pitch and feature images, plus the waveform and join-cost files read
 * through FILE handles. The header's unit records and WaveformFile walk the units in the same
 * order so that wave offsets match. FeatureImage and JoinCostFile sort the join matrices the same
 * way so that external cost offsets match. CompleteVoice fills a voice with units built by
 * MakeUnit from cached pulses, and LoadedVoice feeds the images to LoadVoice and BuildUnitIndex
 * and undoes that when destroyed.
 */
#include "support/test_voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "common/scramble.h"
#include "synthesis/exact_math.h"
#include "synthesis/notation.h"
#include "synthesis/synthesis.h"

namespace pelorin::synthesis::testing {
namespace {

// Appends little-endian fields to a growing byte vector. Put32 overwrites a field already written,
// so its offset must lie at least four bytes before the end.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void U8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(int v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
    }
    void F32(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Name(const std::string& s, std::size_t field) {
        // At most field - 1 characters are copied and the rest is padded to exactly field bytes,
        // so a terminating zero is always present: "flat" in 32 bytes gives 4 characters and 28
        // zeros.
        std::size_t n = std::min(s.size(), field - 1);
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<long>(n));
        Zeros(field - n);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
};

using GroupKey = std::tuple<int, int>;

// Counts the units for each (key, type) pair; FeatureImage writes these counts into every
// directory entry.
std::map<GroupKey, int> GroupSizes(const std::vector<TestUnit>& units) {
    std::map<GroupKey, int> sizes;
    for (const TestUnit& u : units) ++sizes[{u.key, u.type}];
    return sizes;
}

// Sort order of the join-cost directory: fields compared as signed 16-bit.
bool DirectoryLess(const JoinMatrix& a, const JoinMatrix& b) {
    // The casts make values of 32768 and above sort as negatives, ahead of small positive ones.
    auto key = [](const JoinMatrix& m) {
        return std::make_tuple(static_cast<std::int16_t>(m.prevKey), static_cast<std::int16_t>(m.prevType),
                               static_cast<std::int16_t>(m.key), static_cast<std::int16_t>(m.type));
    };
    return key(a) < key(b);
}

}  // namespace

// The image starts with fixed zero gaps around the pause, vowel-offset and base-pitch tables. Then
// come the long-vowel table, with each code padded to 20 bytes, the rate, the unit count and one
// record per unit.
std::vector<std::uint8_t> TestVoice::HeaderImage() const {
    Writer w;
    w.Zeros(92);
    for (int v : pauseMs) w.U32(static_cast<std::uint32_t>(v));
    w.Zeros(40);
    for (int v : vowelOffsetMs) w.U32(static_cast<std::uint32_t>(v));
    for (float v : basePitch) w.F32(v);
    w.Zeros(40);
    w.U32(static_cast<std::uint32_t>(longVowel.size()));
    for (std::uint8_t code : longVowel) {
        w.U8(code);
        w.Zeros(19);
    }
    w.Zeros(176);
    w.U16(rate);
    w.U16(0);
    w.U16(static_cast<int>(units.size()));
    w.Zeros(6);
    std::uint32_t offset = 0;
    for (const TestUnit& u : units) {
        w.U16(u.key);
        w.U16(static_cast<int>(u.samples.size() * 2 + 14));
        w.U16(u.storedLength);
        w.U16(static_cast<int>(u.marks.size()));
        w.U16(u.segStart);
        w.U16(u.segEnd);
        w.U16(u.type);
        // The record size field equals the bytes the record takes: 20 fixed bytes plus 2 per mark,
        // so 4 marks give 28.
        w.U16(static_cast<int>(20 + 2 * u.marks.size()));
        // Offsets count the sample bytes of all earlier units, in WaveformFile's order: units of
        // 100 and 50 samples get 0 and 200. An override changes only the written value, not the
        // running offset.
        w.U32(u.waveOffsetOverride >= 0 ? static_cast<std::uint32_t>(u.waveOffsetOverride) : offset);
        for (int m : u.marks) w.U16(m);
        offset += static_cast<std::uint32_t>(u.samples.size() * 2);
    }
    return w.bytes;
}

std::vector<std::uint8_t> TestVoice::DurationImage() const {
    // A copy is sorted by (k0, k1, k2), so the image is ordered however the records were added;
    // each record then takes 8 bytes.
    std::vector<DurationRecord> sorted = durations;
    std::sort(sorted.begin(), sorted.end(), [](const DurationRecord& a, const DurationRecord& b) {
        return std::tie(a.k0, a.k1, a.k2) < std::tie(b.k0, b.k1, b.k2);
    });
    Writer w;
    w.U32(static_cast<std::uint32_t>(sorted.size()));
    w.F32(alpha);
    w.F32(beta);
    w.U32(static_cast<std::uint32_t>(lengthFactors.size()));
    for (std::uint8_t f : lengthFactors) w.U8(f);
    for (const DurationRecord& r : sorted) {
        w.U8(r.k0);
        w.U8(r.k1);
        w.U8(r.k2);
        w.U8(r.coefficient);
        w.F32(r.base);
    }
    return w.bytes;
}

std::vector<std::uint8_t> TestVoice::PitchImage() const {
    Writer w;
    for (float c : constants) w.F32(c);
    w.U32(static_cast<std::uint32_t>(rules.size()));
    // Each rule takes 112 bytes: 64 zeros, five 16-bit fields, two single bytes, a 32-byte pattern
    // name and 4 zeros.
    for (const Rule& r : rules) {
        w.Zeros(64);
        w.U16(r.accentValue);
        w.U16(r.accentTest);
        w.U16(r.fromEnd);
        w.U16(r.lengthValue);
        w.U16(r.lengthTest);
        // Masking keeps the low byte, so -1 is written as 0xFF.
        w.U8(r.before & 0xFF);
        w.U8(r.after & 0xFF);
        w.Name(r.pattern, 32);
        w.Zeros(4);
    }
    w.U32(static_cast<std::uint32_t>(patterns.size()));
    for (const Pattern& p : patterns) {
        w.Name(p.name, 32);
        w.U16(static_cast<int>(p.points.size()));
        w.Zeros(2);
        // Every pattern has room for 128 points whatever its count. Unused slots are zero, and
        // points past the 128th are not written.
        for (int i = 0; i < 128; ++i) w.F32(i < static_cast<int>(p.points.size()) ? p.points[i].value : 0.0f);
        for (int i = 0; i < 128; ++i) w.F32(i < static_cast<int>(p.points.size()) ? p.points[i].offsetSeconds : 0.0f);
        for (int i = 0; i < 128; ++i) w.U16(i < static_cast<int>(p.points.size()) ? p.points[i].reference : 0);
    }
    return w.bytes;
}

std::vector<std::uint8_t> TestVoice::FeatureImage() const {
    std::vector<JoinMatrix> sorted = joins;
    // This is the same stable sort JoinCostFile uses, so external matrices come in the same order
    // in both and their offsets agree.
    std::stable_sort(sorted.begin(), sorted.end(), DirectoryLess);
    std::map<GroupKey, int> sizes = GroupSizes(units);
    Writer w;
    w.Zeros(40);
    // The positions of the directory, the records and the matrices are remembered. They are
    // patched into the 40-byte head at offsets 4, 8 and 12 once all are known.
    const std::size_t directory = w.bytes.size();
    w.U32(static_cast<std::uint32_t>(16 * sorted.size()));
    const std::size_t entriesAt = w.bytes.size();
    // Entries are reserved as zeros and filled in the loop below, once each matrix's offset is
    // known.
    w.Zeros(16 * sorted.size());
    const std::size_t records = w.bytes.size();
    for (const TestUnit& u : units) {
        for (float p : u.pitch) w.F32(p);
        w.U32(static_cast<std::uint32_t>(u.duration[0]));
        w.U32(static_cast<std::uint32_t>(u.duration[1]));
        w.Zeros(20);
        for (std::uint8_t v : u.left) w.U8(v);
        for (std::uint8_t v : u.right) w.U8(v);
    }
    const std::size_t matrices = w.bytes.size();
    w.U32(0);
    std::uint32_t inFile = 0, external = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const JoinMatrix& m = sorted[i];
        Writer e;
        e.U16(m.prevKey);
        e.U16(m.prevType);
        // operator[] yields 0 for a (key, type) pair that has no unit.
        e.U16(sizes[{m.prevKey, m.prevType}]);
        e.U16(m.key);
        e.U16(m.type);
        e.U16(sizes[{m.key, m.type}]);
        // In-file matrices get 0x40000000 plus the running count of in-file cost bytes; the others
        // get the running count of external bytes. Matrices A (in-file, 9 bytes), B (external, 4
        // bytes) and C (in-file) get 0x40000000, 0 and 0x40000009.
        if (m.inFeatureFile) {
            e.U32(0x40000000u + inFile);
            inFile += static_cast<std::uint32_t>(m.costs.size());
            w.bytes.insert(w.bytes.end(), m.costs.begin(), m.costs.end());
        } else {
            e.U32(external);
            external += static_cast<std::uint32_t>(m.costs.size());
        }
        std::copy(e.bytes.begin(), e.bytes.end(), w.bytes.begin() + static_cast<long>(entriesAt + 16 * i));
    }
    w.Put32(4, static_cast<std::uint32_t>(directory));
    w.Put32(8, static_cast<std::uint32_t>(records));
    w.Put32(12, static_cast<std::uint32_t>(matrices));
    // The three thresholds are stored as raw float bits; offsets 0 and 28 of the head stay zero.
    std::uint32_t bits;
    std::memcpy(&bits, &modifyThreshold, 4);
    w.Put32(16, bits);
    std::memcpy(&bits, &excludeThreshold, 4);
    w.Put32(20, bits);
    std::memcpy(&bits, &ratioLimit, 4);
    w.Put32(24, bits);
    w.Put32(32, static_cast<std::uint32_t>(lastUnitFixed));
    w.Put32(36, static_cast<std::uint32_t>(keepPlosivePeriods));
    return w.bytes;
}

std::vector<std::uint8_t> TestVoice::WaveformFile() const {
    Writer w;
    for (const TestUnit& u : units) {
        // Each sample is XORed with kWaveformMask and written little-endian, unit by unit in
        // header order.
        for (std::int16_t s : u.samples) w.U16(static_cast<std::uint16_t>(s) ^ kWaveformMask);
    }
    return w.bytes;
}

std::vector<std::uint8_t> TestVoice::JoinCostFile() const {
    std::vector<JoinMatrix> sorted = joins;
    std::stable_sort(sorted.begin(), sorted.end(), DirectoryLess);
    std::vector<std::uint8_t> bytes;
    for (const JoinMatrix& m : sorted) {
        if (!m.inFeatureFile) bytes.insert(bytes.end(), m.costs.begin(), m.costs.end());
    }
    return bytes;
}

// One pitch period: a decaying cosine pulse, built from basic operations
// only so that every platform writes the same voice.
static const std::vector<std::int16_t>& Pulse(int period) {
    // Each period's pulse is built once and cached. The returned reference stays valid because map
    // nodes do not move.
    static std::map<int, std::vector<std::int16_t>> cache;
    std::vector<std::int16_t>& pulse = cache[period];
    if (pulse.empty()) {
        for (int k = 0; k < period; ++k) {
            // The term (3k mod period) runs the cosine through three cycles per period, and the
            // phase is wrapped into (-pi, pi] before ExactCos. The amplitude decays by e^-3 over
            // the period and is rounded half up.
            double phase = 2 * kPi * ((3 * k) % period) / period;
            double x = 8000.0 * ExactExp(-3.0 * k / period) * ExactCos(phase > kPi ? phase - 2 * kPi : phase);
            pulse.push_back(static_cast<std::int16_t>(std::floor(x + 0.5)));
        }
    }
    return pulse;
}

TestUnit MakeUnit(int key, int type, int periods, int period, int lead) {
    TestUnit u;
    u.key = key;
    u.type = type;
    // Unvoiced lead: a fixed pseudo-random sequence.
    std::uint32_t seed = static_cast<std::uint32_t>(key * 31 + type);
    for (int i = 0; i < lead; ++i) {
        seed = seed * 1103515245u + 12345u;
        u.samples.push_back(static_cast<std::int16_t>(static_cast<int>((seed >> 16) % 4001) - 2000));
    }
    const std::vector<std::int16_t>& pulse = Pulse(period);
    for (int p = 0; p < periods; ++p) {
        // A mark falls at the start of each pulse after the lead: lead 300, period 184 and 6
        // periods give marks 300, 484, ... 1220 and 1404 samples.
        u.marks.push_back(lead + p * period);
        u.samples.insert(u.samples.end(), pulse.begin(), pulse.end());
    }
    // The segment covers just the unvoiced lead; callers widen or move it afterwards.
    u.segStart = 0;
    u.segEnd = lead;
    u.storedLength = static_cast<int>(u.samples.size());
    return u;
}

TestVoice CompleteVoice(VoiceOptions options) {
    TestVoice v;
    // The table is indexed by code, 0 to 181. Vowels 1 to 6 are kept and every other code maps to
    // 0.
    v.longVowel.assign(182, 0);
    for (int code = 1; code < 182; ++code) {
        int vowel = MoraVowel(code);
        v.longVowel[code] = static_cast<std::uint8_t>(vowel >= 1 && vowel <= 5 ? vowel : (vowel == 6 ? 6 : 0));
    }
    for (int p = 1; p <= 62; ++p) {
        // The base follows p: 1-5 give 100, 6 gives 80, 7-46 give 60, 47-57 give 70 and 58-62 give
        // 200, so p = 50 gives 70.
        float base = p <= 5 ? 100.0f : p == 6 ? 80.0f : p >= 58 ? 200.0f : p >= 47 ? 70.0f : 60.0f;
        v.durations.push_back({0, p + 128, 0, 255, base});
    }
    v.constants[5] = 0.5f;
    v.constants[8] = v.constants[10] = v.constants[12] = 1.0f;
    v.patterns.push_back({"flat", {{0.0f, 0.0f, 0}, {0.0f, 0.0f, 1}}});
    v.rules.push_back(Rule{0, 3, 0, 0, 3, -1, -1, "flat"});

    auto addOwn = [&](int code, bool first) {
        // Second-position units use key code + 1200, so they never share a key with first-position
        // ones.
        int key = first ? code : code + 1200;
        int consonant = MoraConsonant(code), vowel = MoraVowel(code);
        if (code < 6 || code == 152) {
            v.units.push_back(MakeUnit(key, 10));
        } else if (code == 151) {
            if (!first) return;
            // Code 151 gets one silent 400-sample unit whose segment is the whole unit, in first
            // position only.
            TestUnit u = MakeUnit(key, 20, 1, 400, 0);
            std::fill(u.samples.begin(), u.samples.end(), 0);
            u.segEnd = 400;
            v.units.push_back(u);
        } else if (code >= 171) {
            // The unit is 600 samples of lead plus one 50-sample pulse, and its segment covers all
            // 650.
            TestUnit u = MakeUnit(key, 20, 1, 50, 600);
            u.segStart = 0;
            u.segEnd = 650;
            v.units.push_back(u);
        } else if (consonant != 0 && vowel != 0) {
            // In second position, codes 28 and 32 take the voiced branch even when their consonant
            // class is 2.
            bool voiceless = ConsonantClass(consonant) == 2 && !(!first && (code == 28 || code == 32));
            if (voiceless) {
                v.units.push_back(MakeUnit(key, 32, 6, 184, 300));
            } else {
                TestUnit u = MakeUnit(key, 31, 8, 184, 0);
                // With lead 0 and period 184 the marks are 0, 184 and 368, so segEnd is 369.
                u.segEnd = u.marks[2] + 1;  // two consonant periods
                v.units.push_back(u);
            }
        }
    };
    for (int code = 1; code < 182; ++code) {
        // Code 150 and codes with neither consonant nor vowel are skipped. Codes that match none
        // of addOwn's branches get no unit either.
        if (code == 150 || (MoraConsonant(code) == 0 && MoraVowel(code) == 0)) continue;
        addOwn(code, true);
        if (options.positionVariants) addOwn(code, false);
    }
    for (int vowel = 1; vowel <= 6; ++vowel) {
        // For vowel 2 this adds keys 2507 to 2542 and 2999, each of type 11 with 4 periods.
        for (int c = 7; c <= 42; ++c) v.units.push_back(MakeUnit(vowel * 1000 + 500 + c, 11, 4));
        v.units.push_back(MakeUnit(vowel * 1000 + 999, 11, 4));
        if (options.vowelToVowel) {
            for (int next : {1, 2, 3, 4, 5, 152}) {
                TestUnit u = MakeUnit(vowel * 1000 + next, 51, 6);
                // The segment is a single sample at the fourth mark.
                u.segStart = u.marks[3];
                u.segEnd = u.marks[3] + 1;
                v.units.push_back(u);
            }
        }
    }
    return v;
}

LoadedVoice::LoadedVoice(const TestVoice& voice, int speakerKind)
    : header_(voice.HeaderImage()),
      duration_(voice.DurationImage()),
      pitch_(voice.PitchImage()),
      features_(voice.FeatureImage()) {
    // The two files read through FILE handles go to temporary files. They are flushed so that
    // reads through those handles see the bytes.
    waveFile = std::tmpfile();
    joinFile = std::tmpfile();
    std::vector<std::uint8_t> waves = voice.WaveformFile(), joins = voice.JoinCostFile();
    if (!waves.empty()) std::fwrite(waves.data(), 1, waves.size(), waveFile);
    if (!joins.empty()) std::fwrite(joins.data(), 1, joins.size(), joinFile);
    std::fflush(waveFile);
    std::fflush(joinFile);
    // The images are members and live as long as the object. If loadResult is nonzero, the index
    // is not built.
    loadResult = LoadVoice(header_.data(), header_.size(), static_cast<int>(duration_.size()), duration_.data(),
                           pitch_.data(), pitch_.size(), speakerKind);
    if (loadResult != 0) return;
    // The byte count is rounded up in 4-byte steps, since the size passed below is area_.size() *
    // 4: 10 bytes give 3 elements, passed as 12.
    area_.assign(UnitIndexSize() / 4 + 1, 0);
    SetWaveformsInMemory(0);
    indexResult =
        BuildUnitIndex(area_.data(), area_.size() * 4, features_.data(), features_.size(), waveFile, joinFile);
}

LoadedVoice::~LoadedVoice() {
    // The voice is unloaded before the files it was built on are closed.
    UnloadVoice();
    std::fclose(waveFile);
    std::fclose(joinFile);
}

}  // namespace pelorin::synthesis::testing
