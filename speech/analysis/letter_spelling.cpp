/*
 * Reads a run of Latin letters as one spelled-out sequence of mora codes, appending each letter's
 * table reading in turn and remembering where the last letter with a reading began, so the accent
 * can fall there.
 */
#include "analysis/letter_spelling.h"

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/kana.h"
#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

constexpr uint16_t kCapitalW = 0x8276;  // Ｗ
constexpr uint16_t kSmallW = 0x8297;    // ｗ
constexpr int kWBeforeLetter = 3;       // ダブリュ of ダブリュー
constexpr uint8_t kMoraI = 6;
constexpr uint8_t kMoraU = 7;
constexpr int kLetterReadingSize = 16;

}  // namespace

int SpellLetters(const uint16_t* text, int length, int outSize, uint8_t* out, int* accent) {
    if (accent) *accent = 0;
    if (outSize < 1) return kOutputTooSmall;
    int count = 0;
    int lastLetterStart = 0;
    for (int i = 0; i < length && text[i] != 0 && CharClass(text[i]) == kClassLatin; ++i) {
        uint8_t reading[kLetterReadingSize];
        int n = CharReading(text[i], sizeof reading, reading, true);
        if (n < 0) n = 0;
        const bool letterFollows = i + 1 < length && CharClass(text[i + 1]) == kClassLatin;
        // Only a reading longer than three morae is cut, so a shorter table reading stays whole.
        if ((text[i] == kCapitalW || text[i] == kSmallW) && letterFollows && n > kWBeforeLetter) n = kWBeforeLetter;
        // The +1 keeps room for the terminating 0 written after the loop, so outSize 4 holds at
        // most 3 morae.
        if (count + n + 1 > outSize) return kOutputTooSmall;
        if (n > 0) lastLetterStart = count;  // a letter without a reading takes no accent
        for (int k = 0; k < n; ++k) {
            const uint8_t m = reading[k];
            out[count++] = m == kMoraI ? kMoraHiraganaI : m == kMoraU ? kMoraHiraganaU : m;
        }
    }
    out[count] = 0;
    // The accent counts from 1: a last letter starting at index 4 gives 5; with no morae it stays
    // 0.
    if (accent && count > 0) *accent = lastLetterStart + 1;
    return count;
}

}  // namespace pelorin::analysis
