// pelorin-voicebuild: records one speaker kind from an HTS voice and writes
// its six voice files.
//
//   pelorin-voicebuild --kind N --voice FILE.htsvoice --out FOLDER [--work FOLDER]
//                      [--dic FOLDER] [--sentences FOLDER] [--unit-sentences N] [--jobs N]
//                      [--units-per-group N]
//
// --work keeps the renderings of the script in a folder for later runs.
// --sentences names the prosody corpus (tools/voicebuild/prosody_corpus.sh)
// the duration and pitch models are fitted on; its first --unit-sentences
// (100) fitting sentences lend units too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "builder.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pelorin-voicebuild --kind N --voice FILE.htsvoice --out FOLDER [--work FOLDER]"
                 " [--dic FOLDER] [--sentences FOLDER] [--unit-sentences N] [--jobs N] [--units-per-group N]\n");
    return 2;
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    using pelorin::voicebuild::BuildSettings;
    BuildSettings settings;
    settings.kind = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--kind") settings.kind = std::atoi(value.c_str());
        else if (option == "--voice") settings.voicePath = value;
        else if (option == "--out") settings.outputFolder = WithSeparator(value);
        else if (option == "--work") settings.workFolder = WithSeparator(value);
        else if (option == "--dic") settings.dictionaryPath = value;
        else if (option == "--sentences") settings.sentencesFolder = WithSeparator(value);
        else if (option == "--unit-sentences") settings.unitSentences = std::atoi(value.c_str());
        else if (option == "--jobs") settings.jobs = std::atoi(value.c_str());
        else if (option == "--units-per-group") settings.unitsPerGroup = std::atoi(value.c_str());
        else return Usage();
    }
    if (argc % 2 == 0 || settings.kind < 0 || settings.kind > 99 || settings.voicePath.empty() ||
        settings.outputFolder.empty() || settings.unitsPerGroup < 2 || settings.unitSentences < 0)
        return Usage();

    std::error_code ec;
    if (!std::filesystem::is_regular_file(settings.voicePath, ec)) {
        std::filesystem::path voice(settings.voicePath);
        std::fprintf(stderr, "pelorin-voicebuild: voice file %s not found; expected in %s (set PELORIN_VOICES)\n",
                     voice.filename().c_str(), voice.parent_path().c_str());
        return 1;
    }
    if (!std::filesystem::is_directory(settings.dictionaryPath, ec)) {
        std::fprintf(
            stderr,
            "pelorin-voicebuild: Open JTalk dictionary %s not found (Debian package open-jtalk-mecab-naist-jdic)\n",
            settings.dictionaryPath.c_str());
        return 1;
    }
    // Without --work the renderings go to a temporary folder that is removed
    // afterwards; with it they stay and a later run reuses them.
    std::string temporary;
    if (settings.workFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelorin-voicebuild-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "pelorin-voicebuild: cannot create a temporary folder\n");
            return 1;
        }
        temporary = pattern;
        settings.workFolder = WithSeparator(temporary);
    }
    std::filesystem::create_directories(settings.outputFolder, ec);
    std::filesystem::create_directories(settings.workFolder, ec);

    std::string summary, error;
    const bool built = pelorin::voicebuild::BuildVoice(settings, &summary, &error);
    if (!temporary.empty()) std::filesystem::remove_all(temporary, ec);
    if (!built) {
        std::fprintf(stderr, "pelorin-voicebuild: kind %d: %s\n", settings.kind, error.c_str());
        return 1;
    }
    std::printf("kind %d: %s\n", settings.kind, summary.c_str());
    return 0;
}
