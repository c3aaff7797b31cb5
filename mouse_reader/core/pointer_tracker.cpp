/*
 * Runs one polling step: read the pointer, find the element under it, describe and highlight it.
 * lastPoint_ and lastRect_ carry state between cycles, and both start zeroed.
 */
#include "mouse_reader/core/pointer_tracker.h"

#include "mouse_reader/core/ansi_text.h"
#include "mouse_reader/core/description.h"

namespace kanavo::mouse {

void PointerTracker::Cycle(Desktop& desktop, const Settings& settings, bool windows8OrLater) {
    if (settings.followPointer == 0) return;
    const std::optional<Point> point = desktop.PointerPosition();
    if (!point || *point == lastPoint_) return;
    // This is recorded before the element query, so a failed query at this position is not retried
    // until the pointer moves.
    lastPoint_ = *point;

    const std::unique_ptr<Element> element = desktop.ElementAt(*point);
    if (!element) return;
    const std::optional<Rect> rect = element->BoundingRectangle();
    if (!rect) {
        // Without a rectangle every move is news: described, never highlighted.
        DescribeAndSend(desktop, *element, settings, windows8OrLater);
        return;
    }
    if (*rect == lastRect_) return;
    DescribeAndSend(desktop, *element, settings, windows8OrLater);
    if (settings.highlight != 0) desktop.PostHighlight(*rect);
    // Set only after sending. A move onto an element without a rectangle leaves this unchanged, so
    // going back to the previous element stays silent.
    lastRect_ = *rect;
}

void PointerTracker::DescribeAndSend(Desktop& desktop, const Element& element, const Settings& settings,
                                     bool windows8OrLater) {
    const Description description =
        DescribeElement(element, {.sayTypes = settings.sayTypes != 0, .windows8OrLater = windows8OrLater});
    const std::string text = TrimWhite(description.text);
    // Text that is empty after trimming sends nothing, which keeps Desktop's promise that
    // SendToHost never receives empty text.
    if (!text.empty()) desktop.SendToHost(text, description.enabled ? kKindEnabled : kKindDisabled);
}

}  // namespace kanavo::mouse
