#include "mouse_reader/core/description.h"

#include <string_view>

#include "mouse_reader/core/ansi_text.h"

namespace kanavo::mouse {

namespace {

// The words of a description, as their Shift-JIS bytes.
constexpr std::string_view kOf = "\x82\xCC";  // の
constexpr std::string_view kCheckBoxWord =
    "\x82\xCC\x83\x60\x83\x46\x83\x62\x83\x4E\x83\x7B\x83\x62\x83\x4E\x83\x58";  // のチェックボックス
constexpr std::string_view kUnchecked = "\x20\x83\x60\x83\x46\x83\x62\x83\x4E\x82\xC8\x82\xB5";  // " チェックなし"
constexpr std::string_view kChecked = "\x20\x83\x60\x83\x46\x83\x62\x83\x4E\x82\xA0\x82\xE8";  // " チェックあり"
constexpr std::string_view kTextWord = "\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67";             // のテキスト
constexpr std::string_view kListItemWord = "\x82\xCC\x88\xEA\x97\x97\x8D\x80\x96\xDA";         // の一覧項目
constexpr std::string_view kEditBoxWord =
    "\x82\xCC\x83\x47\x83\x66\x83\x42\x83\x62\x83\x67\x83\x7B\x83\x62\x83\x4E\x83\x58";  // のエディットボックス
constexpr std::string_view kVisitedLink =
    "\x20\x96\x4B\x96\xE2\x82\xB8\x82\xDD\x82\xCC\x83\x8A\x83\x93\x83\x4E";  // " 訪問ずみのリンク"
constexpr std::string_view kUnvisitedLink =
    "\x20\x96\xA2\x96\x4B\x96\xE2\x82\xCC\x83\x8A\x83\x93\x83\x4E";  // " 未訪問のリンク"
constexpr std::string_view kJavaScriptWord =
    "\x82\xCC"
    "JavaScript";  // のJavaScript
constexpr std::string_view kSystemLinkWord =
    "\x82\xCC\x83\x56\x83\x58\x83\x65\x83\x80\x83\x8A\x83\x93\x83\x4E";  // のシステムリンク
constexpr std::string_view kHasSubmenu =
    "\x20\x83\x54\x83\x75\x83\x81\x83\x6A\x83\x85\x81\x5B\x82\xA0\x82\xE8";  // " サブメニューあり"
constexpr std::string_view kRadioButtonWord =
    "\x82\xCC\x83\x89\x83\x57\x83\x49\x83\x7B\x83\x5E\x83\x93";                                 // のラジオボタン
constexpr std::string_view kLinkWord = "\x82\xCC\x83\x8A\x83\x93\x83\x4E";                      // のリンク
constexpr std::string_view kTreeItemWord = "\x82\xCC\x83\x63\x83\x8A\x81\x5B\x8D\x80\x96\xDA";  // のツリー項目
constexpr std::string_view kItemsWord =
    "\x8C\xC2\x82\xCC\x83\x41\x83\x43\x83\x65\x83\x80";                            // 個のアイテム, after " <n>"
constexpr std::string_view kClockName = "\x8E\x9E\x8C\x76";                        // 時計
constexpr std::string_view kPercent = "\x83\x70\x81\x5B\x83\x5A\x83\x93\x83\x67";  // パーセント
constexpr std::string_view kNotSelectable =
    "\x20\x91\x49\x91\xF0\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42";  // " 選択できません。"

constexpr std::string_view kTrayClockClass = "TrayClockWClass";
constexpr std::string_view kInternetExplorer = "InternetExplorer";

// Legacy accessibility state bits.
constexpr uint32_t kStateChecked = 0x00000010;
constexpr uint32_t kStateTraversed = 0x00800000;
// Traversed, linked, focusable or focused: any of them marks a web link as
// visited.
constexpr uint32_t kStateVisitedLink = 0x00D00004;

constexpr int32_t kToggleOff = 0;
constexpr int32_t kToggleOn = 1;
constexpr int32_t kCollapsed = 0;
constexpr int32_t kExpanded = 1;

// Typed reads of one property: std::nullopt when the query fails or gives a
// value of another type.
std::optional<std::string> QueryText(const Element& element, PropertyId id) {
    const std::optional<PropertyValue> value = element.Property(id);
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(*value);
}

std::optional<int32_t> QueryInteger(const Element& element, PropertyId id) {
    const std::optional<PropertyValue> value = element.Property(id);
    if (!value || !std::holds_alternative<int32_t>(*value)) return std::nullopt;
    return std::get<int32_t>(*value);
}

std::optional<bool> QueryBoolean(const Element& element, PropertyId id) {
    const std::optional<PropertyValue> value = element.Property(id);
    if (!value || !std::holds_alternative<bool>(*value)) return std::nullopt;
    return std::get<bool>(*value);
}

std::optional<uint32_t> LegacyState(const Element& element) {
    const std::optional<int32_t> state = QueryInteger(element, PropertyId::kLegacyState);
    if (!state) return std::nullopt;
    return static_cast<uint32_t>(*state);
}

std::string CleanedName(const Element& element) {
    return CleanText(QueryText(element, PropertyId::kName).value_or(""));
}

// The text of the first direct child of the given control type.
std::string FirstChildName(const Element& element, int32_t controlType) {
    const std::unique_ptr<Element> child = element.FirstChildOfType(controlType);
    return child ? CleanedName(*child) : std::string();
}

// A menu item or tree item that can open: the expand/collapse pattern is
// there (whatever its availability value says) and its state is collapsed or
// expanded.
bool HasSubmenu(const Element& element) {
    if (!element.Property(PropertyId::kIsExpandCollapsePatternAvailable)) return false;
    const std::optional<int32_t> state = QueryInteger(element, PropertyId::kExpandCollapseState);
    return state && (*state == kCollapsed || *state == kExpanded);
}

bool IsLinkVisited(const Element& element) {
    const std::optional<uint32_t> state = LegacyState(element);
    return state && (*state & kStateVisitedLink) != 0;
}

// DescendantNames below one element.  `visits` counts every element entered
// across the whole walk.
void AppendDescendantNames(const Element& element, int depth, int& visits, std::string& out) {
    if (depth >= kDescendantDepthLimit) return;
    std::unique_ptr<Element> child = element.FirstChild();
    for (int n = 1; child && n <= kChildLimit && visits < kDescendantVisitLimit; ++n) {
        ++visits;
        if (QueryBoolean(*child, PropertyId::kIsEnabled) == true) {
            out = TrimWhite(out);
            if (!out.empty()) out += ' ';
            out += CleanedName(*child);
        }
        std::string below;
        AppendDescendantNames(*child, depth + 1, visits, below);
        below = TrimWhite(below);
        if (!below.empty()) {
            out += ' ';
            out += below;
        }
        child = child->NextSibling();
    }
}

// One call of DescribeElement: the working strings and the steps that build
// the result from them.
class Describer {
public:
    Describer(const Element& element, const DescribeOptions& options) : element_(element), options_(options) {}

    Description Run() {
        if (options_.sayTypes) {
            type_ = TrimWhite(QueryText(element_, PropertyId::kLocalizedControlType).value_or(""));
            if (!type_.empty()) type_.insert(0, kOf);
        }
        name_ = CleanedName(element_);
        value_ = CleanText(QueryText(element_, PropertyId::kValueValue).value_or(""));
        controlType_ = QueryInteger(element_, PropertyId::kControlType).value_or(-1);

        if (!AppendByControlType()) return {};
        if (options_.windows8OrLater && controlType_ != kHyperlinkControl) AppendLegacyValue();

        Description description;
        if (QueryBoolean(element_, PropertyId::kIsEnabled) == false) {
            result_ += kNotSelectable;
            description.enabled = false;
        }
        description.text = std::move(result_);
        return description;
    }

private:
    // The rule of the element's control type.  False when the whole
    // description is to be empty (a pane that is not to be read).
    bool AppendByControlType() {
        switch (controlType_) {
            case kCheckBoxControl: CheckBox(); break;
            case kEditControl: Edit(); break;
            case kHyperlinkControl: Hyperlink(); break;
            case kMenuItemControl: MenuItem(); break;
            case kRadioButtonControl: RadioButton(); break;
            case kTextControl: Text(); break;
            case kTreeItemControl: TreeItem(); break;
            case kPaneControl: return Pane();
            default:
                if (NameFirst()) result_ += type_;
                break;
        }
        return true;
    }

    // The start of most rules: an element without a name adds nothing; one
    // with a name adds it, and its kind and state follow only when type words
    // are wanted.
    bool NameFirst() {
        if (name_.empty()) return false;
        result_ += name_;
        return options_.sayTypes;
    }

    void AppendToggleState() {
        const std::optional<int32_t> state = QueryInteger(element_, PropertyId::kToggleState);
        if (state == kToggleOff) result_ += kUnchecked;
        if (state == kToggleOn) result_ += kChecked;
    }

    void CheckBox() {
        if (!NameFirst()) return;
        result_ += kCheckBoxWord;
        AppendToggleState();
    }

    // A read-only edit box is read as text, its name first; in one that can
    // be edited only the value counts, with a word for the box.
    void Edit() {
        if (QueryBoolean(element_, PropertyId::kValueIsReadOnly) == true) {
            if (!name_.empty()) {
                result_ += name_;
                if (options_.sayTypes) result_ += kTextWord;
            }
            if (!value_.empty()) {
                if (!result_.empty()) result_ += ' ';
                AppendValue();
            }
            return;
        }
        if (value_.empty()) return;
        AppendValue();
        if (!options_.sayTypes) return;
        const bool inGrid = QueryBoolean(element_, PropertyId::kIsGridItemPatternAvailable) == true;
        result_ += inGrid ? kListItemWord : kEditBoxWord;
    }

    void AppendValue() {
        result_ += value_;
        valueShown_ = true;
    }

    // A link without a name is read by the name of its image or edit child.
    void Hyperlink() {
        if (name_.empty()) {
            std::string childName = FirstChildName(element_, kImageControl);
            if (childName.empty()) childName = FirstChildName(element_, kEditControl);
            result_ += childName;
            return;
        }
        result_ += name_;
        if (!options_.sayTypes) return;
        if (BeginsWith(value_, "http")) {
            result_ += IsLinkVisited(element_) ? kVisitedLink : kUnvisitedLink;
        } else if (BeginsWith(value_, "javascript")) {
            result_ += kJavaScriptWord;
        } else {
            result_ += kSystemLinkWord;
        }
    }

    void MenuItem() {
        if (!NameFirst()) return;
        result_ += type_;
        const std::optional<uint32_t> state = LegacyState(element_);
        if (state && (*state & kStateChecked) != 0) result_ += kChecked;
        if (HasSubmenu(element_)) result_ += kHasSubmenu;
    }

    void RadioButton() {
        if (!NameFirst()) return;
        result_ += kRadioButtonWord;
        const std::optional<uint32_t> state = LegacyState(element_);
        if (state) result_ += (*state & kStateChecked) != 0 ? kChecked : kUnchecked;
    }

    // Text whose value is a web address is read as a link.
    void Text() {
        if (!NameFirst()) return;
        if (value_.empty()) {
            result_ += type_;
        } else if (BeginsWith(value_, "http")) {
            const std::optional<uint32_t> state = LegacyState(element_);
            if (!state) {
                result_ += kLinkWord;
            } else {
                result_ += (*state & kStateTraversed) != 0 ? kVisitedLink : kUnvisitedLink;
            }
        } else {
            result_ += kTextWord;
        }
    }

    void TreeItem() {
        if (!NameFirst()) return;
        const std::optional<bool> toggles = QueryBoolean(element_, PropertyId::kIsTogglePatternAvailable);
        if (toggles == true) {
            result_ += kCheckBoxWord;
            AppendToggleState();
        } else if (toggles == false) {
            result_ += kTreeItemWord;
        }
        if (HasSubmenu(element_)) result_ += kHasSubmenu;
        const int children = CountChildren(element_);
        if (children >= 1) {
            result_ += ' ';
            result_ += std::to_string(children);
            result_ += kItemsWord;
        }
    }

    // The taskbar clock is read by its legacy value; other clock panes not at
    // all.  Other panes (from Windows 8 on, and not the panes of web pages)
    // are read by the names of what they contain.
    bool Pane() {
        if (name_ == kClockName) {
            if (TrimWhite(QueryText(element_, PropertyId::kClassName).value_or("")) != kTrayClockClass) return false;
            result_ += LegacyValue();
            return true;
        }
        if (!options_.windows8OrLater) return false;
        const std::string framework = TrimWhite(QueryText(element_, PropertyId::kFrameworkId).value_or(""));
        if (framework == kInternetExplorer && element_.BoundingRectangle()) return false;
        result_ += DescendantNames(element_);
        return true;
    }

    std::string LegacyValue() const {
        std::string value = TrimWhite(QueryText(element_, PropertyId::kLegacyValue).value_or(""));
        if (!value.empty()) value = CleanText(value);
        return value;
    }

    // The legacy accessibility value, when it says something that the name
    // and the value shown do not: "音量のスライダー" + " 50" + "パーセント".
    void AppendLegacyValue() {
        const std::string legacy = LegacyValue();
        if (legacy.empty()) return;
        if (valueShown_ && value_ == legacy) return;
        if (name_ != legacy) {
            result_ = TrimWhite(result_);
            if (!result_.empty()) result_ += ' ';
            result_ += legacy;
            if (controlType_ == kSliderControl) result_ += kPercent;
        } else if (result_.empty()) {
            result_ += legacy;
        }
    }

    const Element& element_;
    const DescribeOptions& options_;
    std::string result_;  // R
    std::string type_;    // T: "の" and the localized control type, or empty
    std::string name_;    // N
    std::string value_;   // V
    int32_t controlType_ = -1;
    bool valueShown_ = false;
};

}  // namespace

Description DescribeElement(const Element& element, const DescribeOptions& options) {
    return Describer(element, options).Run();
}

int CountChildren(const Element& element) {
    int count = 0;
    std::unique_ptr<Element> child = element.FirstChild();
    for (int n = 1; child && n <= kChildLimit; ++n) {
        if (!child->Property(PropertyId::kLocalizedControlType)) break;
        ++count;
        child = child->NextSibling();
    }
    return count;
}

std::string DescendantNames(const Element& element) {
    std::string names;
    int visits = 0;
    AppendDescendantNames(element, 0, visits, names);
    return names;
}

}  // namespace kanavo::mouse
