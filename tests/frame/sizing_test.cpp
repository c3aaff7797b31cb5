// Work-buffer sizing: arguments, the missing-file codes in their order, the
// region sizes and the size formula.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "frame/engine_state.h"
#include "pelorin.h"
#include "support/data_folder.h"

namespace pelorin {
namespace {

using testing::DataFolder;
using testing::VoiceFileNames;

// This part of the work-buffer size does not depend on data files or channels.
// SizeIsRegionsPlusFixedPlusChannelTexts checks the size formula against it.
constexpr int kFixed = 0x9A9088;

// Rounds up to a multiple of 4. For example, 5 becomes 8 and 8 stays 8.
int Align4(int n) { return (n + 3) & ~3; }

// Each channel adds a text of capacity + 1 bytes and a converted text of 2 × capacity + 1 bytes,
// each aligned to 4. For capacity 100, that is 104 + 204 = 308 bytes.
int ChannelBytes(int textCapacity) { return Align4(textCapacity + 1) + Align4(2 * textCapacity + 1); }

TEST(Sizing, RejectsArgumentsOutOfRange) {
    DataFolder folder;
    folder.WriteMinimal();
    const std::string path = folder.Path();
    int size = 0;
    struct Case {
        const char* dicPath;
        int channels;
        int capacity;
        int* size;
    } cases[] = {
        {path.c_str(), 49, 100, &size},     {path.c_str(), 0, 100, &size}, {path.c_str(), 1, 0, &size},
        {path.c_str(), 1, 0x100001, &size}, {nullptr, 1, 100, &size},      {path.c_str(), 1, 100, nullptr},
    };
    // The rejected cases are: 49 and 0 channels, capacities 0 and 0x100001, a null folder and a
    // null size pointer. The call below shows 48 channels and 0x100000 are the largest values
    // accepted.
    for (const Case& c : cases) {
        EXPECT_EQ(PLWorkBufSize(c.dicPath, c.channels, c.capacity, c.size), PL_ERR_ARGUMENT)
            << c.channels << " channels, capacity " << c.capacity;
    }
    EXPECT_EQ(PLWorkBufSize(path.c_str(), 48, 0x100000, &size), PL_OK);
}

TEST(Sizing, FolderTooLongForItsFieldIsRefused) {
    int size = 0;
    const std::string longFolder(259, 'x');  // 259 bytes plus a separator leave no room for the NUL
    EXPECT_EQ(PLWorkBufSize(longFolder.c_str(), 1, 100, &size), PL_ERR_ARGUMENT);
}

TEST(Sizing, ReportsTheFirstMissingFileGroupInOrder) {
    // Removing a group from a complete folder; groups are tested in the order
    // header, features, waveforms, join costs, duration, pitch, dictionary.
    struct Case {
        int fileIndex;  // in VoiceFileNames order; -1: the system dictionary
        int expected;
    } cases[] = {{0, PL_ERR_NO_VOICE_HEADER},     {3, PL_ERR_NO_VOICE_FEATURES}, {4, PL_ERR_NO_VOICE_WAVEFORMS},
                 {5, PL_ERR_NO_VOICE_JOIN_COSTS}, {1, PL_ERR_NO_VOICE_DURATION}, {2, PL_ERR_NO_VOICE_PITCH},
                 {-1, PL_ERR_NO_SYSTEM_DIC}};
    // Each case builds a complete folder with voice kinds 0 and 42, then removes one file from
    // both kinds so that neither kind supplies it. The cases follow the check order, which is not
    // the file-index order: index 3 (features) is checked before 1 (duration).
    for (const Case& c : cases) {
        DataFolder folder;
        folder.WriteVoice(0);
        folder.WriteVoice(42);
        folder.WriteSystemDictionary();
        if (c.fileIndex < 0) {
            folder.Remove("pldicsys.dat");
        } else {
            folder.Remove(VoiceFileNames(0)[c.fileIndex]);
            folder.Remove(VoiceFileNames(42)[c.fileIndex]);
        }
        int size = 0;
        EXPECT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), c.expected) << "file " << c.fileIndex;
    }
    // Missing features and pitch together: features come first.
    DataFolder folder;
    folder.WriteMinimal();
    for (int kind : {0, 1}) {
        folder.Remove(VoiceFileNames(kind)[3]);
        folder.Remove(VoiceFileNames(kind)[2]);
    }
    int size = 0;
    // Pitch has the lower file index (2), but features (3) are checked first, so their error is
    // the one reported.
    EXPECT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), PL_ERR_NO_VOICE_FEATURES);
}

TEST(Sizing, FoldersNamedLikeDataFilesCountAsMissing) {
    struct Case {
        std::vector<std::string> names;
        int expected;
    } cases[] = {
        {{"pldicsys.dat"}, PL_ERR_NO_SYSTEM_DIC},
        {{"plf22k.dat", "plm22k.dat"}, PL_ERR_NO_VOICE_HEADER},
        {{"plfdur.dat", "plmdur.dat"}, PL_ERR_NO_VOICE_DURATION},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        folder.WriteMinimal();
        for (const std::string& name : c.names) {
            folder.Remove(name);
            // A directory with the data file's name is in place, but it counts as missing just as
            // an absent file would.
            std::filesystem::create_directory(folder.FilePath(name));
        }
        int size = 0;
        EXPECT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), c.expected) << c.names[0];
    }
}

TEST(Sizing, EmptyHeaderFilesCountAsMissing) {
    DataFolder folder;
    folder.WriteMinimal();
    folder.Write("plf22k.dat", {});
    folder.Write("plm22k.dat", {});
    int size = 0;
    // Header files exist but are zero bytes, and they are reported as missing.
    EXPECT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &size), PL_ERR_NO_VOICE_HEADER);
}

TEST(Sizing, SizeIsRegionsPlusFixedPlusChannelTexts) {
    DataFolder folder;
    folder.WriteVoice(0);
    folder.WriteVoice(17);
    const int header = static_cast<int>(std::filesystem::file_size(folder.FilePath("plf22k.dat")));
    // The kind-17 header is made 5 bytes larger than the kind-0 header, so the header region is
    // Align4(header + 5).
    folder.WriteSized("pl17shn.dat", header + 5);  // the largest header of all kinds decides
    folder.WriteSystemDictionary(1001);
    folder.WriteSized("plnpm.dat", 10);
    folder.WriteSized("plnpm.lst", 5);
    folder.WriteSized("plbeep00.wav", 99);
    folder.WriteSized("plbeep07.wav", 50);
    auto size = [&](const char* name) {
        return Align4(static_cast<int>(std::filesystem::file_size(folder.FilePath(name))));
    };
    const int dataRegions =
        Align4(header + 5) + size("plfext.dat") + size("plfdur.dat") + size("plff0.dat") + 1004 + 12 + 8 + 100;

    for (int textCapacity : {1, 400, 0x100000}) {
        int size1 = 0, size2 = 0, size48 = 0;
        ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, textCapacity, &size1), PL_OK);
        ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 2, textCapacity, &size2), PL_OK);
        ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 48, textCapacity, &size48), PL_OK);
        EXPECT_EQ(size1, dataRegions + kFixed + ChannelBytes(textCapacity));
        // Each extra channel adds exactly one ChannelBytes. For capacity 1, that is Align4(2) +
        // Align4(3) = 8 bytes.
        EXPECT_EQ(size2 - size1, ChannelBytes(textCapacity));
        EXPECT_EQ(size48, dataRegions + kFixed + 48 * ChannelBytes(textCapacity));
    }
}

TEST(Sizing, BeepFilesOverTheCacheLimitAreIgnored) {
    DataFolder folder;
    folder.WriteMinimal();
    int without = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &without), PL_OK);

    folder.WriteSized("plbeep03.wav", 0x80001);
    int withLargeOnly = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &withLargeOnly), PL_OK);
    // A beep file one byte over 0x80000 leaves the size unchanged.
    EXPECT_EQ(withLargeOnly, without);

    folder.WriteSized("plbeep99.wav", 0x80000);  // exactly at the limit counts
    int withLimit = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 100, &withLimit), PL_OK);
    // At exactly 0x80000 bytes, already a multiple of 4, the file adds its whole size.
    EXPECT_EQ(withLimit, without + 0x80000);
}

TEST(Sizing, FolderWithAndWithoutSeparatorNameTheSameFiles) {
    DataFolder folder;
    folder.WriteMinimal();
    int plain = 0, withSeparator = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 3, 100, &plain), PL_OK);
    const std::string stored = Engine().dicPath;
    // The folder is stored with a trailing separator in both forms. So the second call finds the
    // same files, and the stored folder does not change.
    ASSERT_EQ(PLWorkBufSize(folder.PathWithSeparator().c_str(), 3, 100, &withSeparator), PL_OK);
    EXPECT_EQ(plain, withSeparator);
    EXPECT_EQ(stored, Engine().dicPath);
    EXPECT_EQ(stored, folder.PathWithSeparator());
}

// A sizing call while the library runs is refused and leaves the running
// engine as it was: its channels, text capacity and data folder.
TEST(Sizing, RefusedWhileInitialised) {
    DataFolder running, other;
    running.WriteMinimal();
    other.WriteMinimal();
    const std::string settings = other.PathWithSeparator() + "pelorin.ini";
    // The settings file points every path at the other folder. If the Ex call were accepted, the
    // engine would switch to that folder.
    std::ofstream(settings) << "[Pelorin]\nDicPath=" << other.Path() << "\nTraceLogPath=" << other.Path()
                            << "\nErrLogPath=" << other.Path() << "\nIntextLogPath=" << other.Path() << "\n";
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(running.Path().c_str(), 2, 100, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);
    ASSERT_EQ(PLSetSpeedEx(7, 1), PL_OK);

    int ignored = 0;
    // Both sizing entry points refuse while the library runs. The checks below show that channels,
    // capacity and folder still match the running engine.
    EXPECT_EQ(PLWorkBufSize(other.Path().c_str(), 3, 1000, &ignored), PL_ERR_BUSY);
    EXPECT_EQ(PLWorkBufSizeEx(settings.c_str(), 3, 1000, &ignored), PL_ERR_BUSY);
    EXPECT_EQ(Engine().channelCount, 2);
    EXPECT_EQ(Engine().textCapacity, 100);
    EXPECT_EQ(std::string(Engine().dicPath), running.PathWithSeparator());
    int speed = 0;
    ASSERT_EQ(PLGetSpeedEx(&speed, 1), PL_OK);
    EXPECT_EQ(speed, 7);  // the master parameters were not reset either

    // Requests still see the engine they started with.
    EXPECT_EQ(PLSymPreset(2, "\xB1."), PL_ERR_ARGUMENT);
    // The capacity is still 100. A 101-byte text of single-byte kana is too long, and channel 2 is
    // out of range for two channels.
    EXPECT_EQ(PLSymPreset(0, std::string(101, '\xB1').c_str()), PL_ERR_TEXT_TOO_LONG);
    ASSERT_EQ(PLSymPreset(1, "\xB1."), PL_OK);
    std::vector<unsigned char> out(200000);
    int wavSize = 0, endFlag = 0;
    EXPECT_EQ(PLWaveOut(1, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
    EXPECT_EQ(endFlag, 1);
    PLTermLib();

    // Once terminated, sizing works again.
    EXPECT_EQ(PLWorkBufSize(other.Path().c_str(), 3, 1000, &ignored), PL_OK);
}

// A failed sizing call keeps the last successful one: PLInitLib carves the
// buffer that the caller allocated for it.
TEST(Sizing, FailedCallKeepsTheLastGoodSizing) {
    DataFolder good, bad;
    good.WriteMinimal();
    bad.WriteSystemDictionary();  // no voice at all
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(good.Path().c_str(), 1, 100, &size), PL_OK);
    const int regionsBefore = Engine().regionSize[kRegionVoiceHeader];

    int ignored = -1;
    // One call fails on the folder, with no voice header, and one fails on its arguments (0
    // channels). Neither writes to the size output, which keeps -1.
    EXPECT_EQ(PLWorkBufSize(bad.Path().c_str(), 3, 1000, &ignored), PL_ERR_NO_VOICE_HEADER);
    EXPECT_EQ(PLWorkBufSize(good.Path().c_str(), 0, 1000, &ignored), PL_ERR_ARGUMENT);
    EXPECT_EQ(ignored, -1);
    EXPECT_EQ(Engine().channelCount, 1);
    EXPECT_EQ(Engine().textCapacity, 100);
    EXPECT_EQ(Engine().workBufSize, static_cast<unsigned>(size));
    EXPECT_EQ(Engine().regionSize[kRegionVoiceHeader], regionsBefore);
    // Every stored sizing field still holds the good call's values. So PLInitLib below carves the
    // buffer using that sizing.
    EXPECT_EQ(std::string(Engine().dicPath), good.PathWithSeparator());

    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);
    // Requests are checked against the good sizing: one channel and a capacity of 100.
    EXPECT_EQ(PLSymPreset(2, "\xB1."), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSymPreset(0, std::string(101, '\xB1').c_str()), PL_ERR_TEXT_TOO_LONG);
    ASSERT_EQ(PLSymPreset(0, "\xB1."), PL_OK);
    std::vector<unsigned char> out(200000);
    int wavSize = 0, endFlag = 0;
    EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
    PLTermLib();
}

}  // namespace
}  // namespace pelorin
