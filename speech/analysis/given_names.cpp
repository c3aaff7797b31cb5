// Dictionary 9, the given names of section 8, keyed by per-character reading
// choices. Section layout (all counts u16): character count N + N x (code,
// choice-list index); list area size L + L u16 (each list: count, then
// offsets into the fragment pool); fragment pool size F + F bytes (length
// byte + morae); name count M + M x (not-read byte, accent byte, u16 pool
// offset), sorted by reading; name pool size + pool (length byte + morae);
// first-mora table count + u16 entries, bucket c = names [t[c], t[c+1]).
#include <algorithm>
#include <iterator>
#include <cstring>

#include "analysis/dictionary.h"
#include "analysis/dictionary_internal_names.h"
#include "analysis/dictionary_sections.h"
#include "analysis/kana.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

struct GivenNameState {
    const uint8_t* chars = nullptr;
    uint32_t charCount = 0;
    const uint8_t* lists = nullptr;
    uint32_t listUnits = 0;
    const uint8_t* fragments = nullptr;
    uint32_t fragmentBytes = 0;
    const uint8_t* names = nullptr;
    uint32_t nameCount = 0;
    const uint8_t* pool = nullptr;
    uint32_t poolBytes = 0;
    const uint8_t* firstMora = nullptr;
    uint32_t firstMoraCount = 0;
};

GivenNameState g_names;

uint16_t ListUnit(uint32_t i) { return Le16(g_names.lists + 2 * i); }

// Compares name `index`'s reading with key: <0, 0, >0 (shorter prefix first).
int CompareName(uint32_t index, const uint8_t* key, int keyLength) {
    int length = 0;
    const uint8_t* reading = GivenNameReading(index, &length);
    const int common = std::min(length, keyLength);
    for (int i = 0; i < common; ++i)
        if (reading[i] != key[i]) return reading[i] < key[i] ? -1 : 1;
    return length - keyLength;
}

}  // namespace

bool ParseGivenNames(const uint8_t* data, uint32_t size) {
    ClearGivenNames();
    ByteReader r(data, size);
    GivenNameState s;
    s.charCount = r.U16();
    s.chars = r.Bytes(4ull * s.charCount);
    s.listUnits = r.U16();
    s.lists = r.Bytes(2ull * s.listUnits);
    s.fragmentBytes = r.U16();
    s.fragments = r.Bytes(s.fragmentBytes);
    s.nameCount = r.U16();
    s.names = r.Bytes(4ull * s.nameCount);
    s.poolBytes = r.U16();
    s.pool = r.Bytes(s.poolBytes);
    s.firstMoraCount = r.U16();
    s.firstMora = r.Bytes(2ull * s.firstMoraCount);
    if (r.failed()) return false;
    g_names = s;
    // Characters rising; every choice list and fragment inside its part.
    for (uint32_t i = 0; i < s.charCount; ++i) {
        const uint8_t* c = s.chars + 4 * i;
        if (i > 0 && Le16(c) <= Le16(c - 4)) return false;
        const uint32_t list = Le16(c + 2);
        if (list >= s.listUnits || list + 1ull + ListUnit(list) > s.listUnits) return false;
        for (uint32_t k = 0; k < ListUnit(list); ++k) {
            const uint32_t offset = ListUnit(list + 1 + k);
            if (offset >= s.fragmentBytes || offset + 1ull + s.fragments[offset] > s.fragmentBytes) return false;
        }
    }
    for (uint32_t i = 0; i < s.nameCount; ++i) {
        const uint32_t offset = Le16(s.names + 4 * i + 2);
        if (offset >= s.poolBytes || offset + 1ull + s.pool[offset] > s.poolBytes || s.pool[offset] == 0) return false;
    }
    uint32_t previous = 0;
    for (uint32_t c = 0; c < s.firstMoraCount; ++c) {
        const uint32_t first = Le16(s.firstMora + 2 * c);
        if (first < previous || first > s.nameCount) return false;
        previous = first;
    }
    if (s.firstMoraCount > 0 && previous != s.nameCount) return false;
    return true;
}

void ClearGivenNames() { g_names = GivenNameState{}; }
uint32_t GivenNameCount() { return g_names.nameCount; }

const uint8_t* GivenNameReading(uint32_t index, int* length) {
    if (index >= g_names.nameCount) {
        *length = 0;
        return nullptr;
    }
    const uint8_t* p = g_names.pool + Le16(g_names.names + 4 * index + 2);
    *length = p[0];
    return p + 1;
}

int GivenNameAccent(uint32_t index) { return index < g_names.nameCount ? g_names.names[4 * index + 1] : kNoAccent; }

bool GivenNameBucket(int mora, uint32_t* begin, uint32_t* end) {
    if (mora < 0 || static_cast<uint32_t>(mora) + 1 >= g_names.firstMoraCount) return false;
    *begin = Le16(g_names.firstMora + 2 * mora);
    *end = Le16(g_names.firstMora + 2 * (mora + 1));
    return *begin < *end;
}

bool GivenNameEqualRange(const uint8_t* key, int keyLength, uint32_t* begin, uint32_t* end, uint32_t from) {
    uint32_t lo = 0, hi = 0;
    if (keyLength < 1 || !GivenNameBucket(key[0], &lo, &hi)) return false;
    uint32_t a = lo, b = hi;
    if (from > lo) {
        // The key is often just past `from`: the names 1, 2, 4 ... on from it first.
        a = std::min(from, hi);
        for (uint32_t step = 1; a + step - 1 < b; step *= 2) {
            if (CompareName(a + step - 1, key, keyLength) >= 0) {
                b = a + step - 1;
                break;
            }
            a += step;
        }
    }
    while (a < b) {  // first name not below the key
        const uint32_t mid = (a + b) / 2;
        if (CompareName(mid, key, keyLength) < 0) a = mid + 1;
        else b = mid;
    }
    uint32_t e = a;
    while (e < hi && CompareName(e, key, keyLength) == 0) ++e;
    *begin = a;
    *end = e;
    return a < e;
}

int GivenNameChoices(uint16_t code, int* listIndex) {
    uint32_t lo = 0, hi = g_names.charCount;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint16_t c = Le16(g_names.chars + 4 * mid);
        if (c == code) {
            *listIndex = Le16(g_names.chars + 4 * mid + 2);
            return ListUnit(*listIndex);
        }
        if (c < code) lo = mid + 1;
        else hi = mid;
    }
    return -1;
}

const uint8_t* GivenNameFragment(int listIndex, int choice, int* length) {
    const uint32_t offset = ListUnit(listIndex + 1 + choice);
    *length = g_names.fragments[offset];
    return g_names.fragments + offset + 1;
}

}  // namespace pelorin::analysis
