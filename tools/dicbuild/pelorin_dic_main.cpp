// pelorin-dic: looks into a system dictionary image through the analysis
// engine's own loader.
//
//   pelorin-dic stats FILE          word count and per-section counts
//   pelorin-dic surface FILE TEXT   dictionary words that are prefixes of TEXT
//   pelorin-dic reading FILE KANA   dictionary words whose reading prefixes KANA
//   pelorin-dic char FILE C         class, reading and attribute of a character
//
// Text arguments are UTF-8.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/kana.h"
#include "common/scramble.h"
#include "encoding.h"
#include "mora.h"

namespace pa = pelorin::analysis;

namespace {

std::vector<std::uint8_t> image;  // must outlive the loaded dictionary

// Reads the whole file into image and passes it through ScrambleBytes in place. It then hands it
// to LoadSystemDictionary with a null pointer and 0 as the last two arguments. An empty or
// unreadable file, or a nonzero loader code, prints a message and returns false; main then exits
// with 1.
bool Load(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "pelorin-dic: cannot open %s\n", path);
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // ftell returns -1 on failure; the size is then clamped to 0, and the read below counts as
    // failed.
    image.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    bool ok = size > 0 && std::fread(image.data(), 1, image.size(), f) == image.size();
    std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "pelorin-dic: cannot read %s\n", path);
        return false;
    }
    pelorin::ScrambleBytes(image.data(), image.size());
    int rc = pa::LoadSystemDictionary(image.data(), static_cast<std::uint32_t>(image.size()), nullptr, 0);
    if (rc != 0) {
        std::fprintf(stderr, "pelorin-dic: %s is malformed (%d)\n", path, rc);
        return false;
    }
    return true;
}

// Decodes a NUL-terminated run of double-byte Shift-JIS codes two bytes at a time, high byte
// first: bytes 0x82 0xA0 give code 0x82A0. A null pointer yields an empty string, and a lone byte
// before the terminator is dropped.
std::string SjisText(dicbuild::SjisEncoder& enc, const char* sjis) {
    std::string out;
    for (const char* p = sjis; p && *p; p += 2) {
        if (!p[1]) break;
        out += enc.Decode(
            static_cast<dicbuild::Code>(static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1])));
    }
    return out;
}

// Any negative count from WordReading prints as "-". Otherwise the first n mora codes are spelled
// out in katakana.
std::string ReadingOf(std::uint32_t id) {
    std::uint8_t buffer[256];
    int n = pa::WordReading(id, sizeof buffer, buffer);
    if (n < 0) return "-";
    return dicbuild::ReadingText(dicbuild::Reading(buffer, buffer + n));
}

// A negative count from WordSurface leaves the loop unrun, so the surface prints as an empty
// string.
std::string SurfaceOf(dicbuild::SjisEncoder& enc, std::uint32_t id) {
    std::uint16_t buffer[256];
    int n = pa::WordSurface(id, 256, buffer);
    std::string s;
    for (int i = 0; i < n; ++i) s += enc.Decode(buffer[i]);
    return s;
}

// Prints one line per hit: id, match length, surface, part-of-speech number and name, reading,
// accent and cost. Given names show "(name)" instead of a surface. The joining field appears only
// when WordJoining reports one, and its offset only when the offset is not negative.
void PrintHit(dicbuild::SjisEncoder& enc, std::uint32_t id, int length) {
    int pos = pa::WordPos(id);
    int accent = pa::WordAccent(id);
    std::string surface = pa::DictionaryOf(id) == pa::kGivenNames ? "(name)" : SurfaceOf(enc, id);
    std::string joining;
    int kind = 0, offset = -1;
    if (pa::WordJoining(id, &kind, &offset))
        joining = "  joining " + std::to_string(kind) + (offset >= 0 ? " offset " + std::to_string(offset) : "");
    pa::PartOfSpeechInfo info{};
    pa::GetPartOfSpeechInfo(pos, &info);
    // The word cost the lattice starts from: the part of speech's base cost
    // plus the word's adjustment from the word-cost list.
    const int cost = info.baseCost + pa::WordCostAdjustment(id);
    // The std::to_string temporaries live until printf returns, so their c_str pointers stay valid
    // during the call.
    std::printf("%08X len %d  %s  pos %d %s  reading %s  accent %s%s  cost %d\n", id, length, surface.c_str(), pos,
                SjisText(enc, pa::PartOfSpeechName(pos)).c_str(), ReadingOf(id).c_str(),
                accent == pa::kNoAccent ? "none" : std::to_string(accent).c_str(), joining.c_str(), cost);
}

// The word total adds the given names to the records of dictionaries 0 to 5. Each of those
// dictionaries is reported as section d+1.
int Stats() {
    pa::DictionaryCounts c = pa::GetDictionaryCounts();
    std::uint32_t words = c.givenNames;
    for (int d = 0; d <= 5; ++d) words += c.words[d].records;
    std::printf("words: %u\n", words);
    std::printf("sections: %u\n", c.sectionCount);
    std::printf("section 0: %u word-cost entries, matrix %u x %u classes\n", c.wordCostEntries, c.matrixRows,
                c.matrixColumns);
    for (int d = 0; d <= 5; ++d) {
        const pa::WordDictionaryCounts& w = c.words[d];
        std::printf(
            "section %d (dictionary %d): %u records, %u fixed entries, %u readings, %u first characters, "
            "surface pool %u bytes, reading pool %u bytes\n",
            d + 1, d, w.records, w.fixedEntries, w.readingIndexEntries, w.firstCharacters, w.surfacePoolBytes,
            w.readingPoolBytes);
    }
    std::printf("section 7: %u character records\n", c.characterRecords);
    std::printf("section 8: %u given names\n", c.givenNames);
    std::printf("section 9: %u bases, %u words with rules\n", c.homographBases, c.homographWords);
    std::printf("section 10: %u boundary keys\n", c.boundaryKeys);
    std::printf("section 11: %u particle masks\n", c.particleMasks);
    std::printf("section 12: %u loanword endings\n", c.loanwordEndings);
    std::printf("section 13: %s\n", pa::HasLatinTables() ? "present" : "absent");
    return 0;
}

// One word id and the length of input it matched.
struct Hit {
    std::uint32_t id;
    int length;
};

// Collects every dictionary word that matches a prefix of the text. Each dictionary is walked with
// its own cursor, from the First call until kNoWord. The stable sort by match length keeps the
// dictionary search order within each length.
int Surface(dicbuild::SjisEncoder& enc, const char* text) {
    dicbuild::CodeString codes;
    if (!enc.Encode(text, codes)) {
        std::fprintf(stderr, "pelorin-dic: text is not Shift-JIS double-byte text\n");
        return 2;
    }
    std::vector<Hit> hits;
    for (int d : {0, 1, static_cast<int>(pa::kGivenNames), 2, 3, 4, 5}) {  // the lattice's order
        pa::SearchCursor cursor;
        int length = 0;
        for (std::uint32_t id =
                 pa::SurfaceSearchFirst(&cursor, d, codes.data(), static_cast<int>(codes.size()), &length);
             id != pa::kNoWord; id = pa::SurfaceSearchNext(&cursor, &length))
            hits.push_back({id, length});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.length < b.length; });
    for (const Hit& h : hits) PrintHit(enc, h.id, h.length);
    if (hits.empty()) std::printf("no words\n");
    return 0;
}

int ReadingSearch(dicbuild::SjisEncoder& enc, const char* kana) {
    dicbuild::Reading reading;
    // An empty reading is refused as well as a non-kana one; both exit with 2.
    if (!dicbuild::KanaToMora(kana, reading) || reading.empty()) {
        std::fprintf(stderr, "pelorin-dic: reading must be kana\n");
        return 2;
    }
    std::vector<Hit> hits;
    // Reading search covers dictionaries 0, 1, 2, 3 and 5 and the given names, in this order.
    for (int d : {0, 1, static_cast<int>(pa::kGivenNames), 2, 3, 5}) {
        pa::SearchCursor cursor;
        int length = 0;
        for (std::uint32_t id =
                 pa::ReadingSearchFirst(&cursor, d, reading.data(), static_cast<int>(reading.size()), &length);
             id != pa::kNoWord; id = pa::ReadingSearchNext(&cursor, &length))
            hits.push_back({id, length});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.length < b.length; });
    for (const Hit& h : hits) PrintHit(enc, h.id, h.length);
    if (hits.empty()) std::printf("no words\n");
    return 0;
}

int Char(dicbuild::SjisEncoder& enc, const char* text) {
    dicbuild::CodeString codes;
    // Anything other than exactly one double-byte code is refused with exit code 2.
    if (!enc.Encode(text, codes) || codes.size() != 1) {
        std::fprintf(stderr, "pelorin-dic: give one double-byte character\n");
        return 2;
    }
    std::uint16_t code = codes[0];
    std::uint8_t buffer[32];
    // A reading is printed only when CharReading returns a positive count; otherwise "-" is
    // printed.
    int n = pa::CharReading(code, sizeof buffer, buffer, false);
    std::printf("code %04X  index %d  class %d  reading %s  attribute %d  %s\n", code, pa::CharIndex(code),
                pa::CharClass(code), n > 0 ? dicbuild::ReadingText(dicbuild::Reading(buffer, buffer + n)).c_str() : "-",
                pa::CharAttribute(code), pa::SignNotRead(code) ? "silent" : "read");
    return 0;
}

}  // namespace

// Exit codes are 2 for usage errors, 1 when the image cannot be loaded, and otherwise the
// command's own result. The argument count is checked before the command name, so an unknown
// command with the wrong count is reported as a count error. stats takes exactly three arguments;
// the other commands take four.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pelorin-dic stats FILE | surface FILE TEXT | reading FILE KANA | char FILE C\n");
        return 2;
    }
    std::string command = argv[1];
    bool needsText = command != "stats";
    if ((needsText && argc != 4) || (!needsText && argc != 3)) {
        std::fprintf(stderr, "pelorin-dic: wrong number of arguments for %s\n", command.c_str());
        return 2;
    }
    if (command != "stats" && command != "surface" && command != "reading" && command != "char") {
        std::fprintf(stderr, "pelorin-dic: unknown command %s\n", command.c_str());
        return 2;
    }
    if (!Load(argv[2])) return 1;
    dicbuild::SjisEncoder enc;
    if (command == "stats") return Stats();
    if (command == "surface") return Surface(enc, argv[3]);
    if (command == "reading") return ReadingSearch(enc, argv[3]);
    return Char(enc, argv[3]);
}
