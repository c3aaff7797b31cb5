// Section 8: given names.  Names are kept by reading; a written name is found
// by trying, for up to five kanji, every combination of per-character reading
// fragments, so the builder aligns each UniDic name with kanjidic's readings
// of its characters and keeps the fragments that the alignments used.
#ifndef DICBUILD_NAMES_H
#define DICBUILD_NAMES_H

#include <map>
#include <optional>
#include <vector>

#include "chartable.h"
#include "image.h"
#include "unidic.h"

namespace dicbuild {

// Splits `reading` into one fragment per character, each fragment one of the
// character's candidate readings; nothing when no split exists.
std::optional<std::vector<Reading>> AlignReading(const std::vector<std::vector<Reading>>& candidates,
                                                 const Reading& reading);

// Candidate fragments of one kanji in names: its readings, their voiced
// forms (sequential voicing) and forms with a final ッ.
std::vector<Reading> NameFragments(const KanjiReadings& readings);

struct NameSection {
    Bytes data;
    std::size_t names = 0;       // distinct readings
    std::size_t aligned = 0;     // written names whose characters were aligned
    std::size_t characters = 0;  // characters with choice lists
};
NameSection BuildNameSection(SjisEncoder& encoder, std::vector<GivenName> names,
                             const std::map<Code, KanjiReadings>& kanji);

}  // namespace dicbuild

#endif
