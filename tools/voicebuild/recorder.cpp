/*
 * Renders each script line with the open_jtalk and hts_engine command-line tools and reads the
 * results back as Recordings. Render writes the line's text, runs open_jtalk to get full-context
 * labels from its trace, and strips their times. It then runs hts_engine on those labels to get
 * raw samples, log F0 and timed labels. A ".done" marker holding the text and any half-tone shift
 * lets a later run skip lines already rendered. LoadRendering parses those files, resamples from
 * 48 kHz and builds morae. RecordScript shares lines out over threads by an atomic counter, with
 * each line using its own file stem.
 */
#include "recorder.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "signal_processing.h"

namespace pelorin::voicebuild {
namespace {

constexpr int kRenderRate = 48000;  // the rate the HTS voices were trained at
constexpr int kRenderPeriod = 240;  // 5 ms frames at that rate

// Reads the whole file as bytes; it fails only when the file cannot be opened.
bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// Success reflects the stream state after the write, so a failed open or write gives false.
bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    return static_cast<bool>(out);
}

// Wraps a string in single quotes for the shell, and each embedded quote becomes '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The label lines of an Open JTalk trace (its "[Output label]" section) without times.
std::string LabelsOfTrace(const std::string& trace) {
    std::size_t at = trace.find("[Output label]");
    if (at == std::string::npos) return {};
    std::istringstream in(trace.substr(at));
    std::string line, labels;
    // Drops the section's header line itself.
    std::getline(in, line);
    // The section ends at the first empty line or at the end of the trace.
    while (std::getline(in, line) && !line.empty()) {
        std::istringstream fields(line);
        long long a, b;
        std::string label;
        // Lines that do not parse as two integers and a label are skipped, and only the label is
        // kept.
        if (fields >> a >> b >> label) labels += label + "\n";
    }
    return labels;
}

bool Render(const ScriptLine& line, const std::string& stem, const RecorderSettings& s, std::string* error) {
    std::string done;
    // The marker changes when the text or the shift changes, so either one forces a fresh render.
    // For example, "abc" with shift 2 gives "abc\n2", and with shift 0 gives plain "abc".
    const std::string marker = line.halfTones == 0 ? line.text : line.text + "\n" + std::to_string(line.halfTones);
    if (ReadFile(stem + ".done", &done) && done == marker) return true;
    if (!WriteFile(stem + ".txt", line.text + "\n")) {
        *error = "cannot write " + stem + ".txt";
        return false;
    }
    // Only the labels of this pass are used, and they do not depend on the
    // rate: Open JTalk renders its (discarded) audio at 8 kHz to save time.
    std::string command = "open_jtalk -x " + Quote(s.dictionaryPath) + " -m " + Quote(s.voicePath) +
                          " -s 8000 -p 40 -ow /dev/null -ot " + Quote(stem + ".trace") + " " + Quote(stem + ".txt");
    // Any nonzero status from the shell counts as failure.
    if (std::system(command.c_str()) != 0) {
        *error = "open_jtalk failed on: " + line.text;
        return false;
    }
    std::string trace;
    // An empty label list is not caught here; the .lab file is written even if empty.
    if (!ReadFile(stem + ".trace", &trace) || !WriteFile(stem + ".lab", LabelsOfTrace(trace))) {
        *error = "no labels for: " + line.text;
        return false;
    }
    // The rate and period given here are the same as kRenderRate and kRenderPeriod, which
    // LoadRendering assumes when it converts samples and frame times. -fm shifts the pitch by the
    // line's half tones.
    command = "hts_engine -m " + Quote(s.voicePath) + " -s 48000 -p 240 -fm " + std::to_string(line.halfTones) +
              " -or " + Quote(stem + ".raw") + " -of " + Quote(stem + ".lf0") + " -od " + Quote(stem + ".dur") + " " +
              Quote(stem + ".lab");
    if (std::system(command.c_str()) != 0) {
        *error = "hts_engine failed on: " + line.text;
        return false;
    }
    // The marker is written last, so a run that stops partway leaves no marker and the line is
    // rendered again.
    return WriteFile(stem + ".done", marker);
}

}  // namespace

bool LoadRendering(const std::string& stem, const ScriptLine& line, int rate, Recording* out, std::string* error) {
    std::string labels, raw, lf0;
    if (!ReadFile(stem + ".dur", &labels) || !ReadFile(stem + ".raw", &raw) || !ReadFile(stem + ".lf0", &lf0)) {
        *error = "missing rendering " + stem;
        return false;
    }
    std::vector<LabelPhone> phones;
    // A label file that parses but holds no phones is also refused.
    if (!ParseTimedLabels(labels, &phones, error) || phones.empty()) {
        *error = stem + ".dur: " + *error;
        return false;
    }
    // The raw file is read as little-endian 16-bit samples, and an odd trailing byte is ignored.
    // For example, the bytes 0x34, 0x12 give 0x1234.
    std::vector<std::int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                               (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    out->name = line.text;
    out->rate = rate;
    out->halfTones = line.halfTones;
    out->prosody = line.prosody;
    out->samples = Resample(samples, kRenderRate, rate);
    // For example, at 22050 Hz this gives 240 × 22050 / 48000 = 110.25 samples per F0 frame.
    out->framePeriod = static_cast<double>(kRenderPeriod) * rate / kRenderRate;
    // The log-F0 file is read as 4-byte floats in the machine's byte order. Values at or below
    // -1e9 become 0, the unvoiced mark that PitchAt and VoicedAt test for; all other values become
    // pitch through exp.
    out->f0.assign(lf0.size() / 4, 0.0f);
    for (std::size_t i = 0; i < out->f0.size(); ++i) {
        float v;
        std::memcpy(&v, lf0.data() + 4 * i, 4);
        out->f0[i] = v > -1e9f ? static_cast<float>(std::exp(v)) : 0.0f;
    }
    // Glide merging is chosen per script line.
    BuildMorae(phones, rate, MoraOptions{line.mergeGlides}, out);
    return true;
}

bool RecordScript(const std::vector<ScriptLine>& script, const RecorderSettings& settings, std::vector<Recording>* out,
                  std::string* error) {
    // Pre-sized so each worker fills its own slot without a lock.
    out->assign(script.size(), Recording{});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto worker = [&]() {
        for (std::size_t i = next++; i < script.size() && !failed; i = next++) {
            char name[32];
            // The stem comes from the line's index, padded to four digits; for example, index 12
            // gives "line0012". This keeps a line's files, and its .done marker, in the same place
            // across runs.
            std::snprintf(name, sizeof name, "line%04zu", i);
            // The work folder is joined directly, so it must end with a separator.
            std::string stem = settings.workFolder + name, message;
            if (!Render(script[i], stem, settings, &message) ||
                !LoadRendering(stem, script[i], settings.rate, &(*out)[i], &message)) {
                std::lock_guard<std::mutex> lock(errorLock);
                // Only the first failure's message is kept; the flag then stops every worker at
                // its next claim.
                if (!failed) *error = message;
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, settings.jobs); ++j) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return !failed;
}

}  // namespace pelorin::voicebuild
