// Writes seed inputs for the two template fuzz targets: for the matcher,
// the patterns of the template table with a segment each, and the list
// image of the table; for template prosody, small templates with slots in
// the layout the template builder writes, and, when a data folder is named,
// its plnpm.dat with each of its template ids.
//
//   npm_fuzz_seeds MATCHER_FOLDER TEMPLATE_FOLDER [DATA_FOLDER]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/npm_format.h"
#include "common/scramble.h"
#include "list_records.h"
#include "npm_files.h"
#include "template_table.h"

namespace {

using namespace pelorin;
using Bytes = std::vector<std::uint8_t>;

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The template fuzz input: flags, id, settings at their neutral points, slots, image.
Bytes TemplateInput(int id, const std::string& slots, const Bytes& image) {
    Bytes in = {
        0,   static_cast<std::uint8_t>(id & 0xFF),           static_cast<std::uint8_t>(id >> 8),          50, 50, 50,
        100, static_cast<std::uint8_t>(slots.size() & 0xFF), static_cast<std::uint8_t>(slots.size() >> 8)};
    in.insert(in.end(), slots.begin(), slots.end());
    in.insert(in.end(), image.begin(), image.end());
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: npm_fuzz_seeds MATCHER_FOLDER TEMPLATE_FOLDER [DATA_FOLDER]\n");
        return 2;
    }
    const std::string matcher = argv[1], templates = argv[2];
    std::vector<npmbuild::ListRecord> records;
    std::string error;
    if (!npmbuild::ListRecords(npmbuild::TemplateTable(), &records, &error)) return 1;
    int n = 0;
    for (const npmbuild::ListRecord& r : records) {
        // The pattern with every "*" filled by "３".
        std::string segment;
        for (char c : r.pattern) segment += c == '*' ? std::string("\x82\x52") : std::string(1, c);
        Bytes in = {static_cast<std::uint8_t>(r.pattern.size())};
        in.insert(in.end(), r.pattern.begin(), r.pattern.end());
        in.insert(in.end(), segment.begin(), segment.end());
        Write(matcher + "/pattern" + std::to_string(n++), in);
    }
    Bytes list;
    if (!npmbuild::ListImage(records, &list, &error)) return 1;
    Write(matcher + "/list", list);

    // ｶ, a slot followed by ﾃ in three variants, ｵ; then a template of two
    // slots and a pause; then one spread over two groups.
    using npmbuild::Entry;
    const npmbuild::SlotVariant v{{80, 80, 0}, {100, 110, 120}};
    const npmbuild::SlotVariant none{{0}, {0}};
    const std::vector<npmbuild::TemplateProsody> small = {
        {1, {{255, 0, 200}, {9, 50, 200}, {1, 100, 210}, {254, 0, 0}, {5, 100, 250}}, {{{8, 4}, {v, v, v}}}},
        {2,
         {{255, 0, 200}, {254, 0, 0}, {42, 60, 0}, {5, 100, 250}, {254, 0, 0}},
         {{{}, {none, none, none}}, {{}, {none, none, none}}}},
        {3, {{255, 0, 220}, {6, 300, 180}, {255, 250, 190}, {16, 60, 190}, {2, 120, 150}}, {}},
    };
    Bytes image;
    if (!npmbuild::DataImage(small, &image, &error)) return 1;
    // "ｱ'ﾒ." and "ｱ.ｲ|ｳ."
    Write(templates + "/slots1", TemplateInput(1, "\xB1'\xD2.", image));
    Write(templates + "/slots2", TemplateInput(2, "\xB1.\xB2|\xB3.", image));
    Write(templates + "/groups", TemplateInput(3, "", image));

    if (argc > 3) {
        std::ifstream in(std::string(argv[3]) + "/plnpm.dat", std::ios::binary);
        Bytes built((std::istreambuf_iterator<char>(in)), {});
        ScrambleBytes(built.data(), built.size());
        for (int id = 1; id <= 24; ++id) {
            Write(templates + "/built" + std::to_string(id),
                  TemplateInput(id, "\xBB'\xDD.\xBC\xDE\xAD\xB0\xBA\xDE\xCC\xDD.", built));
        }
    }
    return 0;
}
