// The durations and the F0 an HTS voice gives a sentence, from the
// hts_engine library without its vocoder: the prosody models need the state
// durations and the log F0 track only, and generating these parameter
// sequences costs a twentieth of rendering the waveform.
#ifndef PELORIN_VOICEBUILD_HTS_PARAMETERS_H
#define PELORIN_VOICEBUILD_HTS_PARAMETERS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::voicebuild {

// The timing and melody of one sentence as the HTS voice speaks it, and
// when asked for, its samples.
struct HtsProsody {
    std::string timedLabels;            // "start end label" lines in 100 ns units, as hts_engine -od writes them
    std::vector<float> f0;              // Hz per 5 ms frame, 0 unvoiced, as exp of what hts_engine -of writes
    std::vector<std::int16_t> samples;  // 48 kHz, as hts_engine -or writes them; empty unless asked for
};

// One loaded HTS voice.  Not thread-safe: a thread uses its own.
class HtsParameterGenerator {
public:
    HtsParameterGenerator();
    ~HtsParameterGenerator();
    HtsParameterGenerator(const HtsParameterGenerator&) = delete;
    HtsParameterGenerator& operator=(const HtsParameterGenerator&) = delete;

    // Loads an .htsvoice and sets 48 kHz with 5 ms frames, the rate the
    // recorder renders the waveforms at.  False with a message on failure.
    bool Load(const std::string& voicePath, std::string* error);

    // Generates the state durations and the F0 of a sentence from its
    // untimed full-context labels (Open JTalk's, one a line); with
    // `withSamples` it runs the vocoder too.
    bool Generate(const std::vector<std::string>& labels, HtsProsody* out, std::string* error,
                  bool withSamples = false);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace pelorin::voicebuild

#endif
