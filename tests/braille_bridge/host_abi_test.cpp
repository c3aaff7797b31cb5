// KanavoBraille.dll as a host built with the platform's usual C++ compiler
// uses it: the DLL loaded at run time, every member reached by its decorated
// name and called with that compiler's convention (x86 __thiscall: this in
// ecx, the arguments on the stack, removed by the callee; x64: this in rcx),
// on an object in memory the host allocated.  This program does not link
// against the DLL.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/forwarding_cases.h"
#include "braille_bridge/test_vendor.h"
#include "braille_bridge/vendor_fixture.h"

namespace {

using namespace kanavo::braille::test;

#if defined(__i386__)
#define PLATFORM_MEMBER __attribute__((thiscall))
#else
#define PLATFORM_MEMBER
#endif

// Each member with its decorated name, from the architecture's export list
// (read when the build is configured).
struct DecoratedName {
    const char* member;  // "KN_PinCtrlInit", "CWrapperBraille", "~CWrapperBraille", "operator="
    const char* decorated;
};
constexpr DecoratedName kDecoratedNames[] = {
#include "decorated_names.inc"
};

const char* DecoratedNameOf(const char* member) {
    for (const DecoratedName& name : kDecoratedNames) {
        if (std::strcmp(name.member, member) == 0) {
            return name.decorated;
        }
    }
    ADD_FAILURE() << "no decorated name for " << member;
    return "";
}

HMODULE Bridge() {
    static HMODULE dll = LoadLibraryA("KanavoBraille.dll");
    return dll;
}

// A member of signature Result(Params...) called on `self` through its
// decorated name.
template <class Signature>
struct PlatformMember;
template <class Result, class... Params>
struct PlatformMember<Result(Params...)> {
    using ResultType = Result;
    static Result Call(void* self, const char* member, std::type_identity_t<Params>... args) {
        using Function = Result(PLATFORM_MEMBER*)(void*, Params...);
        FARPROC found = GetProcAddress(Bridge(), DecoratedNameOf(member));
        if (found == nullptr) {
            ADD_FAILURE() << "KanavoBraille.dll does not export " << DecoratedNameOf(member);
            return Result();
        }
        return reinterpret_cast<Function>(reinterpret_cast<void*>(found))(self, args...);
    }
};

template <class MemberPointer>
struct SignatureOf;
template <class Result, class... Params>
struct SignatureOf<Result (CWrapperBraille::*)(Params...)> {
    using type = Result(Params...);
};

// The object as the host holds it: memory of the documented size, filled
// with garbage before the constructor runs, as fresh heap memory may be.
class HostObject {
public:
    HostObject() {
        std::memset(storage_, 0xCD, sizeof storage_);
        constructed_ = Call<CWrapperBraille*()>("CWrapperBraille");
    }
    ~HostObject() { Call<void()>("~CWrapperBraille"); }
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    template <class Signature, class... Args>
    typename PlatformMember<Signature>::ResultType Call(const char* member, Args... args) {
        return PlatformMember<Signature>::Call(storage_, member, args...);
    }
    void* self() { return storage_; }
    CWrapperBraille* constructed() const { return constructed_; }

private:
    alignas(CWrapperBraille) unsigned char storage_[sizeof(CWrapperBraille)];
    CWrapperBraille* constructed_ = nullptr;
};

// The forwarding cases' route: by decorated name, with the member's own
// signature.
struct DecoratedRoute {
    HostObject& object;
    template <class MemberPointer, class Direct, class... Args>
    long Call(const char* member, Direct, Args... args) {
        return object.Call<typename SignatureOf<MemberPointer>::type>(member, args...);
    }
};

TEST(PlatformHost, EveryMemberHasADecoratedExport) {
    ASSERT_NE(Bridge(), nullptr);
    // Constructor, destructor, copy assignment, 3 + 4 + 3 more members, 38 forwarders.
    EXPECT_EQ(std::size(kDecoratedNames), 51u);
    for (const DecoratedName& name : kDecoratedNames) {
        EXPECT_NE(GetProcAddress(Bridge(), name.decorated), nullptr) << name.decorated;
    }
    // Some names as the platform's compiler writes them, spelled out here
    // rather than taken from the list.
#if defined(__i386__)
    const char* known[] = {
        "??0CWrapperBraille@@QAE@XZ", "??1CWrapperBraille@@QAE@XZ", "??4CWrapperBraille@@QAEAAV0@ABV0@@Z",
        "?KN_PinCtrlInit@CWrapperBraille@@QAEJPAUHWND__@@JJJJJ@Z", "?GetPinDisplayList@CWrapperBraille@@AAEHPBDH@Z"};
#else
    const char* known[] = {"??0CWrapperBraille@@QEAA@XZ", "??1CWrapperBraille@@QEAA@XZ",
                           "??4CWrapperBraille@@QEAAAEAV0@AEBV0@@Z",
                           "?KN_PinCtrlInit@CWrapperBraille@@QEAAJPEAUHWND__@@JJJJJ@Z",
                           "?GetPinDisplayList@CWrapperBraille@@AEAAHPEBDH@Z"};
#endif
    for (const char* name : known) {
        EXPECT_NE(GetProcAddress(Bridge(), name), nullptr) << name;
    }
}

TEST(PlatformHost, TheConstructorHandsTheObjectBack) {
    HostObject object;
    EXPECT_EQ(static_cast<void*>(object.constructed()), object.self());
    EXPECT_EQ(LibraryHandleOf(object.self()), nullptr);
    EXPECT_EQ(object.Call<int()>("UnLoadPinCtrlDll"), 1);
}

// A host object with the test vendor installed and loaded, and a list of two
// displays read, all through decorated names.
class PlatformHostLoaded : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("Braille.ini", kForwardingListFile);
        ASSERT_EQ(object_.Call<int()>("LoadPinCtrlDll"), 1);
        ASSERT_EQ(object_.Call<int()>("SetPinDisplayList"), 1);
    }
    void TearDown() override { object_.Call<int()>("UnLoadPinCtrlDll"); }

    ScratchCurrentFolder folder_;
    InstalledVendor vendor_{ShellProgramFiles()};
    HostObject object_;
};

TEST_F(PlatformHostLoaded, EveryForwarderPassesItsArgumentsAndReturnsTheResult) {
    EXPECT_EQ(LoadedVendor::Path(), vendor_.path());
    DecoratedRoute route{object_};
    ExpectEveryCallForwarded(route);
    ExpectEveryFaultCaught(route, VendorFault::AccessViolation);
    ExpectEveryFaultCaught(route, VendorFault::CppException);
    ASSERT_EQ(object_.Call<int()>("UnLoadPinCtrlDll"), 1);
    ExpectEveryCallRefusedUnloaded(route);
}

TEST_F(PlatformHostLoaded, CopyAssignmentReturnsTheTargetAndCopiesEveryByte) {
    HostObject copy;
    void* returned = copy.Call<void*(const void*)>("operator=", object_.self());
    EXPECT_EQ(returned, copy.self());
    EXPECT_EQ(std::memcmp(copy.self(), object_.self(), sizeof(CWrapperBraille)), 0);
    EXPECT_EQ(DisplayTableOf(copy.self())[1].identifier, 22);
}

TEST_F(PlatformHostLoaded, PathMembersGiveTheVendorFolder) {
    const std::string vendorFolder = ShellProgramFiles() + "\\NBS\\";
    const std::pair<const char*, const char*> programs[] = {
        {"GetBrailleEnginePath", "WinPin.exe"},
        {"GetBrailleDicUtilPath", "DicMan.exe"},
        {"GetBrailleWakatiUtilPath", "WKtoA.dll"},
    };
    for (const auto& [member, file] : programs) {
        char path[MAX_PATH] = {};
        EXPECT_EQ((object_.Call<int(char*, int)>(member, path, MAX_PATH)), 1) << member;
        EXPECT_EQ(vendorFolder + file, path);
    }
    char path[MAX_PATH] = {};
    EXPECT_EQ((object_.Call<int(char*, int, int)>("GetBrailleDriverPath", path, MAX_PATH, 0)), 1);
    EXPECT_STREQ(path, "PinCtrl.dll");  // no marker file
    EXPECT_EQ((object_.Call<int(char*, int, int)>("GetBrailleCompany", path, MAX_PATH, 0)), 1);
    EXPECT_EQ(vendorFolder, path);
    EXPECT_EQ((object_.Call<int(char*, int, int)>("GetBrailleCompany", path, MAX_PATH, 1)), 1);
    EXPECT_EQ(ProgramFilesOnWindowsDrive() + "\\NBS\\", path);
}

TEST(PlatformHost, VendorFolderThatDoesNotFitLeavesTheBufferZero) {
    HostObject object;
    int length = static_cast<int>(ShellProgramFiles().size() + 5);  // + "\NBS\"
    char buffer[MAX_PATH + 8];
    for (int size : {1, length}) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ((object.Call<int(char*, int, int)>("GetBrailleCompany", buffer, size, 0)), 0);
        EXPECT_EQ(std::string(buffer, buffer + size), std::string(size, '\0'));
        EXPECT_EQ(buffer[size], '#');
    }
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ((object.Call<int(char*, int, int)>("GetBrailleCompany", buffer, length + 1, 0)), 1);
    EXPECT_EQ(buffer[length + 1], '#');
}

TEST(PlatformHost, MarkerFileIsARegularFileInTheCurrentFolder) {
    ScratchCurrentFolder folder;
    HostObject object;
    EXPECT_EQ(object.Call<int()>("IsRegularFileExisting"), 0);
    {
        MadeFolder notAFile(folder.path() + "\\Kanavo.dat");
        EXPECT_EQ(object.Call<int()>("IsRegularFileExisting"), 0);
    }
    folder.Write("Kanavo.dat", "");
    EXPECT_NE(object.Call<int()>("IsRegularFileExisting"), 0);
}

struct LineCase {
    const char* label;
    std::optional<std::string> line;  // none: a null pointer
    int slot;
    int result;
    enum Written { Nothing, NameOnly, Entry } written;  // into entry `slot`
    std::string name;
    int identifier = 0, shown = 0;
};

TEST(PlatformHost, OneListLineFillsOneEntry) {
    const LineCase cases[] = {
        {"shown", "Name,5,1", 0, 1, LineCase::Entry, "Name", 5, 1},
        {"not shown: the name is cleared", "Name,5,0", 1, 0, LineCase::Entry, "", 5, 0},
        {"no comma", "NoComma", 2, -1, LineCase::Nothing, ""},
        {"a null line", std::nullopt, 2, -1, LineCase::Nothing, ""},
        {"one comma: the name stays", "Half,5", 3, -2, LineCase::NameOnly, "Half"},
        {"a name longer than the entry keeps 259 bytes", std::string(300, 'n') + ",7,1", 4, 1, LineCase::Entry,
         std::string(259, 'n'), 7, 1},
        {"the last slot", "Last,9,1", 31, 1, LineCase::Entry, "Last", 9, 1},
        {"a slot before the table", "Name,5,1", -1, -3, LineCase::Nothing, ""},
        {"a slot after the table", "Name,5,1", 32, -3, LineCase::Nothing, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        HostObject object;
        // Garbage in every entry, to see exactly what the line writes.
        std::memset(object.self(), 0xCD, sizeof(CWrapperBraille::DisplayEntry) * CWrapperBraille::kDisplayCount);
        auto before = DisplayTableOf(object.self());
        const char* line = c.line ? c.line->c_str() : nullptr;
        EXPECT_EQ((object.Call<int(const char*, int)>("GetPinDisplayList", line, c.slot)), c.result);
        auto after = DisplayTableOf(object.self());
        for (int i = 0; i < CWrapperBraille::kDisplayCount; ++i) {
            const auto& entry = after[i];
            if (i != c.slot || c.written == LineCase::Nothing) {
                EXPECT_EQ(std::memcmp(&entry, &before[i], sizeof entry), 0) << "entry " << i;
                continue;
            }
            EXPECT_EQ(std::string(entry.name, strnlen(entry.name, sizeof entry.name)), c.name);
            EXPECT_EQ(std::string(entry.name + c.name.size(), entry.name + sizeof entry.name),
                      std::string(sizeof entry.name - c.name.size(), '\0'));
            if (c.written == LineCase::Entry) {
                EXPECT_EQ(entry.identifier, c.identifier);
                EXPECT_EQ(entry.shown, c.shown);
            } else {
                EXPECT_EQ(entry.identifier, before[i].identifier);
                EXPECT_EQ(entry.shown, before[i].shown);
            }
        }
    }
}

}  // namespace
