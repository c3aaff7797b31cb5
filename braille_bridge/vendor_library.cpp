// Finding the vendor's files and loading its control library.
//
// Everything lies in the vendor folder, "<Program Files>\NBS\".  Program Files
// is the folder the shell reports, and failing that "Program Files" on the
// drive of the Windows folder.  The two differ for a 32-bit process on 64-bit
// Windows ("C:\Program Files (x86)" against "C:\Program Files"), so loading
// tries both.
#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/bounded_text.h"
#include "braille_bridge/vendor_operations.h"

namespace kanavo::braille {
namespace {

constexpr char kMarkerFile[] = ".\\Kanavo.dat";
constexpr char kVendorFolder[] = "\\NBS\\";
constexpr char kLibraryFile[] = "PinCtrl.dll";
constexpr char kEngineFile[] = "WinPin.exe";
constexpr char kDicUtilFile[] = "DicMan.exe";
constexpr char kWakatiUtilFile[] = "WKtoA.dll";

// Program Files as the shell reports it; false when it reports none.
bool ShellProgramFiles(char (&folder)[MAX_PATH]) {
    LPITEMIDLIST item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(GetDesktopWindow(), CSIDL_PROGRAM_FILES, &item)) || item == nullptr) {
        return false;
    }
    bool found = SHGetPathFromIDListA(item, folder) && folder[0] != '\0';
    CoTaskMemFree(item);
    return found;
}

// "Program Files" on the drive of the Windows folder:
// "C:\Windows" -> "C:\Program Files".  False when there is no Windows folder.
bool ProgramFilesOnWindowsDrive(char (&folder)[MAX_PATH]) {
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    if (length > 3) {
        folder[3] = '\0';
    }
    return AppendText(folder, sizeof folder, "Program Files");
}

}  // namespace
}  // namespace kanavo::braille

using namespace kanavo::braille;

int CWrapperBraille::GetBrailleCompany(char* buffer, int size, int useWindowsFolder) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::memset(buffer, 0, size);
    char folder[MAX_PATH] = {};
    bool found = (useWindowsFolder == 0 && ShellProgramFiles(folder)) || ProgramFilesOnWindowsDrive(folder);
    if (!found || !AppendText(folder, sizeof folder, kVendorFolder) || !AppendText(buffer, size, folder)) {
        return 0;
    }
    return 1;
}

int CWrapperBraille::GetBrailleDriverPath(char* buffer, int size, int useWindowsFolder) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Without the marker the buffer keeps what the caller put there:
    // an empty buffer gives the bare "PinCtrl.dll".
    if (IsRegularFileExisting() && !GetBrailleCompany(buffer, size, useWindowsFolder)) {
        return 0;
    }
    return AppendText(buffer, size, kLibraryFile) ? 1 : 0;
}

int CWrapperBraille::GetBrailleEnginePath(char* buffer, int size) {
    return GetBrailleCompany(buffer, size, 0) && AppendText(buffer, size, kEngineFile) ? 1 : 0;
}

int CWrapperBraille::GetBrailleDicUtilPath(char* buffer, int size) {
    return GetBrailleCompany(buffer, size, 0) && AppendText(buffer, size, kDicUtilFile) ? 1 : 0;
}

int CWrapperBraille::GetBrailleWakatiUtilPath(char* buffer, int size) {
    return GetBrailleCompany(buffer, size, 0) && AppendText(buffer, size, kWakatiUtilFile) ? 1 : 0;
}

int CWrapperBraille::IsRegularFileExisting() {
    DWORD attributes = GetFileAttributesA(kMarkerFile);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int CWrapperBraille::LoadPinCtrlDll() {
    UnLoadPinCtrlDll();
    // Always by full path in the vendor folder, marker file or not: by its
    // bare name the system would also take a PinCtrl.dll planted beside the
    // host, in the current folder or on the search path.  The library's own
    // dependencies are looked for in the vendor folder first.
    for (int useWindowsFolder = 0; useWindowsFolder <= 1 && library_ == nullptr; ++useWindowsFolder) {
        char path[MAX_PATH] = {};
        if (!GetBrailleCompany(path, sizeof path, useWindowsFolder)) {
            return 0;
        }
        if (AppendText(path, sizeof path, kLibraryFile)) {
            library_ = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        }
    }
    if (library_ == nullptr) {
        return 0;
    }
    for (int i = 0; i < kOperationCount; ++i) {
        FARPROC operation = GetProcAddress(library_, kVendorOpNames[i]);
        if (operation == nullptr) {
            UnLoadPinCtrlDll();
            return 0;
        }
        operations_[i] = reinterpret_cast<Operation>(operation);
    }
    return 1;
}

int CWrapperBraille::UnLoadPinCtrlDll() {
    if (library_ != nullptr) {
        FreeLibrary(library_);
        library_ = nullptr;
    }
    return 1;
}
