// The files the builder writes, read back by the synthesis engine itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "builder.h"
#include "common/scramble.h"
#include "models.h"
#include "pitch_model.h"
#include "synthesis/synthesis.h"
#include "synthesis/voice_data.h"
#include "synthesis/voice_streams.h"
#include "synthetic_recording.h"
#include "units.h"
#include "voice_files.h"
#include "voice_reader.h"

namespace pelorin::voicebuild {
namespace {

namespace engine = pelorin::synthesis;
using testing::MakeRecording;
using testing::Phone;

// Four breath groups split by 200 ms pauses, with silence at both ends.
std::vector<Phone> Phones() {
    return {{"sil", 100}, {"k", 60},  {"a", 120},   {"i", 120}, {"pau", 200}, {"a", 100},  {"cl", 80},
            {"t", 50},    {"a", 120}, {"pau", 200}, {"k", 60},  {"I", 60},    {"t", 50},   {"a", 120},
            {"pau", 200}, {"a", 100}, {"N", 90},    {"k", 60},  {"a", 120},   {"sil", 100}};
}

// A voice built from one synthetic recording and loaded into the engine.
struct LoadedVoice {
    std::vector<Recording> recordings;
    std::vector<Unit> units;
    JoinCosts joins;
    VoiceImages images;
    std::FILE* wave = nullptr;
    std::FILE* join = nullptr;
    // 2^18 four-byte words make 2^20 bytes, the size passed to BuildUnitIndex.
    std::unique_ptr<std::uint32_t[]> area{new std::uint32_t[1 << 18]};

    // Steps run in order: marks, unit cutting, aliases, then limiting and ordering. Join costs are
    // computed from that final list, and the unit images are built from both.
    LoadedVoice() {
        recordings.push_back(MakeRecording(Phones()));
        for (const Recording& rec : recordings) {
            std::vector<int> marks = PlacePitchMarks(
                rec.samples, rec.rate, [&](int s) { return rec.VoicedAt(s) ? rec.PitchAt(s) : 0.0f; }, 110);
            CutUnits(rec, 0, marks, &units);
        }
        AddAliases(&units);
        // At most 12 units are kept for each key and type.
        LimitAndOrder(&units, 12);
        joins = BuildJoinCosts(units);
        const float base = FitBasePitch(recordings);
        std::string error;
        EXPECT_TRUE(BuildUnitImages(FitHeader(recordings, base), 22050, units, joins, DefaultSelectionSettings(),
                                    &images, &error))
            << error;
        images.files[kVoiceDurationFile] = FitDurationModel(recordings);
        images.files[kVoicePitchFile] = PitchModelImage(FitPitchModel(recordings, recordings, base));
        // The engine reads waveforms and join costs from files, so these two images are written to
        // temporary files.
        wave = Open(images.files[kVoiceWaveformFile]);
        join = Open(images.files[kVoiceJoinCostFile]);
    }
    // Unloads the engine's voice first, then closes the temporary files that were passed to it.
    ~LoadedVoice() {
        engine::UnloadVoice();
        if (wave) std::fclose(wave);
        if (join) std::fclose(join);
    }

    static std::FILE* Open(const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Rewinding puts the file back at its first byte before the engine reads it.
        std::rewind(f);
        return f;
    }

    // The header and both models are loaded first, and the unit index is built only if that
    // returned 0. The first nonzero code is passed back.
    int Load() {
        const auto& f = images.files;
        int rc = engine::LoadVoice(f[kVoiceHeaderFile].data(), f[kVoiceHeaderFile].size(),
                                   static_cast<int>(f[kVoiceDurationFile].size()), f[kVoiceDurationFile].data(),
                                   f[kVoicePitchFile].data(), f[kVoicePitchFile].size(), 2);
        if (rc != 0) return rc;
        return engine::BuildUnitIndex(area.get(), 1 << 20, f[kVoiceFeatureFile].data(), f[kVoiceFeatureFile].size(),
                                      wave, join);
    }
};

TEST(VoiceFiles, EngineReadsUnitsFeaturesAndMaskedWaveforms) {
    LoadedVoice v;
    ASSERT_EQ(v.Load(), 0);
    // This counts runs of equal key and type, which equals the number of groups only because
    // LimitAndOrder keeps each group contiguous.
    std::size_t groups = 0;
    for (std::size_t i = 0; i < v.units.size(); ++i)
        if (i == 0 || v.units[i].key != v.units[i - 1].key || v.units[i].type != v.units[i - 1].type) ++groups;
    EXPECT_EQ(engine::UnitIndexSize(), DerivedTableSize(v.units.size(), groups));

    // Each group is looked up by its first unit's key and type. The engine's entries must follow
    // the builder's order, since each unit's global number must equal its position in v.units.
    std::size_t global = 0;
    while (global < v.units.size()) {
        const Unit& first = v.units[global];
        const engine::UnitGroup* group = engine::voice::FindGroup(first.key, first.type);
        ASSERT_NE(group, nullptr) << first.key << "/" << first.type;
        const engine::UnitEntry* entries = engine::voice::GroupEntries(*group);
        for (int k = 0; k < group->count; ++k, ++global) {
            const Unit& mine = v.units[global];
            engine::UnitView u = engine::voice::Unit(entries[k]);
            EXPECT_EQ(u.globalNumber, global);
            EXPECT_EQ(u.SampleCount(), static_cast<int>(mine.wave->size()));
            EXPECT_EQ(u.segStart, mine.segStart);
            EXPECT_EQ(u.segEnd, mine.segEnd);
            EXPECT_EQ(u.storedLength, mine.storedLength);
            ASSERT_EQ(u.markCount, mine.marks.size());
            for (int m = 0; m < u.markCount; ++m) EXPECT_EQ(u.Mark(m), mine.marks[static_cast<std::size_t>(m)]);

            engine::UnitFeatures f = engine::voice::Features(static_cast<int>(global));
            for (int p = 0; p < 3; ++p) EXPECT_EQ(f.pitch[p], mine.features.pitch[p]);
            EXPECT_EQ(f.duration[0], mine.features.duration[0]);
            EXPECT_EQ(f.duration[1], mine.features.duration[1]);
            EXPECT_EQ(0, std::memcmp(f.left, mine.features.left, 8));
            EXPECT_EQ(0, std::memcmp(f.right, mine.features.right, 8));

            // Stored masked, read back clear.
            const std::uint8_t* raw = engine::voice::ReadWaveform(u);
            ASSERT_NE(raw, nullptr);
            for (int s = 0; s < u.SampleCount(); ++s) {
                const std::uint16_t stored = static_cast<std::uint16_t>(raw[2 * s] | (raw[2 * s + 1] << 8));
                ASSERT_EQ(stored,
                          static_cast<std::uint16_t>((*mine.wave)[static_cast<std::size_t>(s)] ^ kWaveformMask));
                ASSERT_EQ(engine::voice::WaveSample(raw, u.SampleCount(), s),
                          (*mine.wave)[static_cast<std::size_t>(s)]);
            }
        }
    }
}

TEST(VoiceFiles, JoinCostsReadBackAndRecordedNeighboursJoinFreely) {
    LoadedVoice v;
    ASSERT_EQ(v.Load(), 0);
    ASSERT_FALSE(v.joins.directory.empty());
    for (const JoinMatrix& m : v.joins.directory) {
        ASSERT_TRUE(engine::voice::SelectJoinMatrix(m.prevKey, m.prevType, m.key, m.type));
        // Matrices are stored column by column. With 3 rows, the cost at row 1, column 2 is byte
        // offset + 2*3 + 1 = offset + 7.
        for (int column = 0; column < m.columns; ++column)
            for (int row = 0; row < m.rows; ++row)
                EXPECT_EQ(engine::voice::ReadJoinCost(row, column),
                          v.joins.bytes[m.offset + static_cast<std::size_t>(column * m.rows + row)]);
    }
    // ｶ and the a-i unit were cut at the same sample: joining them costs nothing.
    ASSERT_TRUE(engine::voice::SelectJoinMatrix(6, 32, 1002, 51));
    EXPECT_EQ(engine::voice::ReadJoinCost(0, 0), 0);
    // Matrices are looked up by ordered pair, so the reverse order finds none.
    EXPECT_FALSE(engine::voice::SelectJoinMatrix(1002, 51, 6, 32));
}

TEST(VoiceFiles, ModelsAndHeaderLoad) {
    LoadedVoice v;
    ASSERT_EQ(v.Load(), 0);
    namespace voice = engine::voice;
    EXPECT_EQ(voice::Rate(), 22050);
    // The synthetic recordings are pitched at 200 Hz throughout, which is the expected base pitch
    // at level 5.
    EXPECT_FLOAT_EQ(voice::BasePitch(5), 200.0f);
    EXPECT_LT(voice::BasePitch(4), voice::BasePitch(5));
    // Level 5 gives the 200 ms that every pause in Phones() lasts.
    EXPECT_EQ(voice::PauseMs(5), 200);
    EXPECT_EQ(voice::PauseMs(0), 0);
    // The vowel offset falls strictly as the level rises and is zero at level 5.
    for (int level = 1; level < 10; ++level) EXPECT_LT(voice::VowelOffsetMs(level), voice::VowelOffsetMs(level - 1));
    EXPECT_EQ(voice::VowelOffsetMs(5), 0);
    EXPECT_EQ(voice::LongVowelFor(6), 1);    // ｶｰ lengthens a
    EXPECT_EQ(voice::LongVowelFor(181), 3);  // devoiced ｼｭ keeps u
    EXPECT_EQ(voice::LongVowelFor(152), 6);  // ﾝｰ stays ﾝ
    EXPECT_EQ(voice::LongVowelFor(151), 0);

    // The plain mean of every a in the recording (no long vowels, too few for a slope).
    float base = 0;
    int coefficient = 0;
    ASSERT_TRUE(voice::FindDuration(0, 1 + 128, 0, &base, &coefficient));
    // The six a durations in Phones() sum to 680 ms, so the expected base is 680/6, about 113.3.
    EXPECT_NEAR(base, (120 + 100 + 120 + 120 + 100 + 120) / 6.0, 0.5);
    EXPECT_EQ(coefficient, 255);

    ASSERT_GT(voice::RuleCount(), 0);
    // A negative pattern index marks a rule left unlinked.
    for (int r = 0; r < voice::RuleCount(); ++r) EXPECT_GE(voice::Rule(r).pattern, 0) << "rule " << r << " unlinked";
}

// End to end, one group is parsed and synthesized into at least one block, with no engine error.
TEST(VoiceFiles, TinyVoiceSpeaks) {
    LoadedVoice v;
    ASSERT_EQ(v.Load(), 0);
    ASSERT_EQ(engine::SetEngineParam(5, 5), 0);
    int groups = 0;
    ASSERT_EQ(engine::ParseSymbols("\xB6\xB2.", &groups), 0);  // ｶｲ.
    ASSERT_EQ(groups, 1);
    int blocks = 0;
    EXPECT_EQ(engine::SynthesizeGroup(0, &blocks), 0);
    EXPECT_EQ(engine::EngineStatus(), 0);
    EXPECT_GT(blocks, 0);
}

// A rendering that sits above zero (as one HTS voice does) gives units
// without the offset: it is taken off before units are cut.
TEST(VoiceFiles, UnitsCarryNoOffsetOfTheRecordings) {
    std::vector<Recording> recordings = {MakeRecording(Phones())};
    for (std::int16_t& x : recordings[0].samples) x = static_cast<std::int16_t>(x + 400);
    // The offset does not change the pitch track, so the lowest pitch is still the synthetic 200
    // Hz.
    EXPECT_EQ(LowestPitch(recordings), 200.0f);
    // The offset is removed here, before MakeVoice cuts units from the samples.
    RemoveDcOffset(&recordings);
    VoiceImages images;
    std::string summary, error;
    ASSERT_TRUE(MakeVoice(recordings, ProsodySentences{}, 12, &images, &summary, &error)) << error;
    VoiceSummary voice;
    ASSERT_TRUE(ParseVoiceImages(images, &voice, &error)) << error;
    const std::vector<std::uint8_t>& wave = images.files[kVoiceWaveformFile];
    double sum = 0;
    long long count = 0;
    for (const IndexedUnit& u : voice.units) {
        for (int i = 0; i < u.samples; ++i) {
            const std::size_t at = u.waveOffset + 2 * static_cast<std::size_t>(i);
            // Each stored sample is read back in clear by undoing the mask. The mean must stay
            // below 20, far under the 400 that was added.
            sum += static_cast<std::int16_t>((wave[at] | wave[at + 1] << 8) ^ kWaveformMask);
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_LT(std::abs(sum / static_cast<double>(count)), 20.0);
}

TEST(VoiceFiles, NamesPerSpeakerKind) {
    struct Case {
        int kind;
        VoiceFile file;
        const char* name;
    };
    const Case cases[] = {{0, kVoiceHeaderFile, "plf22k.dat"},    {0, kVoiceWaveformFile, "plfswd.dat"},
                          {1, kVoiceJoinCostFile, "plmdiff.dat"}, {1, kVoicePitchFile, "plmf0.dat"},
                          {2, kVoiceHeaderFile, "pl2shn.dat"},    {2, kVoiceFeatureFile, "pl2ext.dat"},
                          {12, kVoiceDurationFile, "pl12dur.dat"}};
    for (const Case& c : cases) EXPECT_EQ(VoiceFileName(c.kind, c.file), c.name);
}

TEST(VoiceFiles, DurationModelIsSortedAndSized) {
    std::vector<Recording> recordings{MakeRecording(Phones())};
    std::vector<std::uint8_t> model = FitDurationModel(recordings);
    ASSERT_GE(model.size(), 16u);
    // The record count n is a little-endian 32-bit word at byte 0, and m is a 16-bit length at
    // byte 12. The file is a 16-byte header, then m bytes, then n records of 8 bytes each.
    const std::uint32_t n =
        model[0] | (model[1] << 8) | (model[2] << 16) | (static_cast<std::uint32_t>(model[3]) << 24);
    const std::uint32_t m = model[12] | (model[13] << 8);
    ASSERT_EQ(model.size(), 16 + m + 8 * n);
    for (std::uint32_t i = 1; i < n; ++i) {
        const std::uint8_t* a = &model[16 + m + 8 * (i - 1)];
        const std::uint8_t* b = a + 8;
        // The first three bytes must rise strictly from record to record, so the records are
        // sorted with no repeated prefix.
        EXPECT_LT(std::memcmp(a, b, 3), 0) << "record " << i;
    }
}

TEST(VoiceFiles, TooManyUnitsAreRefused) {
    Unit u;
    u.key = 1;
    u.type = kTypeVowel;
    u.wave = std::make_shared<std::vector<std::int16_t>>(10, 0);
    u.marks = {5};
    // 32768 units must be refused, and the error must say why.
    std::vector<Unit> units(32768, u);
    VoiceImages images;
    std::string error;
    EXPECT_FALSE(
        BuildUnitImages(VoiceHeader{}, 22050, units, JoinCosts{}, DefaultSelectionSettings(), &images, &error));
    EXPECT_NE(error.find("too many units"), std::string::npos);
}

TEST(VoiceFiles, WrittenFilesReadBack) {
    LoadedVoice v;
    std::string folder = ::testing::TempDir(), error;
    // File paths are made by appending names, so the folder needs a trailing slash.
    if (folder.back() != '/') folder += '/';
    // The files are written for speaker kind 7, so the header is named pl7shn.dat, as in the
    // pattern checked by NamesPerSpeakerKind.
    ASSERT_TRUE(WriteVoiceFiles(folder, 7, v.images, &error)) << error;
    VoiceSummary summary;
    ASSERT_TRUE(ReadVoice(folder, 7, &summary, &error)) << error;
    EXPECT_EQ(summary.rate, 22050);
    EXPECT_EQ(summary.units.size(), v.units.size());
    EXPECT_EQ(summary.joinMatrices, static_cast<int>(v.joins.directory.size()));
    // The header on disk is scrambled: its tag does not read in clear.
    std::FILE* f = std::fopen((folder + "pl7shn.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char tag[12];
    ASSERT_EQ(std::fread(tag, 1, 12, f), 12u);
    std::fclose(f);
    EXPECT_NE(std::string(tag, 12), "PelorinVoice");
    // Applying ScrambleBytes to the 12 stored bytes restores the clear tag.
    ScrambleBytes(tag, 12);
    EXPECT_EQ(std::string(tag, 12), "PelorinVoice");
}

}  // namespace
}  // namespace pelorin::voicebuild
