// What the bridge's tests set up around it: the vendor folder with a test
// vendor library in it, a scratch current folder for "Braille.ini" and the
// marker file, access to the record of the vendor library the bridge loaded,
// and a view of the object's documented layout.
//
// The vendor folder is "<Program Files>\NBS\" in the Wine prefix the tests
// run in, Program Files as SHGetFolderPathA(CSIDL_PROGRAM_FILES) reports it
// (the documented call; the bridge itself asks the shell through
// SHGetSpecialFolderLocation and SHGetPathFromIDListA).  Tests that install
// there share the prefix and hold the CTest resource lock
// braille_vendor_folder.
#ifndef KANAVO_TESTS_BRAILLE_VENDOR_FIXTURE_H
#define KANAVO_TESTS_BRAILLE_VENDOR_FIXTURE_H

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/test_vendor.h"

namespace kanavo::braille::test {

// The test vendor libraries built beside the test programs.
inline constexpr char kTestVendor[] = "pinctrl_test_vendor.dll";
inline constexpr char kTestVendorWithoutFirst[] = "pinctrl_test_vendor_without_first.dll";
inline constexpr char kTestVendorWithoutLast[] = "pinctrl_test_vendor_without_last.dll";

// Program Files as the shell reports it, and "Program Files" on the drive of
// the Windows folder ("C:\Program Files" for both in a 64-bit process; the
// first is "C:\Program Files (x86)" in a 32-bit one).
std::string ShellProgramFiles();
std::string ProgramFilesOnWindowsDrive();
// The folder of the running test program, with its separator.
std::string ProgramFolder();

// Copies a file, creating nothing else; the destination is removed again
// when the object goes (after unloading any module loaded from it).
class PlacedFile {
public:
    PlacedFile(const std::string& source, const std::string& destination);
    ~PlacedFile();
    PlacedFile(const PlacedFile&) = delete;
    PlacedFile& operator=(const PlacedFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A folder made for a test, removed again (when empty) if it was not there
// before.
class MadeFolder {
public:
    explicit MadeFolder(const std::string& path);
    ~MadeFolder();
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;

private:
    std::string path_;
    bool made_ = false;
};

// A test vendor library installed as "<programFiles>\NBS\PinCtrl.dll".
class InstalledVendor {
public:
    explicit InstalledVendor(const std::string& programFiles, const char* builtLibrary = kTestVendor);
    const std::string& path() const { return library_.path(); }

private:
    MadeFolder folder_;
    PlacedFile library_;
};

// A new empty folder made the current one; the previous current folder is
// restored and the folder removed with its files afterwards.
class ScratchCurrentFolder {
public:
    ScratchCurrentFolder();
    ~ScratchCurrentFolder();
    ScratchCurrentFolder(const ScratchCurrentFolder&) = delete;
    ScratchCurrentFolder& operator=(const ScratchCurrentFolder&) = delete;
    // Writes `bytes` to file `name` in the folder.
    void Write(const char* name, const std::string& bytes) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// The test vendor library that the bridge loaded ("PinCtrl.dll" in this
// process), or none.
class LoadedVendor {
public:
    // The full path of the loaded PinCtrl.dll; empty when none is loaded.
    static std::string Path();
    static void ResetCalls();
    static std::vector<VendorCall> Calls();
    static void FailNextCall(VendorFault fault);
};

// The display table and library handle of an object, read through the
// documented layout (display table, 38 operation pointers, handle).
std::array<CWrapperBraille::DisplayEntry, CWrapperBraille::kDisplayCount> DisplayTableOf(const void* bridge);
void* LibraryHandleOf(const void* bridge);

}  // namespace kanavo::braille::test

#endif
