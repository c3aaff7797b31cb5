// pelorin: command-line front end of the Pelorin speech library.
//
//   pelorin <subcommand> [arguments...]
//
// Each subcommand is one entry of the table below: its name, the arguments it
// takes, a one-line summary and the function that runs it.
#include <cstdio>
#include <cstring>
#include <span>

#include "pelorin.h"

namespace {

// Exit codes: 0 success, 1 the library reported a failure, 2 bad usage.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

using Arguments = std::span<char* const>;  // the arguments after the subcommand

struct Subcommand {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(Arguments args);
};

int RunVersion(Arguments args);
int RunHelp(Arguments args);

constexpr Subcommand kSubcommands[] = {
    {"version", "", "print the library version", RunVersion},
    {"help", "", "list the subcommands", RunHelp},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: pelorin <subcommand> [arguments...]\n\nsubcommands:\n");
    for (const Subcommand& sub : kSubcommands) {
        char head[64];
        std::snprintf(head, sizeof head, "%s %s", sub.name, sub.arguments);
        std::fprintf(out, "  %-24s %s\n", head, sub.summary);
    }
}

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
        if (std::strcmp(sub.name, name) == 0) return &sub;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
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
    return sub->run(Arguments(argv + 2, static_cast<std::size_t>(argc - 2)));
}
