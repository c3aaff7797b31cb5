// The spoken description of the element under the mouse pointer: its name, a
// word for its kind and its state, as one Shift-JIS phrase.
//
//   check box "保存", toggled on      -> "保存のチェックボックス チェックあり"
//   hyperlink "ホーム", value "http..." -> "ホーム 未訪問のリンク"
//   disabled button "OK"              -> "OKのボタン 選択できません。"
//
// Every query that fails simply adds nothing; describing never fails.
#ifndef KANAVO_MOUSE_CORE_DESCRIPTION_H
#define KANAVO_MOUSE_CORE_DESCRIPTION_H

#include <string>

#include "mouse_reader/core/element.h"

namespace kanavo::mouse {

struct DescribeOptions {
    // Add the words for kind and state; without them only names and values
    // are spoken.
    bool sayTypes = true;
    // Windows 8 or later (version 6.2 and up), where the legacy accessibility
    // value is added to what the element's own properties gave.
    bool windows8OrLater = false;
};

struct Description {
    std::string text;     // in the ANSI code page; may be empty
    bool enabled = true;  // false when the element reported itself disabled
};

Description DescribeElement(const Element& element, const DescribeOptions& options);

// The number of children in the control view, counting at most 30.
int CountChildren(const Element& element);

// The names of the enabled children, each followed by the names found below
// it, space-separated; at most 30 children per level.  The walk also stops
// 64 levels down and after 10 000 elements in all, so that a provider whose
// tree never ends (a child that contains its parent) cannot overflow the
// stack or hold the pointer worker.
std::string DescendantNames(const Element& element);

inline constexpr int kChildLimit = 30;
inline constexpr int kDescendantDepthLimit = 64;
inline constexpr int kDescendantVisitLimit = 10000;

}  // namespace kanavo::mouse

#endif
