// A UI Automation server for the Wine tests of KanavoMC.exe.  Wine 8.0 has no
// UI Automation client (its uiautomationcore.dll leaves DllGetClassObject
// unimplemented, so CUIAutomation cannot be created); the tests register this
// in-process server under CUIAutomation's class id instead.  It answers from
// the plain Win32 windows of the test: the window under a point, its text,
// class, style, check state, enabled state and rectangle.
//
// Its method tables are laid out by slot number, counted from the platform's
// interface definitions (IUnknown's three methods first), independently of
// the C++ declarations the program calls through.  A call that lands in any
// other slot is written to the file named by KANAVO_TEST_UIA_LOG and fails,
// so the tests see a method table that does not match the platform's.
#include <windows.h>
#include <ole2.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Slots of the methods answered here.
namespace automation_slot {
// Each automation_slot value is an index into the automation object's method table, the index a
// caller's call reaches when it goes through that method.
constexpr int kElementFromPoint = 7;
constexpr int kControlViewWalker = 14;
constexpr int kCreatePropertyCondition = 23;
// The number of slots built for the automation table; every slot below it that AutomationTable()
// does not list logs the call and returns E_NOTIMPL.
constexpr int kCount = 58;
}  // namespace automation_slot

namespace element_slot {
constexpr int kFindFirst = 5;
constexpr int kGetCurrentPropertyValue = 10;
constexpr int kCurrentControlType = 21;
constexpr int kCurrentLocalizedControlType = 22;
constexpr int kCurrentName = 23;
constexpr int kCurrentIsEnabled = 28;
constexpr int kCurrentClassName = 30;
constexpr int kCurrentFrameworkId = 40;
constexpr int kCurrentBoundingRectangle = 43;
constexpr int kCount = 85;
}  // namespace element_slot

namespace walker_slot {
constexpr int kGetFirstChildElement = 4;
constexpr int kGetNextSiblingElement = 6;
constexpr int kCount = 16;
}  // namespace walker_slot

namespace condition_slot {
// Conditions answer only IUnknown's three slots: FindFirst reads a condition's property and
// controlType fields directly instead of calling through it.
constexpr int kCount = 3;
}  // namespace condition_slot

// {ff48dba4-60ef-4201-aa87-54103eef594e}
constexpr CLSID kClsidCUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
constexpr IID kIidAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

// Control type and property identifiers.
constexpr int kButtonControl = 50000;
constexpr int kCheckBoxControl = 50002;
constexpr int kPaneControl = 50033;
constexpr int kControlTypeProperty = 30003;
constexpr int kIsTogglePatternAvailableProperty = 30041;
constexpr int kToggleStateProperty = 30086;
constexpr int kTreeScopeChildren = 2;

// Counts Objects constructed minus destroyed; DllCanUnloadNow reports S_OK only when it is zero.
// The static factory is not counted.
std::atomic<long> liveObjects{0};

// Logs nothing when the variable is unset (length 0) or too long for the buffer
// (GetEnvironmentVariableA then returns the size it needs). The file is opened in append mode and
// closed on each call, so lines from successive calls accumulate.
void LogUnexpected(const char* interfaceName, int slot) {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("KANAVO_TEST_UIA_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "unexpected call: %s slot %d\n", interfaceName, slot);
        std::fclose(log);
    }
}

// A COM object of this server: its method table, its reference count and
// what the kind of object needs (an element's window, a condition's control
// type).  The table comes first, where a caller looks for it.
struct Object {
    // Kept as the first member, so the object's address, handed out as an interface pointer, leads
    // straight to its method table.
    void* const* table;
    // Starts at 1 for the creator, who either hands that reference to the caller or releases it,
    // as CreateInstance does.
    std::atomic<long> references{1};
    // window is used only by elements; property and controlType only by conditions.
    HWND window = nullptr;
    int property = 0;
    int controlType = 0;

    explicit Object(void* const* t) : table(t) { ++liveObjects; }
    ~Object() { --liveObjects; }
};

ULONG STDMETHODCALLTYPE ObjectAddRef(Object* self) { return static_cast<ULONG>(++self->references); }

// Returns the count from the local `left` rather than from the object, which may already be
// deleted.
ULONG STDMETHODCALLTYPE ObjectRelease(Object* self) {
    const long left = --self->references;
    if (left == 0) delete self;
    return static_cast<ULONG>(left);
}

// With Iid null, as for elements, walkers and conditions, only IID_IUnknown is answered; the
// automation object also answers kIidAutomation. On success the same pointer is returned with one
// more reference.
template <const IID* Iid>
HRESULT STDMETHODCALLTYPE ObjectQueryInterface(Object* self, REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || (Iid != nullptr && IsEqualIID(iid, *Iid))) {
        ObjectAddRef(self);
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// One instantiation per interface name and slot, so the log line names exactly which slot was
// reached.
template <const char* Name, int Slot>
HRESULT STDMETHODCALLTYPE Unexpected(Object*) {
    LogUnexpected(Name, Slot);
    return E_NOTIMPL;
}

// A method table of `Count` slots: IUnknown, `answered` at their slots, and
// every other slot logging the call.
template <const char* Name, const IID* Iid, int Count>
class MethodTable {
public:
    // Order matters: Fill sets every slot to Unexpected, then the three IUnknown slots are set,
    // then the answered entries overwrite theirs. For the element table that is 85 slots, 3 for
    // IUnknown and 9 answered, leaving 73 that log.
    MethodTable(std::initializer_list<std::pair<int, void*>> answered) {
        Fill(std::make_integer_sequence<int, Count>());
        slots_[0] = reinterpret_cast<void*>(&ObjectQueryInterface<Iid>);
        slots_[1] = reinterpret_cast<void*>(&ObjectAddRef);
        slots_[2] = reinterpret_cast<void*>(&ObjectRelease);
        for (const auto& [slot, method] : answered) slots_[slot] = method;
    }
    void* const* data() const { return slots_.data(); }

private:
    // Expands the index pack 0 to Count-1 into one Unexpected instantiation per slot.
    template <int... Slot>
    void Fill(std::integer_sequence<int, Slot...>) {
        slots_ = {reinterpret_cast<void*>(&Unexpected<Name, Slot>)...};
    }
    std::array<void*, Count> slots_;
};

constexpr char kAutomationName[] = "IUIAutomation";
constexpr char kElementName[] = "IUIAutomationElement";
constexpr char kWalkerName[] = "IUIAutomationTreeWalker";
constexpr char kConditionName[] = "IUIAutomationCondition";

// ---- Elements: one Win32 window each.

const MethodTable<kElementName, nullptr, element_slot::kCount>& ElementTable();

// A null window gives a null element, which is how the walker and FindFirst report the end of a
// list. The new element's single reference belongs to the caller.
Object* NewElement(HWND window) {
    if (window == nullptr) return nullptr;
    Object* element = new Object(ElementTable().data());
    element->window = window;
    return element;
}

LONG_PTR ButtonKind(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK; }

// The 16-character buffer only has to hold "Button"; a longer class name is truncated and can then
// never compare equal to it. The comparison ignores case.
bool IsButtonClass(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Button") == 0;
}

// A window of another class is a pane. Button styles for two-state or three-state check boxes,
// automatic or not, are check boxes; any other Button style is a button.
int ControlTypeOf(HWND window) {
    if (!IsButtonClass(window)) return kPaneControl;
    const LONG_PTR kind = ButtonKind(window);
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE) {
        return kCheckBoxControl;
    }
    return kButtonControl;
}

// SysAllocStringLen copies exactly text.size() characters, so the BSTR's length matches the
// string. The caller owns the BSTR.
HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
}

// The buffer is one character longer for the terminator GetWindowTextW writes, then cut to the
// count actually copied: "OK" gives a buffer of 3, 2 copied, text of length 2.
HRESULT STDMETHODCALLTYPE CurrentName(Object* self, BSTR* out) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(self->window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(self->window, text.data(), static_cast<int>(text.size()))));
    return ReturnText(text, out);
}

// The English names follow ControlTypeOf, so they stay consistent with CurrentControlType.
HRESULT STDMETHODCALLTYPE CurrentLocalizedControlType(Object* self, BSTR* out) {
    switch (ControlTypeOf(self->window)) {
        case kButtonControl: return ReturnText(L"button", out);
        case kCheckBoxControl: return ReturnText(L"check box", out);
        default: return ReturnText(L"pane", out);
    }
}

// The result is cut at 255 characters; a failing GetClassNameW returns 0 and gives empty text.
HRESULT STDMETHODCALLTYPE CurrentClassName(Object* self, BSTR* out) {
    wchar_t name[256] = {};
    return ReturnText(std::wstring(name, static_cast<std::size_t>(GetClassNameW(self->window, name, 256))), out);
}

HRESULT STDMETHODCALLTYPE CurrentFrameworkId(Object*, BSTR* out) { return ReturnText(L"Win32", out); }

HRESULT STDMETHODCALLTYPE CurrentControlType(Object* self, int* out) {
    *out = ControlTypeOf(self->window);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CurrentIsEnabled(Object* self, BOOL* out) {
    *out = IsWindowEnabled(self->window);
    return S_OK;
}

// The rectangle is in screen coordinates; E_FAIL when GetWindowRect fails.
HRESULT STDMETHODCALLTYPE CurrentBoundingRectangle(Object* self, RECT* out) {
    return GetWindowRect(self->window, out) ? S_OK : E_FAIL;
}

// Three properties are answered; any other, or toggle state on a non-check-box, leaves the VARIANT
// empty (VT_EMPTY) and still returns S_OK.
HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(Object* self, int property, VARIANT* out) {
    VariantInit(out);
    const bool checkBox = ControlTypeOf(self->window) == kCheckBoxControl;
    if (property == kIsTogglePatternAvailableProperty) {
        out->vt = VT_BOOL;
        out->boolVal = checkBox ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (property == kToggleStateProperty && checkBox) {
        DWORD_PTR state = 0;
        // BM_GETCHECK gives the check state (unchecked 0, checked 1, indeterminate 2); if the
        // window hangs or the 2-second timeout passes, state stays 0.
        SendMessageTimeoutW(self->window, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(state);
    } else if (property == kControlTypeProperty) {
        out->vt = VT_I4;
        out->lVal = ControlTypeOf(self->window);
    }
    return S_OK;
}

// ---- Conditions: a control type to look for (property and controlType).

const MethodTable<kConditionName, nullptr, condition_slot::kCount>& ConditionTable() {
    // A function-local static: built on first use with no answered slots beyond IUnknown.
    static const MethodTable<kConditionName, nullptr, condition_slot::kCount> table({});
    return table;
}

// Only the children scope with a control-type condition is supported. Direct children are walked
// in Z order and the first whose type matches is returned; when none matches, *found stays null
// and the result is still S_OK.
HRESULT STDMETHODCALLTYPE FindFirst(Object* self, int scope, Object* condition, Object** found) {
    *found = nullptr;
    if (scope != kTreeScopeChildren || condition == nullptr || condition->property != kControlTypeProperty) {
        return E_INVALIDARG;
    }
    for (HWND child = GetWindow(self->window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ControlTypeOf(child) == condition->controlType) {
            *found = NewElement(child);
            break;
        }
    }
    return S_OK;
}

// Declared ahead of NewElement, which needs it, and defined after FindFirst, which it lists.
const MethodTable<kElementName, nullptr, element_slot::kCount>& ElementTable() {
    using namespace element_slot;
    static const MethodTable<kElementName, nullptr, kCount> table({
        {kFindFirst, reinterpret_cast<void*>(&FindFirst)},
        {kGetCurrentPropertyValue, reinterpret_cast<void*>(&GetCurrentPropertyValue)},
        {kCurrentControlType, reinterpret_cast<void*>(&CurrentControlType)},
        {kCurrentLocalizedControlType, reinterpret_cast<void*>(&CurrentLocalizedControlType)},
        {kCurrentName, reinterpret_cast<void*>(&CurrentName)},
        {kCurrentIsEnabled, reinterpret_cast<void*>(&CurrentIsEnabled)},
        {kCurrentClassName, reinterpret_cast<void*>(&CurrentClassName)},
        {kCurrentFrameworkId, reinterpret_cast<void*>(&CurrentFrameworkId)},
        {kCurrentBoundingRectangle, reinterpret_cast<void*>(&CurrentBoundingRectangle)},
    });
    return table;
}

// ---- The control-view walker: child windows in Z order.

HRESULT STDMETHODCALLTYPE GetFirstChildElement(Object*, Object* element, Object** first) {
    *first = element != nullptr ? NewElement(GetWindow(element->window, GW_CHILD)) : nullptr;
    return S_OK;
}

// Neither walker method uses the walker itself. A null element, or no child or further sibling
// window, yields a null result with S_OK, which ends the caller's walk.
HRESULT STDMETHODCALLTYPE GetNextSiblingElement(Object*, Object* element, Object** next) {
    *next = element != nullptr ? NewElement(GetWindow(element->window, GW_HWNDNEXT)) : nullptr;
    return S_OK;
}

const MethodTable<kWalkerName, nullptr, walker_slot::kCount>& WalkerTable() {
    using namespace walker_slot;
    static const MethodTable<kWalkerName, nullptr, kCount> table({
        {kGetFirstChildElement, reinterpret_cast<void*>(&GetFirstChildElement)},
        {kGetNextSiblingElement, reinterpret_cast<void*>(&GetNextSiblingElement)},
    });
    return table;
}

// ---- The automation object.

// The deepest window at a screen point, disabled windows included (which
// WindowFromPoint passes over).
HWND DeepestWindowAt(POINT point) {
    HWND window = WindowFromPoint(point);
    if (window == nullptr) return nullptr;
    // Climbing to the top-level window lets the descent below restart from the root and reach
    // disabled children that WindowFromPoint passed over.
    window = GetAncestor(window, GA_ROOT);
    for (;;) {
        POINT client = point;
        // Converted again at each level, because ChildWindowFromPointEx takes the point in the
        // parent's client coordinates.
        ScreenToClient(window, &client);
        // Only invisible children are skipped, so disabled children are still found. A point on a
        // disabled button in a dialog gives the dialog, then the button, and the button then
        // returns itself.
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
        // ChildWindowFromPointEx returns the window itself when the point is in it but on no
        // child, and null when the point is outside it; either way the current window is the
        // answer.
        if (child == nullptr || child == window) return window;
        window = child;
    }
}

HRESULT STDMETHODCALLTYPE ElementFromPoint(Object*, POINT point, Object** element) {
    *element = NewElement(DeepestWindowAt(point));
    // With no window at the point, the element is null and the result is E_FAIL.
    return *element != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE ControlViewWalker(Object*, Object** walker) {
    *walker = new Object(WalkerTable().data());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CreatePropertyCondition(Object*, int property, VARIANT value, Object** condition) {
    // Only 4-byte integer values, the control types, are accepted. The property itself is stored
    // unchecked; FindFirst refuses any condition whose property is not the control-type property.
    if (value.vt != VT_I4) {
        *condition = nullptr;
        return E_INVALIDARG;
    }
    *condition = new Object(ConditionTable().data());
    (*condition)->property = property;
    (*condition)->controlType = value.lVal;
    return S_OK;
}

const MethodTable<kAutomationName, &kIidAutomation, automation_slot::kCount>& AutomationTable() {
    using namespace automation_slot;
    // The only table that answers an interface id of its own, so that QueryInterface for
    // kIidAutomation succeeds.
    static const MethodTable<kAutomationName, &kIidAutomation, kCount> table({
        {kElementFromPoint, reinterpret_cast<void*>(&ElementFromPoint)},
        {kControlViewWalker, reinterpret_cast<void*>(&ControlViewWalker)},
        {kCreatePropertyCondition, reinterpret_cast<void*>(&CreatePropertyCondition)},
    });
    return table;
}

// ---- The class factory.

struct Factory : IClassFactory {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a global that is never deleted, so its counts are constants and track
    // nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        Object* automation = new Object(AutomationTable().data());
        const HRESULT result = ObjectQueryInterface<&kIidAutomation>(automation, iid, out);
        // QueryInterface added a reference on success, so this release leaves exactly the caller's
        // one; on failure it drops the count to zero and deletes the object.
        ObjectRelease(automation);
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

}  // namespace

// Only CUIAutomation's class id is served; the factory then answers IUnknown and IClassFactory.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!IsEqualCLSID(clsid, kClsidCUIAutomation)) {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    // S_FALSE while any element, walker, condition or automation object is still alive.
    return liveObjects.load() == 0 ? S_OK : S_FALSE;
}
