/*
 * Keeps one user dictionary open per process and carries out the calls on it. Opening reads and
 * parses the source text into a fresh list before replacing the one held. Registering and deleting
 * edit that list in memory and mark it unsorted. The listing calls sort it on demand, and closing
 * either drops it or sorts it and saves the pair of files. Every word call, closing included,
 * first checks that a dictionary is open. Open and close reset the recorded failure details.
 */
#include "userdic/dictionary_operations.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "userdic/file_access.h"
#include "userdic/headword.h"
#include "userdic/reading.h"
#include "userdic/word_kinds.h"
#include "userdic/word_list.h"

namespace pelorin::userdic {
namespace {

// The next word number must also stay below this, not only the numbers already given out.
constexpr std::int32_t kWordNumberLimit = 200000;  // the image compiler's word-number table

struct DictionaryState {
    std::string folder;  // ends with a separator
    WordList list;
    bool open = false;
    LastFailure failure;
};

// A function-local static gives one state per process, built on first use.
DictionaryState& State() {
    static DictionaryState state;
    return state;
}

bool ValidFlag(int flag) { return flag == 0 || flag == 1; }

// The word numbers as the image compiler takes them: all within its table
// and distinct, and the next number too.  A list read from a file written
// elsewhere may not have them; sorting numbers it afresh.
bool NumberingCompiles(const WordList& list) {
    if (list.nextWordNumber < 0 || list.nextWordNumber >= kWordNumberLimit) return false;
    // One flag per possible number, e.g. 200000 flags; a number seen twice returns false at its
    // second occurrence.
    std::vector<bool> used(kWordNumberLimit, false);
    for (int i = 0; i < list.Count(); ++i) {
        const std::int32_t n = list.At(i).wordNumber;
        if (n < 0 || n >= kWordNumberLimit || used[static_cast<std::size_t>(n)]) return false;
        used[static_cast<std::size_t>(n)] = true;
    }
    return true;
}

// Appends a new record: ranks 1, the next word number, attributes at 0.
int AppendWord(WordList& list, const UserWord& made) {
    try {
        auto word = std::make_unique<UserWord>(made);
        word->surfaceRank = 1;
        word->readingRank = 1;
        word->wordNumber = list.nextWordNumber;
        list.Append(std::move(word));
    } catch (const std::bad_alloc&) {
        return PL_ERR_MEMORY;
    }
    // The counter stops at INT_MAX instead of overflowing; NumberingCompiles rejects any number at
    // or past kWordNumberLimit, so such a list is sorted before saving.
    if (list.nextWordNumber < INT_MAX) ++list.nextWordNumber;
    // Appending breaks the order, so the next listing call or save sorts first.
    list.unsorted = true;
    return PL_OK;
}

int RegisterPrepared(const UserWord& made) {
    DictionaryState& s = State();
    // The duplicate check uses the prepared word's headword and runs before any record is
    // allocated.
    if (s.list.Contains(made.headword)) return PL_ERR_USERDIC_DUPLICATE;
    return AppendWord(s.list, made);
}

// The checks shared by the two listing functions.
int CheckListing(int index, bool outputsGiven) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (index < 0 || index >= s.list.Count()) return PL_ERR_USERDIC_NOT_FOUND;
    if (!outputsGiven) return PL_ERR_ARGUMENT;
    // Sorting here makes indexes count in sorted order, so a register or delete between two
    // listing calls can shift which word an index names.
    if (s.list.unsorted) s.list.Sort();
    return PL_OK;
}

}  // namespace

const LastFailure& LastDictionaryFailure() { return State().failure; }

int OpenDictionary(const char* folder) {
    if (folder == nullptr) return PL_ERR_ARGUMENT;
    DictionaryState& s = State();
    // Cleared first so that details of an earlier failure never outlive this call.
    s.failure = LastFailure{};
    // The words are read into a list of their own: a failed open leaves the
    // dictionary that was open (if any) as it was, so that no save can write
    // a part of a file over the whole.
    try {
        std::string path = FolderWithSeparator(folder);
        std::string text;
        if (!ReadSourceText(Files(), path, &text)) return PL_ERR_USERDIC_OPEN;
        WordList list;
        const SourceResult read = ParseSourceText(text, &list);
        if (!read.ok()) {
            s.failure.source = read.error;
            s.failure.sourceLine = read.line;
            return PL_ERR_USERDIC_OPEN;
        }
        // The list as read from the file counts as sorted; only later edits mark it unsorted.
        list.unsorted = false;
        s.list = std::move(list);
        s.folder = std::move(path);
        s.open = true;
        return PL_OK;
    } catch (const std::bad_alloc&) {
        return PL_ERR_USERDIC_OPEN;
    }
}

int CloseDictionary(int mode) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    // The open check comes first, so a bad mode on a closed dictionary reports not open.
    if (mode != kDiscard && mode != kSave) return PL_ERR_ARGUMENT;
    s.failure = LastFailure{};
    if (mode == kSave) {
        try {
            // A list read from another file may carry numbers the compiler refuses, e.g. a
            // duplicate, so it is sorted even when no edit marked it unsorted.
            if (s.list.unsorted || !NumberingCompiles(s.list)) s.list.Sort();
            s.failure.save = SaveDictionaryFiles(Files(), s.folder, FormatSourceText(s.list), LocalBuildTime());
        } catch (const std::bad_alloc&) {
            // Running out of memory while formatting or saving is reported as a failure at the
            // first step.
            s.failure.save.failedAt = SaveStep::kWriteSource;
        }
        // The words stay open after a failed save: the caller may retry or discard.
        if (!s.failure.save.ok()) return PL_ERR_USERDIC_SAVE;
    }
    // Reached only after a discard or a successful save.
    s.list.Clear();
    s.open = false;
    return PL_OK;
}

int RegisterWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (!ValidHeadword(headword)) return PL_ERR_USERDIC_HEADWORD;
    if (!ValidReading(reading)) return PL_ERR_USERDIC_READING;
    if (!ValidFlag(wordFlag1) || !ValidFlag(wordFlag2)) return PL_ERR_ARGUMENT;
    // Fullness is checked before the word is made, so a full list fails without building anything.
    if (s.list.Full()) return PL_ERR_USERDIC_FULL;
    UserWord made;
    const int rc = MakeWord(headword, reading, wordFlag1, wordFlag2, &made);
    if (rc != PL_OK) return rc;
    return RegisterPrepared(made);
}

int RegisterWordEx(const char* headword, const char* reading, int kind, const UserWordAttributes* attributes) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (!ValidHeadword(headword)) return PL_ERR_USERDIC_HEADWORD;
    if (!ValidReading(reading)) return PL_ERR_USERDIC_READING;
    if (kind < kKindNoun || kind > kKindPhrase) return PL_ERR_USERDIC_KIND;
    if (attributes == nullptr || !ValidAttributes(*attributes)) return PL_ERR_USERDIC_ATTRIBUTES;
    if (s.list.Full()) return PL_ERR_USERDIC_FULL;
    UserWord made;
    const int rc = MakeWordOfKind(headword, reading, kind, *attributes, &made);
    if (rc != PL_OK) return rc;
    return RegisterPrepared(made);
}

int DeleteWord(const char* headword) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (!ValidHeadword(headword)) return PL_ERR_USERDIC_HEADWORD;
    const int index = s.list.Find(headword);  // as given: a variant form is not looked for as its standard form
    if (index < 0) return PL_ERR_USERDIC_NOT_FOUND;
    s.list.Remove(index);
    s.list.unsorted = true;
    return PL_OK;
}

int GetWord(const char* headword, char* reading, int* wordFlag1, int* wordFlag2) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (!ValidHeadword(headword)) return PL_ERR_USERDIC_HEADWORD;
    if (reading == nullptr || wordFlag1 == nullptr || wordFlag2 == nullptr) return PL_ERR_ARGUMENT;
    // Unlike the listing calls, a lookup by headword needs no sort.
    const int index = s.list.Find(headword);
    if (index < 0) return PL_ERR_USERDIC_NOT_FOUND;
    const UserWord& word = s.list.At(index);
    ShownReading(word, reading);
    *wordFlag1 = word.wordFlag1;
    *wordFlag2 = word.wordFlag2;
    return PL_OK;
}

int ListWord(int index, char* headword, char* reading, int* wordFlag1, int* wordFlag2) {
    const int rc = CheckListing(index, headword && reading && wordFlag1 && wordFlag2);
    if (rc != PL_OK) return rc;
    const UserWord& word = State().list.At(index);
    // The headword is copied with its terminator, so the caller's buffer must hold the whole
    // headword.
    std::memcpy(headword, word.headword, std::strlen(word.headword) + 1);
    ShownReading(word, reading);
    *wordFlag1 = word.wordFlag1;
    *wordFlag2 = word.wordFlag2;
    return PL_OK;
}

int ListWordEx(int index, char* headword, char* reading, int* kind, UserWordAttributes* attributes) {
    const int rc = CheckListing(index, headword && reading && kind && attributes);
    if (rc != PL_OK) return rc;
    // ListedWord fills the kind and attributes as well as both strings for the sorted word at this
    // index.
    ListedWord(State().list.At(index), headword, reading, kind, attributes);
    return PL_OK;
}

int GetCount(int* count) {
    DictionaryState& s = State();
    if (!s.open) return PL_ERR_USERDIC_NOT_OPEN;
    if (count == nullptr) return PL_ERR_ARGUMENT;
    *count = s.list.Count();
    return PL_OK;
}

}  // namespace pelorin::userdic
