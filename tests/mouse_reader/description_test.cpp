// Describing an element: one row per element, with the text it must give,
// over every control type that has a rule of its own and the steps that
// follow (legacy value, disabled suffix); then the child walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sjis.h"
#include "mouse_reader/core/description.h"
#include "mouse_reader/fake_element.h"

namespace kanavo::mouse {
namespace {

using pelorin::testing::Sjis;
using pelorin::testing::Utf8;
using testing::FakeElement;

// Values for the second field of DescribeOptions. The rows expect the legacy value to be read only
// with kWin8: "button, legacy value before Windows 8" gives "OKのボタン", while the same element under
// kWin8 also gets "押す".
constexpr bool kWin7 = false;
constexpr bool kWin8 = true;

// Legacy accessibility states.
constexpr int32_t kChecked = 0x10;
// The link rows treat kTraversed, kFocusable or the focused bit 4 as visited, and kChecked alone
// as not visited. A text holding a web address counts only kTraversed, so focusable-only text is
// expected as 未訪問.
constexpr int32_t kTraversed = 0x00800000;
constexpr int32_t kFocusable = 0x00100000;

// The toggle state decides the state words: 1 gives チェックあり, 0 gives チェックなし, and 2 gives no state
// words at all.
FakeElement CheckBox(int32_t toggle) {
    return FakeElement(kCheckBoxControl).Name("保存").Type("チェック ボックス").Set(PropertyId::kToggleState, toggle);
}
// The name is passed through untouched, so rows can feed it "?" characters, spaces or nothing and
// check the trimming.
FakeElement Button(const std::string& name) { return FakeElement(kButtonControl).Name(name).Type("ボタン"); }
// readOnly is stored as a boolean. The row that overwrites it with the integer 1 expects an
// ordinary edit box, so only a boolean true turns on the read-only text form "name テキスト value".
FakeElement Edit(const std::string& value, bool readOnly) {
    return FakeElement(kEditControl).Name("検索").Type("編集").Value(value).Set(PropertyId::kValueIsReadOnly, readOnly);
}
// The value picks the kind of link. A value starting with lowercase "http" is a web link with a
// visited state, and a "javascript" value gives JavaScript. Every other value, including an empty
// one, a capitalised scheme or "http" not at the start, gives システムリンク.
FakeElement Link(const std::string& value) {
    return FakeElement(kHyperlinkControl).Name("ホーム").Type("リンク").Value(value);
}
// The rows add the legacy state and the expand/collapse properties on top of this base.
FakeElement MenuItem() { return FakeElement(kMenuItemControl).Name("開く").Type("メニュー項目"); }
// The value does not appear in the expected text unless it starts with "http". In that case the
// type words become link words.
FakeElement TextElement(const std::string& value) {
    return FakeElement(kTextControl).Name("説明").Type("テキスト").Value(value);
}
// The rows add toggle availability, expand state and typed children on top of this base.
FakeElement TreeItem() { return FakeElement(kTreeItemControl).Name("フォルダー").Type("ツリー項目"); }
// The localized type "ウィンドウ" never appears in a pane's expected text. Panes are described by their
// legacy value or their children's names instead.
FakeElement Pane(const std::string& name) { return FakeElement(kPaneControl).Name(name).Type("ウィンドウ"); }
// The element is enabled but has no localized type. CountChildren stops at such a child, while
// DescendantNames reads it because it is enabled.
FakeElement Named(int32_t type, const std::string& name) { return FakeElement(type).Name(name).Enabled(true); }
// A pane whose control view holds "保存", a disabled group with "閉じる"
// inside, and "ヘルプ".
FakeElement PaneWithChildren() {
    // The group is disabled, so the kWin8 pane row leaves out "グループ" but still includes the name
    // of "閉じる" below it.
    return Pane("ツールバー")
        .Child(Named(kButtonControl, "保存"))
        .Child(FakeElement(50026).Name("グループ").Enabled(false).Child(Named(kButtonControl, "閉じる")))
        .Child(Named(kButtonControl, "ヘルプ"));
}

// One table entry. `what` labels failures, `options` is passed straight to DescribeElement, and
// `enabled` is the expected Description.enabled. It defaults to true, so only the disabled rows
// set it.
struct Row {
    const char* what;
    FakeElement element;
    DescribeOptions options;
    // The expected text is compared after Utf8 converts the description, since the description
    // itself is in Shift-JIS.
    const char* expected;  // UTF-8
    // Rows that set this to false also expect the disabled suffix appended to the text.
    bool enabled = true;
};

// The table is built once in a function-local static, and the reference stays valid for every
// later call.
const std::vector<Row>& Rows() {
    // The tree item with 40 typed children expects "30個のアイテム", the CountChildren cap. The Windows
    // 8 clock expects its legacy value twice.
    static const std::vector<Row> rows = {
        // Check boxes.
        {"check box, on", CheckBox(1), {true, kWin7}, "保存のチェックボックス チェックあり"},
        {"check box, off", CheckBox(0), {true, kWin7}, "保存のチェックボックス チェックなし"},
        {"check box, indeterminate", CheckBox(2), {true, kWin7}, "保存のチェックボックス"},
        {"check box without type words", CheckBox(1), {false, kWin7}, "保存"},
        {"check box without a name", FakeElement(kCheckBoxControl).Set(PropertyId::kToggleState, 1), {true, kWin7}, ""},
        {"check box, name trimmed",
         CheckBox(0).Name(" \t保存\r\n"),
         {true, kWin7},
         "保存のチェックボックス チェックなし"},
        // Names lose "?" and what the code page could not hold (given as "?").
        {"name with ?", Button("A?B"), {true, kWin7}, "ABのボタン"},
        {"name of only ? and spaces", Button(" ?? "), {true, kWin7}, ""},
        // Edit boxes.
        {"edit box: the value, not the name", Edit("abc", false), {true, kWin7}, "abcのエディットボックス"},
        {"edit box, empty", Edit("", false), {true, kWin7}, ""},
        {"edit box in a grid",
         Edit("abc", false).Set(PropertyId::kIsGridItemPatternAvailable, true),
         {true, kWin7},
         "abcの一覧項目"},
        {"edit box without type words", Edit("abc", false), {false, kWin7}, "abc"},
        {"edit box whose read-only flag is no boolean",
         Edit("abc", false).Set(PropertyId::kValueIsReadOnly, 1),
         {true, kWin7},
         "abcのエディットボックス"},
        {"read-only edit box", Edit("42", true).Name("結果"), {true, kWin7}, "結果のテキスト 42"},
        {"read-only edit box without type words", Edit("42", true).Name("結果"), {false, kWin7}, "結果 42"},
        {"read-only edit box without a name", Edit("42", true).Name(""), {true, kWin7}, "42"},
        {"read-only edit box without a value", Edit("", true).Name("結果"), {true, kWin7}, "結果のテキスト"},
        {"read-only edit box, legacy value equal to the value",
         Edit("42", true).Name("結果").Legacy("42 "),
         {true, kWin8},
         "結果のテキスト 42"},
        {"edit box, legacy value equal to the value",
         Edit("abc", false).Legacy("abc"),
         {true, kWin8},
         "abcのエディットボックス"},
        {"edit box, other legacy value",
         Edit("abc", false).Legacy("xyz"),
         {true, kWin8},
         "abcのエディットボックス xyz"},
        {"empty edit box whose legacy value is its name", Edit("", false).Legacy("検索"), {true, kWin8}, "検索"},
        // Hyperlinks.
        {"web link, not visited",
         Link("http://example.jp/").Set(PropertyId::kLegacyState, 0),
         {true, kWin7},
         "ホーム 未訪問のリンク"},
        {"web link, traversed",
         Link("https://example.jp/").Set(PropertyId::kLegacyState, kTraversed),
         {true, kWin7},
         "ホーム 訪問ずみのリンク"},
        {"web link, focusable",
         Link("http://example.jp/").Set(PropertyId::kLegacyState, kFocusable),
         {true, kWin7},
         "ホーム 訪問ずみのリンク"},
        {"web link, focused",
         Link("http://example.jp/").Set(PropertyId::kLegacyState, 4),
         {true, kWin7},
         "ホーム 訪問ずみのリンク"},
        {"web link, checked bit only",
         Link("http://example.jp/").Set(PropertyId::kLegacyState, kChecked),
         {true, kWin7},
         "ホーム 未訪問のリンク"},
        {"web link, state unknown", Link("http://example.jp/"), {true, kWin7}, "ホーム 未訪問のリンク"},
        {"script link", Link("javascript:void(0)"), {true, kWin7}, "ホームのJavaScript"},
        {"link without a value", Link(""), {true, kWin7}, "ホームのシステムリンク"},
        {"link to another scheme", Link("ftp://example.jp/"), {true, kWin7}, "ホームのシステムリンク"},
        {"link, scheme in capitals", Link("HTTP://example.jp/"), {true, kWin7}, "ホームのシステムリンク"},
        {"link, http not at the start", Link(" xhttp"), {true, kWin7}, "ホームのシステムリンク"},
        {"link without type words", Link("http://example.jp/"), {false, kWin7}, "ホーム"},
        {"link: never the legacy value",
         Link("").Legacy("http://example.jp/"),
         {true, kWin8},
         "ホームのシステムリンク"},
        {"link without a name: its image",
         Link("http://example.jp/").Name("").Child(Named(kEditControl, "検索語")).Child(Named(kImageControl, "ロゴ")),
         {true, kWin7},
         "ロゴ"},
        {"link without a name: its edit box",
         Link("").Name("").Child(Named(kEditControl, "検索語")),
         {true, kWin7},
         "検索語"},
        {"link without a name: nameless image, then edit box",
         Link("").Name("").Child(Named(kImageControl, "")).Child(Named(kEditControl, "検索語")),
         {true, kWin7},
         "検索語"},
        {"link without a name or children", Link("").Name(""), {true, kWin8}, ""},
        // Menu items.
        {"menu item, checked, with submenu",
         MenuItem()
             .Set(PropertyId::kLegacyState, kChecked)
             .Set(PropertyId::kIsExpandCollapsePatternAvailable, true)
             .Set(PropertyId::kExpandCollapseState, 0),
         {true, kWin7},
         "開くのメニュー項目 チェックあり サブメニューあり"},
        {"menu item, expanded; availability value not examined",
         MenuItem().Set(PropertyId::kIsExpandCollapsePatternAvailable, false).Set(PropertyId::kExpandCollapseState, 1),
         {true, kWin7},
         "開くのメニュー項目 サブメニューあり"},
        {"menu item, leaf node",
         MenuItem().Set(PropertyId::kIsExpandCollapsePatternAvailable, true).Set(PropertyId::kExpandCollapseState, 3),
         {true, kWin7},
         "開くのメニュー項目"},
        {"menu item, pattern query failed",
         MenuItem().Set(PropertyId::kExpandCollapseState, 0),
         {true, kWin7},
         "開くのメニュー項目"},
        {"menu item without a localized type", MenuItem().Type("  "), {true, kWin7}, "開く"},
        {"menu item without type words", MenuItem().Set(PropertyId::kLegacyState, kChecked), {false, kWin7}, "開く"},
        // Radio buttons.
        {"radio button, checked",
         Named(kRadioButtonControl, "大").Set(PropertyId::kLegacyState, kChecked | kFocusable),
         {true, kWin7},
         "大のラジオボタン チェックあり"},
        {"radio button, not checked",
         Named(kRadioButtonControl, "大").Set(PropertyId::kLegacyState, kFocusable),
         {true, kWin7},
         "大のラジオボタン チェックなし"},
        {"radio button, state unknown", Named(kRadioButtonControl, "大"), {true, kWin7}, "大のラジオボタン"},
        // Texts.
        {"text without a value", TextElement(""), {true, kWin7}, "説明のテキスト"},
        {"text with a value", TextElement("本文"), {true, kWin7}, "説明のテキスト"},
        {"text holding a web address, state unknown", TextElement("http://example.jp/"), {true, kWin7}, "説明のリンク"},
        {"text holding a web address, traversed",
         TextElement("http://example.jp/").Set(PropertyId::kLegacyState, kTraversed),
         {true, kWin7},
         "説明 訪問ずみのリンク"},
        {"text holding a web address, focusable only",
         TextElement("http://example.jp/").Set(PropertyId::kLegacyState, kFocusable),
         {true, kWin7},
         "説明 未訪問のリンク"},
        {"text without type words", TextElement(""), {false, kWin7}, "説明"},
        // Tree items.
        {"tree item, collapsed, 40 children",
         TreeItem()
             .Set(PropertyId::kIsTogglePatternAvailable, false)
             .Set(PropertyId::kIsExpandCollapsePatternAvailable, true)
             .Set(PropertyId::kExpandCollapseState, 0)
             .Children(Named(kTreeItemControl, "子").Type("ツリー項目"), 40),
         {true, kWin7},
         "フォルダーのツリー項目 サブメニューあり 30個のアイテム"},
        {"tree item with a check box, on",
         TreeItem().Set(PropertyId::kIsTogglePatternAvailable, true).Set(PropertyId::kToggleState, 1),
         {true, kWin7},
         "フォルダーのチェックボックス チェックあり"},
        {"tree item with a check box, off",
         TreeItem().Set(PropertyId::kIsTogglePatternAvailable, true).Set(PropertyId::kToggleState, 0),
         {true, kWin7},
         "フォルダーのチェックボックス チェックなし"},
        {"tree item, toggle query failed, 2 children",
         TreeItem().Children(Named(kTreeItemControl, "子").Type("ツリー項目"), 2),
         {true, kWin7},
         "フォルダー 2個のアイテム"},
        {"tree item, children without a localized type are not counted",
         TreeItem().Set(PropertyId::kIsTogglePatternAvailable, false).Children(Named(kTreeItemControl, "子"), 3),
         {true, kWin7},
         "フォルダーのツリー項目"},
        {"tree item without type words",
         TreeItem().Children(Named(kTreeItemControl, "子").Type("ツリー項目"), 2),
         {false, kWin7},
         "フォルダー"},
        // Panes.
        {"clock pane of another class", Pane("時計").Legacy("12:34").Enabled(false), {true, kWin8}, ""},
        {"taskbar clock",
         Pane("時計").Text(PropertyId::kClassName, " TrayClockWClass ").Legacy("12:34"),
         {true, kWin7},
         "12:34"},
        // From Windows 8 on, the legacy value differs from the name "時計" and is
        // added once more after the first.
        {"taskbar clock, Windows 8",
         Pane("時計").Text(PropertyId::kClassName, "TrayClockWClass").Legacy("12:34"),
         {true, kWin8},
         "12:34 12:34"},
        {"pane before Windows 8", PaneWithChildren(), {true, kWin7}, ""},
        {"pane: names of enabled children and of all below", PaneWithChildren(), {true, kWin8}, "保存 閉じる ヘルプ"},
        {"pane of a web page",
         PaneWithChildren().Text(PropertyId::kFrameworkId, "InternetExplorer").Bounds({0, 0, 10, 10}),
         {true, kWin8},
         ""},
        {"pane of a web page without a rectangle",
         PaneWithChildren().Text(PropertyId::kFrameworkId, "InternetExplorer"),
         {true, kWin8},
         "保存 閉じる ヘルプ"},
        {"pane of another framework",
         PaneWithChildren().Text(PropertyId::kFrameworkId, "Win32").Bounds({0, 0, 10, 10}),
         {true, kWin8},
         "保存 閉じる ヘルプ"},
        {"disabled pane",
         PaneWithChildren().Enabled(false),
         {true, kWin8},
         "保存 閉じる ヘルプ 選択できません。",
         false},
        // Every other control type, and elements whose type is unknown.
        {"button", Button("OK"), {true, kWin7}, "OKのボタン"},
        {"button without a name", Button(""), {true, kWin7}, ""},
        {"disabled button", Button("OK").Enabled(false), {true, kWin7}, "OKのボタン 選択できません。", false},
        {"disabled button without a name", Button("").Enabled(false), {true, kWin7}, " 選択できません。", false},
        {"disabled button, legacy value",
         Button("OK").Enabled(false).Legacy("押す"),
         {true, kWin8},
         "OKのボタン 押す 選択できません。",
         false},
        {"button whose legacy value is its name", Button("OK").Legacy("OK"), {true, kWin8}, "OKのボタン"},
        {"nameless button, legacy value", Button("").Legacy(" O?K "), {true, kWin8}, "OK"},
        {"button, legacy value before Windows 8", Button("OK").Legacy("押す"), {true, kWin7}, "OKのボタン"},
        {"enabled query failed", Button("OK"), {true, kWin7}, "OKのボタン"},
        {"slider",
         FakeElement(kSliderControl).Name("音量").Type("スライダー").Legacy("50"),
         {true, kWin8},
         "音量のスライダー 50パーセント"},
        {"control type unknown", FakeElement(-1).Name("項目").Type("カスタム"), {true, kWin7}, "項目のカスタム"},
        {"image without type words", FakeElement(kImageControl).Name("ロゴ").Type("画像"), {false, kWin7}, "ロゴ"},
    };
    // The returned reference is to the static, so the rows are never copied.
    return rows;
}

// The loop uses EXPECT rather than ASSERT, so one failing row does not hide the others.
TEST(DescribeElement, EveryRowGivesItsText) {
    for (const Row& row : Rows()) {
        const Description description = DescribeElement(row.element, row.options);
        EXPECT_EQ(Utf8(description.text), row.expected) << row.what;
        // The enabled flag is checked separately from the text, because a nameless disabled button
        // still yields text made of the suffix alone.
        EXPECT_EQ(description.enabled, row.enabled) << row.what;
    }
}

// The suffix is 17 Shift-JIS bytes.
TEST(DescribeElement, DisabledSuffixBytes) {
    // The button has no name and no type words come out, so the whole text is the disabled suffix,
    // including its leading space separator.
    const Description description = DescribeElement(Button("").Enabled(false), {true, kWin7});
    // The raw bytes are compared without Utf8, so this fixes the exact encoding the host receives.
    EXPECT_EQ(description.text, "\x20\x91\x49\x91\xF0\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42");
}

TEST(CountChildren, CountsUpToThirtyAndStopsAtAChildWithoutType) {
    const FakeElement typed = Named(kButtonControl, "b").Type("ボタン");
    // With no first child the count is 0.
    EXPECT_EQ(CountChildren(FakeElement(kPaneControl)), 0);
    // 30 typed children count fully. A 31st child changes nothing, because the cap is 30.
    EXPECT_EQ(CountChildren(FakeElement(kPaneControl).Children(typed, 30)), 30);
    EXPECT_EQ(CountChildren(FakeElement(kPaneControl).Children(typed, 31)), 30);
    // Two typed children, one child without a type (Named sets none), then five typed ones give 2.
    // Counting ends at the first untyped child, and later typed siblings are not reached.
    EXPECT_EQ(CountChildren(
                  FakeElement(kPaneControl).Children(typed, 2).Child(Named(kButtonControl, "x")).Children(typed, 5)),
              2);
}

// Names are joined with single spaces, and an enabled nameless child still contributes its
// separator.
TEST(DescendantNames, SpacingOfEmptyNamesAndBreadthLimit) {
    // An enabled child without a name still adds its space; the next name
    // trims it away again.
    EXPECT_EQ(DescendantNames(FakeElement(kPaneControl)
                                  .Child(Named(kButtonControl, "a"))
                                  .Child(Named(kButtonControl, ""))
                                  .Child(Named(kButtonControl, "b"))),
              "a b");
    // When the nameless child comes last, nothing follows to trim its space, so "a " keeps the
    // trailing space.
    EXPECT_EQ(
        DescendantNames(FakeElement(kPaneControl).Child(Named(kButtonControl, "a")).Child(Named(kButtonControl, ""))),
        "a ");
    // A child whose enabled query fails is not read, what is below it is.
    EXPECT_EQ(DescendantNames(
                  FakeElement(kPaneControl).Child(FakeElement(50026).Name("g").Child(Named(kButtonControl, "c")))),
              " c");
    // 31 children: the 31st is not visited.
    FakeElement wide(kPaneControl);
    // Thirty-one enabled buttons named "1" to "31". The 30th name must appear after a separator,
    // and no "31" may appear.
    for (int i = 1; i <= 31; ++i) wide.Child(Named(kButtonControl, std::to_string(i)));
    const std::string names = DescendantNames(wide);
    EXPECT_NE(names.find(" 30"), std::string::npos);
    EXPECT_EQ(names.find("31"), std::string::npos);
}

// A provider whose tree has no end: every element has `width` enabled
// children named "n", each of them the same again.
class EndlessTree : public Element {
public:
    // The counter is owned by the caller and shared by every element created from this one, so it
    // must outlive the whole walk.
    EndlessTree(int width, int index, int* entered) : width_(width), index_(index), entered_(entered) {}

    // Enabled always answers true, so every element is read. Every other property except the name
    // is reported as unavailable.
    std::optional<PropertyValue> Property(PropertyId id) const override {
        if (id == PropertyId::kIsEnabled) return true;
        if (id == PropertyId::kName) {
            // Each name read is counted, so `entered` tells how many elements the walk actually
            // named.
            ++*entered_;
            return std::string("n");
        }
        return std::nullopt;
    }
    // No rectangle and no typed child, so only the plain child and sibling links lead anywhere.
    std::optional<Rect> BoundingRectangle() const override { return std::nullopt; }
    std::unique_ptr<Element> FirstChildOfType(int32_t) const override { return nullptr; }
    // Every element returns a fresh first child at index 0, so the tree has no bottom. Only a
    // depth limit in the walker can stop it.
    std::unique_ptr<Element> FirstChild() const override { return std::make_unique<EndlessTree>(width_, 0, entered_); }
    std::unique_ptr<Element> NextSibling() const override {
        // Siblings run from index 0 to width-1. With width 1 there are none, so the tree is a
        // single chain.
        if (index_ + 1 >= width_) return nullptr;
        return std::make_unique<EndlessTree>(width_, index_ + 1, entered_);
    }

private:
    // `index_` is this element's position among its siblings and is compared against `width_`.
    int width_;
    int index_;
    int* entered_;
};

TEST(DescendantNames, EndlessTreesEnd) {
    int entered = 0;
    // With width 1 the walk goes straight down, so the number of names read equals the depth
    // limit.
    const std::string deep = DescendantNames(EndlessTree(1, 0, &entered));
    EXPECT_EQ(entered, kDescendantDepthLimit);
    // Each name is one byte, with one space between names. For example, a limit of 3 gives "n n
    // n", which is 5 = 2·3−1 bytes.
    EXPECT_EQ(deep.size(), static_cast<std::size_t>(2 * kDescendantDepthLimit - 1));

    entered = 0;
    // With kChildLimit children at every level, breadth and depth both stay within their own
    // limits. It is the overall visit limit that stops the reading, at exactly
    // kDescendantVisitLimit names.
    DescendantNames(EndlessTree(kChildLimit, 0, &entered));
    EXPECT_EQ(entered, kDescendantVisitLimit);
}

}  // namespace
}  // namespace kanavo::mouse
