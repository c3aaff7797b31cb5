// The pointer worker's cycles against a scripted desktop: when UI Automation
// is asked, what reaches the host and what is highlighted.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/sjis.h"
#include "mouse_reader/core/pointer_tracker.h"
#include "mouse_reader/fake_element.h"

namespace kanavo::mouse {
namespace {

using pelorin::testing::Sjis;
using pelorin::testing::Utf8;
using testing::FakeElement;

struct Sent {
    std::string text;  // UTF-8
    uint32_t kind;
};

// The pointer stands where the test puts it; the screen is a list of
// elements, each covering a rectangle (or, without one, a single point).
class ScriptedDesktop : public Desktop {
public:
    std::optional<Point> pointer = Point{0, 0};
    std::vector<std::pair<Rect, FakeElement>> screen;
    int pointerReads = 0;
    int elementQueries = 0;
    std::vector<Sent> sent;
    std::vector<Rect> highlighted;

    std::optional<Point> PointerPosition() override {
        ++pointerReads;
        return pointer;
    }
    std::unique_ptr<Element> ElementAt(Point p) override {
        ++elementQueries;
        for (const auto& [area, element] : screen) {
            if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom) {
                return std::make_unique<FakeElement>(element);
            }
        }
        return nullptr;
    }
    void SendToHost(std::string_view text, uint32_t kind) override { sent.push_back({Utf8(std::string(text)), kind}); }
    void PostHighlight(const Rect& rect) override { highlighted.push_back(rect); }
};

constexpr Rect kOkArea{0, 0, 100, 30};
constexpr Rect kSaveArea{0, 40, 100, 70};
constexpr Rect kNoRectArea{200, 0, 300, 30};
constexpr Rect kNamelessArea{0, 80, 100, 110};
constexpr Rect kDisabledArea{0, 120, 100, 150};

class Tracker : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.screen = {
            {kOkArea, FakeElement(kButtonControl).Name("OK").Type("ボタン").Bounds(kOkArea)},
            {kSaveArea, FakeElement(kCheckBoxControl).Name("保存").Set(PropertyId::kToggleState, 1).Bounds(kSaveArea)},
            {kNoRectArea, FakeElement(kButtonControl).Name("閉じる").Type("ボタン")},
            {kNamelessArea, FakeElement(kButtonControl).Type("ボタン").Bounds(kNamelessArea)},
            {kDisabledArea,
             FakeElement(kButtonControl).Name("削除").Type("ボタン").Enabled(false).Bounds(kDisabledArea)},
        };
    }
    // Moves the pointer and runs one cycle.
    void MoveTo(int32_t x, int32_t y) {
        desktop_.pointer = Point{x, y};
        tracker_.Cycle(desktop_, settings_, false);
    }
    std::vector<std::string> SentTexts() const {
        std::vector<std::string> texts;
        for (const Sent& s : desktop_.sent) texts.push_back(s.text);
        return texts;
    }

    ScriptedDesktop desktop_;
    PointerTracker tracker_;
    Settings settings_;
};

TEST_F(Tracker, OnePacketPerElementReached) {
    MoveTo(10, 10);
    MoveTo(10, 10);  // resting: UI Automation is not asked
    EXPECT_EQ(desktop_.elementQueries, 1);
    MoveTo(50, 20);  // within the same element
    EXPECT_EQ(desktop_.elementQueries, 2);
    MoveTo(50, 50);  // another element
    MoveTo(60, 60);
    MoveTo(60, 20);  // back to the first
    EXPECT_EQ(SentTexts(),
              (std::vector<std::string>{"OKのボタン", "保存のチェックボックス チェックあり", "OKのボタン"}));
    for (const Sent& s : desktop_.sent) EXPECT_EQ(s.kind, kKindEnabled);
    EXPECT_TRUE(desktop_.highlighted.empty());  // highlighting is off by default
}

TEST_F(Tracker, ThePointerAtTheOriginIsNotNewAtFirst) {
    desktop_.screen.push_back({{-5, -5, 5, 5}, FakeElement(kButtonControl).Name("角").Bounds({-5, -5, 5, 5})});
    tracker_.Cycle(desktop_, settings_, false);
    EXPECT_EQ(desktop_.elementQueries, 0);
    MoveTo(-2, -2);
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"角"});
}

TEST_F(Tracker, WithoutARectangleEveryMoveIsSentAndNothingHighlighted) {
    settings_.highlight = 1;
    MoveTo(210, 10);
    MoveTo(220, 10);
    MoveTo(220, 10);
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"閉じるのボタン", "閉じるのボタン"}));
    EXPECT_TRUE(desktop_.highlighted.empty());
}

TEST_F(Tracker, EmptyDescriptionIsNotSentButItsRectangleIsHighlighted) {
    settings_.highlight = 1;
    MoveTo(10, 90);
    EXPECT_TRUE(desktop_.sent.empty());
    ASSERT_EQ(desktop_.highlighted.size(), 1u);
    EXPECT_EQ(desktop_.highlighted[0], kNamelessArea);
    MoveTo(20, 90);  // the rectangle was stored: nothing again
    EXPECT_EQ(desktop_.highlighted.size(), 1u);
}

TEST_F(Tracker, DisabledElementsTravelWithTheirKind) {
    MoveTo(10, 130);
    ASSERT_EQ(desktop_.sent.size(), 1u);
    EXPECT_EQ(desktop_.sent[0].text, "削除のボタン 選択できません。");
    EXPECT_EQ(desktop_.sent[0].kind, kKindDisabled);
}

TEST_F(Tracker, PointsWithoutAnElementOrPositionChangeNothing) {
    MoveTo(10, 10);
    MoveTo(500, 500);          // no element there
    desktop_.pointer.reset();  // position unreadable
    tracker_.Cycle(desktop_, settings_, false);
    MoveTo(20, 10);  // still the rectangle acted on last
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"OKのボタン"});
}

TEST_F(Tracker, SettingsTakeEffectAtTheNextCycle) {
    MoveTo(10, 10);
    settings_.followPointer = 0;
    const int reads = desktop_.pointerReads;
    MoveTo(10, 50);
    MoveTo(10, 60);
    EXPECT_EQ(desktop_.pointerReads, reads);
    EXPECT_EQ(desktop_.elementQueries, 1);

    // Following again: the last point and rectangle were kept, so the pointer
    // back on the element described last brings nothing.
    settings_.followPointer = 1;
    MoveTo(30, 10);
    EXPECT_EQ(desktop_.sent.size(), 1u);

    settings_.highlight = 1;
    settings_.sayTypes = 0;
    MoveTo(30, 20);  // same element: still nothing
    EXPECT_TRUE(desktop_.highlighted.empty());
    MoveTo(30, 50);  // a new element: sent without type words, and highlighted
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"OKのボタン", "保存"}));
    EXPECT_EQ(desktop_.highlighted, std::vector<Rect>{kSaveArea});
}

}  // namespace
}  // namespace kanavo::mouse
