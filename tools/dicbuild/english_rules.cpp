#include "english_rules.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <stdexcept>

#include "common/english_phonemes.h"

namespace dicbuild {

namespace ep = pelorin::english_phonemes;

// A node of a letter's tree: its phoneme, and below it a child for each key
// that reads better asked.
struct RuleNode {
    static constexpr int kKeys = ep::kBoundary + 1;  // the letters and the word boundary
    int phoneme = ep::kSilent;                       // the most frequent phoneme of the node's samples
    double correct = 0;                              // weight of the samples the subtree reads right
    std::array<std::unique_ptr<RuleNode>, kKeys> children;
    bool Leaf() const {
        for (const auto& c : children)
            if (c) return false;
        return true;
    }
};

namespace {

constexpr int kLetters = 26;
constexpr int kKeys = RuleNode::kKeys;
constexpr int kOutcomes = ep::kSilent + 1;
constexpr double kRare = 1e-5;  // phonemes less likely than this are not tried again
constexpr std::size_t kMaxLetters = 30;

// The phonemes a letter may take: every one that sounds, and silence.
std::vector<int> Outcomes() {
    std::vector<int> out;
    for (int p = 1; p <= ep::kUsedPhonemes; ++p) out.push_back(p);
    out.push_back(ep::kSilent);
    return out;
}

// ---- Step 1: alignment --------------------------------------------------------
//
// The sounds of the phonemes are assembled into morae as they come; a
// consonant (or a consonant and y or w) waits for what follows.  A state is
// the number of morae of the reading spelled so far and the sounds waiting.

struct State {
    std::uint16_t morae = 0;
    std::uint16_t waiting = 0;  // up to two sounds, the first in the low byte (in a Lattice: their id)
};

int Unpack(std::uint16_t waiting, ep::Sound* out) {
    int n = 0;
    if (waiting & 0xFF) out[n++] = static_cast<ep::Sound>(waiting & 0xFF);
    if (waiting >> 8) out[n++] = static_cast<ep::Sound>(waiting >> 8);
    return n;
}

// Morae made from sounds, checked against the reading from state.morae on; the
// sounds left waiting become the next state.  complete: the word ends here.
bool Spell(const Reading& reading, const ep::Sound* sounds, int count, bool complete, State* state) {
    int k = 0;
    std::size_t j = state->morae;
    while (k < count) {
        std::uint8_t code = 0;
        const int used = ep::NextMora(sounds + k, count - k, complete, &code);
        if (used == 0) break;
        if (code != 0) {
            if (j >= reading.size() || reading[j] != code) return false;
            ++j;
        }
        k += used;
    }
    if (count - k > 2) return false;
    state->morae = static_cast<std::uint16_t>(j);
    state->waiting = 0;
    if (k < count) state->waiting = sounds[k];
    if (k + 1 < count) state->waiting |= static_cast<std::uint16_t>(sounds[k + 1] << 8);
    return !complete || j == reading.size();
}

// True when the sounds still waiting at the end of the word spell the rest
// of the reading.
bool Finishes(const Reading& reading, State state) {
    ep::Sound sounds[2];
    const int n = Unpack(state.waiting, sounds);
    return Spell(reading, sounds, n, true, &state);
}

// What a phoneme does after the sounds waiting: the morae it completes and the
// sounds it leaves waiting.  The same for every word, so kept once for every
// sound waiting and letter, with the phonemes sorted by the first mora they
// complete (0: none), so that a word tries only those that fit its reading.
struct Transition {
    std::uint8_t morae[4];
    std::uint8_t count;
    std::uint8_t waiting;  // the id of the sounds left waiting
};

struct TransitionRow {
    std::array<Transition, kOutcomes> byPhoneme;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> byFirstMora;  // (first mora or 0, phoneme), sorted
};

class Transitions {
public:
    static constexpr int kMaxWaiting = 256;

    Transitions() : waiting_{0} {}

    const TransitionRow& Row(int waitingId, int letter) {
        const std::size_t key = static_cast<std::size_t>(waitingId) * kLetters + letter;
        if (key >= rows_.size()) rows_.resize(key + 1);
        if (!rows_[key]) rows_[key] = MakeRow(waiting_[waitingId], letter);
        return *rows_[key];
    }
    std::uint16_t Waiting(int waitingId) const { return waiting_[waitingId]; }

private:
    int WaitingId(std::uint16_t waiting) {
        for (std::size_t i = 0; i < waiting_.size(); ++i)
            if (waiting_[i] == waiting) return static_cast<int>(i);
        if (waiting_.size() >= kMaxWaiting) throw std::logic_error("too many waiting sounds");
        waiting_.push_back(waiting);
        return static_cast<int>(waiting_.size() - 1);
    }

    std::unique_ptr<TransitionRow> MakeRow(std::uint16_t waiting, int letter) {
        auto row = std::make_unique<TransitionRow>();
        for (int p = 1; p < kOutcomes; ++p) {
            if (p > ep::kUsedPhonemes && p != ep::kSilent) continue;
            Transition& t = row->byPhoneme[p];
            ep::Sound sounds[2 + ep::kMaxSoundsPerPhoneme];
            int n = Unpack(waiting, sounds);
            n += ep::PhonemeSounds(p, letter, sounds + n);
            int k = 0;
            while (k < n) {
                std::uint8_t code = 0;
                const int used = ep::NextMora(sounds + k, n - k, false, &code);
                if (used == 0) break;
                if (code != 0) t.morae[t.count++] = code;
                k += used;
            }
            std::uint16_t left = 0;
            if (k < n) left = sounds[k];
            if (k + 1 < n) left |= static_cast<std::uint16_t>(sounds[k + 1] << 8);
            t.waiting = static_cast<std::uint8_t>(WaitingId(left));
            row->byFirstMora.emplace_back(t.count > 0 ? t.morae[0] : 0, static_cast<std::uint8_t>(p));
        }
        std::sort(row->byFirstMora.begin(), row->byFirstMora.end());
        return row;
    }

    std::vector<std::uint16_t> waiting_;  // by id; id 0 is nothing waiting
    std::vector<std::unique_ptr<TransitionRow>> rows_;
};

// Every way the phonemes can spell one pair: the states after each letter
// (the morae spelled so far and the id of the sounds waiting) and the steps
// between them, in flat arrays reused from pair to pair.
class Lattice {
public:
    struct Step {
        int from, to;  // state indexes
        int phoneme;
    };
    std::vector<State> states;
    std::vector<int> stateStart;  // the states after letter i begin at stateStart[i] (i = 0..n, then the end)
    std::vector<Step> steps;
    std::vector<int> stepStart;  // the steps of letter i begin at stepStart[i]
    std::vector<bool> final;     // by state: the reading ends there

    void Build(Transitions& transitions, const SpellingPair& pair, const std::vector<double>& probability) {
        const std::size_t n = pair.letters.size();
        const Reading& reading = pair.reading;
        states.assign(1, State{});
        stateStart.assign(1, 0);
        steps.clear();
        stepStart.clear();
        slot_.assign((reading.size() + 1) * Transitions::kMaxWaiting, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const int letter = pair.letters[i] - 'a';
            const int first = stateStart[i], end = static_cast<int>(states.size());
            stateStart.push_back(end);
            stepStart.push_back(static_cast<int>(steps.size()));
            for (int s = first; s < end; ++s) {
                const State from = states[s];
                const TransitionRow& row = transitions.Row(from.waiting, letter);
                const std::uint8_t next = from.morae < reading.size() ? reading[from.morae] : 0;
                for (std::uint8_t want : {std::uint8_t{0}, next}) {
                    auto range = std::equal_range(row.byFirstMora.begin(), row.byFirstMora.end(),
                                                  std::make_pair(want, std::uint8_t{0}),
                                                  [](const auto& a, const auto& b) { return a.first < b.first; });
                    for (auto it = range.first; it != range.second; ++it) {
                        const int p = it->second;
                        if (probability[letter * kOutcomes + p] < kRare) continue;
                        const Transition& t = row.byPhoneme[p];
                        if (from.morae + t.count > reading.size()) continue;
                        bool fits = true;
                        for (int k = 1; k < t.count && fits; ++k) fits = reading[from.morae + k] == t.morae[k];
                        if (fits) steps.push_back({s, Index(end, from.morae + t.count, t.waiting), p});
                    }
                    if (next == 0) break;  // at the end of the reading only phonemes that complete nothing fit
                }
            }
        }
        stateStart.push_back(static_cast<int>(states.size()));
        stepStart.push_back(static_cast<int>(steps.size()));
        final.assign(states.size(), false);
        for (int s = stateStart[n]; s < stateStart[n + 1]; ++s)
            final[s] = Finishes(reading, State{states[s].morae, transitions.Waiting(states[s].waiting)});
    }

private:
    int Index(int levelStart, int morae, int waiting) {
        int& slot = slot_[morae * Transitions::kMaxWaiting + waiting];
        if (slot < levelStart) {
            slot = static_cast<int>(states.size());
            states.push_back(State{static_cast<std::uint16_t>(morae), static_cast<std::uint16_t>(waiting)});
        }
        return slot;
    }

    std::vector<int> slot_;  // state index by morae and waiting id, for the letter being added
};

// ---- Step 2: the tree ---------------------------------------------------------

struct Sample {
    std::uint32_t pair;
    std::uint8_t index;
    std::uint8_t phoneme;
    double weight;
};

int ContextKey(const std::string& letters, int index, int level) {
    const int distance = (level + 1) / 2;
    const int at = level % 2 == 1 ? index + distance : index - distance;
    return at < 0 || at >= static_cast<int>(letters.size()) ? ep::kBoundary : letters[at] - 'a';
}

class TreeBuilder {
public:
    TreeBuilder(const std::vector<SpellingPair>& pairs, const EnglishRuleOptions& options)
        : pairs_(pairs), options_(options) {}

    std::unique_ptr<RuleNode> Build(std::vector<Sample>& samples, int level) {
        auto node = std::make_unique<RuleNode>();
        std::array<double, kOutcomes> weight{};
        for (const Sample& s : samples) weight[s.phoneme] += s.weight;
        node->phoneme = static_cast<int>(std::max_element(weight.begin(), weight.end()) - weight.begin());
        node->correct = weight[node->phoneme];
        double total = 0;
        for (double w : weight) total += w;
        if (level > options_.maxLevel || total - node->correct < options_.minGain) return node;
        std::array<std::vector<Sample>, kKeys> groups;
        for (const Sample& s : samples) groups[ContextKey(pairs_[s.pair].letters, s.index, level)].push_back(s);
        double correct = 0;
        for (int key = 0; key < kKeys; ++key) {
            if (groups[key].empty()) continue;
            node->children[key] = Build(groups[key], level + 1);
            correct += node->children[key]->correct;
            groups[key].clear();
            groups[key].shrink_to_fit();
        }
        if (correct - node->correct < options_.minGain) {
            for (auto& c : node->children) c.reset();
            return node;
        }
        node->correct = correct;
        return node;
    }

private:
    const std::vector<SpellingPair>& pairs_;
    const EnglishRuleOptions& options_;
};

// The phoneme the tree of a letter gives: as deep as the keys lead, the node's
// own phoneme where a key has no child.
int PredictWithTree(const RuleNode& top, const std::string& letters, int index) {
    const RuleNode* node = &top;
    for (int level = 1; !node->Leaf(); ++level) {
        const RuleNode* child = node->children[ContextKey(letters, index, level)].get();
        if (child == nullptr) break;
        node = child;
    }
    return node->phoneme;
}

// Where a key has no entry, the pronouncer takes the default phoneme of the
// letter: a leaf equal to it need not be written.  Which default applies is
// known once the key left of the letter has been asked (level 2).
enum class Position { Unknown, First, Other };

class TreeWriter {
public:
    std::size_t nodes = 0;

    // Writes the node's subtree, children first; returns the node's offset.
    std::uint32_t Write(const RuleNode& node, int letter, int level, Position position) {
        std::array<std::uint32_t, kKeys> childOffsets{};
        for (int key = 0; key < kKeys; ++key) {
            const RuleNode* child = node.children[key].get();
            if (child != nullptr && !child->Leaf())
                childOffsets[key] = Write(*child, letter, level + 1, PositionBelow(position, level, key));
        }
        std::vector<std::uint32_t> entries;
        const auto here = static_cast<std::uint32_t>(data_.size());
        for (int key = 0; key < kKeys; ++key) {
            const RuleNode* child = node.children[key].get();
            if (child != nullptr && !child->Leaf()) {
                entries.push_back(Entry(key, Distance(here, childOffsets[key])));
                continue;
            }
            const int phoneme = child != nullptr ? child->phoneme : node.phoneme;
            if (!IsDefault(phoneme, letter, PositionBelow(position, level, key)))
                entries.push_back(Entry(key, ep::LeafValue(phoneme)));
        }
        Put(entries);
        return here;
    }

    // The root: one entry per letter, its tree or its single phoneme.
    void WriteRoot(const std::vector<std::unique_ptr<RuleNode>>& trees) {
        std::array<std::uint32_t, kLetters> offsets{};
        for (int letter = 0; letter < kLetters; ++letter)
            if (!trees[letter]->Leaf()) offsets[letter] = Write(*trees[letter], letter, 1, Position::Unknown);
        const auto here = static_cast<std::uint32_t>(data_.size());
        std::vector<std::uint32_t> entries;
        for (int letter = 0; letter < kLetters; ++letter) {
            const RuleNode& t = *trees[letter];
            entries.push_back(Entry(letter, t.Leaf() ? ep::LeafValue(t.phoneme) : Distance(here, offsets[letter])));
        }
        Put(entries);
    }

    const Bytes& Data() const { return data_; }
    bool Fits() const { return fits_; }

private:
    static Position PositionBelow(Position position, int level, int key) {
        if (level != 2) return position;
        return key == ep::kBoundary ? Position::First : Position::Other;
    }
    static bool IsDefault(int phoneme, int letter, Position position) {
        const bool first = phoneme == ep::kDefaultFirst[letter], other = phoneme == ep::kDefaultOther[letter];
        return position == Position::First ? first : position == Position::Other ? other : first && other;
    }
    // A child too far back for the 18 bits of an entry makes the tree unfit.
    std::uint32_t Distance(std::uint32_t here, std::uint32_t child) {
        const std::uint32_t d = here - child;
        if (d == 0 || d >= ep::kLeaf) fits_ = false;
        return d;
    }
    static std::uint32_t Entry(int key, std::uint32_t value) { return static_cast<std::uint32_t>(key) | value << 6; }
    void Put(const std::vector<std::uint32_t>& entries) {
        data_.push_back(static_cast<std::uint8_t>(entries.size()));
        for (std::uint32_t e : entries) {
            data_.push_back(static_cast<std::uint8_t>(e & 0xFF));
            data_.push_back(static_cast<std::uint8_t>(e >> 8 & 0xFF));
            data_.push_back(static_cast<std::uint8_t>(e >> 16 & 0xFF));
        }
        ++nodes;
    }

    Bytes data_;
    bool fits_ = true;
};

// ---- Step 3: consonant clusters -----------------------------------------------

// Runs of three consonant phonemes before a vowel and runs of four, as the
// pronouncer checks them (silent letters left out).
void AddClusters(const LetterPhonemes& phonemes, std::set<std::array<std::uint8_t, 3>>& three,
                 std::set<std::array<std::uint8_t, 4>>& four) {
    std::vector<std::uint8_t> said;
    for (std::uint8_t p : phonemes)
        if (ep::IsVowelPhoneme(p) || ep::IsConsonantPhoneme(p)) said.push_back(p);
    for (std::size_t i = 0; i < said.size();) {
        if (!ep::IsConsonantPhoneme(said[i])) {
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < said.size() && ep::IsConsonantPhoneme(said[i + run])) ++run;
        if (run == 3 && i + run < said.size()) three.insert({said[i], said[i + 1], said[i + 2]});
        if (run == 4) four.insert({said[i], said[i + 1], said[i + 2], said[i + 3]});
        i += run;
    }
}

}  // namespace

Reading ReadPhonemes(const std::string& letters, const LetterPhonemes& phonemes) {
    std::vector<ep::Sound> sounds;
    for (std::size_t i = 0; i < letters.size() && i < phonemes.size(); ++i) {
        ep::Sound s[ep::kMaxSoundsPerPhoneme];
        const int n = ep::PhonemeSounds(phonemes[i], letters[i] - 'a', s);
        sounds.insert(sounds.end(), s, s + n);
    }
    Reading out(sounds.size() + 1);
    const int n =
        ep::AssembleMorae(sounds.data(), static_cast<int>(sounds.size()), out.data(), static_cast<int>(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

EnglishRuleLearner::~EnglishRuleLearner() = default;

EnglishRuleLearner::EnglishRuleLearner(std::vector<SpellingPair> pairs, EnglishRuleOptions options)
    : options_(options), pairs_(std::move(pairs)), alignments_(pairs_.size()), probability_(kLetters * kOutcomes, 0.0) {
    for (SpellingPair& p : pairs_)
        if (p.letters.size() > kMaxLetters ||
            !std::all_of(p.letters.begin(), p.letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            p.letters.clear();
    const std::vector<int> outcomes = Outcomes();
    for (int letter = 0; letter < kLetters; ++letter)
        for (int p : outcomes) probability_[letter * kOutcomes + p] = 1.0 / static_cast<double>(outcomes.size());
}

void EnglishRuleLearner::Align() {
    const std::vector<int> outcomes = Outcomes();
    Transitions transitions;
    Lattice l;
    std::vector<double> forward, backward;
    std::vector<int> best;
    for (int iteration = 0; iteration <= options_.iterations; ++iteration) {
        const bool last = iteration == options_.iterations;  // the last round picks the best path
        std::vector<double> counts(kLetters * kOutcomes, 0.0);
        for (std::size_t w = 0; w < pairs_.size(); ++w) {
            const SpellingPair& pair = pairs_[w];
            alignments_[w].clear();
            if (pair.letters.empty() || pair.reading.empty()) continue;
            l.Build(transitions, pair, probability_);
            const std::size_t n = pair.letters.size();
            auto p = [&](const Lattice::Step& s, std::size_t i) {
                return probability_[(pair.letters[i] - 'a') * kOutcomes + s.phoneme];
            };
            // Forward: the sum over paths, or for the last round the best one.
            forward.assign(l.states.size(), 0.0);
            best.assign(l.states.size(), -1);
            forward[0] = 1.0;
            for (std::size_t i = 0; i < n; ++i) {
                for (int k = l.stepStart[i]; k < l.stepStart[i + 1]; ++k) {
                    const Lattice::Step& s = l.steps[k];
                    const double v = forward[s.from] * p(s, i);
                    if (!last) {
                        forward[s.to] += v;
                    } else if (v > forward[s.to]) {
                        forward[s.to] = v;
                        best[s.to] = k;
                    }
                }
            }
            int end = -1;
            double total = 0;
            for (int s = l.stateStart[n]; s < l.stateStart[n + 1]; ++s) {
                if (!l.final[s]) continue;
                if (!last) {
                    total += forward[s];
                } else if (forward[s] > total) {
                    total = forward[s];
                    end = s;
                }
            }
            if (total <= 0) continue;
            if (last) {
                LetterPhonemes a(n);
                for (std::size_t i = n; i > 0; --i) {
                    const Lattice::Step& s = l.steps[best[end]];
                    a[i - 1] = static_cast<std::uint8_t>(s.phoneme);
                    end = s.from;
                }
                alignments_[w] = std::move(a);
                continue;
            }
            // Backward, adding each step's share of the pair's weight.
            backward.assign(l.states.size(), 0.0);
            for (int s = l.stateStart[n]; s < l.stateStart[n + 1]; ++s) backward[s] = l.final[s] ? 1.0 : 0.0;
            for (std::size_t i = n; i > 0; --i) {
                for (int k = l.stepStart[i - 1]; k < l.stepStart[i]; ++k) {
                    const Lattice::Step& s = l.steps[k];
                    const double b = backward[s.to];
                    if (b == 0) continue;
                    const double q = p(s, i - 1);
                    backward[s.from] += q * b;
                    counts[(pair.letters[i - 1] - 'a') * kOutcomes + s.phoneme] +=
                        pair.weight * forward[s.from] * q * b / total;
                }
            }
        }
        if (last) break;
        for (int letter = 0; letter < kLetters; ++letter) {
            double sum = 0;
            for (int p : outcomes) sum += counts[letter * kOutcomes + p];
            for (int p : outcomes)
                probability_[letter * kOutcomes + p] = sum > 0 ? counts[letter * kOutcomes + p] / sum : 0.0;
        }
    }
}

EnglishRules EnglishRuleLearner::Build() {
    EnglishRules rules;
    rules.pairs = pairs_.size();
    std::array<std::vector<Sample>, kLetters> samples;
    std::set<std::array<std::uint8_t, 3>> three;
    std::set<std::array<std::uint8_t, 4>> four;
    for (std::size_t w = 0; w < pairs_.size(); ++w) {
        const LetterPhonemes& a = alignments_[w];
        if (a.empty()) continue;
        ++rules.aligned;
        AddClusters(a, three, four);
        for (std::size_t i = 0; i < a.size(); ++i)
            samples[pairs_[w].letters[i] - 'a'].push_back(
                {static_cast<std::uint32_t>(w), static_cast<std::uint8_t>(i), a[i], pairs_[w].weight});
    }
    // A tree whose nodes lie too far apart for the offsets of the layout is
    // grown again with branches asked to gain twice as much.
    EnglishRuleOptions options = options_;
    TreeWriter writer;
    for (;;) {
        TreeBuilder builder(pairs_, options);
        trees_.clear();
        for (int letter = 0; letter < kLetters; ++letter) {
            if (samples[letter].empty()) {
                trees_.push_back(std::make_unique<RuleNode>());
                trees_.back()->phoneme = ep::kDefaultOther[letter];
            } else {
                trees_.push_back(builder.Build(samples[letter], 1));
            }
        }
        writer = TreeWriter();
        writer.WriteRoot(trees_);
        if (writer.Fits()) break;
        options.minGain = std::max(1.0, 2 * options.minGain);
    }
    rules.minGain = options.minGain;
    // What the rules read for the training words: their clusters are allowed
    // too, so that a word read a little wrong is still read, not spelled.
    for (std::size_t w = 0; w < pairs_.size(); ++w) {
        if (alignments_[w].empty()) continue;
        const LetterPhonemes predicted = Predict(pairs_[w].letters);
        AddClusters(predicted, three, four);
        if (ReadPhonemes(pairs_[w].letters, predicted) == pairs_[w].reading) ++rules.readBack;
    }

    rules.nodes = writer.nodes;
    rules.clusters3 = three.size();
    rules.clusters4 = four.size();
    ByteWriter out;
    out.U16(static_cast<unsigned>(three.size()));
    for (const auto& c : three)
        for (std::uint8_t p : c) out.U8(p);
    out.U16(static_cast<unsigned>(four.size()));
    for (const auto& c : four)
        for (std::uint8_t p : c) out.U8(p);
    out.U32(static_cast<std::uint32_t>(writer.Data().size()));
    out.Append(writer.Data());
    rules.section = std::move(out.Data());
    return rules;
}

LetterPhonemes EnglishRuleLearner::Predict(const std::string& letters) const {
    LetterPhonemes out(letters.size(), ep::kSilent);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int letter = letters[i] - 'a';
        if (letter < 0 || letter >= kLetters || static_cast<std::size_t>(letter) >= trees_.size()) continue;
        out[i] = static_cast<std::uint8_t>(PredictWithTree(*trees_[letter], letters, static_cast<int>(i)));
    }
    return out;
}

}  // namespace dicbuild
