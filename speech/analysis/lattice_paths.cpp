// Paths through a finished stretch: folding endings into the words before
// them, and the cheapest further paths whose words give the best path's words
// alternative readings.
//
// The further paths come from a best-first search backwards from the final
// nodes. A search state stands for a path from some node to the end; its
// priority, the node's best cost from the start plus the cost from the node
// to the end, is the cheapest total any completion can reach, so complete
// paths come out in order of total cost. The queue keeps at most ten cost
// levels; states of the same level leave it last in first out, which makes
// ties follow the first link that reached each node, as the best path does.
#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/lattice_graph.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

constexpr int kCostLevels = 10;
constexpr int kMaxExpansions = 4000;  // bounds the search on long ambiguous stretches
constexpr int kMaxAlternatives = 255;

// Thousands of states per stretch: 16 bytes each, named by record numbers.
struct SearchState {
    int32_t suffix = 0;  // cost from node to the end
    RecordRef node = kNoRecord;
    RecordRef via = kNoRecord;     // link from node towards the end; none at a final node
    RecordRef parent = kNoRecord;  // state at the end of `via`
    RecordRef below = kNoRecord;   // next state of the same cost level

    const LatticeNode* Node() const { return ExistingRecordAt<const LatticeNode>(node); }
    const LatticeLink* Via() const { return RecordAt<const LatticeLink>(via); }
    const SearchState* Parent() const { return RecordAt<const SearchState>(parent); }
};

// The cost levels, cheapest first, in a ring: taking the cheapest level away
// and putting a new cheapest one in front move nothing.
class LevelQueue {
public:
    // Push keeps a state of this priority: there is room for another level,
    // or the dearest level costs as much or more.
    bool Keeps(int priority) const { return count_ < kCostLevels || At(count_ - 1).priority >= priority; }

    void Push(SearchState* state, int priority) {
        // The levels below the priority. Most states go onto the cheapest level
        // or at or past the dearest, so look from both ends.
        int i = count_;
        if (count_ > 0 && At(0).priority >= priority) i = 0;
        while (i > 0 && At(i - 1).priority >= priority) --i;
        if (i < count_ && At(i).priority == priority) {
            state->below = RefOf(At(i).top);
            At(i).top = state;
            return;
        }
        if (count_ == kCostLevels) {
            if (i == count_) return;  // beyond the ten cheapest levels
            --count_;
        }
        if (i == 0) {
            first_ = (first_ + kRing - 1) & (kRing - 1);
        } else {
            for (int k = count_; k > i; --k) At(k) = At(k - 1);
        }
        At(i) = Level{priority, state};
        state->below = kNoRecord;
        ++count_;
    }

    SearchState* Pop() {
        if (count_ == 0) return nullptr;
        Level& cheapest = At(0);
        SearchState* state = cheapest.top;
        cheapest.top = RecordAt<SearchState>(state->below);
        if (cheapest.top == nullptr) {
            first_ = (first_ + 1) & (kRing - 1);
            --count_;
        }
        return state;
    }

private:
    struct Level {
        int priority;
        SearchState* top;
    };
    static constexpr unsigned kRing = 16;  // a power of two above kCostLevels
    Level& At(int k) { return levels_[(first_ + static_cast<unsigned>(k)) & (kRing - 1)]; }
    const Level& At(int k) const { return levels_[(first_ + static_cast<unsigned>(k)) & (kRing - 1)]; }

    Level levels_[kRing];
    unsigned first_ = 0;
    int count_ = 0;
};

constexpr bool IsInflectionEnding(int pos) {
    return (pos >= 161 && pos <= 170) || (pos >= 175 && pos <= 194) || (pos >= 197 && pos <= 207) ||
           (pos >= 209 && pos <= 219) || (pos >= 222 && pos <= 233) || (pos >= 236 && pos <= 247) ||
           (pos >= 251 && pos <= 253);
}

constexpr uint32_t FoldedBitsFor(int pos) {
    if (pos >= 93 && pos <= 101) return kFoldedPotentialBit;
    if (IsInflectionEnding(pos)) return static_cast<uint32_t>(pos - kFoldedEndingBase) << kFoldedEndingShift;
    return 0;
}

// FoldedBitsOf by part of speech: every path the search finds is folded.
struct FoldedBitsTable {
    uint32_t bits[kPartOfSpeechCount];
    constexpr FoldedBitsTable() : bits() {
        for (int pos = 0; pos < kPartOfSpeechCount; ++pos) bits[pos] = FoldedBitsFor(pos);
    }
};
constexpr FoldedBitsTable kFoldedBits;

// Classes whose words may stand for one another: equal, or both among the
// verb and verbal-noun classes 1, 15 and 16.
bool CompatibleClasses(int a, int b) {
    PartOfSpeechInfo x{}, y{};
    if (!GetPartOfSpeechInfo(a, &x) || !GetPartOfSpeechInfo(b, &y)) return false;
    if (x.compareClass == y.compareClass) return true;
    auto grouped = [](int c) { return c == 1 || c == 15 || c == 16; };
    return grouped(x.compareClass) && grouped(y.compareClass);
}

bool SameWord(const PathWord& a, const PathWord& b) {
    return a.start == b.start && a.length == b.length && a.partOfSpeech == b.partOfSpeech && a.folded == b.folded;
}

// The words before index i of a and j of b agree (missing words on both
// sides agree too).
bool SameWordBefore(const PathWord* a, int i, const PathWord* b, int j) {
    if (i < 0 || j < 0) return i < 0 && j < 0;
    return SameWord(a[i], b[j]);
}

class AlternativeSearch {
public:
    AlternativeSearch(const LatticeNode* start, BestPath* best, uint32_t reserve)
        : start_(start), best_(best), reserve_(reserve) {}

    bool Prepare(int stretchLength) {
        capacity_ = stretchLength + 1;
        links_ = static_cast<const LatticeLink**>(Take(sizeof(LatticeLink*) * capacity_));
        words_ = static_cast<PathWord*>(Take(sizeof(PathWord) * capacity_));
        return links_ != nullptr && words_ != nullptr;
    }

    void Run(LatticeNode* const* finals, int finalCount) {
        for (int i = finalCount - 1; i >= 0; --i) {
            SearchState* s = NewState(finals[i], nullptr, nullptr, 0);
            if (s == nullptr) return;
            queue_.Push(s, finals[i]->bestCost);
        }
        int found = 0, expansions = 0;
        while (found < kAlternativePathLimit && expansions < kMaxExpansions) {
            SearchState* s = queue_.Pop();
            if (s == nullptr) return;
            if (s->Node() == start_) {
                if (TakePath(s)) ++found;
                continue;
            }
            ++expansions;
            // Newest link first, so that the oldest one ends on top of its level.
            // A state beyond the ten cheapest levels would be left out at once:
            // it takes no record.
            for (const LatticeLink* link = s->Node()->Incoming(); link != nullptr; link = link->NextIncoming()) {
                const LatticeNode* from = link->From();
                const int suffix = s->suffix + link->cost;
                const int priority = from->bestCost + suffix;
                if (!queue_.Keeps(priority)) continue;
                SearchState* child = NewState(from, link, s, suffix);
                if (child == nullptr) return;
                queue_.Push(child, priority);
            }
        }
    }

private:
    void* Take(std::size_t bytes) {
        if (FreeRecordBytes() < reserve_ + bytes + 8) return nullptr;
        return TakeRecord(bytes);
    }

    SearchState* NewState(const LatticeNode* node, const LatticeLink* via, const SearchState* parent, int suffix) {
        void* p = Take(sizeof(SearchState));
        if (p == nullptr) return nullptr;
        auto* s = new (p) SearchState();
        s->node = RefOf(node);
        s->via = RefOf(via);
        s->parent = RefOf(parent);
        s->suffix = suffix;
        return s;
    }

    // A complete path: compares it with the best path. True when it is another path.
    bool TakePath(const SearchState* s) {
        int count = 0;
        for (; s != nullptr && s->via != kNoRecord; s = s->Parent()) {
            if (count >= capacity_) return false;
            links_[count++] = s->Via();
        }
        if (count == best_->linkCount) {
            bool same = true;
            for (int i = 0; i < count && same; ++i) same = links_[i] == best_->links[i];
            if (same) return false;
        }
        const int words = FoldPath(links_, count, words_);
        Compare(words_, words);
        return true;
    }

    // Walks the path and the best path from the end while their words cover
    // the same spans; a word read as another part of speech of a compatible
    // class, with the same two words before it, is one more alternative.
    void Compare(const PathWord* alt, int altCount) {
        const PathWord* best = best_->words;
        int i = altCount - 1, j = best_->wordCount - 1;
        for (; i >= 0 && j >= 0 && alt[i].start == best[j].start && alt[i].length == best[j].length; --i, --j) {
            if (alt[i].partOfSpeech == best[j].partOfSpeech ||
                !CompatibleClasses(alt[i].partOfSpeech, best[j].partOfSpeech))
                continue;
            if (!SameWordBefore(alt, i - 1, best, j - 1)) continue;
            if (i >= 1 && !SameWordBefore(alt, i - 2, best, j - 2)) continue;
            AddWordAlternatives(j, alt[i]);
        }
    }

    void AddWordAlternatives(int j, const PathWord& word) {
        const PathWord& bestWord = best_->words[j];
        for (int k = 0; k < word.group->idCount; ++k) {
            const uint32_t id = word.group->ids[k] | word.folded;
            if (bestWord.group->idCount + best_->extraCounts[j] >= kMaxAlternatives) return;
            bool known = false;
            for (int b = 0; b < bestWord.group->idCount && !known; ++b)
                known = (bestWord.group->ids[b] | bestWord.folded) == id;
            ExtraAlternative** tail = &best_->extras[j];
            for (; *tail != nullptr && !known; tail = &(*tail)->next) known = (*tail)->id == id;
            if (known) continue;
            void* p = Take(sizeof(ExtraAlternative));
            if (p == nullptr) return;
            auto* extra = new (p) ExtraAlternative();
            extra->id = id;
            extra->partOfSpeech = static_cast<uint16_t>(word.partOfSpeech);
            *tail = extra;
            ++best_->extraCounts[j];
            reserve_ += sizeof(Alternative);
        }
    }

    const LatticeNode* start_;
    BestPath* best_;
    uint32_t reserve_;
    LevelQueue queue_;
    const LatticeLink** links_ = nullptr;
    PathWord* words_ = nullptr;
    int capacity_ = 0;
};

}  // namespace

uint32_t FoldedBitsOf(int partOfSpeech) {
    return partOfSpeech >= 0 && partOfSpeech < kPartOfSpeechCount ? kFoldedBits.bits[partOfSpeech] : 0;
}

bool TakesPotentialEnding(int partOfSpeech, uint32_t folded) {
    return partOfSpeech >= 15 && partOfSpeech <= 27 && folded == 0;
}

bool CanFold(uint32_t bits, int partOfSpeech, uint32_t folded) {
    if (bits == kFoldedPotentialBit) return TakesPotentialEnding(partOfSpeech, folded);
    return bits != 0 && (folded & kFoldedEndingMask) == 0;
}

int FoldPath(const LatticeLink* const* links, int count, PathWord* words) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const CandidateGroup* g = links[i]->Group();
        const uint32_t bits = FoldedBitsOf(g->partOfSpeech);
        // Most links are no ending and start a word. A word record holds at
        // most 255 characters.
        if (bits != 0 && n > 0 && CanFold(bits, words[n - 1].partOfSpeech, words[n - 1].folded) &&
            words[n - 1].length + g->length <= 255) {
            words[n - 1].folded |= bits;
            words[n - 1].length += g->length;
            continue;
        }
        words[n] = PathWord{links[i]->From()->end, g->length, g->partOfSpeech, g, 0, n == 0 && bits != 0};
        ++n;
    }
    return n;
}

void FindAlternatives(const LatticeNode* start, LatticeNode* const* finals, int finalCount, int stretchLength,
                      BestPath* best, uint32_t reserve) {
    AlternativeSearch search(start, best, reserve);
    if (!search.Prepare(stretchLength)) return;
    search.Run(finals, finalCount);
}

}  // namespace pelorin::analysis
