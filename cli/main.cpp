// pelorin: command-line front end of the Pelorin speech library.
//
//   pelorin <subcommand> [arguments...]
//
// Each subcommand is one entry of the table below: its name, the arguments it
// takes, a one-line summary and the function that runs it.  Text comes in
// UTF-8 from the arguments or, when there are none, from standard input, and
// goes to the library in Shift-JIS.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dic_command.h"
#include "pelorin.h"
#include "result_messages.h"
#include "text_encoding.h"

namespace {

// Exit codes: 0 success, 1 the library reported a failure, 2 bad usage.
constexpr int kExitOk = 0;
// 1 also covers, in wav and say, a text with nothing to say or one over the size limit. 2 also
// covers a missing -o, which wav finds only after starting the library.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

using Arguments = std::span<char* const>;  // the arguments after the subcommand

// PrintUsage and FindSubcommand both walk kSubcommands, so one row gives a subcommand both its
// help line and its dispatch. run receives only the arguments after the subcommand name.
struct Subcommand {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(Arguments args);
};

// Declared ahead because the table below refers to them before their definitions.
int RunVersion(Arguments args);
int RunHelp(Arguments args);
int RunSay(Arguments args);
int RunWav(Arguments args);
int RunSym(Arguments args);
int RunCheck(Arguments args);
int RunDicCommand(Arguments args);

// Row order is the order of the help listing.
constexpr Subcommand kSubcommands[] = {
    {"say", "[options] [TEXT]", "speak on the sound device (a WAV file when there is none)", RunSay},
    {"wav", "-o FILE [options] [TEXT]", "write the speech into a WAV file", RunWav},
    {"sym", "[options] [TEXT]", "print the phonetic symbol string of the text", RunSym},
    {"check", "[options] SYMBOLS", "check that a phonetic symbol string can be spoken", RunCheck},
    {"dic", "ACTION [arguments]", "manage the user dictionary (actions below)", RunDicCommand},
    {"version", "", "print the library version", RunVersion},
    {"help", "", "list the subcommands", RunHelp},
};

constexpr const char* kOptionHelp =
    "\noptions:\n"
    "  --symbols          the input is a phonetic symbol string, not text\n"
    "  --kind N           speaker kind 0..99      --speed N    0..9 (5)\n"
    "  --pitch N          0..9 (5)                --volume N   0..9 (5)\n"
    "  --format N         output format 0..14 (9) --emotion N  0..3 (0)\n"
    "  --yomi-type N      1: every sentence is first offered to the templates (plnpm.lst)\n"
    "  --template N       speak through template number N where the text matches it\n"
    "  --data DIR         the data folder (default $PELORIN_DATA, else the installed one, else build/data)\n"
    "  -o FILE            the WAV file (wav; say when there is no sound device)\n";

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: pelorin <subcommand> [arguments...]\n\nsubcommands:\n");
    for (const Subcommand& sub : kSubcommands) {
        // snprintf cuts a name and argument text longer than 63 bytes, and %-30s pads shorter ones
        // into one column.
        char head[64];
        std::snprintf(head, sizeof head, "%s %s", sub.name, sub.arguments);
        std::fprintf(out, "  %-30s %s\n", head, sub.summary);
    }
    std::fputs(kOptionHelp, out);
    std::fputs(pelorin::cli::kDicHelp, out);
}

// ---- Speaking subcommands -------------------------------------------------

struct Options {
    bool symbols = false;
    // ParseOptions accepts only 1..65535, so 0 is free to mean that no template was named.
    int templateNumber = 0;  // 0: no template named
    std::string data;
    std::string output;
    // Parameter setters to call, with their values.
    std::vector<std::pair<int (*)(int), int>> settings;
    std::vector<std::string> words;
};

int Fail(const char* subcommand, const char* what, int result) {
    std::fprintf(stderr, "pelorin %s: %s: %s (result %d)\n", subcommand, what, pelorin::cli::ResultMessage(result),
                 result);
    return kExitFailure;
}

// The data folder when none is named: $PELORIN_DATA, else that of an
// installation (<prefix>/share/pelorin beside <prefix>/bin/pelorin), else
// the build's data folder beside the command's bin folder, else
// ./build/data.
std::string DefaultDataFolder(const char* argv0) {
    // An empty PELORIN_DATA counts as unset.
    if (const char* env = std::getenv("PELORIN_DATA"); env && *env) return env;
    if (!argv0) return "build/data";
    // When argv0 has no folder part, as for a command found on PATH, bin is empty and both
    // candidates are looked for relative to the current folder.
    const std::filesystem::path bin = std::filesystem::path(argv0).parent_path();
    for (const std::filesystem::path& folder : {bin / ".." / "share" / "pelorin", bin / ".." / "data"}) {
        std::error_code error;
        // The error_code overload makes an unreadable candidate count as absent. Normalizing turns
        // "/usr/bin/../share/pelorin" into "/usr/share/pelorin".
        if (std::filesystem::is_directory(folder, error)) return folder.lexically_normal().string();
    }
    return "build/data";
}

// Set first thing in main. ParseOptions and RunDicCommand read it because a subcommand's run
// function receives only its own arguments.
const char* g_argv0 = nullptr;

// Options may stand anywhere among the words. Numbers are checked here only for form and the range
// -1000..1000; whether the library accepts a value shows when Start calls its setter. Anything not
// starting with "--" other than -o, such as "-5", becomes a word.
std::optional<Options> ParseOptions(const char* subcommand, Arguments args) {
    struct Setter {
        const char* flag;
        int (*set)(int);
    };
    static constexpr Setter kSetters[] = {{"--kind", PLSetKind},         {"--speed", PLSetSpeed},
                                          {"--pitch", PLSetPitch},       {"--volume", PLSetVolume},
                                          {"--format", PLSetFormat},     {"--emotion", PLSetEmotion},
                                          {"--yomi-type", PLSetYomiType}};
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = args[i];
        // Consumes the following argument by advancing i, which the lambda holds by reference, so
        // the loop does not read it again as a word.
        auto value = [&]() -> const char* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "pelorin %s: %s needs a value\n", subcommand, arg.c_str());
                return nullptr;
            }
            return args[++i];
        };
        if (arg == "--symbols") {
            options.symbols = true;
        } else if (arg == "--data") {
            const char* v = value();
            if (!v) return std::nullopt;
            options.data = v;
        } else if (arg == "-o") {
            const char* v = value();
            if (!v) return std::nullopt;
            options.output = v;
        } else if (arg == "--template") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const long number = std::strtol(v, &end, 10);
            // Refuses an empty value, trailing characters such as "12a", and numbers outside
            // 1..65535.
            if (*v == '\0' || *end != '\0' || number < 1 || number > 65535) {
                std::fprintf(stderr, "pelorin %s: --template takes a template number 1..65535, not '%s'\n", subcommand,
                             v);
                return std::nullopt;
            }
            options.templateNumber = static_cast<int>(number);
        } else if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            const Setter* setter = nullptr;
            for (const Setter& s : kSetters) {
                if (arg == s.flag) setter = &s;
            }
            if (!setter) {
                std::fprintf(stderr, "pelorin %s: unknown option %s\n", subcommand, arg.c_str());
                return std::nullopt;
            }
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const long number = std::strtol(v, &end, 10);
            if (*v == '\0' || *end != '\0' || number < -1000 || number > 1000) {
                std::fprintf(stderr, "pelorin %s: %s takes a number, not '%s'\n", subcommand, arg.c_str(), v);
                return std::nullopt;
            }
            options.settings.emplace_back(setter->set, static_cast<int>(number));
        } else {
            options.words.push_back(arg);
        }
    }
    // Checked after the whole command line is read, since the two options may come in either
    // order.
    if (options.symbols && options.templateNumber != 0) {
        std::fprintf(stderr, "pelorin %s: --template takes text, not a symbol string\n", subcommand);
        return std::nullopt;
    }
    // The default folder is looked for only when --data was not given.
    if (options.data.empty()) options.data = DefaultDataFolder(g_argv0);
    return options;
}

// The input text in Shift-JIS: the words joined by spaces, else standard input.
std::optional<std::string> InputText(const char* subcommand, const Options& options) {
    std::string utf8;
    if (!options.words.empty()) {
        // Arguments are joined by one space each: "say 今日は 晴れ" speaks "今日は 晴れ".
        for (const std::string& word : options.words) utf8 += (utf8.empty() ? "" : " ") + word;
    } else {
        // Standard input is read to its end. Only trailing CR and LF characters are removed, so a
        // final newline does not reach the library.
        utf8.assign(std::istreambuf_iterator<char>(std::cin), {});
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
    }
    // Also catches input that held nothing but newlines.
    if (utf8.empty()) {
        std::fprintf(stderr, "pelorin %s: no text given (as arguments or on standard input)\n", subcommand);
        return std::nullopt;
    }
    std::optional<std::string> cp932 = pelorin::cli::Utf8ToCp932(utf8);
    if (!cp932) std::fprintf(stderr, "pelorin %s: the text is not UTF-8 that Shift-JIS can hold\n", subcommand);
    return cp932;
}

// The library, sized for one channel and `textBytes` of text and started on
// the data folder, with the options' parameters set; stopped on destruction.
class Library {
public:
    int Start(const char* subcommand, const Options& options, std::size_t textBytes) {
        int size = 0;
        // Text capacity is at least 1024 bytes, even for short text. Prepare has already limited
        // textBytes to 1 MiB, so the cast to int cannot overflow.
        const int capacity = static_cast<int>(std::max<std::size_t>(textBytes, 1024));
        int rc = PLWorkBufSize(options.data.c_str(), 1, capacity, &size);
        if (rc != PL_OK) return Fail(subcommand, ("data folder " + options.data).c_str(), rc);
        // buffer_ is a member, so the work area stays allocated until the destructor has called
        // PLTermLib.
        buffer_.assign(static_cast<std::size_t>(size), 0);
        rc = PLInitLib(buffer_.data());
        if (rc != PL_OK) return Fail(subcommand, ("starting on " + options.data).c_str(), rc);
        // Set before the setters run, so a refused parameter still ends with PLTermLib in the
        // destructor.
        started_ = true;
        for (const auto& [set, value] : options.settings) {
            rc = set(value);
            if (rc != PL_OK) return Fail(subcommand, "setting a parameter", rc);
        }
        return kExitOk;
    }
    ~Library() {
        if (started_) PLTermLib();
    }

private:
    std::vector<unsigned char> buffer_;
    bool started_ = false;
};

struct Prepared {
    Options options;
    std::string text;
};

// The longest text the library takes in one request (its text capacity is
// at most 1 MiB of Shift-JIS).
constexpr std::size_t kMaxTextBytes = 1048576;

// exitCode starts as kExitUsage, so each early return from parsing or input counts as a usage
// error. A text over the limit sets it to 1; otherwise Start's result replaces it. library belongs
// to the caller, so it stays started while the caller speaks and stops when that Library leaves
// scope.
std::optional<Prepared> Prepare(const char* subcommand, Arguments args, Library& library, int* exitCode) {
    *exitCode = kExitUsage;
    std::optional<Options> options = ParseOptions(subcommand, args);
    if (!options) return std::nullopt;
    std::optional<std::string> text = InputText(subcommand, *options);
    if (!text) return std::nullopt;
    // The limit applies to the Shift-JIS size, measured after conversion.
    if (text->size() > kMaxTextBytes) {
        std::fprintf(stderr,
                     "pelorin %s: the text is %zu bytes in Shift-JIS; at most %zu bytes can be spoken at once\n",
                     subcommand, text->size(), kMaxTextBytes);
        *exitCode = kExitFailure;
        return std::nullopt;
    }
    *exitCode = library.Start(subcommand, *options, text->size());
    if (*exitCode != kExitOk) return std::nullopt;
    return Prepared{*options, *text};
}

int WriteWav(const char* subcommand, const Prepared& p, const std::string& path) {
    // --symbols is tested first, then a template number, else plain text; ParseOptions has already
    // refused --symbols and --template together.
    const int rc = p.options.symbols ? PLWaveFileSym(0, p.text.c_str(), path.c_str(), 0)
                   : p.options.templateNumber != 0
                       ? PLNpmWaveFile(0, p.options.templateNumber, p.text.c_str(), path.c_str(), 0)
                       : PLWaveFile(0, p.text.c_str(), path.c_str(), 0);
    if (rc != PL_OK) return Fail(subcommand, ("writing " + path).c_str(), rc);
    // A text that holds nothing to say (only sentence marks, say) produces
    // no sample, and the library writes no file for it.
    std::error_code error;
    // The error_code overload turns a missing file into an error instead of an exception, which is
    // how a result with nothing to say is told apart.
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "pelorin %s: no audio produced: the text holds nothing to say, %s was not written\n",
                     subcommand, path.c_str());
        return kExitFailure;
    }
    int format = 0;
    // The result is ignored; format stays 0 if the call fails.
    PLGetFormat(&format);
    std::fprintf(stderr, "pelorin %s: wrote %s (%llu bytes, output format %d)\n", subcommand, path.c_str(),
                 static_cast<unsigned long long>(bytes), format);
    return kExitOk;
}

int RunSay(Arguments args) {
    Library library;
    int exitCode = 0;
    std::optional<Prepared> p = Prepare("say", args, library, &exitCode);
    if (!p) return exitCode;
    const int rc = p->options.symbols               ? PLTalkSym(0, p->text.c_str(), 0)
                   : p->options.templateNumber != 0 ? PLNpmTalk(0, p->options.templateNumber, p->text.c_str(), 0)
                                                    : PLTalk(0, p->text.c_str(), 0);
    // Only a sound-device failure falls back to a file. The default name is relative to the
    // current folder, and -o chooses another.
    if (rc == PL_ERR_SOUND_DEVICE) {
        const std::string path = p->options.output.empty() ? "pelorin-say.wav" : p->options.output;
        std::fprintf(stderr, "pelorin say: no sound device could be opened; writing the speech to %s instead\n",
                     path.c_str());
        return WriteWav("say", *p, path);
    }
    if (rc != PL_OK) return Fail("say", "speaking", rc);
    return kExitOk;
}

int RunWav(Arguments args) {
    Library library;
    int exitCode = 0;
    std::optional<Prepared> p = Prepare("wav", args, library, &exitCode);
    if (!p) return exitCode;
    // Checked after Prepare, so the text is read and the library started before a missing -o is
    // reported.
    if (p->options.output.empty()) {
        std::fprintf(stderr, "pelorin wav: name the file with -o FILE\n");
        return kExitUsage;
    }
    return WriteWav("wav", *p, p->options.output);
}

int RunSym(Arguments args) {
    Library library;
    int exitCode = 0;
    std::optional<Prepared> p = Prepare("sym", args, library, &exitCode);
    if (!p) return exitCode;
    if (p->options.symbols) {
        std::fprintf(stderr, "pelorin sym: the input is already a symbol string\n");
        return kExitUsage;
    }
    // A symbol string is never longer than a few bytes per input byte.
    std::vector<char> out(p->text.size() * 16 + 12004);
    const int rc = PLMakeSym(0, p->text.c_str(), out.data(), static_cast<int>(out.size()));
    if (rc != PL_OK) return Fail("sym", "making symbols", rc);
    const std::optional<std::string> utf8 = pelorin::cli::Cp932ToUtf8(out.data());
    // Falls back to the raw bytes when they are not valid Shift-JIS.
    std::printf("%s\n", utf8 ? utf8->c_str() : out.data());
    return kExitOk;
}

int RunCheck(Arguments args) {
    Library library;
    int exitCode = 0;
    std::optional<Prepared> p = Prepare("check", args, library, &exitCode);
    if (!p) return exitCode;
    // The text is passed to PLCheckSym as a symbol string whether or not --symbols was given.
    const int rc = PLCheckSym(0, p->text.c_str());
    if (rc != PL_OK) return Fail("check", "checking", rc);
    std::printf("ok\n");
    return kExitOk;
}

// The default data folder is worked out here; RunDic's own --dic and --data options override it.
int RunDicCommand(Arguments args) { return pelorin::cli::RunDic(args, DefaultDataFolder(g_argv0)); }

bool ExpectNoArguments(const char* subcommand, Arguments args) {
    if (args.empty()) return true;
    std::fprintf(stderr, "pelorin %s: takes no arguments\n", subcommand);
    return false;
}

int RunVersion(Arguments args) {
    if (!ExpectNoArguments("version", args)) return kExitUsage;
    char version[16] = {};  // the library writes nine characters and a NUL
    const int result = PLVersion(version);
    if (result != PL_OK) {
        std::fprintf(stderr, "pelorin version: PLVersion failed with result %d\n", result);
        return kExitFailure;
    }
    std::printf("Pelorin %s\n", version);
    return kExitOk;
}

int RunHelp(Arguments args) {
    if (!ExpectNoArguments("help", args)) return kExitUsage;
    PrintUsage(stdout);
    return kExitOk;
}

const Subcommand* FindSubcommand(const char* name) {
    for (const Subcommand& sub : kSubcommands) {
        // Exact, case-sensitive match against the table.
        if (std::strcmp(sub.name, name) == 0) return &sub;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // argc can be 0 when a program starts this one with an empty argument list. g_argv0 then stays
    // null, and the default data folder falls back to build/data.
    g_argv0 = argc > 0 ? argv[0] : nullptr;
    if (argc < 2) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const Subcommand* sub = FindSubcommand(argv[1]);
    if (sub == nullptr) {
        std::fprintf(stderr, "pelorin: unknown subcommand '%s'\n\n", argv[1]);
        PrintUsage(stderr);
        return kExitUsage;
    }
    // argc is at least 2 here, so the span of arguments after the subcommand has argc-2 elements,
    // possibly none.
    return sub->run(Arguments(argv + 2, static_cast<std::size_t>(argc - 2)));
}
