// What the user dictionary fuzz targets share: a small system dictionary to
// load user images beside, and a walk over every word of a loaded user
// dictionary through the queries and searches of text analysis.
#ifndef PELORIN_FUZZ_USERDIC_FUZZ_SUPPORT_H
#define PELORIN_FUZZ_USERDIC_FUZZ_SUPPORT_H

#include <cstdint>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"

namespace pelorin::fuzz {

// Loads the minimal system dictionary with `user` (kept by the caller while
// loaded) as the user dictionary; the loader's result.
inline int LoadUserImage(const std::uint8_t* user, std::size_t size) {
    static const std::vector<std::uint8_t> system = testing::DictionaryImage::Minimal().Build();
    return analysis::LoadSystemDictionary(system.data(), static_cast<std::uint32_t>(system.size()), user,
                                          static_cast<std::uint32_t>(size));
}

// Every hit of a search, at most `limit` of them.
template <typename First, typename Next>
int CountHits(First first, Next next, std::uint32_t wanted, int limit = 1 << 16) {
    int found = 0;
    analysis::SearchCursor cursor;
    int length = 0;
    for (std::uint32_t id = first(&cursor, &length); id != 0x6000FFFF && limit-- > 0; id = next(&cursor, &length)) {
        if (id == wanted) ++found;
    }
    return found;
}

// Asks every query of every user-dictionary word and searches for it by its
// surface and its reading.  Returns the number of words that the surface
// search does not find.
inline int WalkUserWords() {
    const std::uint32_t count = analysis::RecordCount(analysis::kUserDictionary);
    int lost = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t id = analysis::MakeWordId(analysis::kUserDictionary, k);
        std::uint16_t surface[64] = {};
        std::uint8_t reading[64] = {};
        const int surfaceLength = analysis::WordSurface(id, 64, surface);
        const int readingLength = analysis::WordReading(id, 64, reading);
        analysis::WordPos(id);
        analysis::WordAccent(id);
        analysis::WordLength(id);
        int width = 0;
        analysis::WordRecord(id, &width);
        if (surfaceLength > 0) {
            const int hits = CountHits(
                [&](analysis::SearchCursor* c, int* n) {
                    return analysis::SurfaceSearchFirst(c, analysis::kUserDictionary, surface, surfaceLength, n);
                },
                [](analysis::SearchCursor* c, int* n) { return analysis::SurfaceSearchNext(c, n); }, id);
            if (hits == 0) ++lost;
        }
        if (readingLength > 0) {
            CountHits(
                [&](analysis::SearchCursor* c, int* n) {
                    return analysis::ReadingSearchFirst(c, analysis::kUserDictionary, reading, readingLength, n);
                },
                [](analysis::SearchCursor* c, int* n) { return analysis::ReadingSearchNext(c, n); }, id);
        }
    }
    return lost;
}

}  // namespace pelorin::fuzz

#endif
