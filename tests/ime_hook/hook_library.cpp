/*
 * Loads the hook library from the running program's folder and resolves its four exports by name.
 * It then finds this process's view of the shared record by parsing the PE headers mapped at the
 * module base for the named section and adding that section's virtual address to the base.
 * LoadHookLibrary must succeed before Snapshot or the function pointers are used. The remaining
 * helpers read a file, create a window with the default window procedure, and query, set or notify
 * the open status of that window's input context, releasing the context after each use.
 */
#include "ime_hook/hook_library.h"

#include <imm.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace kanavo::ime::test {

SharedRecord HookLibrary::Snapshot() const {
    // Each volatile field is read once into a plain copy, so the caller compares fixed values.
    return SharedRecord{record->initValue, record->hookHandle, record->parameter, record->inputType};
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was truncated, so an empty folder is
    // returned.
    if (length == 0 || length == sizeof path) return "";
    std::string folder(path, length);
    // The separator is kept; with no separator, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

const IMAGE_SECTION_HEADER* FindSection(const std::uint8_t* image, std::size_t size, const char* name) {
    // DOS header -> e_lfanew -> "PE\0\0", file header, optional header -> sections.
    if (size < sizeof(IMAGE_DOS_HEADER)) return nullptr;
    IMAGE_DOS_HEADER dos;
    // The header is copied out rather than read in place, so the image needs no alignment.
    std::memcpy(&dos, image, sizeof dos);
    // A negative e_lfanew would point before the image, so it is rejected before any offset is
    // added.
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0) return nullptr;
    const std::size_t fileHeaderAt = static_cast<std::size_t>(dos.e_lfanew) + sizeof(DWORD);
    if (fileHeaderAt + sizeof(IMAGE_FILE_HEADER) > size) return nullptr;
    DWORD signature;
    std::memcpy(&signature, image + dos.e_lfanew, sizeof signature);
    if (signature != IMAGE_NT_SIGNATURE) return nullptr;
    IMAGE_FILE_HEADER fileHeader;
    std::memcpy(&fileHeader, image + fileHeaderAt, sizeof fileHeader);
    // The section table follows the optional header, whose length comes from the file header
    // rather than a fixed size.
    const std::size_t sectionsAt = fileHeaderAt + sizeof fileHeader + fileHeader.SizeOfOptionalHeader;
    const std::size_t count = fileHeader.NumberOfSections;
    // The whole section table must lie within `size`, so the loop below reads no entry past the
    // bounded image.
    if (sectionsAt + count * sizeof(IMAGE_SECTION_HEADER) > size) return nullptr;
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(image + sectionsAt);
    for (std::size_t i = 0; i < count; ++i) {
        // Comparing at most eight bytes matches names that fill the field without a terminator.
        if (std::strncmp(reinterpret_cast<const char*>(sections[i].Name), name, IMAGE_SIZEOF_SHORT_NAME) == 0) {
            return &sections[i];
        }
    }
    return nullptr;
}

std::string LoadHookLibrary(HookLibrary& library) {
    const std::string path = ProgramFolder() + kLibraryName;
    // The library is loaded by its full path in the program folder, not through the search order.
    library.module = LoadLibraryA(path.c_str());
    if (library.module == nullptr) return "cannot load " + path;

    // The functions are looked up by their plain names, as the host does.
    const auto resolve = [&](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            reinterpret_cast<void*>(GetProcAddress(library.module, name)));
        return function != nullptr;
    };
    if (!resolve("KN_IME_Initialize", library.initialize)) return "no export KN_IME_Initialize";
    if (!resolve("KN_IME_Terminate", library.terminate)) return "no export KN_IME_Terminate";
    if (!resolve("KN_IME_UpdateParameter", library.updateParameter)) return "no export KN_IME_UpdateParameter";
    if (!resolve("KN_IME_UpdateInputType", library.updateInputType)) return "no export KN_IME_UpdateInputType";

    // The headers of the loaded image are the file's, mapped at the module base.
    const auto* base = reinterpret_cast<const std::uint8_t*>(library.module);
    MEMORY_BASIC_INFORMATION headerPages;
    if (VirtualQuery(base, &headerPages, sizeof headerPages) == 0) return "cannot query the module's headers";
    // `mapped` counts the bytes from the base to the end of the region containing the headers, so
    // FindSection parses only memory that VirtualQuery reported.
    const std::size_t mapped = static_cast<std::size_t>(static_cast<const std::uint8_t*>(headerPages.BaseAddress) +
                                                        headerPages.RegionSize - base);
    const IMAGE_SECTION_HEADER* section = FindSection(base, mapped, kSharedSectionName);
    if (section == nullptr) return std::string("no section ") + kSharedSectionName;
    // A section smaller than SharedRecord would let reads run past it, so it is refused.
    if (section->Misc.VirtualSize < sizeof(SharedRecord)) return "the shared section is too small";
    library.record = reinterpret_cast<const volatile SharedRecord*>(base + section->VirtualAddress);
    return "";
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    std::uint8_t block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

HWND CreatePlainWindow() {
    // The class is registered once per process by the static initialiser; if that fails, the
    // stored 0 makes every later call return null.
    static const ATOM windowClass = [] {
        WNDCLASSA description{};
        description.lpfnWndProc = DefWindowProcA;
        description.hInstance = GetModuleHandleA(nullptr);
        description.lpszClassName = "KanavoImeTestWindow";
        return RegisterClassA(&description);
    }();
    if (windowClass == 0) return nullptr;
    return CreateWindowExA(0, MAKEINTATOM(windowClass), "KanavoIME test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool ImeIsOpen(HWND window) {
    HIMC context = ImmGetContext(window);
    if (context == nullptr) return false;
    const bool open = ImmGetOpenStatus(context) != FALSE;
    ImmReleaseContext(window, context);
    return open;
}

bool SetImeOpen(HWND window, bool open) {
    HIMC context = ImmGetContext(window);
    if (context == nullptr) return false;
    const bool done = ImmSetOpenStatus(context, open ? TRUE : FALSE) != FALSE;
    ImmReleaseContext(window, context);
    return done;
}

// The wParam is IMN_SETOPENSTATUS and the lParam is 0; SendMessageA returns only after the window
// has handled it.
void SendImeNotify(HWND window) { SendMessageA(window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0); }

}  // namespace kanavo::ime::test
