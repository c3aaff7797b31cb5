// The words of an open user dictionary in list order, with the next word
// number and the unsorted flag.  Registration appends, deletion closes the
// gap, and sorting orders the words by headword and numbers them afresh.
#ifndef PELORIN_USERDIC_WORD_LIST_H
#define PELORIN_USERDIC_WORD_LIST_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "userdic/user_word.h"

namespace pelorin::userdic {

class WordList {
public:
    int Count() const { return static_cast<int>(words_.size()); }
    bool Full() const { return Count() >= kMaxWords; }
    const UserWord& At(int index) const { return *words_[static_cast<std::size_t>(index)]; }

    // Position of the word with exactly this headword, -1 when none.
    int Find(std::string_view headword) const;
    bool Contains(std::string_view headword) const { return headwords_.find(headword) != headwords_.end(); }

    // Appends a word whose headword is not in the list yet; false when the
    // list is full.  Throws std::bad_alloc when memory runs out.
    bool Append(std::unique_ptr<UserWord> word);
    // Removes the word at `index`; the words after it move up by one.
    void Remove(int index);
    void Clear();

    // Orders the words by their headword bytes (unsigned comparison) and
    // numbers them 1, 2, 3 ...; the next word number becomes count + 1.
    void Sort();

    int nextWordNumber = 1;
    bool unsorted = false;

private:
    // Looks headwords up by std::string_view without making a std::string.
    struct HeadwordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<std::unique_ptr<UserWord>> words_;
    // Finds a duplicate without a walk over the list.
    std::unordered_set<std::string, HeadwordHash, std::equal_to<>> headwords_;
};

}  // namespace pelorin::userdic

#endif
