// The whole build: sources in, scrambled image out, with the figures the
// command prints.
#ifndef DICBUILD_BUILDER_H
#define DICBUILD_BUILDER_H

#include <cstddef>
#include <string>
#include <vector>

#include "english_rules.h"
#include "image.h"

namespace dicbuild {

struct BuildOptions {
    std::string lexiconPath;      // UniDic lex_3_1.csv
    std::string kanjidicPath;     // kanjidic (EUC-JP)
    std::string frequencyPath;    // word-frequency list (frequency.h); empty: rank by UniDic's costs alone
    std::string commonWordsPath;  // EDICT (edict.h); empty: no word is marked common
    std::size_t inflectingWords = 24000;
    std::size_t affixWords = 900;
};

struct BuildResult {
    Bytes image;  // unscrambled
    std::size_t dictionaryWords[6] = {};
    std::size_t names = 0, alignedNames = 0, nameCharacters = 0;
    std::size_t characterRecords = 0, kanjiWithReading = 0;
    std::size_t lexiconRows = 0, droppedRows = 0;
    std::size_t corpusWords = 0;  // words of the frequency list
    std::size_t commonWords = 0;  // spellings with readings the common-word list marks
    EnglishRules english;         // section 13 and how it was learned (its bytes moved into the image)
    std::size_t Words() const;
};

BuildResult BuildSystemDictionary(const BuildOptions& options);

}  // namespace dicbuild

#endif
