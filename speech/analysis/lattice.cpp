// The word lattice, stretch by stretch.
//
// A stretch starts at one node. Positions are visited from left to right;
// at each position where paths end, the candidates that begin there are
// linked from every node ending there to the node at their end (one node per
// end position and connection class), and each node keeps the cheapest cost
// that reaches it. The stretch is over at the first later position where only
// one node is left open: every path runs through it, so the words before it
// are final. Its cheapest path becomes words of the chunk's word list, other
// paths add alternatives, the stretch's records are given back, and the next
// stretch starts from that node with its connection class.
//
// 「今日は良い天気ですね。」: the stretches end after 今日, は, 良い (stem 良
// with its ending い folded in), 天気, です, ね and 。.
#include "analysis/lattice.h"

#include "analysis/analysis.h"
#include "analysis/candidates.h"
#include "analysis/char_table.h"
#include "analysis/lattice_costs.h"
#include "analysis/lattice_graph.h"
#include "analysis/parts_of_speech.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxConnectionClasses = 256;
constexpr int kMaxWordLength = 255;

// What the groups at one position cost, apart from the node they are linked from.
struct GroupCosts {
    int word = 0;
    GroupConnection connection;
    GroupForbidden forbidden;
    bool suffix = false;        // may pay the suffix penalty
    LatticeNode* to = nullptr;  // the node the last link of the group reached
};
GroupCosts g_groupCosts[kMaxCandidateGroups];

// The last node (highest class) of every end from the position being expanded
// to a word's length past it, so that a link reaches its node without walking
// the list: by end modulo kEndSlots, valid for the stretch whose stamp it has.
constexpr int kEndSlots = 256;  // more than kMaxWordLength
struct EndSlot {
    LatticeNode* last = nullptr;
    uint32_t stamp = 0;
};
EndSlot g_endSlots[kEndSlots];
uint32_t g_stretchStamp = 0;

// The word that ends a path at `node`: its best link, or for the stretch's
// start node the last word of the finished stretches.
PrecedingWord WordBefore(const LatticeNode* node, const Word* tail) {
    PrecedingWord w;
    if (const LatticeLink* best = node->BestLink(); best != nullptr) {
        const CandidateGroup* group = best->Group();
        w.partOfSpeech = group->partOfSpeech;
        w.start = best->From()->end;
        w.length = group->length;
    } else if (tail != nullptr) {
        w.partOfSpeech = tail->partOfSpeech;
        w.start = tail->start;
        w.length = tail->length;
    }
    return w;
}

PrecedingWord WordBeforeThat(const LatticeNode* node, const Word* tail) {
    if (const LatticeLink* best = node->BestLink(); best != nullptr) return WordBefore(best->From(), tail);
    return tail != nullptr ? WordBefore(node, tail->prev) : PrecedingWord{};
}

class StretchBuilder {
public:
    StretchBuilder(Chunk& chunk, Word** tail) : chunk_(chunk), tail_(tail) {}

    // Builds the lattice from `start` until the stretch ends; then writes its
    // words. *end and *endClass receive the node the next stretch starts from.
    int Run(int start, int startClass, int* end, int* endClass) {
        start_ = NewRecord<LatticeNode>();
        if (start_ == nullptr) return kStorageExhausted;
        start_->end = static_cast<uint16_t>(start);
        start_->connectionClass = static_cast<uint8_t>(startClass);
        head_ = start_;
        ++g_stretchStamp;
        NoteLast(start_);
        LatticeNode* open = head_;  // first node that ends at or after the position
        for (int position = start;; ++position) {
            while (open != nullptr && open->end < position) open = open->Next();
            if (open == nullptr) return kNoPath;
            position = open->end;
            int openCount = 0;
            for (const LatticeNode* n = open; n != nullptr; n = n->Next()) ++openCount;
            if (position >= chunk_.length || (position > start && openCount == 1)) break;
            const int rc = ExpandPosition(open, position);
            if (rc != kOk) return rc;
        }
        // Nodes at the end differ by connection class, a byte.
        LatticeNode* finals[kMaxConnectionClasses];
        int finalCount = 0;
        for (LatticeNode* n = open; n != nullptr && finalCount < kMaxConnectionClasses; n = n->Next())
            finals[finalCount++] = n;
        LatticeNode* last = finals[0];
        for (int i = 1; i < finalCount; ++i)
            if (finals[i]->bestCost < last->bestCost) last = finals[i];
        *end = last->end;
        *endClass = last->connectionClass;
        return WriteWords(last, finals, finalCount);
    }

private:
    int ExpandPosition(LatticeNode* first, int position) {
        CandidateSet set;
        const int rc = CollectCandidates(chunk_, position, &set);
        if (rc != kOk) return rc;
        // Word cost and order penalty: the group's place among the groups here,
        // counted from the first group of the same length; and the part of the
        // connection that is the same from every node.
        GroupCosts* costs = g_groupCosts;
        const ForbiddenContext forbidden = ForbiddenContextAt(chunk_, position);
        for (int i = 0; i < set.count; ++i) {
            int firstOfLength = 0;
            while (set.groups[firstOfLength].length != set.groups[i].length) ++firstOfLength;
            costs[i].word = GroupWordCost(chunk_, position, set.groups[i]) + (i - firstOfLength);
            costs[i].connection = ConnectionOf(chunk_, position, set.groups[i]);
            costs[i].forbidden = ForbiddenGroupIn(forbidden, set.groups[i]);
            costs[i].suffix = IsSuffixOrCounterPos(set.groups[i].partOfSpeech);
            costs[i].to = nullptr;
        }
        for (LatticeNode* n = first; n != nullptr && n->end == position; n = n->Next()) {
            const int linkRc = LinkFrom(n, position, set, costs);
            if (linkRc != kOk) return linkRc;
        }
        return kOk;
    }

    int LinkFrom(LatticeNode* from, int position, const CandidateSet& set, GroupCosts* costs) {
        const PrecedingWord before = WordBefore(from, *tail_);
        const PrecedingWord beforeThat = WordBeforeThat(from, *tail_);
        const bool chunkStart = from == start_ && from->connectionClass == kStartClass;
        int linked = 0;
        for (int i = 0; i < set.count; ++i) {
            const CandidateGroup& group = set.groups[i];
            int toClass = 0;
            int connection = ConnectionCostFrom(costs[i].connection, from->connectionClass, &toClass);
            if (connection == kNotConnectable || IsForbiddenAfter(costs[i].forbidden, before, beforeThat)) {
                // The last candidate keeps a path going from a node nothing else left.
                if (i != set.count - 1 || linked > 0 || chunkStart) continue;
                connection = kFallbackConnectionCost;
            }
            const int cost =
                connection + costs[i].word + (costs[i].suffix ? SuffixPenalty(chunk_, position, group, before) : 0);
            // Every node here links a group to the same end, and but for a
            // transparent sign to the same class.
            LatticeNode* to = costs[i].to;
            if (to == nullptr || to->connectionClass != toClass) to = NodeAt(from, position + group.length, toClass);
            costs[i].to = to;
            auto* link = NewRecord<LatticeLink>();
            if (to == nullptr || link == nullptr) return kStorageExhausted;
            link->from = RefOf(from);
            link->group = RefOf(&group);
            link->cost = static_cast<int16_t>(cost);
            link->nextIncoming = to->incoming;
            to->incoming = RefOf(link);
            const int total = from->bestCost + cost;
            if (to->bestLink == kNoRecord || total < to->bestCost) {
                to->bestCost = total;
                to->bestLink = to->incoming;
            }
            ++linked;
        }
        return kOk;
    }

    // The last node that ends at `end`, or nullptr.
    static LatticeNode* LastAt(int end) {
        const EndSlot& slot = g_endSlots[end % kEndSlots];
        return slot.stamp == g_stretchStamp && slot.last->end == end ? slot.last : nullptr;
    }
    static void NoteLast(LatticeNode* node) { g_endSlots[node->end % kEndSlots] = EndSlot{node, g_stretchStamp}; }

    // The node (end, class), created in end-then-class order after `after`
    // (which ends at the position, before `end`).
    LatticeNode* NodeAt(LatticeNode* after, int end, int connectionClass) {
        LatticeNode* last = LastAt(end);
        if (last != nullptr && last->connectionClass == connectionClass) return last;
        LatticeNode* prev = last;
        if (last == nullptr || last->connectionClass > connectionClass) {
            // From the last node of the nearest end before, through this end's nodes.
            prev = nullptr;
            for (int e = end - 1; prev == nullptr && e > after->end; --e) prev = LastAt(e);
            if (prev == nullptr) prev = LastAt(after->end);
            for (LatticeNode* n = prev->Next(); n != nullptr && n->end == end && n->connectionClass < connectionClass;
                 n = n->Next())
                prev = n;
            LatticeNode* following = prev->Next();
            if (following != nullptr && following->end == end && following->connectionClass == connectionClass)
                return following;
        }
        auto* node = NewRecord<LatticeNode>();
        if (node == nullptr) return nullptr;
        node->end = static_cast<uint16_t>(end);
        node->connectionClass = static_cast<uint8_t>(connectionClass);
        node->next = prev->next;
        prev->next = RefOf(node);
        if (last == nullptr || prev == last) NoteLast(node);
        return node;
    }

    int WriteWords(const LatticeNode* last, LatticeNode* const* finals, int finalCount) {
        BestPath best;
        for (const LatticeNode* n = last; n->bestLink != kNoRecord; n = n->BestLink()->From()) ++best.linkCount;
        const int count = best.linkCount;
        best.links = static_cast<const LatticeLink**>(TakeRecord(sizeof(LatticeLink*) * (count + 1)));
        best.words = static_cast<PathWord*>(TakeRecord(sizeof(PathWord) * (count + 1)));
        best.extras = static_cast<ExtraAlternative**>(TakeRecord(sizeof(ExtraAlternative*) * (count + 1)));
        best.extraCounts = static_cast<int*>(TakeRecord(sizeof(int) * (count + 1)));
        Word** records = static_cast<Word**>(TakeRecord(sizeof(Word*) * (count + 1)));
        if (!best.links || !best.words || !best.extras || !best.extraCounts || !records) return kStorageExhausted;
        int k = count;
        for (const LatticeNode* n = last; n->bestLink != kNoRecord; n = n->BestLink()->From())
            best.links[--k] = n->BestLink();
        best.wordCount = FoldPath(best.links, count, best.words);

        uint32_t reserve = 256;
        for (int j = 0; j < best.wordCount; ++j) {
            best.extras[j] = nullptr;
            best.extraCounts[j] = 0;
            const int rc = AppendWord(best.words[j], &records[j]);
            if (rc != kOk) return rc;
            reserve += sizeof(Alternative) * (best.words[j].group->idCount + 1);
        }
        FindAlternatives(start_, finals, finalCount, last->end - start_->end, &best, reserve);
        for (int j = 0; j < best.wordCount; ++j) {
            if (records[j] == nullptr) continue;
            const int rc = AttachAlternatives(best.words[j], best.extras[j], best.extraCounts[j], records[j]);
            if (rc != kOk) return rc;
        }
        return kOk;
    }

    // A word record at the end of the list; an ending that opens the stretch
    // joins the last word instead when it can (*record then stays nullptr).
    int AppendWord(const PathWord& pw, Word** record) {
        *record = nullptr;
        Word* tail = *tail_;
        if (pw.leadingEnding && tail != nullptr) {
            const uint32_t bits = FoldedBitsOf(pw.partOfSpeech) | pw.folded;
            const uint32_t tailFolded = tail->id & kFoldedBitsMask;
            if (CanFold(FoldedBitsOf(pw.partOfSpeech), tail->partOfSpeech, tailFolded) &&
                (pw.folded == 0 || (tailFolded & kFoldedEndingMask) == 0) &&
                tail->length + pw.length <= kMaxWordLength) {
                tail->id |= bits;
                for (int i = 0; tail->alternatives != nullptr && i < tail->alternativeCount; ++i)
                    tail->alternatives[i].id |= bits;
                tail->length = static_cast<uint8_t>(tail->length + pw.length);
                return kOk;
            }
        }
        Word* w = NewHighRecord<Word>();
        if (w == nullptr) return kStorageExhausted;
        w->start = static_cast<uint16_t>(pw.start);
        w->length = static_cast<uint8_t>(pw.length);
        w->id = pw.group->ids[0] | pw.folded;
        w->partOfSpeech = static_cast<uint16_t>(pw.partOfSpeech);
        if ((chunk_.classes[pw.start] & kClassSplitPoint) != 0) w->flags |= kWordAfterSplitPoint;
        if (tail != nullptr) {
            PrecedingWord before;
            before.partOfSpeech = tail->partOfSpeech;
            before.start = tail->start;
            before.length = tail->length;
            if (FollowsMarkedSign(chunk_, before)) w->flags |= kWordAfterMarkedSign;
            tail->next = w;
        } else {
            chunk_.words = w;
        }
        w->prev = tail;
        *tail_ = w;
        *record = w;
        return kOk;
    }

    // The group's ids (with the word's folded endings) and the alternatives
    // other paths gave, when there is more than one.
    static int AttachAlternatives(const PathWord& pw, const ExtraAlternative* extras, int extraCount, Word* w) {
        const int total = pw.group->idCount + extraCount;
        if (total <= 1) return kOk;
        auto* list = static_cast<Alternative*>(TakeHighRecord(sizeof(Alternative) * total));
        if (list == nullptr) return kStorageExhausted;
        int n = 0;
        for (int k = 0; k < pw.group->idCount; ++k)
            list[n++] = Alternative{pw.group->ids[k] | pw.folded, static_cast<uint16_t>(pw.partOfSpeech)};
        for (const ExtraAlternative* e = extras; e != nullptr && n < total; e = e->next)
            list[n++] = Alternative{e->id, e->partOfSpeech};
        w->alternatives = list;
        w->alternativeCount = static_cast<uint8_t>(n);
        return kOk;
    }

    Chunk& chunk_;
    Word** tail_;
    LatticeNode* start_ = nullptr;
    LatticeNode* head_ = nullptr;
};

}  // namespace

int BuildWordList(Chunk& chunk) {
    chunk.words = nullptr;
    if (chunk.chars == nullptr || chunk.classes == nullptr || chunk.length <= 0) return kOk;
    Word* tail = nullptr;
    int start = 0, startClass = kStartClass;
    while (start < chunk.length) {
        const uint32_t mark = RecordMark();
        int end = start, endClass = startClass;
        StretchBuilder stretch(chunk, &tail);
        int rc = stretch.Run(start, startClass, &end, &endClass);
        RewindRecords(mark);
        if (rc == kOk && end <= start) rc = kNoPath;
        if (rc != kOk) {
            chunk.words = nullptr;
            return rc;
        }
        start = end;
        startClass = endClass;
    }
    return kOk;
}

}  // namespace pelorin::analysis
