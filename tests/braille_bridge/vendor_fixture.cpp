/*
 * Supplies what the bridge's tests need around it: where Program Files lies, files and folders
 * that undo themselves on destruction, a scratch current folder, and access to the test vendor
 * module the bridge loaded. The vendor's control functions are looked up by name in whatever
 * module is loaded as "PinCtrl.dll", so LoadedVendor only reaches a record once the bridge has
 * loaded the library. DisplayTableOf and LibraryHandleOf copy an object's raw bytes at the
 * documented offsets instead of using its members.
 */
#include "braille_bridge/vendor_fixture.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace kanavo::braille::test {
namespace {

// GetModuleHandleA adds no reference, so the handle is only good while the bridge keeps the
// library loaded.
HMODULE LoadedVendorModule() { return GetModuleHandleA("PinCtrl.dll"); }

// A control function of the loaded test vendor; fails the test when there is none.
template <class Function>
Function VendorControl(const char* name) {
    HMODULE vendor = LoadedVendorModule();
    FARPROC found = vendor == nullptr ? nullptr : GetProcAddress(vendor, name);
    if (found == nullptr) {
        ADD_FAILURE() << "no loaded test vendor with " << name;
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

std::string ShellProgramFiles() {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        ADD_FAILURE() << "no Program Files folder";
    }
    return folder;
}

std::string ProgramFilesOnWindowsDrive() {
    char windows[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    // A length under 3 cannot hold a drive root such as "C:\", and MAX_PATH or more means the
    // folder did not fit; "C:\Windows" gives "C:\" + "Program Files".
    if (length < 3 || length >= MAX_PATH) {
        ADD_FAILURE() << "no Windows folder";
        return "";
    }
    return std::string(windows, 3) + "Program Files";
}

std::string ProgramFolder() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string path = program;
    // Keeps the trailing separator: "C:\t\host.exe" gives "C:\t\"; with no backslash, npos + 1
    // wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of('\\') + 1);
}

PlacedFile::PlacedFile(const std::string& source, const std::string& destination) : path_(destination) {
    if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy " << source << " to " << destination << ", error " << GetLastError();
    }
}

PlacedFile::~PlacedFile() {
    // Frees until no module is loaded from the path, since Windows refuses to delete a loaded
    // DLL's file.
    while (HMODULE module = GetModuleHandleA(path_.c_str())) {
        FreeLibrary(module);
    }
    DeleteFileA(path_.c_str());
}

// made_ stays false when the folder already existed, so the destructor never removes a folder it
// did not make.
MadeFolder::MadeFolder(const std::string& path) : path_(path) { made_ = CreateDirectoryA(path.c_str(), nullptr) != 0; }

MadeFolder::~MadeFolder() {
    if (made_) {
        RemoveDirectoryA(path_.c_str());
    }
}

// folder_ is declared before library_, so the folder exists before the copy and is removed only
// after the library is.
InstalledVendor::InstalledVendor(const std::string& programFiles, const char* builtLibrary)
    : folder_(programFiles + "\\NBS"), library_(ProgramFolder() + builtLibrary, programFiles + "\\NBS\\PinCtrl.dll") {}

ScratchCurrentFolder::ScratchCurrentFolder() {
    static int count = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char name[64];
    // The process id and the counter keep folders of parallel test programs and of successive
    // objects apart.
    std::snprintf(name, sizeof name, "kanavo-braille-%lu-%d", GetCurrentProcessId(), count++);
    path_ = std::string(temp) + name;
    if (!CreateDirectoryA(path_.c_str(), nullptr)) {
        ADD_FAILURE() << "cannot make " << path_;
    }
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    previous_ = current;
    SetCurrentDirectoryA(path_.c_str());
}

ScratchCurrentFolder::~ScratchCurrentFolder() {
    // Restored first, because a process's current folder cannot be removed.
    SetCurrentDirectoryA(previous_.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only files are deleted; a subfolder left inside makes the final RemoveDirectoryA
            // fail.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

void ScratchCurrentFolder::Write(const char* name, const std::string& bytes) const {
    std::FILE* file = std::fopen((path_ + "\\" + name).c_str(), "wb");
    // On failure ASSERT_NE returns from Write, so nothing is written.
    ASSERT_NE(file, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string LoadedVendor::Path() {
    HMODULE vendor = LoadedVendorModule();
    char path[MAX_PATH] = {};
    if (vendor != nullptr) {
        GetModuleFileNameA(vendor, path, MAX_PATH);
    }
    return path;
}

void LoadedVendor::ResetCalls() {
    if (auto reset = VendorControl<ResetCallsFunction>(kResetCalls)) {
        reset();
    }
}

std::vector<VendorCall> LoadedVendor::Calls() {
    auto count = VendorControl<CallCountFunction>(kCallCount);
    auto calls = VendorControl<CallsFunction>(kCalls);
    if (count == nullptr || calls == nullptr) {
        return {};
    }
    // The vendor stops recording at kMaxVendorCalls, so count() never runs past its array.
    return std::vector<VendorCall>(calls(), calls() + count());
}

void LoadedVendor::FailNextCall(VendorFault fault) {
    if (auto fail = VendorControl<FailNextCallFunction>(kFailNextCall)) {
        fail(static_cast<int>(fault));
    }
}

std::array<CWrapperBraille::DisplayEntry, CWrapperBraille::kDisplayCount> DisplayTableOf(const void* bridge) {
    std::array<CWrapperBraille::DisplayEntry, CWrapperBraille::kDisplayCount> table;
    // The display table is read from offset 0 of the object.
    std::memcpy(table.data(), bridge, sizeof table);
    return table;
}

void* LibraryHandleOf(const void* bridge) {
    // The handle follows the display table and the operation pointers; memcpy reads it at any
    // alignment.
    constexpr std::size_t offset = sizeof(CWrapperBraille::DisplayEntry) * CWrapperBraille::kDisplayCount +
                                   sizeof(CWrapperBraille::Operation) * CWrapperBraille::kOperationCount;
    void* handle;
    std::memcpy(&handle, static_cast<const char*>(bridge) + offset, sizeof handle);
    return handle;
}

}  // namespace kanavo::braille::test
