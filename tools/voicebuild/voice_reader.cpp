/*
 * Loads the files of a built voice and checks how their parts fit together. ReadVoiceImages reads
 * every file and runs ScrambleBytes over those the library reads whole, as the writer does.
 * ParseVoiceImages walks the header layout that BuildUnitImages writes, bounds-checking each unit
 * record against the header and waveform sizes. It collects the units, their (key, type) runs and
 * the join-matrix count from the feature file. ReadVoice chains the two. ExpectedGroups derives
 * from the inventory the groups the engine asks for, and FindMissingGroups compares them with a
 * voice's groups.
 */
#include "voice_reader.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/little_endian.h"
#include "common/scramble.h"
#include "inventory.h"
#include "units.h"

namespace pelorin::voicebuild {
namespace {

// Reads in 64 KiB chunks until fread returns zero. The output is cleared only once the file has
// opened.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>* out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    out->clear();
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

}  // namespace

bool ParseVoiceImages(const VoiceImages& images, VoiceSummary* out, std::string* error) {
    const std::vector<std::uint8_t>& h = images.files[kVoiceHeaderFile];
    // The 292-byte fixed block plus the 32-bit code count.
    if (h.size() < 296) {
        *error = "voice header too short";
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        out->header.pauseMs[i] = static_cast<std::int32_t>(Le32(&h[92 + 4 * i]));
        out->header.vowelOffsetMs[i] = static_cast<std::int32_t>(Le32(&h[172 + 4 * i]));
        out->header.basePitch[i] = LeFloat32(&h[212 + 4 * i]);
    }
    const std::size_t codes = Le32(&h[292]);
    // The unit index follows the code records and 176 padding bytes; its 12-byte head must fit
    // inside the header.
    const std::size_t index = 296 + 20 * codes + 176;
    if (index + 12 > h.size()) {
        *error = "voice header ends before its unit index";
        return false;
    }
    // Codes past kCodeCount are ignored; when the file has fewer codes, the remaining entries keep
    // their earlier values.
    for (std::size_t c = 0; c < codes && c < kCodeCount; ++c) out->header.longVowel[c] = h[296 + 20 * c];
    out->rate = Le16(&h[index]);
    const int count = Le16(&h[index + 4]);
    std::size_t at = index + 12;
    const std::size_t waveBytes = images.files[kVoiceWaveformFile].size();
    out->units.clear();
    out->groups.clear();
    for (int i = 0; i < count; ++i) {
        if (at + 20 > h.size()) {
            *error = "unit record " + std::to_string(i) + " runs past the header";
            return false;
        }
        IndexedUnit u;
        u.key = Le16(&h[at]);
        u.samples = (Le16(&h[at + 2]) - 14) / 2;
        u.storedLength = Le16(&h[at + 4]);
        const int marks = Le16(&h[at + 6]);
        u.segStart = Le16(&h[at + 8]);
        u.segEnd = Le16(&h[at + 10]);
        u.type = Le16(&h[at + 12]);
        // Read as signed, so a length above 32767 turns negative and fails the check below.
        const int length = static_cast<std::int16_t>(Le16(&h[at + 14]));
        u.waveOffset = Le32(&h[at + 16]);
        // A record needs at least one mark, a length matching 20 + 2·marks, and must end inside
        // the header.
        if (marks < 1 || length != 20 + 2 * marks || at + static_cast<std::size_t>(length) > h.size()) {
            *error = "unit record " + std::to_string(i) + " is malformed";
            return false;
        }
        for (int m = 0; m < marks; ++m) u.marks.push_back(Le16(&h[at + 20 + 2 * m]));
        // Computed in 64 bits, so a large offset cannot wrap past the check.
        if (u.waveOffset + 2ull * static_cast<unsigned>(u.samples) > waveBytes) {
            *error = "unit record " + std::to_string(i) + " points past the waveform file";
            return false;
        }
        // Consecutive units with equal (key, type) form one group, as in the writer's Groups.
        if (out->groups.empty() || out->groups.back() != std::make_pair(u.key, u.type))
            out->groups.emplace_back(u.key, u.type);
        out->units.push_back(std::move(u));
        at += static_cast<std::size_t>(length);
    }
    const std::vector<std::uint8_t>& f = images.files[kVoiceFeatureFile];
    // The 40-byte head plus the directory's 4-byte length word must fit, and so must the length
    // word at the directory offset.
    if (f.size() < 44 || Le32(&f[4]) + 4ull > f.size()) {
        *error = "feature file too short";
        return false;
    }
    const std::uint32_t records = Le32(&f[8]);
    if (records + 56ull * out->units.size() > f.size()) {
        *error = "feature file holds fewer records than the index has units";
        return false;
    }
    // Directory entries are 16 bytes each.
    out->joinMatrices = static_cast<int>(Le32(&f[Le32(&f[4])]) / 16);
    for (int i = 0; i < kVoiceFileCount; ++i) out->fileSizes[i] = images.files[i].size();
    return true;
}

bool ReadVoiceImages(const std::string& folder, int kind, VoiceImages* images, std::string* error) {
    for (int file = 0; file < kVoiceFileCount; ++file) {
        std::string path = folder + VoiceFileName(kind, static_cast<VoiceFile>(file));
        if (!ReadWhole(path, &images->files[file])) {
            *error = "cannot read " + path;
            return false;
        }
        if (IsReadWhole(static_cast<VoiceFile>(file)))
            ScrambleBytes(images->files[file].data(), images->files[file].size());
    }
    return true;
}

bool ReadVoice(const std::string& folder, int kind, VoiceSummary* out, std::string* error) {
    VoiceImages images;
    return ReadVoiceImages(folder, kind, &images, error) && ParseVoiceImages(images, out, error);
}

// The set drops duplicates and returns the groups ascending by (key, type). For vowels 1 to 6 it
// adds the transition to the pause, to vowels 1 to 5 and ﾝ, and to every consonant that some
// inventory mora uses.
std::vector<std::pair<int, int>> ExpectedGroups() {
    std::set<std::pair<int, int>> expected;
    std::set<int> consonants;
    for (int code : InventoryCodes()) {
        for (bool first : {true, false}) expected.emplace(OwnKey(code, first), OwnType(code, first));
        if (MoraConsonant(code) != 0) consonants.insert(MoraConsonant(code));
    }
    for (int vowel = 1; vowel <= 6; ++vowel) {
        expected.emplace(VowelToPauseKey(vowel), kTypeVowelToNext);
        for (int next : {1, 2, 3, 4, 5, static_cast<int>(kCodeNasal)})
            expected.emplace(VowelToVowelKey(vowel, next), kTypeVowelToVowel);
        for (int c : consonants) expected.emplace(VowelToConsonantKey(vowel, c), kTypeVowelToNext);
    }
    return {expected.begin(), expected.end()};
}

void FindMissingGroups(const VoiceSummary& voice, std::vector<std::pair<int, int>>* missing,
                       std::vector<std::pair<int, int>>* fallbackOnly) {
    std::set<std::pair<int, int>> have(voice.groups.begin(), voice.groups.end());
    for (const auto& [key, type] : ExpectedGroups()) {
        if (have.count({key, type})) continue;
        // Only own unit types have a position variant to fall back on; a missing transition always
        // counts as missing.
        const bool own = type == kTypeVowel || type == kTypeRaw || type == kTypeVoicedCv || type == kTypeVoicelessCv;
        const int other = synthesis::OtherPositionKey(key);
        if (own && have.count({other, type})) fallbackOnly->emplace_back(key, type);
        else missing->emplace_back(key, type);
    }
}

}  // namespace pelorin::voicebuild
