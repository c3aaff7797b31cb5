#include "template_table.h"

namespace pelorin::npmbuild {
namespace {

// How the slots are read.  A slot with context and a cut marker is analysed
// with the text that follows it, so that the number takes the sound change
// the counter asks for ("１" + "件" → "ｲ'ｯｹﾝ."), and cut before the counter,
// whose reading is then the recorded one.  The cut marker ends with "." where
// the counter's reading could also begin the number ("ｼﾞ." for 時: 10時 is
// "ｼﾞｭ'ｰｼﾞ.").  A cut marker of "." keeps the whole analysis: readings that
// change with the number (ついたち, いっぷん) stay with the slot.
constexpr SlotSpec kHour = {"時", "ｼﾞ.", "ｼﾞ", {"9", "3", "8"}, {"ｸ", "ｻﾝ", "ﾊﾁ"}};
constexpr SlotSpec kMinutes = {"分", ".", "", {nullptr, "15", nullptr}, {nullptr, "ｼﾞｭｳｺﾞﾌﾝ", nullptr}};
constexpr SlotSpec kMonth = {"月", "ﾂ.", "ﾂ", {nullptr, "10", nullptr}, {nullptr, "ｼﾞｭｳｶﾞ", nullptr}};
constexpr SlotSpec kDay = {"日", ".", "", {nullptr, "25", nullptr}, {nullptr, "ﾆｼﾞｭｳｺﾞﾆﾁ", nullptr}};
constexpr SlotSpec kWeekday = {"曜日", "ﾖ", "ﾖｵﾋﾞ", {nullptr, "水", nullptr}, {nullptr, "ｽｲ", nullptr}};
constexpr SlotSpec kMails = {"件", "ｹﾝ.", "ｹﾝ", {"12", "2", nullptr}, {"ｼﾞｭｳﾆ", "ﾆ", nullptr}};
constexpr SlotSpec kPercent = {"パーセント", "ﾊﾟ", "ﾊﾟｱｾﾝﾄ", {"80", "5", "100"}, {"ﾊﾁｼﾞｭｯ", "ｺﾞ", "ﾋｬｸ"}};
constexpr SlotSpec kItems = {"個の", "ｺﾉ.", "ｺﾉ", {"12", "5", nullptr}, {"ｼﾞｭｳﾆ", "ｺﾞ", nullptr}};
// A number read alone; the counters after these cause no sound change.  A
// slot inside a phrase takes the first fixed mora after it, so that it is
// timed and pitched as a phrase that goes on, not as one that ends.
constexpr SlotSpec kNumber = {"", "", "", {nullptr, "3", nullptr}, {nullptr, "ｻﾝ", nullptr}};
constexpr SlotSpec kPage = {"", "", "ｽ", {"3", "10", nullptr}, {"ｻﾝ", "ｼﾞｭｳ", nullptr}};
constexpr SlotSpec kLines = {"", "", "ｷﾞｮｵﾒ", {"3", "10", nullptr}, {"ｻﾝ", "ｼﾞｭｳ", nullptr}};
constexpr SlotSpec kCharacters = {"", "", "ﾓｼﾞ", {"3", "10", nullptr}, {"ｻﾝ", "ｼﾞｭｳ", nullptr}};

}  // namespace

const std::vector<TemplateSpec>& TemplateTable() {
    static const std::vector<TemplateSpec> table = {
        // The clock and the calendar.
        {1, {"午前*時*分"}, "午前*時*分", {"ｺﾞｾﾞﾝ", "", ""}, {kHour, kMinutes}},
        {2, {"午後*時*分"}, "午後*時*分", {"ｺﾞｺﾞ", "", ""}, {kHour, kMinutes}},
        {3, {"午前*時"}, "午前*時", {"ｺﾞｾﾞﾝ", ""}, {kHour}},
        {4, {"午後*時"}, "午後*時", {"ｺﾞｺﾞ", ""}, {kHour}},
        {5, {"*時*分"}, "*時*分", {"", "", ""}, {kHour, kMinutes}},
        {6, {"*月*日*曜日", "*月*日　*曜日"}, "*月*日*曜日", {"", "", "", ""}, {kMonth, kDay, kWeekday}},
        {7, {"*月*日"}, "*月*日", {"", "", ""}, {kMonth, kDay}},
        {8, {"残り*分"}, "残り*分", {"ﾉｺﾘ", ""}, {kMinutes}},
        // Counts and levels.
        {9, {"*件のメール"}, "*件のメール", {"", "ﾉﾒｴﾙ"}, {kMails}},
        {10, {"新着メール*件"}, "新着メール*件", {"ｼﾝﾁｬｸﾒｴﾙ", ""}, {kMails}},
        {11, {"電池残量*パーセント"}, "電池残量*パーセント", {"ﾃﾞﾝﾁｻﾞﾝﾘｮｵ", ""}, {kPercent}},
        {12, {"*個の項目"}, "*個の項目", {"", "ｺｵﾓｸ"}, {kItems}},
        {13, {"ページ*／*"}, "ページ*スラッシュ*", {"ﾍﾟｴｼﾞ", "ﾗｯｼｭ", ""}, {kPage, kNumber}},
        {14, {"音量*"}, "音量*", {"ｵﾝﾘｮｵ", ""}, {kNumber}},
        {15, {"*行目"}, "*行目", {"", ""}, {kLines}},
        {16, {"*文字"}, "*文字", {"", ""}, {kCharacters}},
        // Fixed announcements and key echo.
        {17, {"読み込み中"}, "読み込みちゅう", {"ﾖﾐｺﾐﾁｭｳ"}, {}},
        {18, {"完了しました"}, "完了しました", {"ｶﾝﾘｮｵｼﾏｼﾀ"}, {}},
        {19, {"保存しました"}, "保存しました", {"ﾎｿﾞﾝｼﾏｼﾀ"}, {}},
        {20, {"コピーしました"}, "コピーしました", {"ｺﾋﾟｲｼﾏｼﾀ"}, {}},
        {21, {"削除しました"}, "削除しました", {"ｻｸｼﾞｮｼﾏｼﾀ"}, {}},
        {22, {"貼り付けました"}, "貼り付けました", {"ﾊﾘﾂｹﾏｼﾀ"}, {}},
        {23, {"空白"}, "空白", {"ｸｳﾊｸ"}, {}},
        {24, {"改行"}, "改行", {"ｶｲｷﾞｮｵ"}, {}},
    };
    return table;
}

}  // namespace pelorin::npmbuild
