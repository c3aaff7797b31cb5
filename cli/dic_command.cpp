/*
 * Runs the actions of "pelorin dic" on the library's user dictionary. RunDic takes the action
 * name, lets ParseDicOptions split the remaining arguments into options and positional words, and
 * passes the result to one Run function. Each Run function checks its word count and converts its
 * UTF-8 arguments to Shift-JIS before touching the dictionary. It then holds the dictionary in an
 * OpenDictionary for the length of the action, so each successful PLDicOpen meets exactly one
 * PLDicClose: a save after a successful change, a discard on any other way out.
 */
#include "dic_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pelorin.h"
#include "result_messages.h"
#include "text_encoding.h"

namespace pelorin::cli {

// Printed by Usage after every usage error, and appended by main's PrintUsage to the top-level
// usage text.
const char* const kDicHelp =
    "\ndic actions (the data folder's dictionary, or --dic DIR):\n"
    "  open                          create the dictionary when there is none; print its word count\n"
    "  add WORD READING [--flag1] [--flag2]\n"
    "                                register a noun; a reading with / or | (full width) is a phrase\n"
    "  add-ex WORD READING KIND [--flag1] [--flag2] [--noun-kind N] [--proper-noun-kind N]\n"
    "         [--adjectival-noun-kind N] [--ku-geminate] [--ichidan]\n"
    "                                register by kind: noun proper-noun adjective adjectival-noun adverb\n"
    "                                adnominal conjunction interjection verb phrase (or 0..9)\n"
    "  delete WORD                   remove a word\n"
    "  get WORD                      print a word's reading and flags\n"
    "  list [--ex]                   print every word (--ex: with kind and attributes)\n"
    "  count                         print the number of words\n"
    "  readings are katakana with ’ after the accented mora, e.g. キョ’ウト\n";

namespace {

// These match the top-level command's codes: 2 for arguments refused before the dictionary is
// opened, and 1 when a library call or the creation of the dictionary file fails.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Indexed by the kind number of PLDicRegWordEx and PLDicListWordEx. KindNumber accepts a name or
// its index, so "verb" and "8" both give 8, and list --ex prints the name for the number the
// library reports.
constexpr const char* kKindNames[] = {"noun",   "proper-noun", "adjective",   "adjectival-noun",
                                      "adverb", "adnominal",   "conjunction", "interjection",
                                      "verb",   "phrase"};

// folder ends up as --dic, else --data, else the default data folder. words holds the positional
// arguments in order. attributes stays all zero except where an option sets a member.
struct DicOptions {
    std::string folder;
    std::vector<std::string> words;
    bool ex = false;
    UserWordAttributes attributes{};
};

int Usage(const char* what) {
    std::fprintf(stderr, "pelorin dic: %s\n%s", what, kDicHelp);
    return kExitUsage;
}

int Fail(const char* action, const std::string& what, int result) {
    std::fprintf(stderr, "pelorin dic %s: %s: %s (result %d)\n", action, what.c_str(), ResultMessage(result), result);
    return kExitFailure;
}

// Options may come before, between or after the words, and are read in one pass. An argument that
// matched no option is a word unless it starts with "--". --data only sets a local folder, which
// counts when --dic is absent: "add A B --dic x --data y" opens x, while "add A B --data y" opens
// y.
std::optional<DicOptions> ParseDicOptions(std::span<char* const> args, const std::string& dataFolder) {
    DicOptions options;
    std::string data = dataFolder;
    struct NumberOption {
        const char* flag;
        int UserWordAttributes::*member;
    };
    // Pointers to members let one loop fill any numeric attribute. Values must be whole decimal
    // numbers from -1000 to 1000, which is all that is checked here.
    static constexpr NumberOption kNumbers[] = {{"--noun-kind", &UserWordAttributes::nounKind},
                                                {"--proper-noun-kind", &UserWordAttributes::properNounKind},
                                                {"--adjectival-noun-kind", &UserWordAttributes::adjectivalNounKind}};
    struct FlagOption {
        const char* flag;
        int UserWordAttributes::*member;
    };
    static constexpr FlagOption kFlags[] = {{"--flag1", &UserWordAttributes::flag1},
                                            {"--flag2", &UserWordAttributes::flag2},
                                            {"--ku-geminate", &UserWordAttributes::kuVerbKind},
                                            {"--ichidan", &UserWordAttributes::ichidan}};
    // The exit code from Usage is dropped here; RunDic turns the nullopt into kExitUsage.
    auto refuse = [](const std::string& what) -> std::optional<DicOptions> {
        Usage(what.c_str());
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = args[i];
        // Takes the next argument and advances i past it, since i is captured by reference, so the
        // loop never reads the value as a word. Returns nullptr when the option is the last
        // argument; a value beginning with "--" is still taken.
        auto value = [&]() -> const char* { return i + 1 < args.size() ? args[++i] : nullptr; };
        bool known = false;
        if (arg == "--dic" || arg == "--data") {
            const char* v = value();
            if (!v) return refuse(arg + " needs a folder");
            (arg == "--dic" ? options.folder : data) = v;
            known = true;
        } else if (arg == "--ex") {
            options.ex = known = true;
        }
        for (const FlagOption& f : kFlags) {
            if (arg == f.flag) {
                options.attributes.*f.member = 1;
                known = true;
            }
        }
        for (const NumberOption& n : kNumbers) {
            if (arg != n.flag) continue;
            const char* v = value();
            char* end = nullptr;
            const long number = v ? std::strtol(v, &end, 10) : 0;
            // !v is tested first, so end, left null when there is no value, is never read. "3x",
            // "" and "2000" are all refused.
            if (!v || *v == '\0' || *end != '\0' || number < -1000 || number > 1000)
                return refuse(arg + " takes a number");
            options.attributes.*n.member = static_cast<int>(number);
            known = true;
        }
        if (!known && arg.rfind("--", 0) == 0) return refuse("unknown option " + arg);
        if (!known) options.words.push_back(arg);
    }
    if (options.folder.empty()) options.folder = data;
    return options;
}

// The library's Shift-JIS form of a UTF-8 argument.
std::optional<std::string> ToLibrary(const std::string& utf8) {
    // On failure the message names the argument, and callers return kExitUsage without opening the
    // dictionary.
    std::optional<std::string> text = Utf8ToCp932(utf8);
    if (!text) std::fprintf(stderr, "pelorin dic: '%s' is not UTF-8 that Shift-JIS can hold\n", utf8.c_str());
    return text;
}
std::string FromLibrary(const char* cp932) {
    const std::optional<std::string> utf8 = Cp932ToUtf8(cp932);
    // Bytes that are not valid Shift-JIS are printed as they came, so the entry still shows.
    return utf8 ? *utf8 : std::string(cp932);
}

std::optional<int> KindNumber(const std::string& name) {
    for (int k = 0; k < 10; ++k) {
        if (name == kKindNames[k] || name == std::to_string(k)) return k;
    }
    return std::nullopt;
}

// The dictionary opened for one action and closed after it: saved when the
// action changed it, else discarded.
class OpenDictionary {
public:
    // On PL_ERR_USERDIC_OPEN with no pldicusr.src in the folder, a hint points to "pelorin dic
    // open", which creates that file. open_ becomes true only after success, so the destructor
    // never closes a dictionary that was not opened.
    int Open(const char* action, const std::string& folder) {
        const int rc = PLDicOpen(folder.c_str());
        if (rc != PL_OK) {
            Fail(action, "opening the dictionary in " + folder, rc);
            if (rc == PL_ERR_USERDIC_OPEN && !std::filesystem::exists(std::filesystem::path(folder) / "pldicusr.src"))
                std::fprintf(stderr, "pelorin dic: there is no dictionary yet; 'pelorin dic open' creates one\n");
            return kExitFailure;
        }
        open_ = true;
        return kExitOk;
    }
    int Save(const char* action) {
        // Cleared before the close so the destructor does not close a second time, even when the
        // save fails.
        open_ = false;
        const int rc = PLDicClose(1);
        return rc == PL_OK ? kExitOk : Fail(action, "saving the dictionary", rc);
    }
    ~OpenDictionary() {
        // Closing with 0 is the discard of the class comment; it covers read-only actions and
        // every early return after a failed change.
        if (open_) PLDicClose(0);
    }

private:
    bool open_ = false;
};

int Count() {
    int count = 0;
    // The result code is ignored: on failure count stays 0, and the loops over entries run no
    // times.
    PLDicGetCount(&count);
    return count;
}

int RunOpen(const DicOptions& o) {
    const std::filesystem::path source = std::filesystem::path(o.folder) / "pldicusr.src";
    std::error_code error;
    // With the error_code overload, a path that cannot be checked counts as absent instead of
    // throwing, and the file creation below then reports it.
    if (!std::filesystem::exists(source, error)) {
        std::ofstream created(source, std::ios::binary);  // an empty dictionary is a file of 0 bytes
        if (!created) {
            std::fprintf(stderr, "pelorin dic open: cannot create %s\n", source.string().c_str());
            return kExitFailure;
        }
        std::printf("created %s\n", source.string().c_str());
    }
    OpenDictionary dic;
    if (dic.Open("open", o.folder) != kExitOk) return kExitFailure;
    std::printf("%d words in %s\n", Count(), o.folder.c_str());
    return kExitOk;
}

int RunAdd(const DicOptions& o, bool byKind) {
    const char* action = byKind ? "add-ex" : "add";
    if (o.words.size() != (byKind ? 3u : 2u))
        return Usage(byKind ? "add-ex takes WORD READING KIND" : "add takes WORD READING");
    // Both arguments are converted before the dictionary is opened, so a bad argument never opens
    // it.
    const std::optional<std::string> headword = ToLibrary(o.words[0]);
    const std::optional<std::string> reading = ToLibrary(o.words[1]);
    if (!headword || !reading) return kExitUsage;
    std::optional<int> kind;
    if (byKind && !(kind = KindNumber(o.words[2]))) return Usage(("unknown kind " + o.words[2]).c_str());
    OpenDictionary dic;
    if (dic.Open(action, o.folder) != kExitOk) return kExitFailure;
    // Plain add passes only flag1 and flag2, so --noun-kind and the other attribute options are
    // parsed but have no effect there.
    const int rc = byKind ? PLDicRegWordEx(headword->c_str(), reading->c_str(), *kind, &o.attributes)
                          : PLDicRegWord(headword->c_str(), reading->c_str(), o.attributes.flag1, o.attributes.flag2);
    if (rc != PL_OK) return Fail(action, "registering " + o.words[0], rc);
    return dic.Save(action);
}

// The headword as the dictionary stores it. Verbs and adjectives are stored
// by their stem (呑る as 呑) and listed with --ex in their dictionary form, so
// a word not stored as given is looked for among the dictionary forms.
std::string StoredHeadword(const std::string& headword) {
    char reading[33] = {};
    int flag1 = 0, flag2 = 0;
    // The direct lookup takes one call. The scan below runs only when it fails, and it stops at
    // the first entry whose listed form equals headword.
    if (PLDicGetWord(headword.c_str(), reading, &flag1, &flag2) == PL_OK) return headword;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        char listed[31] = {}, stored[31] = {};
        int kind = 0;
        UserWordAttributes attributes{};
        if (PLDicListWordEx(i, listed, reading, &kind, &attributes) != PL_OK || headword != listed) continue;
        if (PLDicListWord(i, stored, reading, &flag1, &flag2) == PL_OK) return stored;
    }
    // Unmatched words come back unchanged, so the caller's own call reports the library's error
    // for them.
    return headword;
}

int RunDelete(const DicOptions& o) {
    if (o.words.size() != 1) return Usage("delete takes WORD");
    const std::optional<std::string> headword = ToLibrary(o.words[0]);
    if (!headword) return kExitUsage;
    OpenDictionary dic;
    if (dic.Open("delete", o.folder) != kExitOk) return kExitFailure;
    // Save runs only when the delete succeeded; a failed delete leaves the dictionary to the
    // destructor's discard.
    const int rc = PLDicDelWord(StoredHeadword(*headword).c_str());
    if (rc != PL_OK) return Fail("delete", "deleting " + o.words[0], rc);
    return dic.Save("delete");
}

int RunGet(const DicOptions& o) {
    if (o.words.size() != 1) return Usage("get takes WORD");
    const std::optional<std::string> headword = ToLibrary(o.words[0]);
    if (!headword) return kExitUsage;
    OpenDictionary dic;
    if (dic.Open("get", o.folder) != kExitOk) return kExitFailure;
    char reading[33] = {};
    int flag1 = 0, flag2 = 0;
    const int rc = PLDicGetWord(StoredHeadword(*headword).c_str(), reading, &flag1, &flag2);
    if (rc != PL_OK) return Fail("get", "looking up " + o.words[0], rc);
    std::printf("%s\t%s\tflag1=%d flag2=%d\n", o.words[0].c_str(), FromLibrary(reading).c_str(), flag1, flag2);
    return kExitOk;
}

int RunList(const DicOptions& o) {
    if (!o.words.empty()) return Usage("list takes no words");
    OpenDictionary dic;
    if (dic.Open("list", o.folder) != kExitOk) return kExitFailure;
    const int count = Count();
    // Entries are read by index from 0 to count-1. The first failing entry ends the listing with
    // exit 1, after the lines already printed.
    for (int i = 0; i < count; ++i) {
        char headword[31] = {}, reading[33] = {};
        if (o.ex) {
            int kind = 0;
            UserWordAttributes a{};
            const int rc = PLDicListWordEx(i, headword, reading, &kind, &a);
            if (rc != PL_OK) return Fail("list", "listing word " + std::to_string(i), rc);
            std::printf(
                "%d\t%s\t%s\t%s\tflag1=%d flag2=%d noun-kind=%d proper-noun-kind=%d adjectival-noun-kind=%d "
                "ku-geminate=%d ichidan=%d\n",
                i, FromLibrary(headword).c_str(), FromLibrary(reading).c_str(), kKindNames[kind], a.flag1, a.flag2,
                a.nounKind, a.properNounKind, a.adjectivalNounKind, a.kuVerbKind, a.ichidan);
        } else {
            int flag1 = 0, flag2 = 0;
            const int rc = PLDicListWord(i, headword, reading, &flag1, &flag2);
            if (rc != PL_OK) return Fail("list", "listing word " + std::to_string(i), rc);
            std::printf("%d\t%s\t%s\tflag1=%d flag2=%d\n", i, FromLibrary(headword).c_str(),
                        FromLibrary(reading).c_str(), flag1, flag2);
        }
    }
    return kExitOk;
}

int RunCount(const DicOptions& o) {
    if (!o.words.empty()) return Usage("count takes no words");
    OpenDictionary dic;
    if (dic.Open("count", o.folder) != kExitOk) return kExitFailure;
    std::printf("%d\n", Count());
    return kExitOk;
}

}  // namespace

int RunDic(std::span<char* const> args, const std::string& dataFolder) {
    if (args.empty()) return Usage("name an action");
    const std::string action = args[0];
    // Options are parsed before the action is recognized, so a bad option is reported even for an
    // unknown action.
    const std::optional<DicOptions> options = ParseDicOptions(args.subspan(1), dataFolder);
    if (!options) return kExitUsage;
    if (action == "open") return options->words.empty() ? RunOpen(*options) : Usage("open takes no words");
    if (action == "add") return RunAdd(*options, false);
    if (action == "add-ex") return RunAdd(*options, true);
    if (action == "delete") return RunDelete(*options);
    if (action == "get") return RunGet(*options);
    if (action == "list") return RunList(*options);
    if (action == "count") return RunCount(*options);
    return Usage(("unknown action '" + action + "'").c_str());
}

}  // namespace pelorin::cli
