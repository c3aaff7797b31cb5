// The templates of the built data folder: every announcement of the table
// is taken by its template and spoken with each built voice, and the
// library's text analysis reads every slot example the way the table
// expects (the cut marker occurs, the accent chooses the recorded variant).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/sjis.h"
#include "pelorin.h"
#include "template_table.h"

namespace pelorin::npmbuild {
namespace {

using testing::Sjis;

class BuiltTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int size = 0;
        sizing_ = PLWorkBufSize(PELORIN_DATA_FOLDER, 1, 4096, &size);
        if (sizing_ != PL_OK) return;
        buffer_ = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        init_ = PLInitLib(buffer_.get());
    }
    static void TearDownTestSuite() {
        PLTermLib();
        buffer_.reset();
    }
    void SetUp() override {
        ASSERT_EQ(sizing_, PL_OK) << "no data folder at " << PELORIN_DATA_FOLDER << " (run scripts/build-data)";
        ASSERT_EQ(init_, PL_OK);
        ASSERT_TRUE(std::filesystem::exists(std::string(PELORIN_DATA_FOLDER) + "/plnpm.lst"));
    }

    static std::vector<char> Wave(const std::string& sjis, int yomiType, int* rc) {
        const std::string path = (std::filesystem::temp_directory_path() / "pelorin-npm-data-test.wav").string();
        *rc = PLSetYomiType(yomiType);
        if (*rc == PL_OK) *rc = PLWaveFile(0, sjis.c_str(), path.c_str(), 0);
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(path);
        return bytes;
    }

    static inline int sizing_ = -1;
    static inline int init_ = -1;
    static inline std::unique_ptr<unsigned char[]> buffer_;
};

// The text the library gets for a template: its first pattern with the main examples.
std::string Announcement(const TemplateSpec& t) {
    std::string text;
    std::size_t slot = 0;
    for (const char* p = t.patterns[0]; *p != '\0'; ++p) {
        if (*p == '*') text += t.slots[slot++].examples[kMainVariant];
        else text += *p;
    }
    return text;
}

TEST_F(BuiltTemplates, EveryAnnouncementIsSpokenThroughItsTemplateByEveryVoice) {
    for (int kind : {0, 1, 2}) {
        if (PLSetKind(kind) != PL_OK) continue;
        for (const TemplateSpec& t : TemplateTable()) {
            const std::string text = Announcement(t);
            SCOPED_TRACE("kind " + std::to_string(kind) + ": " + text);
            int rc = 0;
            const std::vector<char> normal = Wave(Sjis(text), 0, &rc);
            ASSERT_EQ(rc, PL_OK);
            const std::vector<char> templated = Wave(Sjis(text), 1, &rc);
            ASSERT_EQ(rc, PL_OK);
            EXPECT_GT(templated.size(), 44u);
            EXPECT_NE(templated, normal);
        }
    }
    ASSERT_EQ(PLSetYomiType(0), PL_OK);
    ASSERT_EQ(PLSetKind(0), PL_OK);
}

// Morae before the accent mark of a symbol string: 0 without one.
int AccentOf(const std::string& symbols) {
    const std::size_t mark = symbols.find('\'');
    if (mark == std::string::npos) return 0;
    int morae = 0;
    for (std::size_t i = 0; i < mark; ++i) {
        const auto b = static_cast<unsigned char>(symbols[i]);
        const bool small = (b >= 0xA7 && b <= 0xAE) || b == 0xDE || b == 0xDF;
        if (b >= 0xA6 && b <= 0xDF && !small) ++morae;
    }
    return morae;
}

TEST_F(BuiltTemplates, SlotExamplesReadAsTheTableExpects) {
    for (const TemplateSpec& t : TemplateTable()) {
        for (const SlotSpec& s : t.slots) {
            int examples = 0;
            for (const char* e : s.examples) examples += e != nullptr;
            for (int v = 0; v < kVariantCount; ++v) {
                const char* example = s.examples[static_cast<std::size_t>(v)];
                if (example == nullptr) continue;
                const std::string text = std::string(example) + (s.cut[0] != '\0' ? s.context : "");
                SCOPED_TRACE(text);
                std::vector<char> out(4096);
                ASSERT_EQ(PLMakeSym(0, Sjis(text).c_str(), out.data(), static_cast<int>(out.size())), PL_OK);
                std::string symbols = out.data();
                if (s.cut[0] != '\0') {
                    // A marker that did not occur would leave the counter's
                    // reading in the slot and speak it twice.
                    const std::size_t at = symbols.find(Sjis(s.cut));
                    ASSERT_NE(at, std::string::npos) << testing::Utf8(symbols);
                    symbols = symbols.substr(0, at) + ".";
                }
                if (s.after[0] != '\0' && examples > 1) {
                    EXPECT_EQ(std::min(AccentOf(symbols), 2), v) << testing::Utf8(symbols);
                }
            }
        }
    }
}

}  // namespace
}  // namespace pelorin::npmbuild
