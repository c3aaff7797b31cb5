// Saving never loses the dictionary: a save that fails on the way (a full
// disk, a name that cannot be taken, a file in the way, a read-only folder)
// returns 503 with the previous files in place and the words still open, and
// the files a crash leaves behind are put back in order before the next open.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pelorin.h"
#include "support/dictionary_folder.h"
#include "support/sjis.h"
#include "userdic/dictionary_files.h"
#include "userdic/dictionary_operations.h"
#include "userdic/file_access.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace pelorin::userdic {
namespace {

using testing::Sjis;

// The standard file access, failing the n-th call of one operation.  A
// failing write first puts half of its bytes on disk, as a full disk does.
class FailingFiles final : public FileAccess {
public:
    enum class Operation { kWrite, kRead, kRename };

    FailingFiles(Operation operation, int nth) : operation_(operation), nth_(nth) {}

    bool Exists(const std::string& path) override { return base_.Exists(path); }
    bool ReadWhole(const std::string& path, std::string* bytes) override {
        if (Fails(Operation::kRead)) return false;
        return base_.ReadWhole(path, bytes);
    }
    bool WriteWhole(const std::string& path, const void* data, std::size_t size) override {
        if (Fails(Operation::kWrite)) {
            base_.WriteWhole(path, data, size / 2);
            return false;
        }
        return base_.WriteWhole(path, data, size);
    }
    bool Rename(const std::string& from, const std::string& to) override {
        if (Fails(Operation::kRename)) return false;
        return base_.Rename(from, to);
    }
    bool Remove(const std::string& path) override { return base_.Remove(path); }

private:
    bool Fails(Operation operation) { return operation == operation_ && ++calls_ == nth_; }

    FileAccess& base_ = StandardFileAccess();
    Operation operation_;
    int nth_;
    int calls_ = 0;
};

class FileAccessInstalled {
public:
    explicit FileAccessInstalled(FileAccess* files) { SetFileAccess(files); }
    ~FileAccessInstalled() { SetFileAccess(nullptr); }
};

int Register(const char* headword, const char* reading) {
    return PLDicRegWord(Sjis(headword).c_str(), Sjis(reading).c_str(), 0, 0);
}

// A saved dictionary of one word, opened again with a second word registered.
class SavedDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.CreateEmpty();
        ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
        ASSERT_EQ(Register("東京", "トーキョー"), PL_OK);
        ASSERT_EQ(PLDicClose(1), PL_OK);
        source_ = folder_.ReadPlain("pldicusr.src");
        image_ = folder_.ReadPlain("pldicusr.dat");
        ASSERT_FALSE(image_.empty());
        ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
        ASSERT_EQ(Register("大阪", "オーサカ"), PL_OK);
    }
    void TearDown() override { PLDicClose(0); }

    // The previous pair is there as it was, and nothing else.
    void ExpectPreviousFiles(const char* name) {
        EXPECT_EQ(folder_.Names(), (std::set<std::string>{"pldicusr.src", "pldicusr.dat"})) << name;
        EXPECT_EQ(folder_.ReadPlain("pldicusr.src"), source_) << name;
        EXPECT_EQ(folder_.ReadPlain("pldicusr.dat"), image_) << name;
    }
    int Count() {
        int count = -1;
        PLDicGetCount(&count);
        return count;
    }

    testing::DictionaryFolder folder_;
    std::string source_, image_;
};

TEST_F(SavedDictionary, AFailureAnywhereInTheSaveKeepsThePreviousFiles) {
    using Op = FailingFiles::Operation;
    struct Case {
        const char* name;
        Op operation;
        int nth;
        SaveStep step;
    };
    const Case table[] = {
        {"disk full writing the source", Op::kWrite, 1, SaveStep::kWriteSource},
        {"disk full writing the image", Op::kWrite, 2, SaveStep::kWriteImage},
        {"source not readable back", Op::kRead, 1, SaveStep::kReadBack},
        {"old source not set aside", Op::kRename, 1, SaveStep::kReplace},
        {"old image not set aside", Op::kRename, 2, SaveStep::kReplace},
        {"new source not taking its name", Op::kRename, 3, SaveStep::kReplace},
        {"new image not taking its name", Op::kRename, 4, SaveStep::kReplace},
    };
    for (const Case& c : table) {
        FailingFiles failing(c.operation, c.nth);
        {
            FileAccessInstalled installed(&failing);
            EXPECT_EQ(PLDicClose(1), PL_ERR_USERDIC_SAVE) << c.name;
        }
        EXPECT_EQ(LastDictionaryFailure().save.failedAt, c.step) << c.name;
        ExpectPreviousFiles(c.name);
        EXPECT_EQ(Count(), 2) << c.name;  // still open with both words
    }
    // Retried without the fault, the save goes through.
    ASSERT_EQ(PLDicClose(1), PL_OK);
    ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
    EXPECT_EQ(Count(), 2);
}

TEST_F(SavedDictionary, AFileInTheWayOfTheNewFilesFailsTheSave) {
    for (const char* name : {"pldicusr.src.new", "pldicusr.dat.new"}) {
        std::filesystem::create_directory(folder_.FilePath(name));
        folder_.WritePlain(std::string(name) + "/keep", "x");  // a folder that cannot be removed either
        EXPECT_EQ(PLDicClose(1), PL_ERR_USERDIC_SAVE) << name;
        EXPECT_EQ(folder_.ReadPlain("pldicusr.src"), source_) << name;
        EXPECT_EQ(folder_.ReadPlain("pldicusr.dat"), image_) << name;
        std::filesystem::remove_all(folder_.FilePath(name));
    }
    EXPECT_EQ(PLDicClose(1), PL_OK);
}

TEST_F(SavedDictionary, AReadOnlyFolderFailsTheSave) {
#if defined(_WIN32)
    GTEST_SKIP() << "folder permissions are not POSIX modes here";
#else
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    namespace fs = std::filesystem;
    fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(PLDicClose(1), PL_ERR_USERDIC_SAVE);
    fs::permissions(folder_.Path(), fs::perms::owner_all);
    ExpectPreviousFiles("read-only folder");
#endif
}

// The files a crash can leave at each step of a save, and what the next
// open finds: the previous pair until both new files were complete and the
// new source had taken its name, the new pair from then on.
TEST(InterruptedSave, RecoveryRestoresOneWholePair) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* step;
        Files left;
        Files found;
    };
    const Case table[] = {
        {"writing the new image",
         {{"pldicusr.src", "old src"},
          {"pldicusr.dat", "old dat"},
          {"pldicusr.src.new", "new src"},
          {"pldicusr.dat.new", "new d"}},
         {{"pldicusr.src", "old src"}, {"pldicusr.dat", "old dat"}}},
        {"old source set aside",
         {{"pldicusr.src.old", "old src"},
          {"pldicusr.dat", "old dat"},
          {"pldicusr.src.new", "new src"},
          {"pldicusr.dat.new", "new dat"}},
         {{"pldicusr.src", "old src"}, {"pldicusr.dat", "old dat"}}},
        {"both old files set aside",
         {{"pldicusr.src.old", "old src"},
          {"pldicusr.dat.old", "old dat"},
          {"pldicusr.src.new", "new src"},
          {"pldicusr.dat.new", "new dat"}},
         {{"pldicusr.src", "old src"}, {"pldicusr.dat", "old dat"}}},
        {"new source in place",
         {{"pldicusr.src", "new src"},
          {"pldicusr.src.old", "old src"},
          {"pldicusr.dat.old", "old dat"},
          {"pldicusr.dat.new", "new dat"}},
         {{"pldicusr.src", "new src"}, {"pldicusr.dat", "new dat"}}},
        {"both new files in place",
         {{"pldicusr.src", "new src"},
          {"pldicusr.dat", "new dat"},
          {"pldicusr.src.old", "old src"},
          {"pldicusr.dat.old", "old dat"}},
         {{"pldicusr.src", "new src"}, {"pldicusr.dat", "new dat"}}},
        {"first save, new source in place",
         {{"pldicusr.src", "new src"}, {"pldicusr.dat.new", "new dat"}},
         {{"pldicusr.src", "new src"}, {"pldicusr.dat", "new dat"}}},
        {"nothing to do", {{"pldicusr.src", "src"}}, {{"pldicusr.src", "src"}}},
    };
    for (const Case& c : table) {
        testing::DictionaryFolder folder;
        for (const auto& [name, text] : c.left) folder.WritePlain(name, text);
        RecoverInterruptedSave(StandardFileAccess(), FolderWithSeparator(folder.Path()));
        Files found;
        for (const std::string& name : folder.Names()) found[name] = folder.ReadPlain(name);
        EXPECT_EQ(found, c.found) << c.step;
    }
}

TEST(InterruptedSave, OpenPutsTheSourceBackBeforeReadingIt) {
    testing::DictionaryFolder folder;
    folder.WriteScrambled("pldicusr.src.old", "# u00000042\r\n");
    folder.WriteScrambled("pldicusr.src.new", "# u0000");  // the new source was being written
    ASSERT_EQ(PLDicOpen(folder.Path().c_str()), PL_OK);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"pldicusr.src"});
    EXPECT_EQ(PLDicClose(0), PL_OK);
}

TEST(DictionaryFiles, ATruncatedSourceFileIsRefusedAndLeftAlone) {
    testing::DictionaryFolder folder;
    folder.CreateEmpty();
    ASSERT_EQ(PLDicOpen(folder.Path().c_str()), PL_OK);
    ASSERT_EQ(Register("東京", "トーキョー"), PL_OK);
    ASSERT_EQ(Register("大阪", "オーサカ"), PL_OK);
    ASSERT_EQ(PLDicClose(1), PL_OK);
    const std::string whole = folder.ReadPlain("pldicusr.src");
    const std::string cut = whole.substr(0, whole.size() - 7);
    folder.WritePlain("pldicusr.src", cut);
    EXPECT_EQ(PLDicOpen(folder.Path().c_str()), PL_ERR_USERDIC_OPEN);
    EXPECT_EQ(folder.ReadPlain("pldicusr.src"), cut);
    int count = 0;
    EXPECT_EQ(PLDicGetCount(&count), PL_ERR_USERDIC_NOT_OPEN);
}

}  // namespace
}  // namespace pelorin::userdic
