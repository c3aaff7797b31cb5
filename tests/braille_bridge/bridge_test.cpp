// KanavoBraille.dll as a host built with the GNU compiler uses it: the members
// called as C++ members through the import library, the test vendor library
// installed in the vendor folder of the Wine prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/forwarding_cases.h"
#include "braille_bridge/test_vendor.h"
#include "braille_bridge/vendor_fixture.h"

namespace {

using namespace kanavo::braille::test;

// The members called as C++ code calls them.
struct DirectRoute {
    // Held by reference, so every forwarder runs on the fixture's own object and sees the loads
    // and unloads the test has made.
    CWrapperBraille& bridge;
    template <class MemberPointer, class Direct, class... Args>
    long Call(const char*, Direct direct, Args... args) {
        // This route ignores the name and member type and calls the lambda that KANAVO_FORWARD
        // built, so each member is reached by ordinary C++ member dispatch.
        return direct(bridge, args...);
    }
};

// Case-insensitive, as Windows compares paths.
bool SamePath(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// ----------------------------------------------------------------------------
// The object

TEST(BrailleObject, LayoutIsTheDocumentedOne) {
    // Thirty-two entries of 268 bytes take 8576 bytes, which leaves 312 bytes on 64-bit and 156
    // bytes on 32-bit: 39 pointer-sized slots either way.
    static_assert(sizeof(CWrapperBraille::DisplayEntry) == 268);
    EXPECT_EQ(sizeof(CWrapperBraille), sizeof(void*) == 8 ? 8888u : 8732u);
}

TEST(BrailleObject, ConstructionLeavesNoLibraryAndAnEmptyTable) {
    alignas(CWrapperBraille) unsigned char storage[sizeof(CWrapperBraille)];
    // Filling the storage with a non-zero pattern first means that any zero byte found afterwards
    // was written by the constructor.
    std::memset(storage, 0xCD, sizeof storage);
    CWrapperBraille* bridge = ::new (static_cast<void*>(storage)) CWrapperBraille;
    EXPECT_EQ(LibraryHandleOf(storage), nullptr);
    // Every byte is zero after construction, the display table as well as the library handle.
    EXPECT_EQ(std::vector<unsigned char>(storage, storage + sizeof storage),
              std::vector<unsigned char>(sizeof storage, 0));
    // Unloading with no library loaded still reports success.
    EXPECT_EQ(bridge->UnLoadPinCtrlDll(), 1);  // nothing to unload
    // The object was built by placement new, so it must be destroyed explicitly.
    bridge->~CWrapperBraille();
}

// A bridge with the test vendor installed and loaded, and a list of two
// displays read.
class LoadedBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // The list file goes into the scratch current folder before SetPinDisplayList reads it;
        // with it, display 0 has identifier 11 and display 1 has identifier 22.
        folder_.Write("Braille.ini", kForwardingListFile);
        ASSERT_EQ(bridge_.LoadPinCtrlDll(), 1);
        ASSERT_EQ(bridge_.SetPinDisplayList(), 1);
        // The call log is cleared after loading, so each test sees only the calls it makes itself.
        LoadedVendor::ResetCalls();
    }
    // Unloading here runs before the members are destroyed, so the library is freed while the
    // vendor is still installed.
    void TearDown() override { bridge_.UnLoadPinCtrlDll(); }

    ScratchCurrentFolder folder_;
    // Members are built in declaration order (folder, vendor, bridge), so the vendor is installed
    // before the bridge exists and is removed only after the bridge is gone.
    InstalledVendor vendor_{ShellProgramFiles()};
    CWrapperBraille bridge_;
};

TEST_F(LoadedBridge, CopyAssignmentCopiesEveryByteAndSharesTheLibrary) {
    auto* copy = new CWrapperBraille;
    // Assignment copies the table and the library handle byte for byte, so both objects now share
    // one loaded library.
    CWrapperBraille& returned = (*copy = bridge_);
    EXPECT_EQ(&returned, copy);
    EXPECT_EQ(std::memcmp(copy, &bridge_, sizeof bridge_), 0);
    LoadedVendor::ResetCalls();
    // The copy forwards through the shared handle, and exactly one call reaches the vendor.
    long result = copy->KN_PinCtrlGetID();
    ASSERT_EQ(LoadedVendor::Calls().size(), 1u);
    EXPECT_EQ(result, LoadedVendor::Calls()[0].result);
    // The library is still loaded after the delete, which shows that the destructor does not free
    // it; TearDown frees it through bridge_.
    delete copy;  // the destructor leaves the shared library loaded
    EXPECT_FALSE(LoadedVendor::Path().empty());
}

// ----------------------------------------------------------------------------
// Forwarding

TEST_F(LoadedBridge, EveryForwarderPassesItsArgumentsAndReturnsTheResult) {
    DirectRoute route{bridge_};
    ExpectEveryCallForwarded(route);
}

TEST_F(LoadedBridge, EnumComPortHandsTheCallersArrayToTheVendor) {
    long ports[4] = {};
    // The test vendor writes 1, 2, 3, 4 into the array it receives, so these values show that the
    // caller's own array was handed through.
    bridge_.KN_PinCtrlEnumComPort(ports, 4);
    EXPECT_EQ(std::vector<long>(ports, ports + 4), (std::vector<long>{1, 2, 3, 4}));
}

TEST_F(LoadedBridge, AnExceptionInsideTheVendorGivesMinusOne) {
    DirectRoute route{bridge_};
    // Both kinds of fault are tried; for each one, every forwarder must return -1 and then work
    // normally on the next call.
    for (VendorFault fault : {VendorFault::AccessViolation, VendorFault::CppException}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ExpectEveryFaultCaught(route, fault);
    }
}

TEST_F(LoadedBridge, WithoutALibraryForwardersRefuseAndEndIsZero) {
    // Both an explicitly unloaded object and one that never loaded a library must refuse: -1 from
    // every forwarder except KN_PinCtrlEnd, which returns 0.
    ASSERT_EQ(bridge_.UnLoadPinCtrlDll(), 1);
    DirectRoute route{bridge_};
    ExpectEveryCallRefusedUnloaded(route);

    CWrapperBraille fresh;
    DirectRoute freshRoute{fresh};
    ExpectEveryCallRefusedUnloaded(freshRoute);
}

struct InitCase {
    long displayIndex, port, baudIndex;
    // The first three fields are the arguments given to KN_PinCtrlInit; the last three are what
    // the vendor receives.
    long long identifier, vendorPort, baud;  // what PinCtrlInit receives
};

TEST_F(LoadedBridge, InitPassesTheDisplaysIdentifierThePortFromZeroAndTheSpeed) {
    // Port maps to port minus one, held at zero: 0 and 1 give 0, 2 gives 1, 9 gives 8 and -5 gives
    // 0. Speed indexes 0 to 9 select 9600 through 921600 baud.
    const InitCase cases[] = {
        {0, 0, 0, 11, 0, 9600},
        {1, 1, 1, 22, 0, 14400},
        {0, 2, 2, 11, 1, 19200},
        {1, -5, 3, 22, 0, 38400},
        {0, 9, 4, 11, 8, 56000},
        {0, 1, 5, 11, 0, 57600},
        {0, 1, 6, 11, 0, 115200},
        {0, 1, 7, 11, 0, 230400},
        {0, 1, 8, 11, 0, 460800},
        {0, 1, 9, 11, 0, 921600},
        // An entry the list left empty has identifier 0; the last entry is usable.
        {2, 1, 0, 0, 0, 9600},
        {31, 1, 0, 0, 0, 9600},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayIndex << " " << c.port << " " << c.baudIndex);
        LoadedVendor::ResetCalls();
        HWND__* window = ForwardingInputs::Window();
        // The third and fourth arguments, 7 and 8, pass through unchanged.
        long result = bridge_.KN_PinCtrlInit(window, c.displayIndex, 7, 8, c.port, c.baudIndex);
        std::vector<VendorCall> calls = LoadedVendor::Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(ArgumentsOf(calls[0]), (std::vector<long long>{ForwardingInputs::Address(window), c.identifier, 7, 8,
                                                                 c.vendorPort, c.baud}));
        EXPECT_EQ(result, calls[0].result);
    }
}

TEST_F(LoadedBridge, InitRefusesADisplayOrSpeedOutsideItsTableWithoutACall) {
    // A display index outside 0..31 or a speed index outside 0..9 returns -1 before any vendor
    // call is made, LONG_MAX and LONG_MIN included.
    const long cases[][2] = {{-1, 0}, {32, 0}, {LONG_MAX, 0}, {0, -1}, {0, 10}, {0, LONG_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1]);
        EXPECT_EQ(bridge_.KN_PinCtrlInit(nullptr, c[0], 0, 0, 1, c[1]), -1);
    }
    EXPECT_TRUE(LoadedVendor::Calls().empty());
}

// ----------------------------------------------------------------------------
// Loading the vendor library

class VendorLoading : public ::testing::Test {
protected:
    ScratchCurrentFolder folder_;
};

TEST_F(VendorLoading, LoadsFromTheVendorFolderWithOrWithoutTheMarkerFile) {
    InstalledVendor vendor(ShellProgramFiles());
    // The marker file in the current folder makes no difference: the library comes from the vendor
    // folder either way.
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker);
        if (marker) {
            folder_.Write("Kanavo.dat", "");
        }
        CWrapperBraille bridge;
        ASSERT_EQ(bridge.LoadPinCtrlDll(), 1);
        EXPECT_NE(LibraryHandleOf(&bridge), nullptr);
        EXPECT_TRUE(SamePath(LoadedVendor::Path(), vendor.path())) << LoadedVendor::Path();
        EXPECT_EQ(bridge.UnLoadPinCtrlDll(), 1);
        // Unloading clears the handle, and the vendor reports no loaded path once it has been
        // freed.
        EXPECT_EQ(LibraryHandleOf(&bridge), nullptr);
        EXPECT_EQ(LoadedVendor::Path(), "");
    }
}

TEST_F(VendorLoading, FallsBackToProgramFilesOnTheWindowsDrive) {
    // When both Program Files paths resolve to the same folder, the fallback cannot be told apart
    // from the first choice.
    if (SamePath(ShellProgramFiles(), ProgramFilesOnWindowsDrive())) {
        GTEST_SKIP() << "one Program Files folder in a " << 8 * sizeof(void*) << "-bit process";
    }
    InstalledVendor vendor(ProgramFilesOnWindowsDrive());
    CWrapperBraille bridge;
    ASSERT_EQ(bridge.LoadPinCtrlDll(), 1);
    EXPECT_TRUE(SamePath(LoadedVendor::Path(), vendor.path())) << LoadedVendor::Path();
    bridge.UnLoadPinCtrlDll();
}

// A folder put in front of the search path for the life of the object.
class SearchPathFolder {
public:
    explicit SearchPathFolder(const std::string& folder) : made_(folder) {
        // 32767 is the largest size a Windows environment variable can have, so the whole PATH
        // fits.
        char path[32767] = {};
        GetEnvironmentVariableA("PATH", path, sizeof path);
        previous_ = path;
        // The folder is put first on the search path, where a plain name lookup would find it
        // before anything else.
        SetEnvironmentVariableA("PATH", (folder + ";" + previous_).c_str());
    }
    // The previous PATH is restored; made_ was created first and is destroyed last, so the folder
    // exists the whole time it is on the path.
    ~SearchPathFolder() { SetEnvironmentVariableA("PATH", previous_.c_str()); }

private:
    MadeFolder made_;
    std::string previous_;
};

TEST_F(VendorLoading, APinCtrlDllOutsideTheVendorFolderIsNeverLoaded) {
    std::string built = ProgramFolder() + kTestVendor;
    SearchPathFolder searched(folder_.path() + "\\searched");
    // Copies of the test vendor, each named PinCtrl.dll, are placed in the current folder, beside
    // the host and on the search path.
    PlacedFile inCurrentFolder(built, folder_.path() + "\\PinCtrl.dll");
    PlacedFile besideTheHost(built, ProgramFolder() + "PinCtrl.dll");
    PlacedFile onTheSearchPath(built, folder_.path() + "\\searched\\PinCtrl.dll");
    folder_.Write("Kanavo.dat", "");

    CWrapperBraille bridge;
    // With none of them in the vendor folder, loading fails, leaves no handle and loads no
    // library.
    EXPECT_EQ(bridge.LoadPinCtrlDll(), 0);
    EXPECT_EQ(LibraryHandleOf(&bridge), nullptr);
    EXPECT_EQ(LoadedVendor::Path(), "");

    // Installed too: the vendor folder's copy is the one loaded.
    InstalledVendor vendor(ShellProgramFiles());
    ASSERT_EQ(bridge.LoadPinCtrlDll(), 1);
    EXPECT_TRUE(SamePath(LoadedVendor::Path(), vendor.path())) << LoadedVendor::Path();
    bridge.UnLoadPinCtrlDll();
}

TEST_F(VendorLoading, ALibraryLackingAnOperationIsNotKept) {
    // Each library lacks either the first or the last export; loading fails, the library is freed
    // again, and the forwarders return -1.
    for (const char* built : {kTestVendorWithoutFirst, kTestVendorWithoutLast}) {
        SCOPED_TRACE(built);
        InstalledVendor vendor(ShellProgramFiles(), built);
        CWrapperBraille bridge;
        EXPECT_EQ(bridge.LoadPinCtrlDll(), 0);
        EXPECT_EQ(LibraryHandleOf(&bridge), nullptr);
        EXPECT_EQ(LoadedVendor::Path(), "");
        EXPECT_EQ(bridge.KN_PinCtrlGetID(), -1);
    }
}

TEST_F(VendorLoading, LoadingAgainUnloadsTheLibraryFirst) {
    InstalledVendor vendor(ShellProgramFiles());
    CWrapperBraille bridge;
    ASSERT_EQ(bridge.LoadPinCtrlDll(), 1);
    // A second load first unloads the library, so the loader's count stays at one and a single
    // unload frees it.
    ASSERT_EQ(bridge.LoadPinCtrlDll(), 1);
    ASSERT_EQ(bridge.UnLoadPinCtrlDll(), 1);
    EXPECT_EQ(LoadedVendor::Path(), "");  // one unload for the two loads
    // A second unload, with nothing left loaded, still returns 1.
    EXPECT_EQ(bridge.UnLoadPinCtrlDll(), 1);
}

// ----------------------------------------------------------------------------
// The list of displays

struct Entry {
    std::string name;
    int identifier, shown;
    // The defaulted comparison lets a whole parsed entry be checked against an expected one in a
    // single EXPECT_EQ.
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.name << ", " << e.identifier << ", " << e.shown << "}";
}

// "[PinDisplay]" with lines "k=value" for keys first, first + 1, ...
std::string ListFile(const std::vector<std::string>& values, int first = 0) {
    // CRLF line ends, the way the file is written on Windows.
    std::string text = "[PinDisplay]\r\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += std::to_string(first + i) + "=" + values[i] + "\r\n";
    }
    return text;
}

std::vector<std::string> ShownLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Each line "Display i,100+i,1" matches the entry that ShownEntries builds for the same i.
        lines.push_back("Display " + std::to_string(i) + "," + std::to_string(100 + i) + ",1");
    }
    return lines;
}

std::vector<Entry> ShownEntries(int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({"Display " + std::to_string(i), 100 + i, 1});
    }
    return entries;
}

struct ListCase {
    const char* label;
    bool fileExists;
    std::string file;
    // 1 when the read succeeds, including when there is no file or no section; 0 when a line is
    // refused, and the entries read before that line are kept.
    int result;
    std::vector<Entry> entries;  // the leading entries; all after them are empty and not shown
};

TEST(DisplayList, ReadsBrailleIni) {
    // 255 bytes plus the terminator exactly fill the name field; the 300-byte name in a later case
    // is refused.
    const std::string name255(255, 'n');
    const std::string sjisName =
        "\x93\x5f\x8e\x9a\x83\x66\x83\x42\x83\x58\x83\x76\x83\x8c\x83\x43";  // 点字ディスプレイ
    const ListCase cases[] = {
        {"no file", false, "", 1, {}},
        {"no section", true, "[Other]\r\n0=A,1,1\r\n", 1, {}},
        {"no key 0", true, ListFile({"A,1,1"}, 1), 1, {}},
        {"lines not shown take no entry", true, ListFile({"A,1,1", "B,2,0", "C,3,1"}), 1, {{"A", 1, 1}, {"C", 3, 1}}},
        {"the list ends at a missing key", true, "[PinDisplay]\r\n0=A,1,1\r\n2=C,3,1\r\n", 1, {{"A", 1, 1}}},
        {"the list ends at the value for a missing key",
         true,
         ListFile({"A,1,1", "\x95\x73\x96\xbe", "C,3,1"}),
         1,
         {{"A", 1, 1}}},
        {"a line without a comma", true, ListFile({"A,1,1", "B", "C,3,1"}), 0, {{"A", 1, 1}}},
        {"an empty line", true, ListFile({""}), 0, {}},
        {"a line with one comma keeps its name",
         true,
         ListFile({"A,1,1", "Half,5", "C,3,1"}),
         0,
         {{"A", 1, 1}, {"Half", 0, 0}}},
        {"numbers as atoi reads them",
         true,
         ListFile({"A, -5 ,+2", "B,x,1", "C,7,x", "D,12abc,3x"}),
         1,
         {{"A", -5, 2}, {"B", 0, 1}, {"D", 12, 3}}},
        {"numbers beyond int are held at its ends",
         true,
         ListFile({"A,99999999999,-99999999999"}),
         1,
         {{"A", INT_MAX, INT_MIN}}},
        {"a Shift-JIS name", true, ListFile({sjisName + ",3,1"}), 1, {{sjisName, 3, 1}}},
        {"a name of 255 bytes fills the value", true, ListFile({name255 + ",1,1"}), 1, {{name255, 1, 1}}},
        // The reader cuts the value at 259 bytes, before any comma.
        {"a name too long for the entry", true, ListFile({std::string(300, 'n') + ",1,1"}), 0, {}},
        {"32 entries fill the table", true, ListFile(ShownLines(32)), 1, ShownEntries(32)},
        {"a 33rd entry is refused", true, ListFile(ShownLines(33)), 0, ShownEntries(32)},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh current folder, so no file carries over from the case before it.
        ScratchCurrentFolder folder;
        if (c.fileExists) {
            folder.Write("Braille.ini", c.file);
        }
        alignas(CWrapperBraille) unsigned char storage[sizeof(CWrapperBraille)];
        auto* bridge = ::new (static_cast<void*>(storage)) CWrapperBraille;
        // As if an earlier list had filled the table: reading starts afresh.
        std::memset(storage, 0xCD, sizeof(CWrapperBraille::DisplayEntry) * CWrapperBraille::kDisplayCount);
        EXPECT_EQ(bridge->SetPinDisplayList(), c.result);

        auto table = DisplayTableOf(storage);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& e = table[i];
            // Every name, written or not, must be terminated inside its own field.
            ASSERT_NE(std::memchr(e.name, '\0', sizeof e.name), nullptr) << "entry " << i;
            if (i < c.entries.size()) {
                EXPECT_EQ((Entry{e.name, e.identifier, e.shown}), c.entries[i]) << "entry " << i;
            } else {
                // Entries after the expected ones must be empty and not shown.
                EXPECT_EQ(e.name[0], '\0') << "entry " << i;
                EXPECT_EQ(e.shown, 0) << "entry " << i;
            }
        }
        bridge->~CWrapperBraille();
    }
}

// ----------------------------------------------------------------------------
// Paths of the vendor's files

using PathMember = int (CWrapperBraille::*)(char*, int);

struct VendorFile {
    // All three path getters share the signature (buffer, size) and return 1 or 0.
    PathMember member;
    const char* file;
};
const VendorFile kVendorFiles[] = {
    {&CWrapperBraille::GetBrailleEnginePath, "WinPin.exe"},
    {&CWrapperBraille::GetBrailleDicUtilPath, "DicMan.exe"},
    {&CWrapperBraille::GetBrailleWakatiUtilPath, "WKtoA.dll"},
};

TEST(VendorPaths, ProgramsLieInTheVendorFolderOfTheShellsProgramFiles) {
    CWrapperBraille bridge;
    for (const VendorFile& f : kVendorFiles) {
        SCOPED_TRACE(f.file);
        char path[MAX_PATH];
        // The buffer is pre-filled with 'x', so the path that comes back must carry its own
        // terminator.
        std::memset(path, 'x', sizeof path);
        ASSERT_EQ((bridge.*f.member)(path, sizeof path), 1);
        EXPECT_TRUE(SamePath(path, ShellProgramFiles() + "\\NBS\\" + f.file)) << path;
    }
}

TEST(VendorPaths, APathThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer) {
    CWrapperBraille bridge;
    for (const VendorFile& f : kVendorFiles) {
        SCOPED_TRACE(f.file);
        int length = static_cast<int>((ShellProgramFiles() + "\\NBS\\" + f.file).size());
        for (int size : {0, 1, 10, length, length + 1}) {
            SCOPED_TRACE(size);
            char buffer[MAX_PATH + 8];
            std::memset(buffer, '#', sizeof buffer);
            // The size must leave room for the terminator: a size equal to the path length gives
            // 0, and length + 1 gives 1.
            EXPECT_EQ((bridge.*f.member)(buffer, size), size > length ? 1 : 0);
            // No byte at or beyond the given size may change, whether the call succeeds or fails.
            EXPECT_EQ(std::string(buffer + size, buffer + sizeof buffer), std::string(sizeof buffer - size, '#'));
        }
        // A null buffer is refused.
        EXPECT_EQ((bridge.*f.member)(nullptr, MAX_PATH), 0);
    }
}

struct DriverPathCase {
    const char* label;
    enum { None, File, Folder } marker;
    std::string before;  // the caller's buffer
    int useWindowsFolder;
    std::string expected;
};

// Without the marker, the result is the caller's buffer followed by PinCtrl.dll; with the marker,
// the old contents are replaced, and useWindowsFolder picks the Windows drive's Program Files.
TEST(VendorPaths, DriverPathIsTheVendorFolderOnlyWithTheMarkerFile) {
    const std::string shell = ShellProgramFiles() + "\\NBS\\PinCtrl.dll";
    const std::string windowsDrive = ProgramFilesOnWindowsDrive() + "\\NBS\\PinCtrl.dll";
    const DriverPathCase cases[] = {
        {"no marker, empty buffer", DriverPathCase::None, "", 0, "PinCtrl.dll"},
        {"no marker, the caller's folder", DriverPathCase::None, "D:\\Drivers\\", 1, "D:\\Drivers\\PinCtrl.dll"},
        {"a folder named like the marker", DriverPathCase::Folder, "", 0, "PinCtrl.dll"},
        {"marker, the shell's folder", DriverPathCase::File, "left over", 0, shell},
        {"marker, the Windows drive", DriverPathCase::File, "left over", 1, windowsDrive},
    };
    for (const DriverPathCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchCurrentFolder folder;
        std::unique_ptr<MadeFolder> markerFolder;
        if (c.marker == DriverPathCase::File) {
            folder.Write("Kanavo.dat", "");
        } else if (c.marker == DriverPathCase::Folder) {
            // A folder with the marker's name counts as having no marker.
            markerFolder = std::make_unique<MadeFolder>(folder.path() + "\\Kanavo.dat");
        }
        CWrapperBraille bridge;
        char buffer[MAX_PATH] = {};
        // The copy includes the terminator, so the caller's buffer starts as exactly c.before.
        std::memcpy(buffer, c.before.c_str(), c.before.size() + 1);
        ASSERT_EQ(bridge.GetBrailleDriverPath(buffer, sizeof buffer, c.useWindowsFolder), 1);
        EXPECT_TRUE(SamePath(buffer, c.expected)) << buffer;
    }
}

TEST(VendorPaths, DriverPathRefusesABufferWithoutRoomOrWithoutItsEnd) {
    ScratchCurrentFolder folder;
    CWrapperBraille bridge;
    char buffer[24];
    // "PinCtrl.dll" needs 12 bytes.
    std::memset(buffer, '#', sizeof buffer);
    buffer[0] = '\0';
    // Eleven bytes cannot hold the 12 needed, so the call fails and nothing past byte 11 changes.
    EXPECT_EQ(bridge.GetBrailleDriverPath(buffer, 11, 0), 0);
    EXPECT_EQ(std::string(buffer + 11, buffer + sizeof buffer), std::string(sizeof buffer - 11, '#'));
    EXPECT_EQ(bridge.GetBrailleDriverPath(buffer, 12, 0), 1);
    EXPECT_STREQ(buffer, "PinCtrl.dll");
    // No terminator within the size the caller gave.
    std::memset(buffer, 'x', sizeof buffer);
    // With no terminator within the 8 bytes given, the call fails and leaves the whole buffer
    // untouched.
    EXPECT_EQ(bridge.GetBrailleDriverPath(buffer, 8, 0), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
}

}  // namespace
