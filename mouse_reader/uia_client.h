// The UI Automation client interfaces that the mouse reader calls, which the
// mingw-w64 headers do not declare (they hold only the identifiers).  Each
// interface lists every method of the platform's definition, in its order,
// since the order is the layout of the method table; the mouse reader calls
// only a few of them.  The names live in kanavo::uia so that they cannot
// collide with a later mingw-w64 that declares them too.
#ifndef KANAVO_MOUSE_READER_UIA_CLIENT_H
#define KANAVO_MOUSE_READER_UIA_CLIENT_H

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <uiautomationcore.h>

namespace kanavo::uia {

// Bit flags that say how far a search reaches from the element it starts at, and they can be
// combined. The enum is passed by value as a 32-bit integer, so each value must equal the
// platform's constant. UiaElement::FirstChildOfType passes TreeScope_Children, which covers direct
// children only.
enum TreeScope {
    TreeScope_Element = 0x01,
    TreeScope_Children = 0x02,
    TreeScope_Descendants = 0x04,
    TreeScope_Parent = 0x08,
    TreeScope_Ancestors = 0x10,
    // 0x01 | 0x02 | 0x04 = 0x07: the element itself and everything below it, but no parent or
    // ancestor.
    TreeScope_Subtree = TreeScope_Element | TreeScope_Children | TreeScope_Descendants,
};

// Only CreatePropertyConditionEx takes these flags; the shown code uses CreatePropertyCondition,
// which has no flags parameter.
enum PropertyConditionFlags {
    PropertyConditionFlags_None = 0x00,
    PropertyConditionFlags_IgnoreCase = 0x01,
};

// Appears only as the out type of the two Orientation getters; it is declared so that those
// getters can be written with their platform types.
enum OrientationType {
    OrientationType_None = 0,
    OrientationType_Horizontal = 1,
    OrientationType_Vertical = 2,
};

// Window handles cross these interfaces as an untyped pointer, so an HWND has to be cast to
// UIA_HWND and back.
typedef void* UIA_HWND;

// Interfaces that appear only as parameters of methods the mouse reader
// never calls.
struct IUIAutomationElementArray;
// Incomplete types are enough, because these interfaces are only ever named through pointers;
// calling a method through one of them would not compile.
struct IUIAutomationCacheRequest;
struct IUIAutomationEventHandler;
struct IUIAutomationPropertyChangedEventHandler;
struct IUIAutomationStructureChangedEventHandler;
struct IUIAutomationFocusChangedEventHandler;
struct IUIAutomationProxyFactory;
struct IUIAutomationProxyFactoryEntry;
struct IUIAutomationProxyFactoryMapping;

// {ff48dba4-60ef-4201-aa87-54103eef594e}
inline constexpr CLSID CLSID_CUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
inline constexpr IID IID_IUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

// {352ffba8-0973-437c-a61f-f64cafd81df9}
struct IUIAutomationCondition : public IUnknown {};

// Declared ahead because the tree walker, defined first, passes elements in and out; the full
// definition follows the walker.
struct IUIAutomationElement;

// {4042c624-389c-4afc-a630-9df854a541fc}
struct IUIAutomationTreeWalker : public IUnknown {
    // Slot 3, right after IUnknown's QueryInterface, AddRef and Release. STDMETHODCALLTYPE gives
    // each method the COM calling convention, which differs from the default on 32-bit builds. An
    // element handed out through an out parameter carries a reference that the caller releases;
    // UiaElement does this in its destructor.
    virtual HRESULT STDMETHODCALLTYPE GetParentElement(IUIAutomationElement* element,
                                                       IUIAutomationElement** parent) = 0;
    // Slot 4; UiaElement::FirstChild reaches it through Walk, on the walker returned by
    // get_ControlViewWalker.
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                           IUIAutomationElement** first) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElement(IUIAutomationElement* element,
                                                          IUIAutomationElement** last) = 0;
    // Slot 6; UiaElement::NextSibling reaches it through Walk. FirstChild followed by repeated
    // NextSibling calls visits an element's children in order until nullptr comes back.
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                            IUIAutomationElement** next) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPreviousSiblingElement(IUIAutomationElement* element,
                                                                IUIAutomationElement** previous) = 0;
    virtual HRESULT STDMETHODCALLTYPE NormalizeElement(IUIAutomationElement* element,
                                                       IUIAutomationElement** normalized) = 0;
    // The BuildCache variants fill slots 9 to 14 and repeat slots 3 to 8 with an added cache
    // request. They stay in the declaration so that get_Condition lands in slot 15.
    virtual HRESULT STDMETHODCALLTYPE GetParentElementBuildCache(IUIAutomationElement* element,
                                                                 IUIAutomationCacheRequest* cacheRequest,
                                                                 IUIAutomationElement** parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElementBuildCache(IUIAutomationElement* element,
                                                                     IUIAutomationCacheRequest* cacheRequest,
                                                                     IUIAutomationElement** first) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElementBuildCache(IUIAutomationElement* element,
                                                                    IUIAutomationCacheRequest* cacheRequest,
                                                                    IUIAutomationElement** last) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElementBuildCache(IUIAutomationElement* element,
                                                                      IUIAutomationCacheRequest* cacheRequest,
                                                                      IUIAutomationElement** next) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPreviousSiblingElementBuildCache(IUIAutomationElement* element,
                                                                          IUIAutomationCacheRequest* cacheRequest,
                                                                          IUIAutomationElement** previous) = 0;
    virtual HRESULT STDMETHODCALLTYPE NormalizeElementBuildCache(IUIAutomationElement* element,
                                                                 IUIAutomationCacheRequest* cacheRequest,
                                                                 IUIAutomationElement** normalized) = 0;
    // Slot 15, the last, so the walker's table has 16 entries counting IUnknown's three.
    // IUIAutomationCondition declares no methods of its own, so a condition can only be passed on
    // and released.
    virtual HRESULT STDMETHODCALLTYPE get_Condition(IUIAutomationCondition** condition) = 0;
};

// {d22108aa-8ac5-49a5-837b-37bbb3d7591e}
struct IUIAutomationElement : public IUnknown {
    // Slot 3 of the element's table. The element's methods fill slots 3 to 84, giving 85 entries
    // in all.
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtimeId) = 0;
    // Slot 5; UiaElement::FirstChildOfType calls it with TreeScope_Children and a property
    // condition. The caller keeps ownership of the condition and releases it afterwards.
    virtual HRESULT STDMETHODCALLTYPE FindFirst(TreeScope scope, IUIAutomationCondition* condition,
                                                IUIAutomationElement** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(TreeScope scope, IUIAutomationCondition* condition,
                                              IUIAutomationElementArray** found) = 0;
    // The two BuildCache searches and BuildUpdatedCache fill slots 7 to 9. They take an
    // IUIAutomationCacheRequest, which is only forward-declared here.
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(TreeScope scope, IUIAutomationCondition* condition,
                                                          IUIAutomationCacheRequest* cacheRequest,
                                                          IUIAutomationElement** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(TreeScope scope, IUIAutomationCondition* condition,
                                                        IUIAutomationCacheRequest* cacheRequest,
                                                        IUIAutomationElementArray** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(IUIAutomationCacheRequest* cacheRequest,
                                                        IUIAutomationElement** updatedElement) = 0;
    // Slot 10, the general property read. UiaElement::Property uses it for each PropertyId that
    // has no typed getter. The filled VARIANT belongs to the caller, which must VariantClear it,
    // as Property does after FromVariant.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(PROPERTYID propertyId, VARIANT* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PROPERTYID propertyId, BOOL ignoreDefaultValue,
                                                                VARIANT* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(PROPERTYID propertyId, VARIANT* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(PROPERTYID propertyId, BOOL ignoreDefaultValue,
                                                               VARIANT* retVal) = 0;
    // The pattern getters fill slots 14 to 17, and the cached parent and children fill 18 and 19;
    // the shown code calls none of them.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(PATTERNID patternId, REFIID riid, void** patternObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(PATTERNID patternId, REFIID riid, void** patternObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(PATTERNID patternId, IUnknown** patternObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(PATTERNID patternId, IUnknown** patternObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedParent(IUIAutomationElement** parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(IUIAutomationElementArray** children) = 0;

    // The Current getters fill slots 20 to 51 and are read at the time of the call. The shown code
    // reads only from this group.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* retVal) = 0;
    // Slot 21; UiaElement::Property reads it for kControlType and keeps it as int32_t.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(CONTROLTYPEID* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR* retVal) = 0;
    // Slot 23. Like every BSTR getter here, it hands the string to the caller, who frees it with
    // SysFreeString, as TextOf does after the conversion.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAcceleratorKey(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAccessKey(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsKeyboardFocusable(BOOL* retVal) = 0;
    // Slot 28; UiaElement::Property turns any nonzero BOOL into true.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsEnabled(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAutomationId(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentHelpText(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentCulture(int* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsControlElement(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsContentElement(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* retVal) = 0;
    // Slot 36; the handle comes back as UIA_HWND, not as HWND.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(UIA_HWND* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentItemType(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsOffscreen(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentOrientation(OrientationType* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentFrameworkId(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsRequiredForForm(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentItemStatus(BSTR* retVal) = 0;
    // Slot 43; UiaElement::BoundingRectangle copies left, top, right and bottom into Rect in that
    // order.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentBoundingRectangle(RECT* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLabeledBy(IUIAutomationElement** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAriaRole(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAriaProperties(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsDataValidForForm(BOOL* retVal) = 0;
    // These three array getters, in slots 48 to 50, return IUIAutomationElementArray, which is
    // only forward-declared here. Their results can be received and released, but not walked
    // through this header.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControllerFor(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentDescribedBy(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentFlowsTo(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProviderDescription(BSTR* retVal) = 0;

    // The Cached getters fill slots 52 to 83 and repeat the Current ones in the same order, so the
    // two groups must stay the same length. No shown code calls them.
    virtual HRESULT STDMETHODCALLTYPE get_CachedProcessId(int* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedControlType(CONTROLTYPEID* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedLocalizedControlType(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedName(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedAcceleratorKey(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedAccessKey(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedHasKeyboardFocus(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsKeyboardFocusable(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsEnabled(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedAutomationId(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedClassName(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedHelpText(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedCulture(int* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsControlElement(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsContentElement(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsPassword(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedNativeWindowHandle(UIA_HWND* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedItemType(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsOffscreen(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedOrientation(OrientationType* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedFrameworkId(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsRequiredForForm(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedItemStatus(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedBoundingRectangle(RECT* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedLabeledBy(IUIAutomationElement** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedAriaRole(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedAriaProperties(BSTR* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedIsDataValidForForm(BOOL* retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedControllerFor(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedDescribedBy(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedFlowsTo(IUIAutomationElementArray** retVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CachedProviderDescription(BSTR* retVal) = 0;

    // Slot 84, the last entry of the element's table.
    virtual HRESULT STDMETHODCALLTYPE GetClickablePoint(POINT* clickable, BOOL* gotClickable) = 0;
};

// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
struct IUIAutomation : public IUnknown {
    // Slot 3 of IUIAutomation's table, which has 58 entries once IUnknown's three are counted.
    // CLSID_CUIAutomation and IID_IUIAutomation above are the COM class and interface identifiers
    // for this object.
    virtual HRESULT STDMETHODCALLTYPE CompareElements(IUIAutomationElement* el1, IUIAutomationElement* el2,
                                                      BOOL* areSame) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY* runtimeId1, SAFEARRAY* runtimeId2,
                                                        BOOL* areSame) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement** root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(UIA_HWND hwnd, IUIAutomationElement** element) = 0;
    // Slot 7; the POINT is passed whole by value. The element found comes back with a reference
    // that the caller owns.
    virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT pt, IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(IUIAutomationCacheRequest* cacheRequest,
                                                               IUIAutomationElement** root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(UIA_HWND hwnd,
                                                                  IUIAutomationCacheRequest* cacheRequest,
                                                                  IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(POINT pt, IUIAutomationCacheRequest* cacheRequest,
                                                                 IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(IUIAutomationCacheRequest* cacheRequest,
                                                                  IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(IUIAutomationCondition* pCondition,
                                                       IUIAutomationTreeWalker** walker) = 0;
    // Slot 14. Walk in uia_element.cpp asks for this walker on every step and releases it before
    // returning, so no walker outlives a FirstChild or NextSibling call.
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(IUIAutomationTreeWalker** walker) = 0;
    // The content-view and raw-view walkers take slots 15 and 16, and the three view conditions
    // take 17 to 19; the shown code uses none of these.
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(IUIAutomationTreeWalker** walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker** walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(IUIAutomationCondition** condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(IUIAutomationCondition** condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(IUIAutomationCondition** condition) = 0;
    // Slots 20 to 22 create a cache request and the always-true and always-false conditions; the
    // shown code calls none of them.
    virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(IUIAutomationCacheRequest** cacheRequest) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(IUIAutomationCondition** newCondition) = 0;
    // Slot 23. The VARIANT is taken by value, so FirstChildOfType can pass a local VT_I4 variant
    // holding the control type. The new condition belongs to the caller, which releases it after
    // FindFirst.
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(PROPERTYID propertyId, VARIANT value,
                                                              IUIAutomationCondition** newCondition) = 0;
    // Slot 24; the same as CreatePropertyCondition with a PropertyConditionFlags argument added.
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx(PROPERTYID propertyId, VARIANT value,
                                                                PropertyConditionFlags flags,
                                                                IUIAutomationCondition** newCondition) = 0;
    // The And, Or and Not builders fill slots 25 to 31 and each returns a new condition owned by
    // the caller; the shown code calls none of them.
    virtual HRESULT STDMETHODCALLTYPE CreateAndCondition(IUIAutomationCondition* condition1,
                                                         IUIAutomationCondition* condition2,
                                                         IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray(SAFEARRAY* conditions,
                                                                  IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray(IUIAutomationCondition** conditions,
                                                                        int conditionCount,
                                                                        IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrCondition(IUIAutomationCondition* condition1,
                                                        IUIAutomationCondition* condition2,
                                                        IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray(SAFEARRAY* conditions,
                                                                 IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray(IUIAutomationCondition** conditions,
                                                                       int conditionCount,
                                                                       IUIAutomationCondition** newCondition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNotCondition(IUIAutomationCondition* condition,
                                                         IUIAutomationCondition** newCondition) = 0;
    // Event registration and removal fill slots 32 to 41. They are declared so that the conversion
    // helpers after them land in slots 42 to 46.
    virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(EVENTID eventId, IUIAutomationElement* element,
                                                                TreeScope scope,
                                                                IUIAutomationCacheRequest* cacheRequest,
                                                                IUIAutomationEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(EVENTID eventId, IUIAutomationElement* element,
                                                                   IUIAutomationEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray(
        IUIAutomationElement* element, TreeScope scope, IUIAutomationCacheRequest* cacheRequest,
        IUIAutomationPropertyChangedEventHandler* handler, PROPERTYID* propertyArray, int propertyCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler(IUIAutomationElement* element, TreeScope scope,
                                                                     IUIAutomationCacheRequest* cacheRequest,
                                                                     IUIAutomationPropertyChangedEventHandler* handler,
                                                                     SAFEARRAY* propertyArray) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler(
        IUIAutomationElement* element, IUIAutomationPropertyChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler(
        IUIAutomationElement* element, TreeScope scope, IUIAutomationCacheRequest* cacheRequest,
        IUIAutomationStructureChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler(
        IUIAutomationElement* element, IUIAutomationStructureChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(IUIAutomationCacheRequest* cacheRequest,
                                                                  IUIAutomationFocusChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    RemoveFocusChangedEventHandler(IUIAutomationFocusChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
    // Slots 42 to 46 convert between native arrays, SAFEARRAYs, RECTs and VARIANTs.
    virtual HRESULT STDMETHODCALLTYPE IntNativeArrayToSafeArray(int* array, int arrayCount, SAFEARRAY** safeArray) = 0;
    virtual HRESULT STDMETHODCALLTYPE IntSafeArrayToNativeArray(SAFEARRAY* intArray, int** array, int* arrayCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE RectToVariant(RECT rc, VARIANT* var) = 0;
    virtual HRESULT STDMETHODCALLTYPE VariantToRect(VARIANT var, RECT* rc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SafeArrayToRectNativeArray(SAFEARRAY* rects, RECT** rectArray,
                                                                 int* rectArrayCount) = 0;
    // Slots 47 and 48, for proxy factories, whose types are only forward-declared here.
    virtual HRESULT STDMETHODCALLTYPE CreateProxyFactoryEntry(IUIAutomationProxyFactory* factory,
                                                              IUIAutomationProxyFactoryEntry** factoryEntry) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ProxyFactoryMapping(IUIAutomationProxyFactoryMapping** factoryMapping) = 0;
    // Slots 49 and 50 return the programmatic names of a property id and a pattern id as BSTRs the
    // caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetPropertyProgrammaticName(PROPERTYID property, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatternProgrammaticName(PATTERNID pattern, BSTR* name) = 0;
    // Slots 51 and 52 return the patterns and properties an element may support, as pairs of
    // SAFEARRAYs.
    virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedPatterns(IUIAutomationElement* pElement,
                                                                        SAFEARRAY** patternIds,
                                                                        SAFEARRAY** patternNames) = 0;
    virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedProperties(IUIAutomationElement* pElement,
                                                                          SAFEARRAY** propertyIds,
                                                                          SAFEARRAY** propertyNames) = 0;
    // Slot 53; the two reserved sentinel getters follow in slots 54 and 55.
    virtual HRESULT STDMETHODCALLTYPE CheckNotSupported(VARIANT value, BOOL* isNotSupported) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReservedNotSupportedValue(IUnknown** notSupportedValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReservedMixedAttributeValue(IUnknown** mixedAttributeValue) = 0;
    // Slots 56 and 57 close the table. They turn an IAccessible from oleacc.h, plus a child id,
    // into an element.
    virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessible(IAccessible* accessible, int childId,
                                                             IUIAutomationElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessibleBuildCache(IAccessible* accessible, int childId,
                                                                       IUIAutomationCacheRequest* cacheRequest,
                                                                       IUIAutomationElement** element) = 0;
};

}  // namespace kanavo::uia

#endif
