// Test fixture: UI Automation elements built from a few lines of properties.
//
//   FakeElement(kCheckBoxControl).Name("保存").Set(PropertyId::kToggleState, 1)
//
// Texts are given in UTF-8 and held in Shift-JIS, as the adapter of the
// program hands them over.  A property that is not set fails its query;
// children form the control view in the order added.
#ifndef KANAVO_TESTS_MOUSE_READER_FAKE_ELEMENT_H
#define KANAVO_TESTS_MOUSE_READER_FAKE_ELEMENT_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "mouse_reader/core/element.h"

namespace kanavo::mouse::testing {

class FakeElement : public Element {
public:
    // An element of this control type; -1 for one whose control type query
    // fails.
    explicit FakeElement(int32_t controlType = -1);

    FakeElement& Set(PropertyId id, PropertyValue value);
    // A text property, given in UTF-8.
    FakeElement& Text(PropertyId id, const std::string& utf8);
    FakeElement& Name(const std::string& utf8) { return Text(PropertyId::kName, utf8); }
    FakeElement& Type(const std::string& utf8) { return Text(PropertyId::kLocalizedControlType, utf8); }
    FakeElement& Value(const std::string& utf8) { return Text(PropertyId::kValueValue, utf8); }
    FakeElement& Legacy(const std::string& utf8) { return Text(PropertyId::kLegacyValue, utf8); }
    FakeElement& Enabled(bool enabled) { return Set(PropertyId::kIsEnabled, enabled); }
    FakeElement& Bounds(const Rect& rect);
    FakeElement& Child(const FakeElement& child);
    // `count` copies of `child`.
    FakeElement& Children(const FakeElement& child, int count);

    std::optional<PropertyValue> Property(PropertyId id) const override;
    std::optional<Rect> BoundingRectangle() const override;
    std::unique_ptr<Element> FirstChildOfType(int32_t controlType) const override;
    std::unique_ptr<Element> FirstChild() const override;
    std::unique_ptr<Element> NextSibling() const override;

private:
    std::unique_ptr<Element> Sibling(const std::vector<FakeElement>* siblings, std::size_t index) const;

    std::map<PropertyId, PropertyValue> properties_;
    std::optional<Rect> rect_;
    std::vector<FakeElement> children_;
    // Where a copy handed out by FirstChild or NextSibling stands among its
    // siblings (in the parent it was taken from).
    const std::vector<FakeElement>* siblings_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace kanavo::mouse::testing

#endif
