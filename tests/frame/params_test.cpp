// Parameter exports: ranges, channels, special checks, sign flags,
// delimiters, level tables and values from the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "frame/engine_state.h"
#include "frame/sign_table.h"
#include "pelorin.h"
#include "support/data_folder.h"

namespace pelorin {
namespace {

using testing::DataFolder;
using testing::VoiceFileNames;

// The tests use three channels, so 2 is the last valid channel index and kChannels itself is the
// first channel number that must be refused.
constexpr int kChannels = 3;

// Each test starts the library over a minimal data folder in two steps: it asks for the work
// buffer size, then initialises on a buffer of that size. TearDown always terminates the library.
class Params : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.WriteMinimal();
        Start(PLWorkBufSize(folder_.Path().c_str(), kChannels, 100, &size_));
    }
    void TearDown() override { PLTermLib(); }

    void Start(int sizing) {
        ASSERT_EQ(sizing, PL_OK);
        buffer_ = std::make_unique<unsigned char[]>(size_);
        ASSERT_EQ(PLInitLib(buffer_.get()), PL_OK);
    }
    // Restarts from a settings file whose Pelorin section holds `lines`.
    void StartWithSettings(const std::string& lines) {
        // A library is already running from SetUp, so it is terminated before the settings file is
        // written and the library is started again.
        PLTermLib();
        const std::string settings = folder_.PathWithSeparator() + "pelorin.ini";
        // Every path key points at the data folder, and the given lines follow the Pelorin header,
        // so they are read as keys of that section.
        std::ofstream(settings) << "[Pelorin]\nDicPath=" << folder_.Path() << "\nTraceLogPath=" << folder_.Path()
                                << "\nErrLogPath=" << folder_.Path() << "\nIntextLogPath=" << folder_.Path() << "\n"
                                << lines;
        // The Ex sizing call takes the settings file path in place of the folder path.
        Start(PLWorkBufSizeEx(settings.c_str(), kChannels, 100, &size_));
    }

    DataFolder folder_;
    int size_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
};

struct NamedExports {
    const char* name;
    int (*get)(int*);
    int (*set)(int);
    int (*getEx)(int*, int);
    int (*setEx)(int, int);
    int defaultValue;
    int min;
    int max;
    // The default member initializer copies max, so a row that gives only default, min and max can
    // set up to max. YomiType and Kind give a smaller fourth value.
    int settableMax = max;  // the largest value that passes the special checks here
};

// For example, EXPORTS(Speed) expands to "Speed", PLGetSpeed, PLSetSpeed, PLGetSpeedEx,
// PLSetSpeedEx, which fills the first five fields in order.
#define EXPORTS(X) #X, PLGet##X, PLSet##X, PLGet##X##Ex, PLSet##X##Ex

const NamedExports kNamed[] = {
    {EXPORTS(YomiType), 0, 0, 1, 0},  // 1 needs template data, tested below
    {EXPORTS(Kind), 0, 0, 99, 1},     // only kinds 0 and 1 have voice files here
    {EXPORTS(Speed), 5, 0, 9},       {EXPORTS(Pitch), 5, 0, 9},    {EXPORTS(Volume), 5, 0, 9},
    {EXPORTS(Format), 9, 0, 14},     {EXPORTS(Emotion), 0, 0, 3},  {EXPORTS(Effect), 0, 0, 2},
    {EXPORTS(Intonation), 5, 0, 9},  {EXPORTS(Unvoice), 1, 0, 1},  {EXPORTS(EndPause), 4, 0, 9},
    {EXPORTS(ReadTime), 1, 0, 1},    {EXPORTS(ReadDate), 1, 0, 1}, {EXPORTS(ReadTel), 1, 0, 1},
    {EXPORTS(ReadMDate), 1, 0, 1},   {EXPORTS(ReadDay), 1, 0, 1},  {EXPORTS(ReadAlpha), 0, 0, 2},
    {EXPORTS(ReadNum), 0, 0, 2},     {EXPORTS(Filter), 0, 0, 1},   {EXPORTS(Nasal), 1, 0, 1},
    {EXPORTS(Command), 1, 0, 1},     {EXPORTS(Furigana), 1, 0, 1}, {EXPORTS(Furigana2), 1, 0, 1},
};

TEST_F(Params, EveryNamedParameterHasItsDefaultRangeAndChannels) {
    for (const NamedExports& p : kNamed) {
        SCOPED_TRACE(p.name);
        int value = -1;
        ASSERT_EQ(p.get(&value), PL_OK);
        EXPECT_EQ(value, p.defaultValue);
        EXPECT_EQ(p.get(nullptr), PL_ERR_ARGUMENT);

        // All-channel setter: out of range changes nothing.
        EXPECT_EQ(p.set(p.max + 1), PL_ERR_ARGUMENT);
        EXPECT_EQ(p.set(p.min - 1), PL_ERR_ARGUMENT);
        // The all-channel setter must reach every channel, and this is checked through getEx on
        // each one.
        ASSERT_EQ(p.set(p.settableMax), PL_OK);
        for (int ch = 0; ch < kChannels; ++ch) {
            ASSERT_EQ(p.getEx(&value, ch), PL_OK);
            EXPECT_EQ(value, p.settableMax);
        }
        // One-channel setter touches only its channel; the plain getter reads channel 0.
        ASSERT_EQ(p.setEx(p.min, 1), PL_OK);
        ASSERT_EQ(p.getEx(&value, 1), PL_OK);
        EXPECT_EQ(value, p.min);
        ASSERT_EQ(p.get(&value), PL_OK);
        EXPECT_EQ(value, p.settableMax);
        // Channel 3 (kChannels) and channel -1 both fall outside the valid range 0..2.
        EXPECT_EQ(p.setEx(p.min, kChannels), PL_ERR_ARGUMENT);
        EXPECT_EQ(p.setEx(p.min, -1), PL_ERR_ARGUMENT);
        EXPECT_EQ(p.getEx(&value, kChannels), PL_ERR_ARGUMENT);
        EXPECT_EQ(p.setEx(p.max + 1, 0), PL_ERR_ARGUMENT);
    }
}

TEST_F(Params, KindNeedsAllSixVoiceFilesCheckedInOrder) {
    // Kind 5 without its join costs and pitch model: join costs are tested first.
    folder_.WriteVoice(5);
    const auto names = VoiceFileNames(5);
    // Both the join-cost file and the pitch file are missing, yet the join-cost error comes first.
    // This shows the order in which the files are checked.
    folder_.Remove(names[5]);
    folder_.Remove(names[2]);
    EXPECT_EQ(PLSetKind(5), PL_ERR_NO_VOICE_JOIN_COSTS);
    folder_.WriteSized(names[5], 8);
    EXPECT_EQ(PLSetKindEx(5, 2), PL_ERR_NO_VOICE_PITCH);
    folder_.WriteSized(names[2], 8);
    EXPECT_EQ(PLSetKindEx(5, 2), PL_OK);
    int kind = 0;
    ASSERT_EQ(PLGetKindEx(&kind, 2), PL_OK);
    EXPECT_EQ(kind, 5);
    ASSERT_EQ(PLGetKind(&kind), PL_OK);
    // The plain getter reads channel 0. That channel stays at its default of 0 because the
    // PLSetKind(5) call failed and only channel 2 took kind 5.
    EXPECT_EQ(kind, 0);
    // 100 is past the range maximum of 99, so the call is refused as an argument error before any
    // file is looked for. No files were written for kind 6, so its header is the first check that
    // fails.
    EXPECT_EQ(PLSetKind(100), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetKind(6), PL_ERR_NO_VOICE_HEADER);
}

TEST_F(Params, YomiTypeOneNeedsBothTemplateFiles) {
    EXPECT_EQ(PLSetYomiType(1), PL_ERR_SETTING_REJECTED);
    EXPECT_EQ(PLSetYomiTypeEx(1, 0), PL_ERR_SETTING_REJECTED);
    // The template files are only seen at start-up, so the library is terminated and started again
    // after they are written.
    PLTermLib();
    folder_.WriteSized("plnpm.dat", 16);
    folder_.WriteSized("plnpm.lst", 16);
    Start(PLWorkBufSize(folder_.Path().c_str(), kChannels, 100, &size_));
    EXPECT_EQ(PLSetYomiType(1), PL_OK);
}

// If the get fails, the failure is recorded and the function returns -1, which would throw off the
// sums that callers compute.
int SignFlag(int code, int ch = 0) {
    int value = -1;
    EXPECT_EQ(PLGetReadSignEx(code, &value, ch), PL_OK);
    return value;
}

TEST(SignTable, GroupsHoldTheirSignsInCodeOrder) {
    // The ten counts add up to 302, one for each table entry that is tallied by its group.
    const int expectedCounts[kSignGroupCount] = {15, 60, 34, 4, 14, 32, 59, 24, 21, 39};
    int counts[kSignGroupCount] = {};
    for (const SignEntry& s : kSigns) ++counts[s.group];
    for (int g = 0; g < kSignGroupCount; ++g) EXPECT_EQ(counts[g], expectedCounts[g]) << "group " << g;
    EXPECT_EQ(kSigns[FindSign(0x8179)].group, 7);  // 【
    EXPECT_EQ(kSigns[FindSign(0x817A)].group, 7);  // 】
    EXPECT_EQ(kSigns[FindSign(0x8148)].group, 9);  // ？
    // A code that is inside the table's range but not in the table gives -1.
    EXPECT_EQ(FindSign(0x8140), -1);               // the ideographic space is no sign
    EXPECT_EQ(kSigns[0].code, 0x815A);
    EXPECT_EQ(kSigns[kSignCount - 1].code, 0xFA57);
}

TEST_F(Params, ReadSignBySignAndByGroup) {
    ASSERT_EQ(PLSetReadSign(0x8148, 1), PL_OK);  // ？ alone
    int on = 0;
    // Only ？ counts on channel 2, so every other sign is off by default.
    for (const SignEntry& s : kSigns) on += SignFlag(s.code, 2);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(SignFlag(0x8148, 2), 1);

    // Values from 0 to 9 name a sign group rather than a code. This call turns on all 39 signs of
    // group 9.
    ASSERT_EQ(PLSetReadSign(9, 1), PL_OK);
    on = 0;
    for (const SignEntry& s : kSigns) on += SignFlag(s.code);
    EXPECT_EQ(on, 39);
    int group = -1;
    ASSERT_EQ(PLGetReadSign(9, &group), PL_OK);
    EXPECT_EQ(group, 1);
    // Once one sign of group 9 is off on channel 0, the group reads 0 there, while channel 1 still
    // reads 1.
    ASSERT_EQ(PLSetReadSignEx(0x8149, 0, 0), PL_OK);  // ！ off on channel 0 only
    ASSERT_EQ(PLGetReadSign(9, &group), PL_OK);
    EXPECT_EQ(group, 0);
    ASSERT_EQ(PLGetReadSignEx(9, &group, 1), PL_OK);
    EXPECT_EQ(group, 1);
}

TEST_F(Params, ReadSignArgumentsAndCodesOutsideTheTable) {
    int value = 0;
    // The code 0x8140 is inside the accepted code range but has no table entry. Setting it is
    // rejected, and getting it reports the sign as not found.
    EXPECT_EQ(PLSetReadSign(0x8140, 1), PL_ERR_SETTING_REJECTED);
    EXPECT_EQ(PLGetReadSign(0x8140, &value), PL_ERR_SIGN_NOT_FOUND);
    // The bad values are 10 (one past the last group), 0x813F and 0xFCFD (just below and just
    // above the accepted codes) and -1.
    for (int bad : {10, 0x813F, 0xFCFD, -1}) {
        EXPECT_EQ(PLSetReadSign(bad, 1), PL_ERR_ARGUMENT) << bad;
        EXPECT_EQ(PLGetReadSign(bad, &value), PL_ERR_ARGUMENT) << bad;
    }
    // A flag may only be 0 or 1.
    EXPECT_EQ(PLSetReadSign(0x8148, 2), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLGetReadSign(0x8148, nullptr), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetReadSignEx(0x8148, 1, kChannels), PL_ERR_ARGUMENT);
}

TEST_F(Params, Delimiters) {
    const int defaults[8] = {1, 0, 1, 1, 0, 0, 0, 0};
    // There are eight delimiters, numbered 0 to 7. Number 8 is refused further down.
    for (int i = 0; i < 8; ++i) {
        int value = -1;
        ASSERT_EQ(PLGetDelimiter(i, &value), PL_OK);
        EXPECT_EQ(value, defaults[i]) << i;
    }
    ASSERT_EQ(PLSetDelimiterEx(4, 1, 2), PL_OK);
    int value = 0;
    ASSERT_EQ(PLGetDelimiterEx(4, &value, 2), PL_OK);
    EXPECT_EQ(value, 1);
    // The change was made on channel 2 only, so channel 0 keeps its default of 0.
    ASSERT_EQ(PLGetDelimiter(4, &value), PL_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(PLSetDelimiter(8, 1), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetDelimiter(0, 2), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLGetDelimiterEx(0, &value, kChannels), PL_ERR_ARGUMENT);
}

TEST_F(Params, LevelTables) {
    int value = 0;
    ASSERT_EQ(PLGetEndPauseParam(9, &value), PL_OK);
    EXPECT_EQ(value, 2500);
    // 20001 is one over the largest value accepted, as the 20000 on the next lines shows.
    EXPECT_EQ(PLSetEndPauseParam(4, 20001), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetCmdPauseParam(10, 100), PL_ERR_ARGUMENT);
    ASSERT_EQ(PLSetCmdPauseParam(0, 20000), PL_OK);
    ASSERT_EQ(PLGetCmdPauseParam(0, &value), PL_OK);
    EXPECT_EQ(value, 20000);
    // End-pause level 0 stays at 100 after command-pause level 0 was set to 20000, so the two
    // tables are separate.
    ASSERT_EQ(PLGetEndPauseParam(0, &value), PL_OK);
    EXPECT_EQ(value, 100);  // the two pause tables are separate
    // This puts command-pause level 0 back to 100, the same value as end-pause level 0.
    ASSERT_EQ(PLSetCmdPauseParam(0, 100), PL_OK);

    int delay = 0, ratio = 0;
    ASSERT_EQ(PLGetEffectParam(2, &delay, &ratio), PL_OK);
    EXPECT_EQ(delay, 20);
    EXPECT_EQ(ratio, 80);
    // Only effect levels 1 and 2 can be set, since 0 and 3 are refused. A delay of 0 or 191 is
    // refused, and so is a ratio of 101.
    EXPECT_EQ(PLSetEffectParam(1, 0, 50), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetEffectParam(1, 191, 50), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetEffectParam(3, 100, 50), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetEffectParam(1, 120, 101), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLGetEffectParam(0, &delay, &ratio), PL_ERR_ARGUMENT);

    // The values 151 and -21 fall just outside the range tried here, and 150 is its top.
    EXPECT_EQ(PLSetSpeedParam(3, 151), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSetSpeedParam(3, -21), PL_ERR_ARGUMENT);
    ASSERT_EQ(PLSetSpeedParam(3, 150), PL_OK);
    ASSERT_EQ(PLGetSpeedParam(3, &value), PL_OK);
    EXPECT_EQ(value, 150);
}

TEST_F(Params, SettingsFileValues) {
    // Speed=fast gives 0, Pitch=12 falls back to the default 5, and "7 loud" keeps its leading 7.
    StartWithSettings(
        "Speed=fast\n"     // no leading number: 0
        "Pitch=12\n"       // out of range: default 5
        "Volume=7 loud\n"  // leading number
        "ReadSign9=1\n"
        "ReadSignStr=\x81\x99\x81\x9A\x81\n"  // ☆ and ★; the odd byte is ignored
        "Delimiter1=1\n"
        "Furigana2=0\n"  // answers the Furigana lookup too: "=0" reads as 0
        "Furigana=1\n");
    // The master block of the last channel is read directly, so the values stored from the
    // settings file are checked without going through any getter.
    const ParamBlock& block = Engine().master[kChannels - 1];
    EXPECT_EQ(block.value[kSpeed], 0);
    EXPECT_EQ(block.value[kPitch], 5);
    EXPECT_EQ(block.value[kVolume], 7);
    // 0x8141 is switched on by ReadSign9=1.
    EXPECT_EQ(block.value[kReadSignFirst + FindSign(0x8141)], 1);
    EXPECT_EQ(block.value[kReadSignFirst + FindSign(0x8199)], 1);
    EXPECT_EQ(block.value[kReadSignFirst + FindSign(0x819A)], 1);
    // 0x819B sits beside the two listed signs and stays off.
    EXPECT_EQ(block.value[kReadSignFirst + FindSign(0x819B)], 0);
    EXPECT_EQ(block.value[kDelimiterFirst + 1], 1);
    // Furigana2=0 also answers the Furigana lookup, so the later Furigana=1 has no effect and both
    // values are 0.
    EXPECT_EQ(block.value[kFurigana], 0);
    EXPECT_EQ(block.value[kFurigana2], 0);
}

}  // namespace
}  // namespace pelorin
