// The sentence model: sentence, breath-group, accent-phrase and mora records
// filled by the parser and completed by the duration and pitch stages.
#ifndef PELORIN_SYNTHESIS_SENTENCE_H
#define PELORIN_SYNTHESIS_SENTENCE_H

#include <cstdint>

namespace pelorin::synthesis {

inline constexpr int kMaxGroups = 31;
inline constexpr int kMaxPhrases = 127;
inline constexpr int kMaxMorae = 2048;
inline constexpr int kMaxPhrasesPerGroup = 10;
inline constexpr int kMaxMoraePerGroup = 100;
inline constexpr int kMaxMoraePerPhrase = 30;

struct SentenceRecord {
    std::int16_t groupCount;
    std::int16_t moraCount;
    std::int16_t phraseCount;
    std::int16_t question;  // 1 when the sentence ended with "?"
    std::int32_t endLevel;  // digit after "." or "?" (default 5)
};

struct GroupRecord {
    std::int32_t startPitch;  // Hz x 16384 at startTime
    std::int32_t startTime;   // end of the preceding pause, on the group's own axis
    std::int32_t endTime;
    std::int8_t speed, pitch, volume, intonation;       // levels 0-9
    std::int16_t pause;                                 // 0-9 pause level, 10+ explicit pause of (pause - 10) ms
    std::int16_t moraCount, firstMora, lastMora;        // lastMora inclusive
    std::int16_t phraseCount, firstPhrase, lastPhrase;  // lastPhrase inclusive
};

struct PhraseRecord {
    std::int32_t startTime, endTime;
    std::int8_t level;    // 0-9
    std::uint8_t accent;  // morae up to and including the nucleus, 0 unaccented
    std::uint8_t moraCount;
    std::int8_t kValue;
    std::int16_t firstMora;  // index of the phrase's first mora in the mora array
};

struct MoraRecord {
    // After parsing: fixed consonant / vowel duration in ms (0 = model);
    // after the duration stage: consonant-vowel boundary and end time.
    std::int32_t vowelOnset;
    std::int32_t moraEnd;
    std::int32_t pitchOnset, pitchEnd;  // Hz x 16384
    std::uint8_t code;
    std::uint8_t devoiced;
    std::uint8_t longVowel;
};

namespace sentence {
extern SentenceRecord info;
extern GroupRecord groups[kMaxGroups + 1];
extern PhraseRecord phrases[kMaxPhrases + 1];
extern MoraRecord morae[kMaxMorae + 1];
}  // namespace sentence

}  // namespace pelorin::synthesis

#endif
