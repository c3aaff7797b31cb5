// The shared library exports each name of speech/pelorin.def by its plain C
// name: loaded at run time, every one of them resolves.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Generated from the module-definition file when the build is configured.
constexpr const char* kDefNames[] = {
#include "def_names.inc"
};
// Generated from speech/pelorin.h likewise.
constexpr const char* kHeaderNames[] = {
#include "header_names.inc"
};

// The shared library, loaded at run time as a caller would load it.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* path) {
#if defined(_WIN32)
        handle_ = LoadLibraryA(path);
        if (handle_ == nullptr) error_ = "LoadLibraryA failed, error " + std::to_string(GetLastError());
#else
        handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) error_ = dlerror();
#endif
    }
    ~LoadedLibrary() {
        if (handle_ == nullptr) return;
#if defined(_WIN32)
        FreeLibrary(handle_);
#else
        dlclose(handle_);
#endif
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    bool Exports(const char* name) const {
#if defined(_WIN32)
        return GetProcAddress(handle_, name) != nullptr;
#else
        return dlsym(handle_, name) != nullptr;
#endif
    }

private:
#if defined(_WIN32)
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
    std::string error_;
};

TEST(Exports, EveryNameOfTheDefinitionFileResolvesByItsPlainName) {
    LoadedLibrary library(PELORIN_LIBRARY);
    ASSERT_TRUE(library.loaded()) << PELORIN_LIBRARY << ": " << library.error();

    std::vector<std::string> missing;
    for (const char* name : kDefNames) {
        if (!library.Exports(name)) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " names do not resolve, first " << missing.front();

    // The lookup does fail for a name the library does not export, so the
    // loop above proves something.
    EXPECT_FALSE(library.Exports("PLNoSuchExport"));
}

#if !defined(_WIN32)
// The Linux library exports whatever PL_API marks, while the Windows DLL
// exports only what the definition file lists: a function defined here but
// missing from the file would be absent from Pelorin.dll.
TEST(Exports, EveryFunctionTheLinuxLibraryExportsIsInTheDefinitionFile) {
    LoadedLibrary library(PELORIN_LIBRARY);
    ASSERT_TRUE(library.loaded()) << PELORIN_LIBRARY << ": " << library.error();
    ASSERT_GT(std::size(kHeaderNames), 100u) << "the header's declarations were not found";

    const std::set<std::string> listed(std::begin(kDefNames), std::end(kDefNames));
    for (const char* name : kHeaderNames) {
        if (library.Exports(name)) {
            EXPECT_TRUE(listed.count(name)) << name << " is missing from pelorin.def";
        }
    }
}
#endif

}  // namespace
