/*
 * Turns ordered units into the byte images of a voice and writes them to disk. Groups splits the
 * units into runs of equal (key, type), so the units must already be sorted by group
 * (LimitAndOrder). CanFollow decides which group pairs can meet inside a breath group.
 * BuildJoinCosts fills one cepstral-distance matrix per such pair, scales the distances to bytes
 * and records each matrix's offset. BuildUnitImages then lays out the waveform, header and feature
 * images, which refer to that directory, and takes the join bytes as the join-cost file.
 * WriteVoiceFiles writes each image, scrambling those the library reads whole.
 */
#include "voice_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "common/little_endian.h"
#include "common/scramble.h"
#include "inventory.h"

namespace pelorin::voicebuild {
namespace {

constexpr int kCodeRecordSize = 20;
constexpr int kMaxUnits = 32767;  // the engine numbers units with signed 16-bit values
// Checked per unit, aliases included, before any samples are written.
constexpr int kMaxWaveSamples = 25000;
// Ceiling for DerivedTableSize: 1 << 20 = 1048576 bytes.
constexpr std::size_t kDerivedLimit = 1 << 20;

struct Group {
    int key, type;
    std::size_t first, count;
};

// A (key, type) that appears in two separate runs yields two groups, which is why input must be
// sorted. Example: units (5,1),(5,1),(7,1) give {5,1,first 0,count 2} and {7,1,first 2,count 1}.
// Empty input gives no groups.
std::vector<Group> Groups(const std::vector<Unit>& units) {
    std::vector<Group> groups;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (groups.empty() || groups.back().key != units[i].key || groups.back().type != units[i].type)
            groups.push_back(Group{units[i].key, units[i].type, i, 0});
        ++groups.back().count;
    }
    return groups;
}

// The vowel a group ends in the middle of (0 when it ends elsewhere).
int EndVowel(const Group& g) {
    // Own units and CV units end in their own mora's vowel; a vowel-to-vowel transition ends in
    // the vowel of the mora it leads into.
    switch (g.type) {
        case kTypeVowel:
        case kTypeVoicedCv:
        case kTypeVoicelessCv: return MoraVowel(synthesis::OwnKeyCode(g.key));
        case kTypeVowelToVowel: return MoraVowel(synthesis::TransitionFollower(g.key));
        default: return 0;
    }
}

bool IsOwn(const Group& g) {
    return g.type == kTypeVowel || g.type == kTypeRaw || g.type == kTypeVoicedCv || g.type == kTypeVoicelessCv;
}

// Whether units of group b can follow units of group a inside a breath group.
bool CanFollow(const Group& a, const Group& b) {
    // A group that ends in a vowel is followed only by a transition that leaves that same vowel.
    int vowel = EndVowel(a);
    if (vowel != 0)
        return (b.type == kTypeVowelToNext || b.type == kTypeVowelToVowel) &&
               synthesis::TransitionVowel(b.key) == vowel;
    if (a.type == kTypeVowelToNext) {
        // Not before the pause, nor before a consonant that is none.
        const int consonant = synthesis::TransitionConsonant(a.key);
        if (!synthesis::IsVowelToConsonantKey(a.key) || consonant == 0) return false;
        // The following group must be an own unit other than a plain vowel, whose consonant
        // matches the one the transition leads into.
        return IsOwn(b) && b.type != kTypeVowel && MoraConsonant(synthesis::OwnKeyCode(b.key)) == consonant;
    }
    // A raw unit precedes any own group, except that the geminate never precedes a plain vowel.
    if (a.type == kTypeRaw) return IsOwn(b) && (a.key != kCodeGeminate || b.type != kTypeVowel);
    return false;
}

}  // namespace

std::size_t DerivedTableSize(std::size_t units, std::size_t groups) { return 8 * units + 12 * groups; }

JoinCosts BuildJoinCosts(const std::vector<Unit>& units) {
    JoinCosts result;
    const std::vector<Group> groups = Groups(units);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // Every ordered pair is tested, a group with itself included, so this costs groups² calls to
    // CanFollow.
    for (std::size_t a = 0; a < groups.size(); ++a)
        for (std::size_t b = 0; b < groups.size(); ++b)
            if (CanFollow(groups[a], groups[b])) pairs.emplace_back(a, b);
    // Sorting by the keys and types of both groups keeps the directory ascending. The distance and
    // offset loops below then walk the pairs in this same order.
    std::sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
        const Group &xa = groups[x.first], &xb = groups[x.second], &ya = groups[y.first], &yb = groups[y.second];
        return std::tie(xa.key, xa.type, xb.key, xb.type) < std::tie(ya.key, ya.type, yb.key, yb.type);
    });

    // Distances first, so that the byte scale follows this voice: the 95th
    // percentile of all distances maps to 200.
    std::vector<float> distances;
    // Column-major within a matrix: rows (units of a) vary fastest, so cell (i, j) lands at offset
    // + j·rows + i. A 2×3 matrix stores (0,0),(1,0),(0,1),(1,1),(0,2),(1,2).
    for (const auto& [a, b] : pairs)
        for (std::size_t j = 0; j < groups[b].count; ++j)
            for (std::size_t i = 0; i < groups[a].count; ++i)
                distances.push_back(CepstralDistance(units[groups[a].first + i].tail, units[groups[b].first + j].head));
    std::vector<float> sorted = distances;
    float high = 1;
    if (!sorted.empty()) {
        // With 100 distances, at = 95 and nth_element puts the 96th smallest there. The 1e-3 floor
        // keeps the scale finite when nearly all distances are zero. With no distances at all,
        // high stays 1 and the scale is 200.
        std::size_t at = sorted.size() * 95 / 100;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
        high = std::max(sorted[at], 1e-3f);
    }
    // Example: high 0.5 gives scale 400. A distance of 0.7 then rounds to 280 and is capped at
    // 255.
    result.scale = 200 / high;
    result.bytes.reserve(distances.size());
    for (float d : distances)
        result.bytes.push_back(static_cast<std::uint8_t>(std::min(255.0f, std::round(d * result.scale))));

    // Each matrix takes rows × columns bytes. Summing them in pair order matches where its
    // distances were pushed: a 2×3 matrix at 0 puts the next one at 6.
    std::uint32_t offset = 0;
    for (const auto& [a, b] : pairs) {
        const Group &ga = groups[a], &gb = groups[b];
        result.directory.push_back(JoinMatrix{ga.key, ga.type, static_cast<int>(ga.count), gb.key, gb.type,
                                              static_cast<int>(gb.count), offset});
        offset += static_cast<std::uint32_t>(ga.count * gb.count);
    }
    return result;
}

bool BuildUnitImages(const VoiceHeader& header, int rate, const std::vector<Unit>& units, const JoinCosts& joins,
                     const SelectionSettings& settings, VoiceImages* images, std::string* error) {
    if (units.size() > static_cast<std::size_t>(kMaxUnits)) {
        *error = "too many units: " + std::to_string(units.size()) + " (at most 32767)";
        return false;
    }
    const std::vector<Group> groups = Groups(units);
    // Example: 10000 units in 2000 groups need 80000 + 24000 = 104000 bytes, well under the limit.
    if (DerivedTableSize(units.size(), groups.size()) > kDerivedLimit) {
        *error = "the derived unit tables would exceed 1 MB";
        return false;
    }

    // Waveforms: units that share samples (aliases) share them in the file too.
    std::vector<std::uint8_t>& wave = images->files[kVoiceWaveformFile];
    wave.clear();
    // Keyed by the address of the shared sample vector. Units that hold the same shared_ptr
    // (aliases) get the same byte offset, and their samples are stored once.
    std::map<const std::vector<std::int16_t>*, std::uint32_t> written;
    std::vector<std::uint32_t> waveOffsets;
    for (const Unit& u : units) {
        if (u.wave->size() > static_cast<std::size_t>(kMaxWaveSamples)) {
            *error = "a unit of key " + std::to_string(u.key) + " is longer than 25000 samples";
            return false;
        }
        auto it = written.find(u.wave.get());
        if (it == written.end()) {
            it = written.emplace(u.wave.get(), static_cast<std::uint32_t>(wave.size())).first;
            // Each sample is XORed with kWaveformMask and stored as a little-endian 16-bit value,
            // so offsets count bytes, two per sample.
            for (std::int16_t s : *u.wave) AppendLe16(wave, static_cast<std::uint16_t>(s) ^ kWaveformMask);
        }
        waveOffsets.push_back(it->second);
    }

    // Voice header with the per-code records and the unit index.
    std::vector<std::uint8_t>& h = images->files[kVoiceHeaderFile];
    // Fixed 292-byte block: the tag at 0, then pause, vowel-offset and base-pitch tables of ten
    // 32-bit entries at 92, 172 and 212. The code count follows at 292, where the reader expects
    // it.
    h.assign(292, 0);
    const char kTag[12] = {'P', 'e', 'l', 'o', 'r', 'i', 'n', 'V', 'o', 'i', 'c', 'e'};
    std::copy(kTag, kTag + 12, h.begin());
    for (int i = 0; i < 10; ++i) {
        SetLe32(h.data() + 92 + 4 * i, static_cast<std::uint32_t>(header.pauseMs[i]));
        SetLe32(h.data() + 172 + 4 * i, static_cast<std::uint32_t>(header.vowelOffsetMs[i]));
        std::uint32_t bits;
        // The float's raw bits are stored, not a converted integer.
        std::memcpy(&bits, &header.basePitch[i], 4);
        SetLe32(h.data() + 212 + 4 * i, bits);
    }
    AppendLe32(h, kCodeCount);
    // One 20-byte record per mora code, whose first byte is the long-vowel value and the rest
    // zero; the reader finds it at 296 + 20·code.
    for (int code = 0; code < kCodeCount; ++code) {
        h.push_back(header.longVowel[code]);
        h.insert(h.end(), kCodeRecordSize - 1, 0);
    }
    // After 176 zero bytes comes the 12-byte index head: rate at +0, a zero word at +2, unit count
    // at +4, then six zero bytes.
    h.insert(h.end(), 176, 0);
    AppendLe16(h, static_cast<unsigned>(rate));
    AppendLe16(h, 0);
    // Fits in 16 bits because of the kMaxUnits check above.
    AppendLe16(h, static_cast<unsigned>(units.size()));
    h.insert(h.end(), 6, 0);
    // Each unit record is 20 bytes plus 2 per pitch mark, so 3 marks give 26 bytes. The waveform
    // offset sits at +16 and the marks follow.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        const int samples = static_cast<int>(u.wave->size());
        AppendLe16(h, static_cast<unsigned>(u.key));
        // Sample bytes plus 14; the reader recovers the sample count as (field − 14) / 2, e.g. 100
        // samples store 214.
        AppendLe16(h, static_cast<unsigned>(samples * 2 + 14));
        AppendLe16(h, static_cast<unsigned>(u.storedLength));
        AppendLe16(h, static_cast<unsigned>(u.marks.size()));
        AppendLe16(h, static_cast<unsigned>(u.segStart));
        AppendLe16(h, static_cast<unsigned>(u.segEnd));
        AppendLe16(h, static_cast<unsigned>(u.type));
        // The record's own length, which the reader checks against the mark count and uses to step
        // to the next record.
        AppendLe16(h, static_cast<unsigned>(20 + 2 * u.marks.size()));
        AppendLe32(h, waveOffsets[i]);
        for (int m : u.marks) AppendLe16(h, static_cast<unsigned>(m));
    }

    // Feature file: header, join-cost directory, feature records, and an
    // empty in-file matrix area (all matrices live in the join-cost file).
    std::vector<std::uint8_t>& f = images->files[kVoiceFeatureFile];
    // 40-byte head holding section offsets at 4, 8 and 12 and the settings from 16. At 40 comes
    // the directory's byte length, then 16-byte directory entries, then one 56-byte record per
    // unit. The matrices offset points at a trailing zero word.
    f.assign(40, 0);
    const std::uint32_t directory = 40;
    const std::uint32_t directoryBytes = static_cast<std::uint32_t>(joins.directory.size() * 16);
    const std::uint32_t records = directory + 4 + directoryBytes;
    const std::uint32_t matrices = records + static_cast<std::uint32_t>(56 * units.size());
    SetLe32(f.data() + 4, directory);
    SetLe32(f.data() + 8, records);
    SetLe32(f.data() + 12, matrices);
    auto setFloat = [&](std::size_t at, float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        SetLe32(f.data() + at, bits);
    };
    setFloat(16, settings.modificationThreshold);
    setFloat(20, settings.exclusionThreshold);
    setFloat(24, settings.ratioLimit);
    SetLe32(f.data() + 32, settings.lastUnitNeverModified ? 1 : 0);
    SetLe32(f.data() + 36, settings.keepVoicedPlosivePeriods ? 1 : 0);
    // The reader divides this length by 16 to count the matrices.
    AppendLe32(f, directoryBytes);
    for (const JoinMatrix& m : joins.directory) {
        AppendLe16(f, static_cast<unsigned>(m.prevKey));
        AppendLe16(f, static_cast<unsigned>(m.prevType));
        AppendLe16(f, static_cast<unsigned>(m.rows));
        AppendLe16(f, static_cast<unsigned>(m.key));
        AppendLe16(f, static_cast<unsigned>(m.type));
        AppendLe16(f, static_cast<unsigned>(m.columns));
        AppendLe32(f, m.offset);
    }
    for (const Unit& u : units) {
        for (float p : u.features.pitch) AppendLeFloat32(f, p);
        AppendLe32(f, static_cast<std::uint32_t>(u.features.duration[0]));
        AppendLe32(f, static_cast<std::uint32_t>(u.features.duration[1]));
        // 12 pitch bytes + 8 duration bytes + 20 zero bytes + 8 left + 8 right = 56 bytes per
        // record.
        f.insert(f.end(), 20, 0);
        f.insert(f.end(), u.features.left, u.features.left + 8);
        f.insert(f.end(), u.features.right, u.features.right + 8);
    }
    AppendLe32(f, 0);

    // Directory offsets index straight into these bytes.
    images->files[kVoiceJoinCostFile] = joins.bytes;
    return true;
}

bool WriteVoiceFiles(const std::string& folder, int kind, const VoiceImages& images, std::string* error) {
    for (int file = 0; file < kVoiceFileCount; ++file) {
        // Scrambling works on a copy, so the caller's images stay unscrambled.
        std::vector<std::uint8_t> bytes = images.files[file];
        if (IsReadWhole(static_cast<VoiceFile>(file))) ScrambleBytes(bytes.data(), bytes.size());
        std::string path = folder + VoiceFileName(kind, static_cast<VoiceFile>(file));
        std::FILE* out = std::fopen(path.c_str(), "wb");
        bool ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        // A failing fclose also counts as failure, since buffered bytes may only be written on
        // close. Writing stops at the first failure, and files already written stay in place.
        if (out != nullptr && std::fclose(out) != 0) ok = false;
        if (!ok) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace pelorin::voicebuild
