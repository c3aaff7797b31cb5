#include "userdic/word_list.h"

#include <algorithm>
#include <cstring>

namespace pelorin::userdic {

int WordList::Find(std::string_view headword) const {
    if (!Contains(headword)) return -1;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (headword == words_[i]->headword) return static_cast<int>(i);
    }
    return -1;
}

bool WordList::Append(std::unique_ptr<UserWord> word) {
    if (Full()) return false;
    // Room first, so that nothing is left half done when memory runs out.
    if (words_.size() == words_.capacity()) words_.reserve(std::max<std::size_t>(64, 2 * words_.capacity()));
    headwords_.insert(word->headword);
    words_.push_back(std::move(word));
    return true;
}

void WordList::Remove(int index) {
    const auto at = words_.begin() + index;
    headwords_.erase((*at)->headword);
    words_.erase(at);
}

void WordList::Clear() {
    words_.clear();
    headwords_.clear();
    nextWordNumber = 1;
    unsorted = false;
}

void WordList::Sort() {
    // Headwords are unique, so an unstable sort gives one order.
    std::sort(words_.begin(), words_.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a->headword, b->headword) < 0;  // strcmp compares as unsigned char
    });
    int number = 1;
    for (auto& word : words_) word->wordNumber = number++;
    nextWordNumber = number;
    unsorted = false;
}

}  // namespace pelorin::userdic
