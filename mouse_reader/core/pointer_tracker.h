// The decisions of the pointer worker, one polling cycle at a time: whether
// the pointer has moved, whether it has reached another element, what is
// described, sent to the host and highlighted.  The worker thread of the
// program calls Cycle every 50 ms; the tests drive it with a scripted desktop.
#ifndef KANAVO_MOUSE_CORE_POINTER_TRACKER_H
#define KANAVO_MOUSE_CORE_POINTER_TRACKER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "mouse_reader/core/element.h"
#include "mouse_reader/core/host_link.h"

namespace kanavo::mouse {

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Point&) const = default;
};

// What the worker acts through: the pointer, UI Automation and the host.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The physical pointer position; std::nullopt when it cannot be read.
    virtual std::optional<Point> PointerPosition() = 0;
    // The element at a point of the screen; nullptr when the query fails.
    virtual std::unique_ptr<Element> ElementAt(Point point) = 0;
    // A description for the host (never empty).
    virtual void SendToHost(std::string_view text, uint32_t kind) = 0;
    // The element's rectangle for the host's highlight window, if it has one.
    virtual void PostHighlight(const Rect& rect) = 0;
};

class PointerTracker {
public:
    // One cycle with the settings of this moment.  Nothing is asked of UI
    // Automation while following is off or the pointer stands still, and
    // nothing is described while it moves within the rectangle last acted on.
    void Cycle(Desktop& desktop, const Settings& settings, bool windows8OrLater);

private:
    void DescribeAndSend(Desktop& desktop, const Element& element, const Settings& settings, bool windows8OrLater);

    Point lastPoint_;
    Rect lastRect_;
};

}  // namespace kanavo::mouse

#endif
