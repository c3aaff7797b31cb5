// The Windows side of the mouse reader without a display: UTF-16 to the ANSI
// code page, UI Automation values to description values, and settings
// records read from a mailslot.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "mouse_reader/ansi_convert.h"
#include "mouse_reader/settings_reader.h"
#include "mouse_reader/uia_element.h"

namespace kanavo::mouse {
namespace {

TEST(ToAnsi, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        std::wstring text;
        std::string expected;
    };
    const Case cases[] = {
        {L"", ""},
        {L"OK", "OK"},
        {L"\u4FDD\u5B58", "\x95\xDB\x91\xB6"},               // 保存
        {L"\uFF8A\uFF9F", "\xCA\xDF"},                       // half-width パ
        {L"A\u2713B", "A?B"},                                // check mark
        {L"caf\u00E9", "caf?"},                              // no look-alike "e"
        {L"\U0001F600!", "\?\?!"},                           // one "?" per UTF-16 unit
        {std::wstring(L"a\xD800") + L"b", "a?b"},            // lone surrogate
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},  // zeros are kept
    };
    // Code page 932 is passed explicitly, so the results do not depend on the system's ANSI code
    // page.
    for (const Case& c : cases) EXPECT_EQ(ToAnsi(c.text, 932), c.expected) << c.expected;
}

TEST(ToAnsi, BstrByItsStoredLength) {
    // SysAllocStringLen keeps the embedded zero; BstrToAnsi converts all 3 stored characters.
    BSTR text = SysAllocStringLen(L"x\0y", 3);
    EXPECT_EQ(BstrToAnsi(text, 932), std::string("x\0y", 3));
    SysFreeString(text);
    EXPECT_EQ(BstrToAnsi(nullptr, 932), "");
}

TEST(FromVariant, TheValueTypesADescriptionReads) {
    VARIANT value;
    VariantInit(&value);
    // VariantInit leaves VT_EMPTY, which maps to monostate.
    EXPECT_EQ(FromVariant(value), PropertyValue(std::monostate()));

    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"abc");
    EXPECT_EQ(FromVariant(value), PropertyValue(std::string("abc")));
    BSTR held = value.bstrVal;
    value.vt = VT_BSTR | VT_BYREF;
    // With VT_BYREF the string is read through pbstrVal.
    value.pbstrVal = &held;
    EXPECT_EQ(FromVariant(value), PropertyValue(std::string("abc")));
    value.pbstrVal = nullptr;
    // A null pbstrVal gives an empty string, not monostate.
    EXPECT_EQ(FromVariant(value), PropertyValue(std::string()));
    SysFreeString(held);

    value.vt = VT_I4;
    value.lVal = -5;
    EXPECT_EQ(FromVariant(value), PropertyValue(int32_t{-5}));
    value.vt = VT_UI4;
    value.ulVal = 0x00800010;
    // An unsigned value is carried as int32 with the same bits.
    EXPECT_EQ(FromVariant(value), PropertyValue(int32_t{0x00800010}));

    // Only VARIANT_TRUE (-1) is true.
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    EXPECT_EQ(FromVariant(value), PropertyValue(true));
    value.boolVal = 1;
    EXPECT_EQ(FromVariant(value), PropertyValue(false));

    value.vt = VT_R8;
    value.dblVal = 1.0;
    // A type with no mapping gives monostate.
    EXPECT_EQ(FromVariant(value), PropertyValue(std::monostate()));
}

// A mailslot of the test's own, with a writer, and the state it feeds.
class Mailslot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at once from sharing a slot.
        const std::string name = "\\\\.\\mailslot\\KanavoMCTest" + std::to_string(GetCurrentProcessId());
        // Any message size, and a read timeout of 0, so reading an empty slot returns at once.
        slot_ = CreateMailslotA(name.c_str(), 0, 0, nullptr);
        ASSERT_NE(slot_, INVALID_HANDLE_VALUE);
        writer_ = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(writer_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        if (writer_ != INVALID_HANDLE_VALUE) CloseHandle(writer_);
        if (slot_ != INVALID_HANDLE_VALUE) CloseHandle(slot_);
    }
    void Write(const std::string& bytes) {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(writer_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    static std::string Record(int32_t follow, int32_t sayTypes, int32_t highlight) {
        // Bytes 0 to 3 stay 0x7F, a first field that ParseSettingsRecord does not read. follow =
        // -1 fills bytes 4 to 7 with 0xFF.
        std::string bytes(16, '\x7F');
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<char>(follow >> (8 * i));
            bytes[8 + i] = static_cast<char>(sayTypes >> (8 * i));
            bytes[12 + i] = static_cast<char>(highlight >> (8 * i));
        }
        return bytes;
    }
    bool Empty() const {
        DWORD next = 0;
        // The slot is empty when no next message size is reported.
        return GetMailslotInfo(slot_, nullptr, &next, nullptr, nullptr) && next == MAILSLOT_NO_MESSAGE;
    }

    HANDLE slot_ = INVALID_HANDLE_VALUE;
    HANDLE writer_ = INVALID_HANDLE_VALUE;
    // The default settings are follow 1, sayTypes 1 and highlight 0, as the dropped-message test
    // reads them unchanged.
    ProgramState state_;
};

TEST_F(Mailslot, OneRecordPerNotification) {
    EXPECT_EQ(ReadSettings(slot_, state_), 0);
    Write(Record(0, 0, 1));
    Write(Record(1, -1, 0));
    // One call takes one record; the second waits for the next call.
    EXPECT_EQ(ReadSettings(slot_, state_), 1);
    EXPECT_EQ(state_.LoadSettings().followPointer, 0);
    EXPECT_EQ(state_.LoadSettings().sayTypes, 0);
    EXPECT_EQ(state_.LoadSettings().highlight, 1);
    EXPECT_EQ(ReadSettings(slot_, state_), 1);
    EXPECT_EQ(state_.LoadSettings().followPointer, 1);
    EXPECT_EQ(state_.LoadSettings().sayTypes, -1);
    EXPECT_EQ(state_.LoadSettings().highlight, 0);
    // 0 once the slot is empty again.
    EXPECT_EQ(ReadSettings(slot_, state_), 0);
}

TEST_F(Mailslot, MessagesOfOtherSizesAreDropped) {
    Write(std::string(15, '\x01'));
    // A 15-byte message is read and dropped, so the call returns 1 while the settings stay the
    // defaults.
    EXPECT_EQ(ReadSettings(slot_, state_), 1);
    EXPECT_TRUE(Empty());
    EXPECT_EQ(state_.LoadSettings().followPointer, 1);
    EXPECT_EQ(state_.LoadSettings().sayTypes, 1);
    EXPECT_EQ(state_.LoadSettings().highlight, 0);

    // Stray messages ahead of a record do not hold it back.
    Write(std::string(17, '\x01'));
    Write(std::string(1, '\x01'));
    Write(Record(0, 1, 1));
    // One call drops both strays and applies the record behind them, leaving the slot empty.
    EXPECT_EQ(ReadSettings(slot_, state_), 1);
    EXPECT_TRUE(Empty());
    EXPECT_EQ(state_.LoadSettings().followPointer, 0);
    EXPECT_EQ(state_.LoadSettings().highlight, 1);
}

// The resources of KanavoMC.exe (beside this test), read from the file.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH];
        std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
        folder.resize(folder.find_last_of(L'\\') + 1);
        // Loaded as a data file, so its resources can be read without running any of its code.
        module_ = LoadLibraryExW((folder + L"KanavoMC.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    std::string Resource(const wchar_t* type, int id) {
        HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        // A missing resource gives an empty string, so the size assertions fail instead of reading
        // past the end.
        if (found == nullptr) return {};
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(bytes, SizeofResource(module_, found));
    }
    static uint32_t At(const std::string& bytes, size_t offset, size_t size) {
        // Reads size bytes little-endian from offset.
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
        return value;
    }

    HMODULE module_ = nullptr;
};

// Dialog 129: an extended template whose header gives the style, the number
// of controls and the size in dialog units.
TEST_F(ProgramResources, Dialog129) {
    const std::string dialog = Resource(MAKEINTRESOURCEW(5), 129);  // RT_DIALOG
    // The header fields read run up to offset 26: style at 12, the control count at 16, then x, y,
    // cx and cy at 18, 20, 22 and 24.
    ASSERT_GE(dialog.size(), 26u);
    EXPECT_EQ(At(dialog, 0, 2), 1u);            // version
    EXPECT_EQ(At(dialog, 2, 2), 0xFFFFu);       // extended template
    EXPECT_EQ(At(dialog, 12, 4), 0x80CA08C8u);  // style
    EXPECT_EQ(At(dialog, 16, 2), 1u);           // one control
    EXPECT_EQ(At(dialog, 22, 2), 277u);
    EXPECT_EQ(At(dialog, 24, 2), 28u);
}

TEST_F(ProgramResources, ManifestAsksForUiAccessAndDpiAwareness) {
    const std::string manifest = Resource(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST, the process manifest
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"true\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
}

TEST(ReadSettings, NoMailslot) {
    ProgramState state;
    // An invalid handle gives 0.
    EXPECT_EQ(ReadSettings(INVALID_HANDLE_VALUE, state), 0);
}

}  // namespace
}  // namespace kanavo::mouse
