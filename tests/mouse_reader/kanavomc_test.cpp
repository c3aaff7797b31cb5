// KanavoMC.exe as the host screen reader sees it, under Wine with a virtual
// display: the program is started with a host window's handle, the pointer
// is moved over a test window (a named button, a check box, a disabled
// button...) with SetCursorPos, and what reaches the host window, the
// "KanavoRect" window and the program's own edit control is checked.
//
// Wine 8.0 has no UI Automation client, so the test registers its own
// in-process server (test_uia_server.dll) under CUIAutomation's class id; it
// answers from the test window's controls.  The descriptions of the many
// other kinds of element are tested on the description core.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mouse_reader/core/host_link.h"

namespace kanavo::mouse {
namespace {

// Long enough for a program start under Wine; only a failing test waits it
// out.
constexpr DWORD kPatienceMs = 30000;
// Long enough for the worker to have polled a pointer position many times.
constexpr DWORD kSettleMs = 500;

// Joins a name to its type word in expected texts, as in "OK" + kOf + "button".
const std::string kOf = "\x82\xCC";  // の
// Expected text after "Save" for the checked check box while type words are on.
const std::string kCheckBoxChecked =
    "\x82\xCC\x83\x60\x83\x46\x83\x62\x83\x4E\x83\x7B\x83\x62\x83\x4E\x83\x58"  // のチェックボックス
    "\x20\x83\x60\x83\x46\x83\x62\x83\x4E\x82\xA0\x82\xE8";                     // " チェックあり"
// Expected suffix, starting with a space, after a disabled button's description.
const std::string kNotSelectable = "\x20\x91\x49\x91\xF0\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42";

// SetUpTestSuite writes the test server under this key, and TearDownTestSuite deletes the whole
// tree.
constexpr wchar_t kAutomationClassKey[] = L"Software\\Classes\\CLSID\\{ff48dba4-60ef-4201-aa87-54103eef594e}";

// Polls every 20 ms and returns true as soon as done holds, or false once limitMs has passed. done
// is tried at least once, so a limit of 0 still checks the current state.
bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = kPatienceMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
    return true;
}

// The executable's folder, with its trailing backslash; KanavoMC.exe and test_uia_server.dll are
// looked for there.
std::wstring BinaryFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// ---- The windows of the test: a host, a window of controls, "KanavoRect".

struct Packet {
    // Copied from the COPYDATASTRUCT of the WM_COPYDATA that delivered the packet.
    ULONG_PTR dwData;
    DWORD cbData;
    std::vector<uint8_t> bytes;

    // Little-endian 32 bits at offset 4, so bytes must hold at least 8 bytes.
    uint32_t Kind() const {
        return bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    }
    // Reads up to the first zero, which the packet's terminator provides at the latest.
    std::string Text() const { return reinterpret_cast<const char*>(bytes.data() + kPacketTextOffset); }
};

// A private message that makes HostProc block on releaseHost_, so the host stops taking messages.
constexpr UINT kHangMessage = WM_APP + 1;

class TestDesktop {
public:
    TestDesktop() {
        // A manual-reset event created signalled, so the host does not block until HangHost resets
        // it.
        releaseHost_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        // Each thread creates its own windows and pumps their messages, since a window's messages
        // are dispatched on the thread that created it.
        hostThread_ = std::thread([this] { RunHost(); });
        controlsThread_ = std::thread([this] { RunControls(); });
        // Waits for both threads to count themselves ready. If this times out, the HWNDs may still
        // be null, which SetUp reports.
        WaitUntil([this] { return ready_ == 2; });
    }
    ~TestDesktop() {
        // Signalled first so that a host blocked in kHangMessage returns to its loop and can see
        // WM_QUIT. Otherwise join would wait forever.
        SetEvent(releaseHost_);
        PostThreadMessageW(hostThreadId_, WM_QUIT, 0, 0);
        PostThreadMessageW(controlsThreadId_, WM_QUIT, 0, 0);
        hostThread_.join();
        controlsThread_.join();
        CloseHandle(releaseHost_);
    }

    // Written by the two window threads before they increment ready_, and only read by tests after
    // that.
    HWND host = nullptr;
    HWND frame = nullptr;
    HWND okButton = nullptr;
    HWND saveBox = nullptr;
    HWND deleteButton = nullptr;
    HWND goButton = nullptr;
    HWND longButton = nullptr;
    HWND highlightWindow = nullptr;

    std::vector<Packet> Packets() {
        // Returns a copy taken under the lock, so callers can inspect it while the host thread
        // keeps appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return packets_;
    }
    std::vector<std::pair<WPARAM, LPARAM>> Rects() {
        std::lock_guard<std::mutex> lock(mutex_);
        return rects_;
    }
    // The host's thread stops taking messages until Release.
    void HangHost() {
        // Reset before posting, so that the handler blocks. WM_COPYDATA sends from the program
        // then wait in the host's queue.
        ResetEvent(releaseHost_);
        PostMessageW(host, kHangMessage, 0, 0);
    }
    void ReleaseHost() { SetEvent(releaseHost_); }

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // GWLP_USERDATA is zero until MakeWindow sets it after creation, so messages sent during
        // CreateWindowExW go to DefWindowProcW.
        auto* self = reinterpret_cast<TestDesktop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const uint8_t*>(data->lpData);
            std::lock_guard<std::mutex> lock(self->mutex_);
            // The bytes are copied because lpData is valid only while the message is being
            // handled. TRUE tells the sender it was taken.
            self->packets_.push_back({data->dwData, data->cbData, std::vector<uint8_t>(bytes, bytes + data->cbData)});
            return TRUE;
        }
        if (self != nullptr && message == kHangMessage) {
            WaitForSingleObject(self->releaseHost_, INFINITE);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK HighlightProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TestDesktop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == kMsgHighlightRect) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            // Kept raw so that Highlighted can compare them with RectParams exactly.
            self->rects_.emplace_back(wParam, lParam);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // Registers the class on each call. self is stored in GWLP_USERDATA for the procedures to find
    // the desktop.
    static HWND MakeWindow(const wchar_t* className, WNDPROC procedure, const wchar_t* title, DWORD style, RECT at,
                           TestDesktop* self) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, className, title, style, at.left, at.top, at.right - at.left,
                                      at.bottom - at.top, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return window;
    }

    HWND Control(const std::wstring& text, DWORD style, int row) {
        // Buttons 160 by 30 in rows 50 pixels apart: row 3 spans y 170 to 200 within the frame.
        return CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | style, 20, 20 + 50 * row, 160, 30,
                               frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    }

    void Pump() {
        MSG message;
        // Ends when GetMessageW returns 0 on WM_QUIT, or -1 on an error.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void RunHost() {
        hostThreadId_ = GetCurrentThreadId();
        // An invisible popup is enough, since the program only needs its handle to send
        // WM_COPYDATA.
        host = MakeWindow(L"KanavoTestHost", HostProc, L"Host screen reader", WS_POPUP, {1000, 0, 1100, 50}, this);
        ++ready_;
        Pump();
        DestroyWindow(host);
    }

    void RunControls() {
        controlsThreadId_ = GetCurrentThreadId();
        // DefWindowProcW as the procedure, so the frame's bare area is a plain window whose
        // description is empty.
        frame =
            MakeWindow(L"KanavoTestFrame", DefWindowProcW, L"Controls", WS_POPUP | WS_VISIBLE, {0, 0, 900, 400}, this);
        okButton = Control(L"OK", BS_PUSHBUTTON, 0);
        saveBox = Control(L"Save", BS_AUTOCHECKBOX, 1);
        // Checked, so the expected text ends with kCheckBoxChecked.
        SendMessageW(saveBox, BM_SETCHECK, BST_CHECKED, 0);
        deleteButton = Control(L"Delete", BS_PUSHBUTTON, 2);
        // Disabled, so its packet is of kind kKindDisabled and ends with kNotSelectable.
        EnableWindow(deleteButton, FALSE);
        goButton = Control(L"Go\u2713", BS_PUSHBUTTON, 3);  // the check mark has no ANSI form
        // 300 000 characters is more than the packet's text field holds.
        longButton = Control(std::wstring(300000, L'x'), BS_PUSHBUTTON, 4);
        // Receives kMsgHighlightRect, which HighlightProc records in rects_.
        highlightWindow = MakeWindow(L"KanavoTestRect", HighlightProc, L"KanavoRect", WS_POPUP | WS_VISIBLE,
                                     {1000, 900, 1100, 950}, this);
        ++ready_;
        Pump();
        // Destroyed on this thread, because DestroyWindow must be called by the thread that
        // created the window.
        DestroyWindow(highlightWindow);
        DestroyWindow(frame);
    }

    HANDLE releaseHost_;
    std::thread hostThread_;
    std::thread controlsThread_;
    DWORD hostThreadId_ = 0;
    DWORD controlsThreadId_ = 0;
    // Each window thread increments this once its windows exist; the constructor waits for 2.
    std::atomic<int> ready_{0};
    // Guards packets_ and rects_, which the window threads fill and the test thread reads.
    std::mutex mutex_;
    std::vector<Packet> packets_;
    std::vector<std::pair<WPARAM, LPARAM>> rects_;
};

POINT CentreOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // Integer centre: a button spanning x 20 to 180 gives 100.
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void PointAt(HWND window, int dx = 0) {
    const POINT centre = CentreOf(window);
    // dx moves the pointer sideways. 30 pixels from the centre of a 160-wide button stays inside
    // it.
    SetCursorPos(centre.x + dx, centre.y);
}

// The highlight message's parameters for a window's rectangle.
std::pair<WPARAM, LPARAM> RectParams(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const auto pack = [](LONG low, LONG high) {
        // The low word is masked and the high word is shifted, with bits above 32 dropped. For
        // {10, 20, 110, 45} this gives wParam 0x0014000A and lParam 0x002D006E.
        return (static_cast<DWORD>(low) & 0xFFFF) | (static_cast<DWORD>(high) << 16);
    };
    return {pack(r.left, r.top), static_cast<LPARAM>(pack(r.right, r.bottom))};
}

// ---- KanavoMC.exe, started and ended.

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter) {
    auto* windows = reinterpret_cast<DialogSearch*>(parameter);
    char title[32] = {};
    // Only the first 31 characters of the title are compared with kDialogTitle.
    GetWindowTextA(window, title, sizeof title);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A processId of 0 accepts windows of any process.
    if (std::string(title) == kDialogTitle && (windows->processId == 0 || owner == windows->processId)) {
        windows->found.push_back(window);
    }
    // TRUE continues the enumeration, so every matching window is collected.
    return TRUE;
}

// The top-level windows titled "KanavoMC" (of one process, or of any).
std::vector<HWND> DialogWindows(DWORD processId = 0) {
    DialogSearch windows{processId, {}};
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

class Program {
public:
    explicit Program(const std::string& arguments) {
        // The path is quoted so a folder with spaces stays one argument. Arguments are widened
        // char by char, so only ASCII text converts faithfully.
        std::wstring commandLine = L"\"" + BinaryFolder() + L"KanavoMC.exe\"";
        if (!arguments.empty()) commandLine += L" " + std::wstring(arguments.begin(), arguments.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // data() gives CreateProcessW the writable buffer it requires. Handles are not inherited,
        // and the child gets this process's environment, including KANAVO_TEST_UIA_LOG.
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_);
    }
    ~Program() {
        if (!started_) return;
        // Only a process still running is killed, with 99 so that it cannot pass for a clean exit
        // code of 0.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    bool Started() const { return started_; }
    // Waits for the program's dialog.
    HWND Dialog() {
        // The first dialog found is cached. If none appears within kPatienceMs, null is returned
        // and the next call waits again.
        if (dialog_ == nullptr) {
            WaitUntil([this] {
                const std::vector<HWND> found = DialogWindows(process_.dwProcessId);
                if (!found.empty()) dialog_ = found[0];
                return dialog_ != nullptr;
            });
        }
        return dialog_;
    }
    // The exit code once the program has ended; STILL_ACTIVE while it runs.
    DWORD WaitForExit() {
        // After kPatienceMs without an exit, GetExitCodeProcess reports STILL_ACTIVE.
        WaitForSingleObject(process_.hProcess, kPatienceMs);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    DWORD Close() {
        PostMessageW(Dialog(), WM_CLOSE, 0, 0);
        return WaitForExit();
    }
    // What the program's edit control shows.
    std::string ShownText() {
        char text[256] = {};
        DWORD_PTR length = 0;
        // Control 1004 is the edit box. SMTO_ABORTIFHUNG with a 2 s cap keeps a hung dialog from
        // stopping the test. At most 255 characters come back.
        SendMessageTimeoutA(GetDlgItem(Dialog(), 1004), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 2000, &length);
        return text;
    }
    // Writes a settings record (and optionally a stray message first) into
    // the mailslot and notifies the dialog.
    void Configure(int32_t follow, int32_t sayTypes, int32_t highlight, size_t strayBytes = 0) {
        // Fails unless the program has already created its mailslot, hence Dialog() is awaited
        // before Configure in the tests.
        HANDLE slot = CreateFileA(kMailslotName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // ASSERT_ in a void helper returns from Configure only; the test goes on with the failure
        // recorded.
        ASSERT_NE(slot, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        if (strayBytes > 0) {
            const std::string stray(strayBytes, '\x01');
            WriteFile(slot, stray.data(), static_cast<DWORD>(stray.size()), &written, nullptr);
        }
        // 16 bytes: a zero first field, then follow, sayTypes and highlight at offsets 4, 8 and
        // 12.
        const int32_t record[4] = {0, follow, sayTypes, highlight};
        ASSERT_TRUE(WriteFile(slot, record, sizeof record, &written, nullptr));
        CloseHandle(slot);
        // SendMessageW returns once the dialog has handled the notification, after both writes are
        // already in the slot.
        SendMessageW(Dialog(), kMsgReadSettings, 0, 0);
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND dialog_ = nullptr;
};

// The handle's value in decimal, the form ParseHostWindow reads.
std::string HostArgument(HWND host) { return std::to_string(reinterpret_cast<INT_PTR>(host)); }

// ---- The fixture: the test windows and the registered server.

class KanavoMC : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        logPath_ = std::wstring(temp) + L"kanavomc-test-uia.log";
        // Deleted first, so that only this run's server log entries count in TearDown.
        DeleteFileW(logPath_.c_str());
        // Set in this process's environment, which each started program inherits.
        SetEnvironmentVariableW(L"KANAVO_TEST_UIA_LOG", logPath_.c_str());

        HKEY key = nullptr;
        const std::wstring keyName = std::wstring(kAutomationClassKey) + L"\\InprocServer32";
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        const std::wstring server = BinaryFolder() + L"test_uia_server.dll";
        // "Both" lets COM load the server in either apartment model.
        const std::wstring threading = L"Both";
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                       static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(threading.c_str()),
                       static_cast<DWORD>((threading.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        // Created after the registration, so the server is in place before any program starts.
        desktop_ = new TestDesktop();
    }
    static void TearDownTestSuite() {
        delete desktop_;
        desktop_ = nullptr;
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAutomationClassKey);
    }
    void SetUp() override {
        ASSERT_NE(desktop_->okButton, nullptr) << "no test window: is there a display?";
        // Parks the pointer at (1200, 1000), outside the frame (0..900, 0..400), the host
        // (1000..1100, 0..50) and the highlight window (1000..1100, 900..950).
        SetCursorPos(1200, 1000);  // away from every control
    }
    // Every call from the program reached a method the server answers.
    void TearDown() override {
        // Any log file means a failure; its first line, up to 127 characters, is reported. The
        // file is deleted so that the next test starts clean.
        FILE* log = _wfopen(logPath_.c_str(), L"r");
        if (log == nullptr) return;
        char line[128] = {};
        std::fgets(line, sizeof line, log);
        std::fclose(log);
        DeleteFileW(logPath_.c_str());
        ADD_FAILURE() << line;
    }

    // Waits for the n-th packet.
    Packet PacketNumber(size_t n) {
        // n counts from 1. After a timeout an empty Packet is returned, with the failure already
        // recorded.
        EXPECT_TRUE(WaitUntil([n] { return desktop_->Packets().size() >= n; })) << "no packet " << n;
        const std::vector<Packet> packets = desktop_->Packets();
        return packets.size() >= n ? packets[n - 1] : Packet{};
    }
    size_t PacketCount() { return desktop_->Packets().size(); }
    // Waits for the highlight of `window`'s rectangle among the rectangles
    // posted after the first `skipped`.
    bool Highlighted(HWND window, size_t skipped) {
        // skipped leaves out rectangles posted during earlier tests, since the desktop and its
        // lists live for the whole suite.
        const std::pair<WPARAM, LPARAM> expected = RectParams(window);
        return WaitUntil([&] {
            const auto rects = desktop_->Rects();
            for (size_t i = skipped; i < rects.size(); ++i) {
                if (rects[i] == expected) return true;
            }
            return false;
        });
    }

    // Shared by all tests, so packets and rectangles accumulate; each test records counts before
    // it starts.
    static TestDesktop* desktop_;
    static std::wstring logPath_;
};

TestDesktop* KanavoMC::desktop_ = nullptr;
std::wstring KanavoMC::logPath_;

TEST_F(KanavoMC, OnePacketPerElementUnderThePointer) {
    const size_t before = PacketCount();
    Program program(HostArgument(desktop_->host));
    ASSERT_TRUE(program.Started());
    ASSERT_NE(program.Dialog(), nullptr);

    PointAt(desktop_->okButton);
    const Packet ok = PacketNumber(before + 1);
    EXPECT_EQ(ok.dwData, 0u);
    // 8 header bytes plus the 262 144-byte text field.
    EXPECT_EQ(ok.cbData, 262152u);
    EXPECT_EQ(ok.Kind(), kKindEnabled);
    EXPECT_EQ(ok.Text(), "OK" + kOf + "button");

    // Resting, moving within the button, and over the bare window (whose
    // description is empty) send nothing.
    Sleep(kSettleMs);
    PointAt(desktop_->okButton, 30);
    Sleep(kSettleMs);
    // Inside the frame but right of every control, which spans x 20 to 180.
    SetCursorPos(600, 300);
    Sleep(kSettleMs);
    // Exactly one packet: moving within the same element, resting, and an empty description do not
    // send again.
    EXPECT_EQ(PacketCount(), before + 1);

    PointAt(desktop_->saveBox);
    EXPECT_EQ(PacketNumber(before + 2).Text(), "Save" + kCheckBoxChecked);

    PointAt(desktop_->deleteButton);
    const Packet disabled = PacketNumber(before + 3);
    EXPECT_EQ(disabled.Kind(), kKindDisabled);
    EXPECT_EQ(disabled.Text(), "Delete" + kOf + "button" + kNotSelectable);

    PointAt(desktop_->goButton);
    EXPECT_EQ(PacketNumber(before + 4).Text(), "Go" + kOf + "button");

    // 300 000 characters: the text field keeps 262 143 of them and the zero.
    PointAt(desktop_->longButton);
    const Packet longest = PacketNumber(before + 5);
    ASSERT_EQ(longest.bytes.size(), 262152u);
    // Text stops at the zero after the 262 143 kept characters.
    EXPECT_EQ(longest.Text(), std::string(262143, 'x'));

    EXPECT_EQ(program.Close(), 0u);
    // Closing sends nothing more.
    EXPECT_EQ(PacketCount(), before + 5);
}

TEST_F(KanavoMC, SettingsFromTheMailslotSwitchFollowingAndHighlighting) {
    const size_t packets = PacketCount();
    const size_t rects = desktop_->Rects().size();
    Program program(HostArgument(desktop_->host));
    ASSERT_NE(program.Dialog(), nullptr);
    PointAt(desktop_->okButton);
    PacketNumber(packets + 1);

    // Following off, type words on, highlighting off.
    program.Configure(0, 1, 0);
    Sleep(kSettleMs);  // a cycle that began before the record is over
    PointAt(desktop_->saveBox);
    Sleep(kSettleMs);
    EXPECT_EQ(PacketCount(), packets + 1) << "described while following was off";

    // A stray message ahead of the record does not hold it back.  Following
    // again, the worker finds the pointer on the check box: sent without type
    // words, and highlighted.
    program.Configure(1, 0, 1, 15);
    // Type words are off, so only the name is sent.
    EXPECT_EQ(PacketNumber(packets + 2).Text(), "Save");
    EXPECT_TRUE(Highlighted(desktop_->saveBox, rects));

    // The bare window says nothing, but its rectangle is still highlighted.
    SetCursorPos(600, 300);
    EXPECT_TRUE(Highlighted(desktop_->frame, rects));
    // The highlight came without a packet for the frame.
    EXPECT_EQ(PacketCount(), packets + 2);

    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(KanavoMC, WithoutAHostTheDialogShowsTheDescription) {
    // Each of these command lines yields host 0, so the description goes only to the edit control.
    for (const char* arguments : {"", "0", "-65554", "host"}) {
        SetCursorPos(1200, 1000);
        const size_t packets = PacketCount();
        Program program(arguments);
        ASSERT_NE(program.Dialog(), nullptr) << arguments;
        PointAt(desktop_->saveBox);
        // Polled, since the worker fills the edit control some time after the pointer moves.
        EXPECT_TRUE(WaitUntil([&] { return program.ShownText() == "Save" + kCheckBoxChecked; })) << arguments;
        EXPECT_EQ(program.Close(), 0u) << arguments;
        // No packet reaches the test's host without its handle.
        EXPECT_EQ(PacketCount(), packets) << arguments;
    }
}

TEST_F(KanavoMC, TheDialogAndItsEditControl) {
    Program program("");
    HWND dialog = program.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    HWND edit = GetDlgItem(dialog, 1004);
    ASSERT_NE(edit, nullptr);
    char className[16] = {};
    GetClassNameA(edit, className, sizeof className);
    EXPECT_STREQ(className, "Edit");
    // Horizontal auto-scroll lets the edit control take texts wider than the box.
    EXPECT_NE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_AUTOHSCROLL, 0);
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(KanavoMC, ASecondInstanceEndsAtOnce) {
    Program first(HostArgument(desktop_->host));
    ASSERT_NE(first.Dialog(), nullptr);
    Program second(HostArgument(desktop_->host));
    ASSERT_TRUE(second.Started());
    // The second instance exits with 0, and no second dialog remains.
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_EQ(DialogWindows().size(), 1u);
    EXPECT_EQ(first.Close(), 0u);
    EXPECT_TRUE(DialogWindows().empty());
}

// A host that stops taking messages holds each description at most 800 ms:
// the rectangles, posted after each send, keep coming.
TEST_F(KanavoMC, AHungHostDoesNotStopTheWorker) {
    const size_t rects = desktop_->Rects().size();
    Program program(HostArgument(desktop_->host));
    ASSERT_NE(program.Dialog(), nullptr);
    program.Configure(1, 1, 1);
    // Hung after the program has started and taken its settings; from here, sends to the host
    // wait.
    desktop_->HangHost();
    PointAt(desktop_->okButton);
    EXPECT_TRUE(Highlighted(desktop_->okButton, rects));
    PointAt(desktop_->saveBox);
    EXPECT_TRUE(Highlighted(desktop_->saveBox, rects));
    // Packets queued by the hung host may arrive after release, so the check below looks only at
    // the latest packet.
    desktop_->ReleaseHost();

    PointAt(desktop_->goButton);
    EXPECT_TRUE(WaitUntil([] {
        const std::vector<Packet> packets = desktop_->Packets();
        return !packets.empty() && packets.back().Text() == "Go" + kOf + "button";
    }));
    EXPECT_EQ(program.Close(), 0u);
}

TEST_F(KanavoMC, AHostThatIsGone) {
    // Created and destroyed at once, so the handle passed to the program names no live window.
    HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    const size_t rects = desktop_->Rects().size();
    Program program(HostArgument(gone));
    ASSERT_NE(program.Dialog(), nullptr);
    program.Configure(1, 1, 1);
    PointAt(desktop_->okButton);
    // Highlighting continues while the host handle leads nowhere.
    EXPECT_TRUE(Highlighted(desktop_->okButton, rects));
    PointAt(desktop_->deleteButton);
    EXPECT_TRUE(Highlighted(desktop_->deleteButton, rects));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
}  // namespace kanavo::mouse
