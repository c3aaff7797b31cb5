// One recorded utterance: its samples at the voice rate, the F0 track that
// the HTS engine generated, and the morae, accent phrases and breath groups
// read from its timed full-context labels.
#ifndef PELORIN_VOICEBUILD_RECORDING_H
#define PELORIN_VOICEBUILD_RECORDING_H

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::voicebuild {

// A timed label line: phoneme name and the fields the builder uses.
struct LabelPhone {
    std::string name;
    long long start = 0, end = 0;  // 100 ns units
    int groupPosition = -1;        // breath group in the utterance (I field), -1 for pauses
    int phrasePosition = -1;       // accent phrase in its breath group (F field)
    int phraseMorae = 0;           // morae of the accent phrase
    int accent = 0;                // accent type of the phrase
    bool question = false;         // the phrase ends a question
};

// Parses lines "start end label" as hts_engine writes them with -od into
// `out`.  False, with the line that does not parse named in `error`, when
// any line is malformed.
bool ParseTimedLabels(const std::string& text, std::vector<LabelPhone>* out, std::string* error);

struct RecordedMora {
    int code = 0;
    int consonantStart = 0;  // samples; equals vowelStart when there is no consonant
    int vowelStart = 0;      // end of the mora for ｯ and devoiced morae
    int end = 0;
    int phrase = 0;          // index into Recording::phrases
    int group = 0;           // index into Recording::groups
    bool longVowel = false;  // a vowel mora that lengthens the previous mora's vowel
};

struct RecordedPhrase {
    int firstMora = 0, moraCount = 0;
    int accent = 0;  // mora of the accent nucleus, 0 unaccented
    int group = 0;
};

struct RecordedGroup {
    int firstMora = 0, moraCount = 0;
    int firstPhrase = 0, phraseCount = 0;
    int pauseBefore = 0;  // samples of pause before the group (0 for the first)
    bool question = false;
};

// Morae whose labels the inventory cannot express in one mora.  Open JTalk
// says ｸｧ as "k u a": with glide merging on, such pairs become one mora
// whose consonant part runs up to the second vowel.
struct MoraOptions {
    bool mergeGlides = false;
};

struct Recording {
    std::string name;
    int rate = 0;
    int halfTones = 0;     // pitch shift the line was rendered with
    bool prosody = false;  // a natural sentence at the voice's own pitch, for the prosody models
    std::vector<std::int16_t> samples;
    std::vector<float> f0;   // Hz per frame, 0 unvoiced
    double framePeriod = 0;  // samples per F0 frame
    std::vector<RecordedMora> morae;
    std::vector<RecordedPhrase> phrases;
    std::vector<RecordedGroup> groups;
    int unknownMorae = 0;  // label morae outside the inventory (left out)

    // F0 at a sample position, taken from the nearest voiced frame; 0 when
    // the recording has none.
    float PitchAt(int sample) const;
    bool VoicedAt(int sample) const;
};

// Builds morae, phrases and groups from labels; times become samples at `rate`.
void BuildMorae(const std::vector<LabelPhone>& phones, int rate, const MoraOptions& options, Recording* out);

}  // namespace pelorin::voicebuild

#endif
