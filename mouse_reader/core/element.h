// One UI Automation element as the description sees it: a few properties
// read by identifier, the element's bounding rectangle and a walk over its
// children.  The Windows program adapts IUIAutomationElement to this; the
// tests build elements from tables.  Nothing here includes a Windows header.
#ifndef KANAVO_MOUSE_CORE_ELEMENT_H
#define KANAVO_MOUSE_CORE_ELEMENT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kanavo::mouse {

// UI Automation property identifiers (the values of the Windows SDK) of the
// properties that describing an element reads.
enum class PropertyId : int32_t {
    kBoundingRectangle = 30001,
    kControlType = 30003,
    kLocalizedControlType = 30004,
    kName = 30005,
    kIsEnabled = 30010,
    kClassName = 30012,
    kFrameworkId = 30024,
    kIsExpandCollapsePatternAvailable = 30028,
    kIsGridItemPatternAvailable = 30029,
    kIsTogglePatternAvailable = 30041,
    kValueValue = 30045,
    kValueIsReadOnly = 30046,
    kExpandCollapseState = 30070,
    kToggleState = 30086,
    kLegacyValue = 30093,
    kLegacyState = 30096,
};

// UI Automation control type identifiers that the description tells apart.
enum ControlTypeId : int32_t {
    kButtonControl = 50000,
    kCheckBoxControl = 50002,
    kEditControl = 50004,
    kHyperlinkControl = 50005,
    kImageControl = 50006,
    kMenuItemControl = 50011,
    kRadioButtonControl = 50013,
    kSliderControl = 50015,
    kTextControl = 50020,
    kTreeItemControl = 50024,
    kPaneControl = 50033,
};

// What a property query that succeeded gave.  Texts are in the ANSI code page
// (Shift-JIS on the target systems), converted by the adapter, with every
// character that the code page cannot hold turned into "?".  A value of a type
// that the description never reads is `std::monostate`: the query succeeded
// but holds no integer, boolean or text.
using PropertyValue = std::variant<std::monostate, int32_t, bool, std::string>;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const Rect&) const = default;
};

class Element {
public:
    virtual ~Element() = default;

    // The current value of a property; std::nullopt when the query fails.
    virtual std::optional<PropertyValue> Property(PropertyId id) const = 0;

    // The bounding rectangle in physical screen pixels; std::nullopt when the
    // query fails.
    virtual std::optional<Rect> BoundingRectangle() const = 0;

    // The first direct child whose control type is `controlType`; nullptr when
    // there is none or the search fails.
    virtual std::unique_ptr<Element> FirstChildOfType(int32_t controlType) const = 0;

    // The control view of the tree: the first child, and the next sibling;
    // nullptr when there is none or the walk fails.
    virtual std::unique_ptr<Element> FirstChild() const = 0;
    virtual std::unique_ptr<Element> NextSibling() const = 0;
};

}  // namespace kanavo::mouse

#endif
