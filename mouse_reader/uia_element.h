// An IUIAutomationElement seen through the description's Element interface:
// texts converted to the ANSI code page, VARIANTs turned into the few value
// types the description reads, and the control view walked with the UI
// Automation object's tree walker.
#ifndef KANAVO_MOUSE_READER_UIA_ELEMENT_H
#define KANAVO_MOUSE_READER_UIA_ELEMENT_H

#include "mouse_reader/core/element.h"
#include "mouse_reader/uia_client.h"

namespace kanavo::mouse {

class UiaElement : public Element {
public:
    // Takes over one reference to `element`; `automation` must outlive it.
    UiaElement(uia::IUIAutomation* automation, uia::IUIAutomationElement* element)
        : automation_(automation), element_(element) {}
    ~UiaElement() override;
    UiaElement(const UiaElement&) = delete;
    UiaElement& operator=(const UiaElement&) = delete;

    std::optional<PropertyValue> Property(PropertyId id) const override;
    std::optional<Rect> BoundingRectangle() const override;
    std::unique_ptr<Element> FirstChildOfType(int32_t controlType) const override;
    std::unique_ptr<Element> FirstChild() const override;
    std::unique_ptr<Element> NextSibling() const override;

private:
    std::unique_ptr<Element> Wrap(uia::IUIAutomationElement* found) const;

    uia::IUIAutomation* automation_;
    uia::IUIAutomationElement* element_;
};

// A property value as the description reads it: texts (also by reference) in
// the ANSI code page, 32-bit integers, booleans; anything else is
// std::monostate.
PropertyValue FromVariant(const VARIANT& value);

}  // namespace kanavo::mouse

#endif
