/*
 * Builds fake UI Automation elements as trees of values. The setters store properties in a map and
 * return the element, so calls can be chained. Child and Children copy elements into a vector.
 * Navigation hands out heap copies of stored children, and each copy records the vector it came
 * from and its index, so NextSibling on it steps to the following entry. That vector lives in the
 * element navigation began from, which must therefore outlive the copies.
 */
#include "mouse_reader/fake_element.h"

#include "support/sjis.h"

namespace kanavo::mouse::testing {

FakeElement::FakeElement(int32_t controlType) {
    // With -1 no control type is stored, so Property(kControlType) returns nullopt and
    // FirstChildOfType never matches this element.
    if (controlType != -1) properties_[PropertyId::kControlType] = controlType;
}

FakeElement& FakeElement::Set(PropertyId id, PropertyValue value) {
    // Setting an id a second time replaces the earlier value.
    properties_[id] = std::move(value);
    return *this;
}

// Stores the Shift-JIS conversion, so expectations compare against Shift-JIS bytes.
FakeElement& FakeElement::Text(PropertyId id, const std::string& utf8) { return Set(id, pelorin::testing::Sjis(utf8)); }

FakeElement& FakeElement::Bounds(const Rect& rect) {
    rect_ = rect;
    return *this;
}

FakeElement& FakeElement::Child(const FakeElement& child) {
    // The child is copied, so later changes to the caller's element do not reach this tree.
    children_.push_back(child);
    return *this;
}

FakeElement& FakeElement::Children(const FakeElement& child, int count) {
    for (int i = 0; i < count; ++i) children_.push_back(child);
    return *this;
}

std::optional<PropertyValue> FakeElement::Property(PropertyId id) const {
    const auto found = properties_.find(id);
    if (found == properties_.end()) return std::nullopt;
    return found->second;
}

std::optional<Rect> FakeElement::BoundingRectangle() const { return rect_; }

std::unique_ptr<Element> FakeElement::FirstChildOfType(int32_t controlType) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const std::optional<PropertyValue> type = children_[i].Property(PropertyId::kControlType);
        // The copy is placed at index i, so NextSibling on it continues after the match rather
        // than after the first child.
        if (type && *type == PropertyValue(controlType)) return Sibling(&children_, i);
    }
    return nullptr;
}

std::unique_ptr<Element> FakeElement::FirstChild() const { return Sibling(&children_, 0); }

// An element not handed out by navigation has a null siblings_, so its NextSibling is null. The
// last copy also gets null, once index_ + 1 reaches the size.
std::unique_ptr<Element> FakeElement::NextSibling() const { return Sibling(siblings_, index_ + 1); }

std::unique_ptr<Element> FakeElement::Sibling(const std::vector<FakeElement>* siblings, std::size_t index) const {
    if (siblings == nullptr || index >= siblings->size()) return nullptr;
    auto copy = std::make_unique<FakeElement>((*siblings)[index]);
    // Overwrites whatever position the stored element carried, so the copy's place is where it was
    // just found.
    copy->siblings_ = siblings;
    copy->index_ = index;
    return copy;
}

}  // namespace kanavo::mouse::testing
