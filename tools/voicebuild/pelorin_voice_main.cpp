// pelorin-voice: prints what a built voice holds.
//
//   pelorin-voice DATA_FOLDER KIND
//
// Units by type, (key, type) groups, the groups that the inventory needs but
// the voice lacks, the size of the engine's derived tables, rate and file sizes.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "inventory.h"
#include "voice_reader.h"

int main(int argc, char** argv) {
    using namespace pelorin;
    using namespace pelorin::voicebuild;
    if (argc != 3) {
        std::fprintf(stderr, "usage: pelorin-voice DATA_FOLDER KIND\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    const int kind = std::atoi(argv[2]);
    VoiceSummary voice;
    std::string error;
    if (!ReadVoice(folder, kind, &voice, &error)) {
        std::fprintf(stderr, "pelorin-voice: %s\n", error.c_str());
        return 1;
    }
    std::map<int, int> units, groups;
    for (const IndexedUnit& u : voice.units) ++units[u.type];
    for (const auto& g : voice.groups) ++groups[g.second];
    std::printf("speaker kind %d: rate %d Hz, %zu units in %zu groups\n", kind, voice.rate, voice.units.size(),
                voice.groups.size());
    for (const auto& [type, count] : units)
        std::printf("  type %2d: %5d units, %4d groups\n", type, count, groups[type]);
    const std::size_t derived = DerivedTableSize(voice.units.size(), voice.groups.size());
    std::printf("derived unit tables: %zu bytes (limit 1048576)%s\n", derived, derived > 1048576 ? " TOO LARGE" : "");
    std::printf("join-cost matrices: %d\n", voice.joinMatrices);
    for (int f = 0; f < kVoiceFileCount; ++f)
        std::printf("  %-12s %10zu bytes\n", VoiceFileName(kind, static_cast<VoiceFile>(f)).c_str(),
                    voice.fileSizes[f]);

    std::vector<std::pair<int, int>> missing, fallback;
    FindMissingGroups(voice, &missing, &fallback);
    auto list = [](const char* title, const std::vector<std::pair<int, int>>& groups) {
        std::printf("%s: %zu", title, groups.size());
        for (const auto& [key, type] : groups) {
            // Own units name their mora; transitions (keys of 1400 and more) do not.
            int code = key < 1400 ? synthesis::OwnKeyCode(key) : 0;
            if (code) std::printf(" %d/%d(%s)", key, type, CodeName(code));
            else std::printf(" %d/%d", key, type);
        }
        std::printf("\n");
    };
    list("missing groups (key/type)", missing);
    list("groups found only through the position fallback", fallback);
    return 0;
}
