// KanavoIME.dll under Wine: the exports, the shared record and its section,
// the hook holding a window's IME open or closed in this process and in
// another one.
#include <windows.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "ime_hook/hook_library.h"

namespace kanavo::ime {

// How a record shows in a failure message.
std::ostream& operator<<(std::ostream& out, const SharedRecord& r) {
    return out << "{" << r.initValue << ", " << r.hookHandle << ", " << r.parameter << ", " << r.inputType << "}";
}

namespace test {
namespace {

struct PeerRun {
    DWORD exitCode = ~DWORD{0};
    std::string output;
};

// Runs ime_hook_peer (beside this program) with `arguments` and returns its
// exit code and standard output.
PeerRun RunPeer(const std::string& arguments) {
    PeerRun run;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = "\"" + ProgramFolder() + "ime_hook_peer.exe\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);  // the pipe ends when the peer's copy closes
    if (started) {
        char block[256];
        DWORD got = 0;
        while (ReadFile(readEnd, block, sizeof block, &got, nullptr) && got > 0) run.output.append(block, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r')) run.output.pop_back();
    return run;
}

// The library is loaded once for the whole suite, as the host keeps it.
// Every case starts without a hook and with the initial settings, and leaves
// the same behind, since the record outlives this process in any other that
// still has the library mapped.
class ImeHookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadError_ = LoadHookLibrary(library_); }

    void SetUp() override {
        ASSERT_EQ(loadError_, "");
        Reset();
        window_ = CreatePlainWindow();
        ASSERT_NE(window_, nullptr);
        HIMC context = ImmGetContext(window_);
        ASSERT_NE(context, nullptr) << "the window has no input context";
        ImmReleaseContext(window_, context);
    }

    void TearDown() override {
        if (window_ != nullptr) DestroyWindow(window_);
        if (library_.module != nullptr) Reset();
    }

    static void Reset() {
        library_.terminate();
        library_.updateParameter(kInitialRecord.parameter);
        library_.updateInputType(kInitialRecord.inputType);
    }

    // Puts `window`'s IME into the given state with the hook suspended, so
    // that the state differs from the wanted one until the next notification.
    static void PrepareOpenStatus(HWND window, bool open) {
        const int inputType = library_.record->inputType;
        library_.updateInputType(1);
        const bool set = SetImeOpen(window, open);
        const bool now = ImeIsOpen(window);
        library_.updateInputType(inputType);
        ASSERT_TRUE(set);
        ASSERT_EQ(now, open);
    }

    static HookLibrary library_;
    static std::string loadError_;
    HWND window_ = nullptr;
};

HookLibrary ImeHookTest::library_;
std::string ImeHookTest::loadError_;

// The file itself: the exports under their plain names only, and the record's
// section readable, writable and shared, holding the initial values.
TEST_F(ImeHookTest, FileHasPlainExportsAndSharedInitialisedSection) {
    for (const char* decorated : {"KN_IME_Initialize@4", "_KN_IME_Initialize@4", "KN_IME_Terminate@0"}) {
        EXPECT_EQ(GetProcAddress(library_.module, decorated), nullptr) << decorated;
    }

    const std::vector<std::uint8_t> file = ReadFileBytes(ProgramFolder() + kLibraryName);
    ASSERT_FALSE(file.empty());
    const IMAGE_SECTION_HEADER* section = FindSection(file.data(), file.size(), kSharedSectionName);
    ASSERT_NE(section, nullptr);
    const DWORD flags = IMAGE_SCN_MEM_READ | IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_SHARED;
    EXPECT_EQ(section->Characteristics & flags, flags);
    EXPECT_EQ(section->Characteristics & IMAGE_SCN_MEM_EXECUTE, 0u);
    ASSERT_GE(section->SizeOfRawData, sizeof(SharedRecord));
    ASSERT_LE(section->PointerToRawData + sizeof(SharedRecord), file.size());
    SharedRecord inFile;
    std::memcpy(&inFile, file.data() + section->PointerToRawData, sizeof inFile);
    EXPECT_EQ(inFile, (SharedRecord{0, 0, 1, 0}));
}

TEST_F(ImeHookTest, InitializeAndTerminateKeepTheHookHandle) {
    EXPECT_EQ(library_.terminate(), 0) << "terminate without a hook";
    EXPECT_EQ(library_.record->hookHandle, 0);

    ASSERT_EQ(library_.initialize(-77), 1);
    EXPECT_EQ(library_.record->initValue, -77);
    EXPECT_NE(library_.record->hookHandle, 0);

    EXPECT_NE(library_.terminate(), 0);
    EXPECT_EQ(library_.record->hookHandle, 0);
    EXPECT_EQ(library_.terminate(), 0) << "terminate after terminate";
    EXPECT_EQ(library_.record->initValue, -77);
}

// The update functions store and return any value, hooked or not, and touch
// no other field.
TEST_F(ImeHookTest, UpdatesStoreAndReturnTheirArgument) {
    const int values[] = {0, 1, 2, -1, 0x12345678, INT_MAX, INT_MIN};
    for (bool hooked : {false, true}) {
        SCOPED_TRACE(hooked ? "hooked" : "no hook");
        if (hooked) {
            ASSERT_EQ(library_.initialize(5), 1);
        }
        for (int value : values) {
            SCOPED_TRACE(value);
            const SharedRecord before = library_.Snapshot();
            EXPECT_EQ(library_.updateParameter(value), value);
            EXPECT_EQ(library_.updateInputType(~value), ~value);
            EXPECT_EQ(library_.Snapshot(), (SharedRecord{before.initValue, before.hookHandle, value, ~value}));
        }
        Reset();
    }
}

// WM_IME_NOTIFY sets the window's IME to `parameter` (any nonzero value is
// "open") while the hook is installed, and changes nothing without it.
TEST_F(ImeHookTest, NotificationSetsOpenStatusToParameter) {
    struct Case {
        int parameter;
        bool openBefore;
    };
    const Case cases[] = {{0, true}, {0, false}, {1, false}, {1, true}, {-3, false}};
    for (bool hooked : {false, true}) {
        if (hooked) {
            ASSERT_EQ(library_.initialize(0), 1);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (hooked ? "hooked" : "no hook") << ", parameter " << c.parameter
                                            << ", open before " << c.openBefore);
            ASSERT_NO_FATAL_FAILURE(PrepareOpenStatus(window_, c.openBefore));
            library_.updateParameter(c.parameter);
            SendImeNotify(window_);
            EXPECT_EQ(ImeIsOpen(window_), hooked ? c.parameter != 0 : c.openBefore);
        }
    }
}

// With inputType nonzero the IME can be switched freely; back at 0, the next
// notification enforces the parameter again.
TEST_F(ImeHookTest, InputTypeSuspendsEnforcement) {
    ASSERT_EQ(library_.initialize(0), 1);
    library_.updateParameter(0);
    for (int inputType : {1, -1, 0x100}) {
        SCOPED_TRACE(inputType);
        library_.updateInputType(inputType);
        ASSERT_TRUE(SetImeOpen(window_, true));
        SendImeNotify(window_);
        EXPECT_TRUE(ImeIsOpen(window_));

        library_.updateInputType(0);
        SendImeNotify(window_);
        EXPECT_FALSE(ImeIsOpen(window_));
    }
}

// The default IME window shares the thread's input context, and the hook
// must not act on notifications addressed to it.  Its window procedure passes
// them on to the IME's own UI window, a window the hook does act on, so for
// this case the IME window's procedure is replaced by one that keeps them:
// what remains is the hook's decision on the default IME window alone.
LRESULT CALLBACK KeepImeNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_IME_NOTIFY) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ImeHookTest, DefaultImeWindowIsLeftAlone) {
    HWND imeWindow = ImmGetDefaultIMEWnd(window_);
    ASSERT_NE(imeWindow, nullptr);
    ASSERT_NE(imeWindow, window_);
    HIMC context = ImmGetContext(imeWindow);
    ASSERT_NE(context, nullptr) << "without a context the case shows nothing";
    ImmReleaseContext(imeWindow, context);

    ASSERT_EQ(library_.initialize(0), 1);
    library_.updateParameter(0);
    ASSERT_NO_FATAL_FAILURE(PrepareOpenStatus(imeWindow, true));
    const LONG_PTR imeProcedure =
        SetWindowLongPtrA(imeWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepImeNotify));
    ASSERT_NE(imeProcedure, 0);
    SendImeNotify(imeWindow);
    const bool openAfter = ImeIsOpen(imeWindow);
    SetWindowLongPtrA(imeWindow, GWLP_WNDPROC, imeProcedure);
    EXPECT_TRUE(openAfter);

    // The same notification to an ordinary window of the thread is acted on.
    ASSERT_NO_FATAL_FAILURE(PrepareOpenStatus(window_, true));
    SendImeNotify(window_);
    EXPECT_FALSE(ImeIsOpen(window_));
}

// A second initialize replaces the first hook: after one terminate no hook
// acts any more, and a further terminate finds nothing to remove.
TEST_F(ImeHookTest, SecondInitializeReplacesTheHook) {
    ASSERT_EQ(library_.initialize(1), 1);
    const int first = library_.record->hookHandle;
    ASSERT_EQ(library_.initialize(2), 1);
    EXPECT_EQ(library_.record->initValue, 2);
    EXPECT_NE(library_.record->hookHandle, 0);

    library_.updateParameter(0);
    ASSERT_NO_FATAL_FAILURE(PrepareOpenStatus(window_, true));
    SendImeNotify(window_);
    EXPECT_FALSE(ImeIsOpen(window_)) << "the second hook acts";

    EXPECT_NE(library_.terminate(), 0);
    ASSERT_NO_FATAL_FAILURE(PrepareOpenStatus(window_, true));
    SendImeNotify(window_);
    EXPECT_TRUE(ImeIsOpen(window_)) << "a hook is left after terminate";
    EXPECT_EQ(UnhookWindowsHookEx(static_cast<HHOOK>(LongToHandle(first))), FALSE) << "the first hook was left";
    EXPECT_EQ(library_.terminate(), 0);
}

// One record for all processes: what this process writes another sees, and
// the other way round.
TEST_F(ImeHookTest, RecordIsSharedWithAnotherProcess) {
    ASSERT_EQ(library_.initialize(4242), 1);
    library_.updateParameter(0x1234567);
    library_.updateInputType(-5);
    const SharedRecord here = library_.Snapshot();
    ASSERT_EQ(here, (SharedRecord{4242, here.hookHandle, 0x1234567, -5}));
    const PeerRun read = RunPeer("read");
    ASSERT_EQ(read.exitCode, 0u);
    EXPECT_EQ(read.output, "4242 " + std::to_string(here.hookHandle) + " " + std::to_string(0x1234567) + " -5");

    const PeerRun write = RunPeer("write 0 7");
    ASSERT_EQ(write.exitCode, 0u);
    EXPECT_EQ(write.output, "0 7");
    EXPECT_EQ(library_.Snapshot(), (SharedRecord{4242, here.hookHandle, 0, 7}));
}

// The hook reaches a process that never loaded the library itself: the
// system maps the library into it and the hook closes its window's IME.
TEST_F(ImeHookTest, HookHoldsImeInAnotherProcess) {
    library_.updateParameter(0);
    PeerRun run = RunPeer("window");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "open=1 loaded=0") << "no hook";

    ASSERT_EQ(library_.initialize(0), 1);
    run = RunPeer("window");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "open=0 loaded=1") << "hooked";
}

}  // namespace
}  // namespace test
}  // namespace kanavo::ime
