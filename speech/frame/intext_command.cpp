/*
 * Recognises full-width in-text command tags at a position in converted text, and later applies a
 * pending parameter command to a working block. ParseInTextCommand tries each entry of kForms: the
 * first entry whose ＜ and identifying characters match decides the command. ParseArguments then
 * reads that command's argument through a Reader that steps two bytes at a time.
 * ApplyPendingCommand maps parameter codes to ParamBlock fields through kField, writes the value
 * there and then clears the command.
 */
#include "frame/intext_command.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "frame/sign_table.h"

namespace pelorin {

namespace {

constexpr std::uint16_t kOpen = 0x8183;    // ＜
constexpr std::uint16_t kClose = 0x8184;   // ＞
constexpr std::uint16_t kComma = 0x8143;   // ，
constexpr std::uint16_t kDigit0 = 0x824F;  // ０
constexpr std::uint16_t kUpArrow = 0x81AA;
constexpr std::uint16_t kDownArrow = 0x81AB;
// Longest digit run accepted as a number; it also caps how many digits Reader::Number folds into
// its value.
constexpr int kMaxDigits = 6;

constexpr std::uint16_t Wide(char letter) { return static_cast<std::uint16_t>(0x8260 + (letter - 'A')); }

// How the argument of a command is written.
enum class Form {
    Digit,      // a number in a range, then ＞
    UpToTwo,    // one or two digits, then ＞
    SignFlag,   // a group number or a sign character, ，, a flag, then ＞
    IndexFlag,  // an index, ，, a flag, then ＞
};

struct CommandForm {
    std::uint16_t first;   // the character after ＜
    std::uint16_t second;  // the next one, or 0 for the arrow forms
    int code;
    Form form;
    // Upper bound of the value for Digit, of the flag for SignFlag and of the index for IndexFlag;
    // UpToTwo ignores it and limits the digit count instead.
    int max;
};

constexpr CommandForm kForms[] = {
    {Wide('T'), Wide('T'), kCmdReadTime, Form::Digit, 1},
    {Wide('T'), Wide('D'), kCmdReadDate, Form::Digit, 1},
    {Wide('T'), Wide('E'), kCmdReadTel, Form::Digit, 1},
    {Wide('T'), Wide('M'), kCmdReadMDate, Form::Digit, 1},
    {Wide('T'), Wide('Y'), kCmdReadDay, Form::Digit, 1},
    {Wide('T'), Wide('A'), kCmdReadAlpha, Form::Digit, 2},
    {Wide('T'), Wide('N'), kCmdReadNum, Form::Digit, 2},
    {Wide('T'), Wide('S'), kCmdReadSign, Form::SignFlag, 1},
    {Wide('T'), Wide('L'), kCmdDelimiter, Form::IndexFlag, 7},
    {Wide('V'), Wide('K'), kCmdKind, Form::UpToTwo, 99},
    {Wide('V'), Wide('S'), kCmdSpeed, Form::Digit, 9},
    {Wide('V'), Wide('P'), kCmdPitch, Form::Digit, 9},
    {Wide('V'), Wide('V'), kCmdVolume, Form::Digit, 9},
    {Wide('V'), Wide('E'), kCmdEmotion, Form::Digit, 3},
    {Wide('V'), Wide('F'), kCmdEffect, Form::Digit, 2},
    {Wide('V'), Wide('I'), kCmdIntonation, Form::Digit, 9},
    {Wide('V'), Wide('U'), kCmdUnvoice, Form::Digit, 1},
    {Wide('V'), Wide('L'), kCmdEndPause, Form::Digit, 9},
    {Wide('V'), Wide('A'), kCmdPause, Form::Digit, 9},
    {Wide('V'), Wide('B'), kCmdBeep, Form::UpToTwo, 99},
    {kUpArrow, 0, kCmdRise, Form::Digit, 9},
    {kDownArrow, 0, kCmdFall, Form::Digit, 9},
    {Wide('V'), Wide('Y'), kCmdYomiType, Form::Digit, 1},
    {Wide('V'), Wide('T'), kCmdFilter, Form::Digit, 1},
    {Wide('V'), Wide('N'), kCmdNasal, Form::Digit, 1},
};

// Reads double-byte characters of the converted text.
class Reader {
public:
    explicit Reader(const char* p) : p_(reinterpret_cast<const unsigned char*>(p)) {}
    // A zero first byte reads as end of text (0), which is why Take refuses 0 and Next never
    // advances past it.
    std::uint16_t Peek() const { return p_[pos_] == 0 ? 0 : static_cast<std::uint16_t>(p_[pos_] << 8 | p_[pos_ + 1]); }
    bool Take(std::uint16_t c) {
        if (c == 0 || Peek() != c) return false;
        pos_ += 2;
        return true;
    }
    std::uint16_t Next() {
        const std::uint16_t c = Peek();
        if (c != 0) pos_ += 2;
        return c;
    }
    // The longest run of full-width digits; false when there is none or it is
    // longer than six digits.  The whole run is consumed, but only the first
    // digits are counted into the value, so a run of any length cannot
    // overflow it.
    bool Number(int* value, int* digits) {
        int n = 0;
        int v = 0;
        while (Peek() >= kDigit0 && Peek() <= kDigit0 + 9) {
            const int digit = Next() - kDigit0;
            if (n < kMaxDigits) v = v * 10 + digit;
            ++n;
        }
        *digits = n;
        *value = v;
        // For example a run of eight digits is consumed, reports digits 8 and returns false, so a
        // caller can tell an overlong number (digits > 0) from no number at all.
        return n > 0 && n <= kMaxDigits;
    }
    int Position() const { return pos_; }

private:
    const unsigned char* p_;
    int pos_ = 0;
};

bool ParseArguments(const CommandForm& form, Reader& r, const std::function<bool(int)>& beepIsValid,
                    InTextCommand* command) {
    int value = 0, digits = 0;
    switch (form.form) {
        case Form::Digit:
            if (!r.Number(&value, &digits) || value > form.max) return false;
            break;
        case Form::UpToTwo:
            // Number accepts up to six digits, but this form rejects three or more, so the value
            // is at most 99; beep numbers must also pass the caller's beepIsValid.
            if (!r.Number(&value, &digits) || digits > 2) return false;
            if (form.code == kCmdBeep && !beepIsValid(value)) return false;
            break;
        case Form::SignFlag: {
            // A single digit 0..9 is taken as a group number; otherwise the next character must be
            // found by FindSign and its character code becomes the value.
            if (r.Number(&value, &digits)) {
                if (value > 9) return false;
            } else {
                // An overlong digit run has already been consumed here, so it is rejected instead
                // of being read as a sign character.
                if (digits > 0) return false;
                value = r.Next();
                if (FindSign(value) < 0) return false;
            }
            int flag = 0;
            if (!r.Take(kComma) || !r.Number(&flag, &digits) || flag > form.max) return false;
            command->value2 = flag;
            break;
        }
        case Form::IndexFlag: {
            int flag = 0;
            if (!r.Number(&value, &digits) || value > form.max) return false;
            if (!r.Take(kComma) || !r.Number(&flag, &digits) || flag > 1) return false;
            command->value2 = flag;
            break;
        }
    }
    command->value = value;
    // The value is stored before the ＞ check, but ParseInTextCommand discards the command when
    // this returns false.
    return r.Take(kClose);
}

}  // namespace

bool ParseInTextCommand(const char* p, const std::function<bool(int)>& beepIsValid, InTextCommand* command) {
    for (const CommandForm& form : kForms) {
        Reader r(p);
        // A fresh Reader per entry restarts at p. The second-character test is skipped for the
        // arrow forms, whose second is 0, because Take(0) always fails.
        if (!r.Take(kOpen) || !r.Take(form.first) || (form.second != 0 && !r.Take(form.second))) continue;
        InTextCommand parsed;
        parsed.code = form.code;
        // A matching prefix with a bad argument ends the search: p holds no valid command.
        if (!ParseArguments(form, r, beepIsValid, &parsed)) return false;
        // Byte length of the tag: ＜ＶＳ５＞ is five two-byte characters, so 10.
        parsed.length = r.Position();
        *command = parsed;
        return true;
    }
    return false;
}

void ApplyPendingCommand(InTextCommand& pending, ParamBlock& working) {
    // Indexed by command code; -1 marks the sign, delimiter, end pause, pause, beep, rise and fall
    // commands, which have no single field written here.
    static constexpr int kField[] = {kReadTime, kReadDate,   kReadTel, kReadMDate, kReadDay, kReadAlpha, kReadNum,
                                     -1,        -1,          kKind,    kSpeed,     kPitch,   kVolume,    kEmotion,
                                     kEffect,   kIntonation, kUnvoice, -1,         -1,       -1,         -1,
                                     -1,        kYomiType,   kFilter,  kNasal};
    const int code = pending.code;
    if (code == kCmdReadSign) {
        for (int i = 0; i < kSignCount; ++i) {
            // Depending on IsSignGroup, value names a group (each sign in it takes the flag) or
            // one sign's code.
            const bool hit =
                IsSignGroup(pending.value) ? kSigns[i].group == pending.value : kSigns[i].code == pending.value;
            if (hit) working.value[kReadSignFirst + i] = pending.value2;
        }
    } else if (code >= 0 && code < static_cast<int>(std::size(kField)) && kField[code] >= 0) {
        working.value[kField[code]] = pending.value;
    }
    // Resets code to kCmdNone, so applying the same pending command again changes nothing.
    pending = InTextCommand{};
}

}  // namespace pelorin
