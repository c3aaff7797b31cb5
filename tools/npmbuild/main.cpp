// pelorin-npmbuild: records the template phrases with an HTS voice and
// writes the template files plnpm.dat and plnpm.lst.
//
//   pelorin-npmbuild --kind N --voice FILE.htsvoice --out FOLDER [--work FOLDER]
//                    [--dic FOLDER] [--jobs N]
//
// The prosody is the voice's own: Open JTalk gives each phrase its labels,
// hts_engine renders it, and the durations and pitches of the template
// entries are read from the timed labels and the F0 track (tools/voicebuild
// does the recording).  The library halves the pitches for the male kinds 1
// and 3, so a male voice's pitches are stored doubled.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "list_records.h"
#include "measure.h"
#include "recorder.h"

namespace {

using namespace pelorin;

int Usage() {
    std::fprintf(stderr,
                 "usage: pelorin-npmbuild --kind N --voice FILE.htsvoice --out FOLDER [--work FOLDER] [--dic FOLDER]"
                 " [--jobs N]\n");
    return 2;
}

// An empty folder stays empty, so an empty --out value is still caught by the usage check below.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The bytes are taken by value, so scrambling them in place leaves the caller's image untouched.
// The result is false if opening, writing all bytes or closing fails, and the file is closed even
// after a short write.
bool WriteScrambled(const std::string& path, std::vector<std::uint8_t> bytes) {
    ScrambleBytes(bytes.data(), bytes.size());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "pelorin-npmbuild: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int kind = -1;
    voicebuild::RecorderSettings settings;
    settings.dictionaryPath = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    std::string outputFolder;
    // Options are read in pairs. The loop stops when fewer than two arguments remain, so a
    // trailing option without a value is left for the argc parity check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--kind") kind = std::atoi(value.c_str());
        else if (option == "--voice") settings.voicePath = value;
        else if (option == "--out") outputFolder = WithSeparator(value);
        else if (option == "--work") settings.workFolder = WithSeparator(value);
        else if (option == "--dic") settings.dictionaryPath = value;
        else if (option == "--jobs") settings.jobs = std::atoi(value.c_str());
        else return Usage();
    }
    // An even argc means an odd number of arguments after the program name, that is, an option
    // lacking its value. The kind must be between 0 and 99.
    if (argc % 2 == 0 || kind < 0 || kind > 99 || settings.voicePath.empty() || outputFolder.empty()) return Usage();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settings.voicePath, ec)) {
        return Fail("voice file " + settings.voicePath + " not found (set PELORIN_VOICES)");
    }

    // The renderings of every template, in table order.
    const std::vector<npmbuild::TemplateSpec>& table = npmbuild::TemplateTable();
    std::vector<voicebuild::ScriptLine> script;
    // firstLine[t] is the script index of template t's first rendering. The extra final entry lets
    // firstLine[t + 1] close the last range: two templates with 3 and 1 renderings give {0, 3, 4}.
    std::vector<std::size_t> firstLine;
    for (const npmbuild::TemplateSpec& phrase : table) {
        firstLine.push_back(script.size());
        for (const npmbuild::Rendering& r : npmbuild::RenderingsOf(phrase)) script.push_back({r.text, false, 0});
    }
    firstLine.push_back(script.size());

    std::string temporary;
    // A temporary folder is made only when --work is not given. It is removed right after
    // recording, whether recording succeeded or failed, while a folder given with --work is kept.
    if (settings.workFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelorin-npmbuild-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return Fail("cannot create a temporary folder");
        temporary = pattern;
        settings.workFolder = WithSeparator(temporary);
    }
    // Errors here are ignored through ec; a folder that cannot be made shows up later as a
    // recording or writing failure.
    std::filesystem::create_directories(settings.workFolder, ec);
    std::filesystem::create_directories(outputFolder, ec);
    std::vector<voicebuild::Recording> recordings;
    std::string error;
    const bool recorded = voicebuild::RecordScript(script, settings, &recordings, &error);
    if (!temporary.empty()) std::filesystem::remove_all(temporary, ec);
    if (!recorded) return Fail(error);

    // For kinds 1 and 3 every measured pitch is doubled before storing: 120 Hz becomes 240.
    const double pitchFactor = kind == 1 || kind == 3 ? 2.0 : 1.0;
    std::vector<npmbuild::TemplateProsody> templates;
    std::size_t entries = 0;
    for (std::size_t t = 0; t < table.size(); ++t) {
        // Each template gets the slice of recordings between its firstLine bounds. This takes the
        // recordings to be in script order, one per line. MeasureTemplate checks that the slice
        // size matches the template's renderings.
        const std::vector<voicebuild::Recording> own(recordings.begin() + static_cast<long>(firstLine[t]),
                                                     recordings.begin() + static_cast<long>(firstLine[t + 1]));
        npmbuild::TemplateProsody prosody;
        if (!npmbuild::MeasureTemplate(table[t], own, pitchFactor, &prosody, &error)) return Fail(error);
        entries += prosody.entries.size();
        templates.push_back(std::move(prosody));
    }
    std::vector<npmbuild::ListRecord> records;
    if (!npmbuild::ListRecords(table, &records, &error)) return Fail(error);

    std::vector<std::uint8_t> data, list;
    if (!npmbuild::DataImage(templates, &data, &error) || !npmbuild::ListImage(records, &list, &error)) {
        return Fail(error);
    }
    // plnpm.dat is written first, so if only plnpm.lst fails, the new plnpm.dat stays in the
    // folder.
    if (!WriteScrambled(outputFolder + "plnpm.dat", data) || !WriteScrambled(outputFolder + "plnpm.lst", list)) {
        return Fail("cannot write the template files into " + outputFolder);
    }
    std::printf(
        "kind %d: %zu templates (%zu entries, %zu renderings), %zu list records; plnpm.dat %zu bytes, "
        "plnpm.lst %zu bytes\n",
        kind, templates.size(), entries, script.size(), records.size(), data.size(), list.size());
    return 0;
}
