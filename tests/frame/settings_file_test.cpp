#include "frame/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "support/temp_folder.h"

namespace pelorin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// A settings file that exercises every rule of the reader.  The Pelorin
// section appears twice; lines before the first section belong to the empty
// section; line ends mix LF and CRLF.
const std::string kSettings =
    "Outside=before any section\n"
    "[pelorin]\n"
    "DicPath=wrong letter case\n"
    "[Other]\n"
    "Speed=9\n"
    "[Pelorin]\r\n"
    "Furigana2=1\r\n"
    "Furigana=0\r\n"
    "Speed=3\r\n"
    "Speed=7\n"
    "Long=abcdefghij\n"
    "Long=fits\n"
    "Volume:5\n"
    "Bare\n"
    "Path=C:\\data=x \n"
    "[Broken\n"
    "Pitch=4\n"
    "[Pelorin] trailing text\n"
    "Kind=2\n"
    "Outside=inside\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    std::size_t destSize;
    const char* expected;
};

TEST(LookupSettingTest, FollowsTheReaderRules) {
    const LookupCase cases[] = {
        // A longer key that begins with the wanted key answers it when it comes first.
        {"Pelorin", "Furigana", "d", 64, "=1"},
        // Section names compare byte for byte: [pelorin] is another section.
        {"Pelorin", "DicPath", "default", 64, "default"},
        // CR is cut off, and the first matching line wins.
        {"Pelorin", "Speed", "5", 64, "3"},
        {"Other", "Speed", "5", 64, "9"},
        // A value that does not fit keeps the default and still ends the lookup.
        {"Pelorin", "Long", "dflt", 8, "dflt"},
        {"Pelorin", "Long", "dflt", 11, "abcdefghij"},
        // A default that does not fit leaves an empty destination.
        {"Pelorin", "Missing", "too long default", 8, ""},
        {"Pelorin", "Missing", "kept", 8, "kept"},
        // Any one character separates key and value; the rest is kept whole.
        {"Pelorin", "Volume", "", 64, "5"},
        {"Pelorin", "Path", "", 64, "C:\\data=x "},
        // A line holding only the key gives an empty value.
        {"Pelorin", "Bare", "d", 64, ""},
        // A section line without "]" names the rest of the line.
        {"Broken", "Pitch", "", 64, "4"},
        {"Pelorin", "Pitch", "none", 64, "none"},
        // "[Pelorin] trailing text" opens the Pelorin section again.
        {"Pelorin", "Kind", "0", 64, "2"},
        {"Pelorin", "Outside", "", 64, "inside"},
        // Lines before the first section line belong to the empty section.
        {"", "Outside", "", 64, "before any section"},
    };
    TempFolder folder;
    const std::string path = folder.File("settings.ini");
    WriteBytes(path, kSettings);
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        char dest[64];
        std::memset(dest, 'X', sizeof dest);
        LookupSetting(path.c_str(), c.section, c.key, c.defaultValue, dest, c.destSize);
        EXPECT_STREQ(dest, c.expected);
    }
}

TEST(LookupSettingTest, ReadsTheFileAfreshAndKeepsTheDefaultWithoutAFile) {
    TempFolder folder;
    const std::string path = folder.File("settings.ini");
    char dest[16];

    LookupSetting(path.c_str(), "Pelorin", "Speed", "5", dest, sizeof dest);
    EXPECT_STREQ(dest, "5");

    WriteBytes(path, "[Pelorin]\nSpeed=1\n");
    LookupSetting(path.c_str(), "Pelorin", "Speed", "5", dest, sizeof dest);
    EXPECT_STREQ(dest, "1");

    WriteBytes(path, "[Pelorin]\nSpeed=2\n");
    LookupSetting(path.c_str(), "Pelorin", "Speed", "5", dest, sizeof dest);
    EXPECT_STREQ(dest, "2");
}

TEST(LookupSettingTest, ReadsLongLinesInPiecesOf1023Bytes) {
    // The first piece of the long line ends after 1023 bytes; the rest is read
    // as a line of its own and so can match a key.
    const std::string longLine = "Pad=" + std::string(1019, 'x') + "Cut=yes\n";
    TempFolder folder;
    const std::string path = folder.File("settings.ini");
    WriteBytes(path, "[Pelorin]\n" + longLine);
    char dest[16];
    LookupSetting(path.c_str(), "Pelorin", "Cut", "no", dest, sizeof dest);
    EXPECT_STREQ(dest, "yes");
}

TEST(LeadingNumberTest, ReadsTheLeadingDecimalNumber) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"  12", 12},
        {"\t5", 5},
        {"3abc", 3},
        {"=1", 0},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"1 2", 1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(LeadingNumber(nullptr), 0);
}

}  // namespace
}  // namespace pelorin
