#include "hts_parameters.h"

#include <cmath>
#include <cstdint>

#include <HTS_engine.h>

namespace pelorin::voicebuild {
namespace {

constexpr std::size_t kRenderRate = 48000;  // as the recorder renders the waveforms
constexpr std::size_t kFramePeriod = 240;   // 5 ms frames
constexpr std::size_t kLogF0Stream = 1;     // HTS voices: 0 spectrum, 1 log F0, then band aperiodicity
constexpr long long kLabelUnitsPerFrame = 10000000LL * kFramePeriod / kRenderRate;  // 100 ns units

}  // namespace

struct HtsParameterGenerator::Engine {
    HTS_Engine hts;
    bool loaded = false;
};

HtsParameterGenerator::HtsParameterGenerator() : engine_(std::make_unique<Engine>()) {
    HTS_Engine_initialize(&engine_->hts);
}

HtsParameterGenerator::~HtsParameterGenerator() { HTS_Engine_clear(&engine_->hts); }

bool HtsParameterGenerator::Load(const std::string& voicePath, std::string* error) {
    HTS_Engine_clear(&engine_->hts);
    HTS_Engine_initialize(&engine_->hts);
    std::string path = voicePath;
    char* paths[1] = {path.data()};
    engine_->loaded = HTS_Engine_load(&engine_->hts, paths, 1) == TRUE;
    if (!engine_->loaded) {
        *error = "hts_engine cannot load " + voicePath;
        return false;
    }
    if (HTS_Engine_get_nstream(&engine_->hts) <= kLogF0Stream) {
        *error = voicePath + " has no log F0 stream";
        engine_->loaded = false;
        return false;
    }
    HTS_Engine_set_sampling_frequency(&engine_->hts, kRenderRate);
    HTS_Engine_set_fperiod(&engine_->hts, kFramePeriod);
    return true;
}

bool HtsParameterGenerator::Generate(const std::vector<std::string>& labels, HtsProsody* out, std::string* error,
                                     bool withSamples) {
    if (!engine_->loaded) {
        *error = "no HTS voice loaded";
        return false;
    }
    if (labels.empty()) {
        *error = "a sentence without labels";
        return false;
    }
    HTS_Engine& e = engine_->hts;
    std::vector<std::string> copies = labels;
    std::vector<char*> lines;
    for (std::string& l : copies) lines.push_back(l.data());
    bool generated = HTS_Engine_generate_state_sequence_from_strings(&e, lines.data(), lines.size()) == TRUE;
    if (generated) {
        // Without samples only the log F0 stream is read.  The others
        // (spectrum, band aperiodicity) are then generated for one
        // coefficient each, which cuts the time by two thirds: the streams
        // are generated independently, and the state means and variances of
        // the shortened streams stay where they are, read only in part.
        std::vector<std::size_t> lengths;
        for (std::size_t s = 0; s < e.sss.nstream; ++s) {
            lengths.push_back(e.sss.sstream[s].vector_length);
            if (s != kLogF0Stream && !withSamples) e.sss.sstream[s].vector_length = 1;
        }
        generated = HTS_Engine_generate_parameter_sequence(&e) == TRUE;
        for (std::size_t s = 0; s < e.sss.nstream; ++s) e.sss.sstream[s].vector_length = lengths[s];
        if (generated && withSamples) generated = HTS_Engine_generate_sample_sequence(&e) == TRUE;
    }
    if (!generated) {
        HTS_Engine_refresh(&e);
        *error = "hts_engine cannot generate the parameters of: " + labels.front();
        return false;
    }

    // Phone times from the state durations, as hts_engine -od writes them.
    const std::size_t states = HTS_Engine_get_nstate(&e);
    out->timedLabels.clear();
    long long frame = 0;
    for (std::size_t phone = 0; phone < labels.size(); ++phone) {
        long long frames = 0;
        for (std::size_t s = 0; s < states; ++s) frames += HTS_Engine_get_state_duration(&e, phone * states + s);
        out->timedLabels += std::to_string(frame * kLabelUnitsPerFrame) + " " +
                            std::to_string((frame + frames) * kLabelUnitsPerFrame) + " " + labels[phone] + "\n";
        frame += frames;
    }

    // The log F0 stream is a multi-space one: its parameters are stored for
    // the voiced frames only, in order, and a flag per frame says which.
    const HTS_PStream& lf0 = e.pss.pstream[kLogF0Stream];
    const std::size_t total = e.pss.total_frame;
    out->f0.assign(total, 0.0f);
    std::size_t voiced = 0;
    for (std::size_t f = 0; f < total; ++f) {
        const bool isVoiced = lf0.msd_flag == nullptr || lf0.msd_flag[f] == TRUE;
        if (!isVoiced) continue;
        if (voiced >= lf0.length) break;
        out->f0[f] = static_cast<float>(std::exp(lf0.par[voiced++][0]));
    }

    // The samples as hts_engine writes them: clipped and truncated to 16 bits.
    out->samples.clear();
    if (withSamples) {
        const std::size_t count = HTS_Engine_get_nsamples(&e);
        out->samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double x = HTS_Engine_get_generated_speech(&e, i);
            out->samples[i] = x > 32767.0 ? 32767 : x < -32768.0 ? -32768 : static_cast<std::int16_t>(x);
        }
    }
    HTS_Engine_refresh(&e);
    return true;
}

}  // namespace pelorin::voicebuild
