#include "analysis/symbol_finish.h"

#include <cstring>

namespace pelorin::analysis {
namespace {

constexpr unsigned char kHalfLong = 0xB0;  // ｰ
constexpr unsigned char kHalfN = 0xDD;     // ﾝ

bool IsFinalMark(char c) { return c == '.' || c == '?' || c == '!'; }
bool IsPauseMark(char c) { return c == '|' || c == '_' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A lead byte of a double-byte character, which the string may hold when a
// character had no half-width form.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int Erase(char* s, int length, int from, int count) {
    std::memmove(s + from, s + from + count, static_cast<size_t>(length - from - count));
    s[length - count] = 0;
    return length - count;
}

}  // namespace

ChunkEnding EndingOf(unsigned short c) {
    switch (c) {
        case 0x8141:
        case 0x8143: return kEndingComma;  // 、 ，
        case 0x8142:
        case 0x8144: return kEndingPeriod;       // 。 ．
        case 0x8148: return kEndingQuestion;     // ？
        case 0x8149: return kEndingExclamation;  // ！
        default: return kEndingNone;
    }
}

int WriteChunkEnding(char* s, int length, ChunkEnding ending, bool secondPauseStyle) {
    if (length <= 0) return 0;
    char* last = s + length - 1;
    switch (ending) {
        case kEndingComma:
            *last = '|';
            if (secondPauseStyle) s[length++] = '_';
            break;
        case kEndingPeriod: *last = '.'; break;
        case kEndingQuestion: *last = '?'; break;
        case kEndingExclamation: *last = secondPauseStyle ? '!' : '.'; break;
        case kEndingNone: --length; break;
    }
    s[length] = 0;
    return length;
}

int FinishSymbolString(char* s, int length) {
    if (length == 0 || !IsFinalMark(s[length - 1])) {
        s[length++] = '.';
        s[length] = 0;
    }
    // Marks right before the end say nothing: "ｱ|." → "ｱ.".
    int end = length - 1;
    int from = end;
    while (from > 0 && IsPauseMark(s[from - 1])) --from;
    if (from < end) length = Erase(s, length, from, end - from);
    end = from;

    // A pause before a final run of digits and "B": "ｱ|2." → "ｱ.".
    int run = end;
    while (run > 0 && (IsDigit(s[run - 1]) || s[run - 1] == 'B')) --run;
    if (run < end) {
        int pause = run;
        while (pause > 0 && IsPauseMark(s[pause - 1])) --pause;
        if (pause < run) {
            int digits = run;
            while (digits < end && IsDigit(s[digits])) ++digits;
            length = Erase(s, length, pause, digits - pause);
        }
    }

    // ﾝｰ and ﾝ'ｰ: a long mark cannot lengthen the moraic nasal.
    int out = 0;
    bool afterN = false;  // the last character written was ﾝ, or ﾝ and "'"
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (IsLeadByte(b) && i + 1 < length) {
            s[out++] = s[i++];
            s[out++] = s[i];
            afterN = false;
            continue;
        }
        if (b == kHalfLong && afterN) continue;
        afterN = b == kHalfN || (b == '\'' && afterN && out > 0 && static_cast<unsigned char>(s[out - 1]) == kHalfN);
        s[out++] = s[i];
    }
    length = out;
    s[length] = 0;

    if (length >= 4 && std::memcmp(s, ".\xBA\xDD\xCF", 4) == 0) length = Erase(s, length, 0, 1);  // .ｺﾝﾏ
    if (length > 0 && s[0] == '|') length = Erase(s, length, 0, 1);
    return length;
}

}  // namespace pelorin::analysis
