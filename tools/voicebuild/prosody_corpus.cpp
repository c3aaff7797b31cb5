/*
 * Reads a corpus of sentences with untimed full-context labels and turns each sentence into a
 * Recording by running it through the HTS parameter generator. ParseLabelCorpus splits the text
 * into sentences and their label lines, and ReadLabelCorpus loads a file and puts its path in
 * front of any parse error. RenderProsody shares out sentence indices to worker threads through an
 * atomic counter. Each worker loads its own generator and writes only the output slot of the index
 * it claimed. The first error message is kept under a mutex, and every worker stops at its next
 * claim.
 */
#include "prosody_corpus.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "hts_parameters.h"
#include "signal_processing.h"

namespace pelorin::voicebuild {
namespace {

constexpr double kRenderRate = 48000;  // the rate HtsParameterGenerator times its frames at
// Frame period in samples at kRenderRate: 240 / 48000 is 5 ms per F0 frame.
constexpr double kFramePeriod = 240;

}  // namespace

bool ParseLabelCorpus(const std::string& text, std::vector<LabelledSentence>* out, std::string* error) {
    std::vector<LabelledSentence> sentences;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Runs when a new heading starts and once at the end of the text, so a sentence with no label
    // lines is reported at the line current then: the next heading's line, or the last line read.
    auto complete = [&]() {
        if (sentences.empty() || !sentences.back().labels.empty()) return true;
        *error =
            "line " + std::to_string(lineNumber) + ": the sentence \"" + sentences.back().text + "\" has no labels";
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // A heading needs "#" followed by a space. A line such as "#x" is taken as a label, and
        // the heading text is everything after those two bytes.
        if (line.rfind("# ", 0) == 0) {
            if (!complete()) return false;
            sentences.push_back(LabelledSentence{line.substr(2), {}});
        } else if (sentences.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": a label before any sentence";
            return false;
        } else {
            sentences.back().labels.push_back(line);
        }
    }
    if (!complete()) return false;
    *out = std::move(sentences);
    return true;
}

bool ReadLabelCorpus(const std::string& path, std::vector<LabelledSentence>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (!ParseLabelCorpus(s.str(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool RenderProsody(const std::vector<LabelledSentence>& sentences, const std::string& voicePath, int rate, int jobs,
                   std::vector<Recording>* out, std::string* error, bool withSamples) {
    // Pre-sizing lets each worker write its own index with no reallocation and no lock.
    out->assign(sentences.size(), Recording{});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto fail = [&](const std::string& message) {
        std::lock_guard<std::mutex> lock(errorLock);
        // Only the first failure's message is kept; later ones are dropped.
        if (!failed) *error = message;
        failed = true;
    };
    auto worker = [&]() {
        HtsParameterGenerator generator;
        std::string message;
        // A load failure ends only this worker, but it sets the flag, so the others stop at their
        // next claim.
        if (!generator.Load(voicePath, &message)) return fail(message);
        HtsProsody prosody;
        std::vector<LabelPhone> phones;
        // next++ claims each index exactly once across threads; an index already claimed still
        // runs to its end after a failure.
        for (std::size_t i = next++; i < sentences.size() && !failed; i = next++) {
            if (!generator.Generate(sentences[i].labels, &prosody, &message, withSamples) ||
                !ParseTimedLabels(prosody.timedLabels, &phones, &message))
                return fail(sentences[i].text + ": " + message);
            Recording& rec = (*out)[i];
            rec.name = sentences[i].text;
            rec.rate = rate;
            // The period scales with the output rate. For example, at 22050 Hz it is 240 × 22050 /
            // 48000 = 110.25 samples.
            rec.framePeriod = kFramePeriod * rate / kRenderRate;
            rec.f0 = std::move(prosody.f0);
            if (withSamples) rec.samples = Resample(prosody.samples, static_cast<int>(kRenderRate), rate);
            BuildMorae(phones, rate, MoraOptions{}, &rec);
        }
    };
    std::vector<std::thread> threads;
    // Zero or negative jobs still start one thread.
    for (int j = 0; j < std::max(1, jobs); ++j) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    // After a failure, the output may hold a mix of filled and default recordings.
    return !failed;
}

}  // namespace pelorin::voicebuild
