/*
 * Runs the pointer worker thread. It initializes COM and a UI Automation client, wraps them with
 * the host handle in a WindowsDesktop, and calls PointerTracker::Cycle every kPollIntervalMs until
 * the stop flag is set. WindowsDesktop maps the Desktop interface to the physical cursor,
 * ElementFromPoint wrapped in UiaElement, and the host_sender functions.
 */
#include "mouse_reader/pointer_worker.h"

#include <memory>

#include "mouse_reader/core/pointer_tracker.h"
#include "mouse_reader/host_sender.h"
#include "mouse_reader/program_state.h"
#include "mouse_reader/uia_client.h"
#include "mouse_reader/uia_element.h"

namespace kanavo::mouse {

namespace {

// The desktop as the worker's cycle sees it: the physical pointer, UI
// Automation, the host window and the highlight window.
class WindowsDesktop : public Desktop {
public:
    // The automation pointer is not owned: PointerWorker releases it after the loop.
    WindowsDesktop(uia::IUIAutomation* automation, HWND host) : automation_(automation), host_(host) {}

    std::optional<Point> PointerPosition() override {
        POINT point{};
        // Physical coordinates are read to match the physical-pixel rectangles that elements
        // report.
        if (!GetPhysicalCursorPos(&point)) return std::nullopt;
        return Point{point.x, point.y};
    }

    std::unique_ptr<Element> ElementAt(Point point) override {
        uia::IUIAutomationElement* element = nullptr;
        // A failed call and a null element both mean no element, and the tracker then ends the
        // cycle.
        if (FAILED(automation_->ElementFromPoint(POINT{point.x, point.y}, &element)) || element == nullptr) {
            return nullptr;
        }
        return std::make_unique<UiaElement>(automation_, element);
    }

    void SendToHost(std::string_view text, uint32_t kind) override { mouse::SendToHost(host_, text, kind); }

    void PostHighlight(const Rect& rect) override { mouse::PostHighlight(rect); }

private:
    uia::IUIAutomation* automation_;
    HWND host_;
};

}  // namespace

DWORD WINAPI PointerWorker(void* parameter) {
    ProgramState& state = *static_cast<ProgramState*>(parameter);
    // Each exit path below pairs this with CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    uia::IUIAutomation* automation = nullptr;
    if (FAILED(CoCreateInstance(uia::CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, uia::IID_IUIAutomation,
                                reinterpret_cast<void**>(&automation))) ||
        automation == nullptr) {
        CoUninitialize();
        return 0;
    }
    // The host handle is read once and stays fixed for the worker's life.
    WindowsDesktop desktop(automation, state.host);
    PointerTracker tracker;
    while (!state.stop.load(std::memory_order_relaxed)) {
        // Settings are reloaded every cycle, so a record read by the dialog thread takes effect on
        // the next poll.
        tracker.Cycle(desktop, state.LoadSettings(), state.windows8OrLater);
        // The stop flag is checked once per cycle, so after WM_CLOSE the loop ends within one
        // cycle plus one sleep.
        Sleep(kPollIntervalMs);
    }
    automation->Release();
    CoUninitialize();
    return 0;
}

}  // namespace kanavo::mouse
