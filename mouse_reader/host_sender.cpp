/*
 * Delivers to the host. A description is copied into a fresh packet and sent synchronously as
 * WM_COPYDATA, or put into our dialog when no host handle is known. A rectangle is posted, without
 * waiting, to the highlight window, which is looked up by title on every call.
 */
#include "mouse_reader/host_sender.h"

#include <string>
#include <vector>

#include "mouse_reader/core/host_link.h"

namespace kanavo::mouse {

namespace {

constexpr UINT kSendTimeoutMs = 800;

}  // namespace

int SendToHost(HWND host, std::string_view text, uint32_t kind) {
    if (host == nullptr) {
        if (HWND dialog = FindWindowA(nullptr, kDialogTitle)) {
            SetDlgItemTextA(dialog, kDescriptionControlId, std::string(text).c_str());
        } else {
            MessageBeep(0xFFFFFFFF);
        }
        return 0;
    }
    // The packet must outlive the send, because the receiver reads the data while
    // SendMessageTimeoutA waits.
    std::vector<uint8_t> packet = BuildSpeechPacket(text, kind);
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(packet.size());
    data.lpData = packet.data();
    DWORD_PTR result = 0;
    // Neither the outcome nor result is inspected, and 1 is returned either way.
    SendMessageTimeoutA(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kSendTimeoutMs,
                        &result);
    return 1;
}

void PostHighlight(const Rect& rect) {
    HWND window = FindWindowA(nullptr, kHighlightWindowTitle);
    if (window == nullptr) return;
    const HighlightParams params = PackHighlightRect(rect);
    PostMessageA(window, kMsgHighlightRect, params.wParam, params.lParam);
}

}  // namespace kanavo::mouse
