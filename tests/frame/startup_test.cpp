// Start-up and shut-down: codes, the voice fallback, descrambled data in the
// regions, the calls that work without initialisation.
#include <gtest/gtest.h>

#include "analysis/dic_image_builder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "frame/engine_state.h"
#include "pelorin.h"
#include "support/data_folder.h"

namespace pelorin {
namespace {

using testing::DataFolder;

// Sizes for `folder`, allocates the buffer and starts the library.
class Library {
public:
    // Sizes the work buffer for `folder` with `channels` channels and 100 as the third argument.
    // The buffer is allocated only when sizing returns PL_OK; otherwise buffer_ stays null and
    // Init passes nullptr, which NeedsABufferAndASize expects to give PL_ERR_ARGUMENT.
    explicit Library(const std::string& folder, int channels = 2) {
        sizing_ = PLWorkBufSize(folder.c_str(), channels, 100, &size_);
        if (sizing_ == PL_OK) buffer_ = std::make_unique<unsigned char[]>(size_);
    }
    // Each test ends with the engine terminated, even after an earlier explicit PLTermLib, because
    // a second termination only logs (see TermTwiceOnlyLogs).
    ~Library() { PLTermLib(); }
    int sizing() const { return sizing_; }
    int Init() { return PLInitLib(buffer_.get()); }

private:
    // Stays -1 only if the constructor never stores a result; any real code from PLWorkBufSize
    // replaces it.
    int sizing_ = -1;
    int size_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
};

TEST(Startup, NeedsABufferAndASize) {
    DataFolder folder;
    folder.WriteMinimal();
    {
        Library lib(folder.Path());
        ASSERT_EQ(lib.Init(), PL_OK);
        PLTermLib();  // the size is forgotten with the engine
    }
    unsigned char byte = 0;
    // The earlier termination cleared the stored size, so a non-null buffer now gives
    // PL_ERR_NOT_SIZED while a null one still gives PL_ERR_ARGUMENT.
    EXPECT_EQ(PLInitLib(&byte), PL_ERR_NOT_SIZED);
    EXPECT_EQ(PLInitLib(nullptr), PL_ERR_ARGUMENT);
}

TEST(Startup, VersionAndLogCallsWorkWithoutInitialisation) {
    // Ensures no engine left by another test is running, so the checks below run uninitialised.
    PLTermLib();
    // Ten bytes hold the nine characters of "VER.03.63" plus the terminator.
    char version[10] = {};
    EXPECT_EQ(PLVersion(version), PL_OK);
    EXPECT_STREQ(version, "VER.03.63");
    EXPECT_EQ(PLVersion(nullptr), PL_ERR_ARGUMENT);
    int speed = 0;
    // Unlike PLVersion, the speed calls need an initialised engine.
    EXPECT_EQ(PLGetSpeed(&speed), PL_ERR_NOT_INITIALISED);
    EXPECT_EQ(PLSetSpeed(3), PL_ERR_NOT_INITIALISED);
}

TEST(Startup, LoadsAndDescramblesTheConfiguredVoice) {
    DataFolder folder;
    // The second argument becomes the first speed-table entry in that kind's header, as the loop
    // below checks: -20 for kind 0, 100 for kind 1.
    folder.WriteVoice(0, -20);
    folder.WriteVoice(1, 100);
    folder.WriteSystemDictionary();
    Library lib(folder.Path());
    ASSERT_EQ(lib.Init(), PL_OK);
    // The speed table is read from the loaded header: kind 0 holds -20..-11.
    for (int level = 0; level < 10; ++level) {
        int value = 0;
        ASSERT_EQ(PLGetSpeedParam(level, &value), PL_OK);
        EXPECT_EQ(value, -20 + level);
    }
    EXPECT_EQ(Engine().loadedKind, 0);
    // Kind 0's waveform and join-cost files must both be open once it is the loaded kind.
    EXPECT_TRUE(Engine().waveformFile && Engine().joinCostFile);
}

TEST(Startup, FallsBackToTheFirstKindThatLoads) {
    DataFolder folder;
    folder.WriteVoice(3, 7);
    folder.WriteVoice(5, 50);
    folder.WriteSystemDictionary();
    // Three channels, so the loop below checks that the fallback kind reaches every channel and
    // not just channel 0.
    Library lib(folder.Path(), 3);
    ASSERT_EQ(lib.sizing(), PL_OK);
    // Kind 0 (the default) has no files: kind 3 is the first that loads.
    ASSERT_EQ(lib.Init(), PL_OK);
    for (int ch = 0; ch < 3; ++ch) {
        int kind = -1;
        ASSERT_EQ(PLGetKindEx(&kind, ch), PL_OK);
        EXPECT_EQ(kind, 3);
    }
    int value = 0;
    ASSERT_EQ(PLGetSpeedParam(0, &value), PL_OK);
    // 7 is kind 3's table start, not kind 5's 50, so the lowest-numbered kind that loads wins.
    EXPECT_EQ(value, 7);
}

TEST(Startup, SettingsKindWithoutVoiceFallsBackToKindZero) {
    DataFolder folder;
    folder.WriteMinimal();
    const std::string settings = folder.PathWithSeparator() + "pelorin.ini";
    // The settings name kind 7, which has no voice files in the folder.
    std::ofstream(settings) << "[Pelorin]\nDicPath=" << folder.Path() << "\nTraceLogPath=" << folder.Path()
                            << "\nErrLogPath=" << folder.Path() << "\nIntextLogPath=" << folder.Path() << "\nKind=7\n";
    int size = 0;
    ASSERT_EQ(PLWorkBufSizeEx(settings.c_str(), 2, 100, &size), PL_OK);
    // Sizing stores the configured kind 7 unchanged; only PLInitLib replaces it with kind 0, as
    // channel 1 shows below.
    EXPECT_EQ(Engine().master[1].value[kKind], 7);
    auto buffer = std::make_unique<unsigned char[]>(size);
    ASSERT_EQ(PLInitLib(buffer.get()), PL_OK);
    int kind = -1;
    EXPECT_EQ(PLGetKindEx(&kind, 1), PL_OK);
    EXPECT_EQ(kind, 0);
    PLTermLib();
}

TEST(Startup, ReportsFilesThatVanishedOrGrewAfterSizing) {
    struct Case {
        const char* what;
        void (*change)(DataFolder&);
        int expected;
    } cases[] = {
        {"system dictionary removed", [](DataFolder& f) { f.Remove("pldicsys.dat"); }, PL_ERR_NO_SYSTEM_DIC},
        // Every kind's header gone: the last kind tried (99) reports its header.
        {"all headers removed",
         [](DataFolder& f) {
             f.Remove("plf22k.dat");
             f.Remove("plm22k.dat");
         },
         PL_ERR_NO_VOICE_HEADER},
        // A header larger than its region is refused rather than read past it.
        {"headers grown",
         [](DataFolder& f) {
             // Eight bytes more than the size recorded when sizing, so the header no longer fits
             // its region.
             const auto grown = std::filesystem::file_size(f.FilePath("plf22k.dat")) + 8;
             f.WriteSized("plf22k.dat", grown);
             f.WriteSized("plm22k.dat", grown);
         },
         PL_ERR_NO_VOICE_HEADER},
        {"waveforms removed",
         [](DataFolder& f) {
             f.Remove("plfswd.dat");
             f.Remove("plmswd.dat");
         },
         PL_ERR_NO_VOICE_HEADER},  // kind 99 is tried last and has no header
    };
    // Each case gets a fresh folder and is sized before `change` runs, so files vanish or grow
    // between sizing and initialisation.
    for (const Case& c : cases) {
        DataFolder folder;
        folder.WriteMinimal();
        Library lib(folder.Path());
        ASSERT_EQ(lib.sizing(), PL_OK);
        c.change(folder);
        EXPECT_EQ(lib.Init(), c.expected) << c.what;
        int speed = 0;
        // A failed start leaves the engine uninitialised, so later calls report
        // PL_ERR_NOT_INITIALISED.
        EXPECT_EQ(PLGetSpeed(&speed), PL_ERR_NOT_INITIALISED) << c.what;
    }
}

TEST(Startup, ConfiguredKindMissingOnlyItsWaveformsUsesTheNextThatLoads) {
    DataFolder folder;
    folder.WriteMinimal();
    // Only kind 0's waveform file is removed; its header remains, yet kind 1 becomes the loaded
    // kind.
    folder.Remove("plfswd.dat");
    Library lib(folder.Path());
    ASSERT_EQ(lib.Init(), PL_OK);
    EXPECT_EQ(Engine().loadedKind, 1);
}

TEST(Startup, VoiceDataTheEngineRefuses) {
    DataFolder folder;
    folder.WriteMinimal();
    // Kind 0's header is no voice header: kind 1 loads instead.
    folder.WriteSized("plf22k.dat", 300);
    {
        Library lib(folder.Path());
        ASSERT_EQ(lib.Init(), PL_OK);
        EXPECT_EQ(Engine().loadedKind, 1);
    }
    // When the last kind tried (99) has files that the engine refuses, that
    // refusal is the result.
    folder.WriteSized("plm22k.dat", 300);
    // Every file of kind 99 is also replaced by 300 bytes, so no kind loads and the refusal of the
    // last one tried is returned.
    for (const std::string& name : testing::VoiceFileNames(99)) folder.WriteSized(name, 300);
    Library lib(folder.Path());
    EXPECT_EQ(lib.Init(), PL_ERR_VOICE_INIT);
}

// Voice data that would make synthesis read or write out of bounds, or speak
// silence, is refused like any malformed voice: the next kind loads instead.
TEST(Startup, VoicesSynthesisCannotServeFallBack) {
    using synthesis::testing::TestVoice;
    struct Case {
        const char* what;
        void (*spoil)(TestVoice&);
    } cases[] = {
        {"pitch marks not ascending",
         [](TestVoice& v) {
             for (auto& u : v.units) {
                 // Swapping the first and third marks breaks the ascending order whenever a unit
                 // has at least three marks.
                 if (u.marks.size() > 2) std::swap(u.marks[0], u.marks[2]);
             }
         }},
        {"a voice at 44 100 Hz", [](TestVoice& v) { v.rate = 44100; }},
        {"a group of 32 768 units",
         [](TestVoice& v) { v.units.insert(v.units.begin(), 32768, synthesis::testing::MakeUnit(1, 10, 1, 10)); }},
    };
    // Each spoiled voice is written as kind 0. Start-up must still succeed on kind 1, and a short
    // symbol string must then produce some audio from it.
    for (const Case& c : cases) {
        DataFolder folder;
        folder.WriteMinimal();
        TestVoice spoiled = synthesis::testing::CompleteVoice();
        c.spoil(spoiled);
        folder.WriteVoice(0, spoiled);
        Library lib(folder.Path());
        ASSERT_EQ(lib.Init(), PL_OK) << c.what;
        EXPECT_EQ(Engine().loadedKind, 1) << c.what;
        // The 400 000-byte buffer gives PLWaveOut room for the short utterance in one call.
        std::vector<unsigned char> out(400000);
        int wavSize = 0, endFlag = 0;
        ASSERT_EQ(PLSymPreset(0, "\xB1."), PL_OK);
        EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK) << c.what;
        EXPECT_GT(wavSize, 0) << c.what;
    }
}

TEST(Startup, ReadsTheUserDictionaryWhenPresent) {
    DataFolder folder;
    folder.WriteMinimal();
    testing::WordSpec word;
    word.surface = testing::Codes("ア");
    word.reading = {5};
    const testing::Bytes user = testing::UserDictionaryImage(testing::BuildIndexedDictionary(10, {word}).body);
    folder.Write("pldicusr.dat", user);
    {
        Library lib(folder.Path());
        ASSERT_EQ(lib.Init(), PL_OK);
        ASSERT_EQ(Engine().userDicImageSize, static_cast<int>(user.size()));
        // Byte 8 of the stored image is compared after descrambling, not as it was written to the
        // file.
        EXPECT_EQ(Engine().userDicImage[8], 15);  // descrambled
        PLTermLib();
        // Termination releases the user dictionary image and nulls the pointer.
        EXPECT_EQ(Engine().userDicImage, nullptr);
    }
    // A user dictionary that text analysis refuses fails the start-up.
    folder.Write("pldicusr.dat", {1, 2, 3, 4, 5});
    Library lib(folder.Path());
    EXPECT_EQ(lib.Init(), PL_ERR_DIC_INIT);
}

TEST(Startup, TermTwiceOnlyLogs) {
    DataFolder folder;
    folder.WriteMinimal();
    Library lib(folder.Path());
    ASSERT_EQ(lib.Init(), PL_OK);
    PLTermLib();
    EXPECT_FALSE(Engine().initialised);
    // Termination also clears the buffer size and sets the loaded kind back to -1.
    EXPECT_EQ(Engine().workBufSize, 0u);
    EXPECT_EQ(Engine().loadedKind, -1);
    // A second termination must leave the state as it is.
    PLTermLib();
    EXPECT_FALSE(Engine().initialised);
}

TEST(Startup, CarvesChannelTextsAfterTheFixedRegions) {
    DataFolder folder;
    folder.WriteMinimal();
    Library lib(folder.Path(), 3);
    ASSERT_EQ(lib.Init(), PL_OK);
    const EngineState& e = Engine();
    // The channel texts start exactly where the playback region ends.
    EXPECT_EQ(e.region[kRegionPlayback] + e.regionSize[kRegionPlayback], e.region[kRegionChannelTexts]);
    EXPECT_EQ(e.channel[0].inputText, reinterpret_cast<char*>(e.region[kRegionChannelTexts]));
    // Each 101-byte input text is rounded up to 104 bytes, and each 201-byte converted text to
    // 204, so each channel takes 308 bytes.
    EXPECT_EQ(e.channel[0].convertedText, e.channel[0].inputText + 104);  // align4(101)
    EXPECT_EQ(e.channel[1].inputText, e.channel[0].convertedText + 204);  // align4(201)
    // Three channels take 3 × 308 = 924 bytes, and their end must be the end of the work buffer,
    // measured from the voice header region.
    const auto end = reinterpret_cast<const unsigned char*>(e.channel[2].convertedText + 204);
    EXPECT_EQ(end, e.region[kRegionVoiceHeader] + e.workBufSize);
}

}  // namespace
}  // namespace pelorin
