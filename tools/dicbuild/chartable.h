// Section 7: the character table.  Every character that the index mapping
// reaches gets a record: its reading (kanji from kanjidic, kana as written,
// letters and signs by name), whether it is silent by default, and an
// attribute nibble.
#ifndef DICBUILD_CHARTABLE_H
#define DICBUILD_CHARTABLE_H

#include <map>
#include <string>
#include <vector>

#include "encoding.h"
#include "image.h"
#include "mora.h"

namespace dicbuild {

// Readings of one kanji from kanjidic, each as mora codes.
struct KanjiReadings {
    std::vector<Reading> on;      // on-readings
    std::vector<Reading> kun;     // kun-readings without okurigana
    std::vector<Reading> nanori;  // readings used in names
};
// Parses kanjidic (EUC-JP), keyed by Shift-JIS code.
std::map<Code, KanjiReadings> ReadKanjidic(const std::string& path);

// Table index of a character with the natural bases, or -1.
int CharacterIndex(Code code);
inline constexpr int kCharacterIndexCount = 7155;

struct CharRecord {
    Reading reading;      // 1..15 morae
    bool silent = false;  // a sign not read by default
    std::uint8_t attribute = 0;
    Code aliasOf = 0;  // nonzero: the record names this standard form instead
};

struct CharTable {
    std::map<Code, CharRecord> records;
    std::size_t kanjiWithReading = 0;
};
CharTable BuildCharTable(SjisEncoder& encoder, const std::map<Code, KanjiReadings>& kanji);
Bytes CharTableSection(const CharTable& table);

// The reading the table gives a kanji: its first on-reading, or the first
// kun-reading for characters without one.
bool ChooseKanjiReading(const KanjiReadings& readings, Reading& out);

}  // namespace dicbuild

#endif
