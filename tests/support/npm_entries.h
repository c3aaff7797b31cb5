// Test helper: template entries written as the template builder writes
// them, in short calls ("a group at 200 Hz, ｶ of 60 + 100 ms, ...").
#ifndef PELORIN_TESTS_COMMON_NPM_ENTRIES_H
#define PELORIN_TESTS_COMMON_NPM_ENTRIES_H

#include <initializer_list>
#include <vector>

#include "common/npm_format.h"
#include "npm_files.h"

namespace pelorin::testing {

using npmbuild::Entry;

// Phoneme numbers the tests use.
enum : int { kA = 1, kI = 2, kU = 3, kE = 4, kO = 5, kN = 6, kT = 8, kK = 9, kM = 16 };

inline Entry Group(int pauseMs, int hz) { return {npm::kCodeGroup, pauseMs, hz}; }
inline Entry Slot() { return {npm::kCodeSlot, 0, 0}; }
inline Entry Pause(int ms) { return {npm::kCodePause, ms, 0}; }
inline Entry Vowel(int vowel, int ms, int hz) { return {static_cast<std::uint8_t>(vowel), ms, hz}; }

// The entries in order; a consonant-vowel mora is two entries.
inline std::vector<Entry> Entries(std::initializer_list<std::vector<Entry>> parts) {
    std::vector<Entry> out;
    for (const std::vector<Entry>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline std::vector<Entry> Mora(int consonant, int vowel, int consonantMs, int vowelMs, int onsetHz, int endHz) {
    return {{static_cast<std::uint8_t>(consonant), consonantMs, onsetHz},
            {static_cast<std::uint8_t>(vowel), vowelMs, endHz}};
}
inline std::vector<Entry> One(Entry e) { return {e}; }

// A slot descriptor whose fixed entries are `codes`; variant v has every
// duration `ms` and every pitch `hz[v]`.
inline npmbuild::SlotDescriptor Descriptor(std::vector<std::uint8_t> codes, int ms, std::initializer_list<int> hz) {
    npmbuild::SlotDescriptor d;
    d.codes = std::move(codes);
    int v = 0;
    for (int pitch : hz) {
        d.variants[static_cast<std::size_t>(v)].durations.assign(d.codes.size() + 1, ms);
        d.variants[static_cast<std::size_t>(v)].pitches.assign(d.codes.size() + 1, pitch);
        ++v;
    }
    return d;
}

}  // namespace pelorin::testing

#endif
