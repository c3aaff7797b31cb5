// sd_pelorin: the speech-dispatcher output module of the Pelorin library.
//
//   sd_pelorin [CONFIGURATION-FILE]
//
// speech-dispatcher starts it with its configuration file (module_config.h)
// and talks to it over standard input and output (module_session.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "speechd/library_synthesizer.h"
#include "speechd/module_config.h"
#include "speechd/module_session.h"

namespace {

// The data folder of an installation, from where the module lies in it:
// <prefix>/libexec/speech-dispatcher-modules/sd_pelorin reads
// <prefix>/share/pelorin.  The configuration file names it as a rule.
std::string InstalledDataFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "/usr/share/pelorin";
    return (self.parent_path() / ".." / ".." / "share" / "pelorin").lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pelorin::speechd;
    ModuleConfig config = DefaultModuleConfig(InstalledDataFolder());
    if (argc >= 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "sd_pelorin: cannot read the configuration file %s\n", argv[1]);
            return static_cast<int>(SessionEnd::InitFailed);
        }
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        std::string error;
        if (!ReadModuleConfig(text, &config, &error)) {
            std::fprintf(stderr, "sd_pelorin: %s: %s\n", argv[1], error.c_str());
            return static_cast<int>(SessionEnd::InitFailed);
        }
    }
    LibrarySynthesizer synthesizer(std::move(config));
    ModuleSession session(stdin, stdout, &synthesizer);
    return static_cast<int>(session.Run());
}
