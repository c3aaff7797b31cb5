// The mark string as text: morae by their full-width texts from the mora
// table, marks by their signs, streamed into the output script.
//
//   ア 249 メ 250 ス＞ 247 "01200080" 254   →   "ｱ'ﾒ/ｽ@0120,0080>."
//
// The pause style (option 18) writes the pauses "|_", "|_0" and "|" in place
// of "|", "|2" and "|0", and a devoiced mora as "％" in place of "＞".
#include "analysis/mora.h"
#include "analysis/output_script.h"
#include "analysis/symbol_string.h"
#include "common/width_tables.h"

namespace pelorin::analysis::symbols {

static_assert(kAccent == kMarkAccent && kBoundary == kMarkBoundary && kPause == kMarkPause,
              "the mark string shares the marks of the mora table");

namespace {

constexpr uint16_t kDevoicedSign = 0x8184;  // ＞

// The full-width form of a printable ASCII character ('/' → ／).
uint16_t Wide(char c) { return kWideAscii[static_cast<uint8_t>(c) - 0x20]; }

bool IsAsciiDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// A command block whose eight digits are all there.
bool IsWholeCommand(const uint8_t* marks, int length, int pos) {
    if (marks[pos] != kCommand || ItemLength(marks, length, pos) != kCommandBytes) return false;
    for (int i = 1; i < kCommandBytes; ++i)
        if (!IsAsciiDigit(marks[pos + i])) return false;
    return true;
}

// "＠dddd，dddd": the fixed consonant and vowel durations of the mora before.
void WriteCommand(const uint8_t* digits, ScriptWriter& w) {
    w.Put(Wide('@'));
    for (int i = 0; i < kCommandDigits; ++i) {
        if (i == kCommandDigits / 2) w.Put(Wide(','));
        w.Put(Wide(static_cast<char>(digits[i])));
    }
}

void WriteMark(uint8_t mark, bool pauseStyle, ScriptWriter& w) {
    switch (mark) {
        case kAccent: w.Put(Wide('\'')); break;
        case kBoundary: w.Put(Wide('/')); break;
        case kPause:
            w.Put(Wide('|'));
            if (pauseStyle) w.Put(Wide('_'));
            break;
        case kPause2:
            w.Put(Wide('|'));
            w.Put(pauseStyle ? Wide('_') : Wide('2'));
            if (pauseStyle) w.Put(Wide('0'));
            break;
        case kPause0:
            w.Put(Wide('|'));
            if (!pauseStyle) w.Put(Wide('0'));
            break;
        case kSentenceEnd: w.Put(Wide('.')); break;
        case kQuestionEnd: w.Put(Wide('?')); break;
        default: break;
    }
}

}  // namespace

int WriteSymbolText(const uint8_t* marks, int length, bool pauseStyle, int script, char* out, int size) {
    ScriptWriter w(script, out, size);
    // The notation takes a command block only directly after a kana; one
    // anywhere else is dropped.
    bool afterKana = false;
    for (int pos = 0; pos < length; pos += ItemLength(marks, length, pos)) {
        const uint8_t b = marks[pos];
        if (IsMoraByte(b)) {
            int n = 0;
            const uint16_t* text = MoraText(b, &n);
            const bool devoiced = n > 0 && text[n - 1] == kDevoicedSign;
            for (int i = 0; i < (devoiced ? n - 1 : n); ++i) w.Put(text[i]);
            afterKana = n > 0;
            if (devoiced) {
                // "ｽ@0120,0080>": the block stays against the kana, the mark follows it.
                const int next = pos + ItemLength(marks, length, pos);
                if (next < length && IsWholeCommand(marks, length, next)) {
                    WriteCommand(marks + next + 1, w);
                    pos = next;
                }
                w.Put(pauseStyle ? Wide('%') : kDevoicedSign);
                afterKana = false;
            }
            continue;
        }
        if (b == kCommand) {
            if (afterKana && IsWholeCommand(marks, length, pos)) WriteCommand(marks + pos + 1, w);
        } else if (b == kPhraseNumber) {
            if (ItemLength(marks, length, pos) == 2) {
                const int number = marks[pos + 1];
                w.Put(Wide('K'));
                w.Put(Wide(static_cast<char>('0' + number / 10 % 10)));
                w.Put(Wide(static_cast<char>('0' + number % 10)));
            }
        } else {
            WriteMark(b, pauseStyle, w);
        }
        afterKana = false;
    }
    return w.Finish();
}

}  // namespace pelorin::analysis::symbols
