/*
 * Presents one UI Automation element through the Element interface. Each UiaElement holds a
 * reference to an IUIAutomationElement, which it releases when destroyed, and a pointer to the
 * IUIAutomation object that builds its conditions and walkers. Properties are read fresh on every
 * call, strings are converted with BstrToAnsi, and a failed read becomes std::nullopt. Navigation
 * wraps each element found in a new UiaElement, or returns nullptr.
 */
#include "mouse_reader/uia_element.h"

#include "mouse_reader/ansi_convert.h"

namespace kanavo::mouse {

namespace {

// The text of one of the element's "Current" string properties.
template <typename Getter>
std::optional<PropertyValue> TextOf(uia::IUIAutomationElement* element, Getter getter) {
    BSTR text = nullptr;
    if (FAILED((element->*getter)(&text))) return std::nullopt;
    std::string converted = BstrToAnsi(text);
    // The getter passes ownership of the BSTR, so it is freed here once copied into converted.
    SysFreeString(text);
    return PropertyValue(std::move(converted));
}

// The walker is asked for afresh on each step, as the UI Automation object
// hands it out; the step releases it again.
template <typename Step>
uia::IUIAutomationElement* Walk(uia::IUIAutomation* automation, Step step) {
    uia::IUIAutomationTreeWalker* walker = nullptr;
    if (FAILED(automation->get_ControlViewWalker(&walker)) || walker == nullptr) return nullptr;
    uia::IUIAutomationElement* found = nullptr;
    // A failed step counts as no element, so callers cannot tell an error from an element with no
    // child or sibling.
    if (FAILED(step(walker, &found))) found = nullptr;
    walker->Release();
    return found;
}

}  // namespace

// The release is unconditional, so element_ must never be null; Wrap never builds a UiaElement
// from null.
UiaElement::~UiaElement() { element_->Release(); }

std::optional<PropertyValue> UiaElement::Property(PropertyId id) const {
    using E = uia::IUIAutomationElement;
    switch (id) {
        case PropertyId::kName: return TextOf(element_, &E::get_CurrentName);
        case PropertyId::kLocalizedControlType: return TextOf(element_, &E::get_CurrentLocalizedControlType);
        case PropertyId::kClassName: return TextOf(element_, &E::get_CurrentClassName);
        case PropertyId::kFrameworkId: return TextOf(element_, &E::get_CurrentFrameworkId);
        // Control type and enabled state have typed getters and skip the VARIANT path.
        case PropertyId::kControlType: {
            CONTROLTYPEID type = 0;
            if (FAILED(element_->get_CurrentControlType(&type))) return std::nullopt;
            return PropertyValue(static_cast<int32_t>(type));
        }
        case PropertyId::kIsEnabled: {
            BOOL enabled = FALSE;
            if (FAILED(element_->get_CurrentIsEnabled(&enabled))) return std::nullopt;
            return PropertyValue(enabled != FALSE);
        }
        default: break;
    }
    VARIANT value;
    VariantInit(&value);
    // The id is cast straight to PROPERTYID, so PropertyId values must equal the UI Automation
    // property ids.
    if (FAILED(element_->GetCurrentPropertyValue(static_cast<PROPERTYID>(id), &value))) return std::nullopt;
    // FromVariant copies any string out before VariantClear frees the VARIANT's own BSTR.
    PropertyValue result = FromVariant(value);
    VariantClear(&value);
    return result;
}

std::optional<Rect> UiaElement::BoundingRectangle() const {
    RECT rect{};
    if (FAILED(element_->get_CurrentBoundingRectangle(&rect))) return std::nullopt;
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

std::unique_ptr<Element> UiaElement::FirstChildOfType(int32_t controlType) const {
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = controlType;
    uia::IUIAutomationCondition* condition = nullptr;
    // The condition matches the control type property against a VT_I4 value, so
    // PropertyId::kControlType must equal the platform's control-type property id.
    if (FAILED(automation_->CreatePropertyCondition(static_cast<PROPERTYID>(PropertyId::kControlType), type,
                                                    &condition)) ||
        condition == nullptr) {
        return nullptr;
    }
    uia::IUIAutomationElement* found = nullptr;
    // Only direct children are searched. The condition is released whether or not anything was
    // found.
    if (FAILED(element_->FindFirst(uia::TreeScope_Children, condition, &found))) found = nullptr;
    condition->Release();
    return Wrap(found);
}

std::unique_ptr<Element> UiaElement::FirstChild() const {
    return Wrap(Walk(automation_, [this](uia::IUIAutomationTreeWalker* walker, uia::IUIAutomationElement** found) {
        return walker->GetFirstChildElement(element_, found);
    }));
}

std::unique_ptr<Element> UiaElement::NextSibling() const {
    return Wrap(Walk(automation_, [this](uia::IUIAutomationTreeWalker* walker, uia::IUIAutomationElement** found) {
        return walker->GetNextSiblingElement(element_, found);
    }));
}

std::unique_ptr<Element> UiaElement::Wrap(uia::IUIAutomationElement* found) const {
    if (found == nullptr) return nullptr;
    // The new UiaElement takes over the reference that found carries and shares automation_.
    return std::make_unique<UiaElement>(automation_, found);
}

PropertyValue FromVariant(const VARIANT& value) {
    switch (value.vt) {
        case VT_BSTR: return BstrToAnsi(value.bstrVal);
        // A by-reference string is followed once; a null pointer gives an empty string.
        case VT_BSTR | VT_BYREF: return value.pbstrVal != nullptr ? BstrToAnsi(*value.pbstrVal) : std::string();
        case VT_I4:
        case VT_INT: return static_cast<int32_t>(value.lVal);
        case VT_UI4:
        // The unsigned value is reinterpreted as int32_t, so for example 4294967295 comes out as
        // -1.
        case VT_UINT: return static_cast<int32_t>(value.ulVal);
        // Only VARIANT_TRUE, which is -1, counts as true.
        case VT_BOOL: return value.boolVal == VARIANT_TRUE;
        // Any other type, such as a double or an array, gives std::monostate, because the read
        // itself succeeded.
        default: return std::monostate();
    }
}

}  // namespace kanavo::mouse
