#include "analysis/romaji.h"

#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

// Mora codes the reader builds on (rows of five: a i u e o).
constexpr uint8_t kVowelRow = 5;  // ア
constexpr uint8_t kKaRow = 15;
constexpr uint8_t kGaRow = 25;
constexpr uint8_t kSaRow = 35;
constexpr uint8_t kShi = 36;
constexpr uint8_t kZaRow = 45;
constexpr uint8_t kJi = 46;
constexpr uint8_t kTaRow = 50;
constexpr uint8_t kChi = 51;
constexpr uint8_t kTsu = 52;
constexpr uint8_t kDaRow = 60;
constexpr uint8_t kNaRow = 65;
constexpr uint8_t kHaRow = 70;
constexpr uint8_t kFu = 72;
constexpr uint8_t kBaRow = 80;
constexpr uint8_t kPaRow = 85;
constexpr uint8_t kMaRow = 95;
constexpr uint8_t kYaRow = 100;
constexpr uint8_t kRaRow = 110;
constexpr uint8_t kWaRow = 115;
constexpr uint8_t kWi = 121;  // ウィ
constexpr uint8_t kWe = 123;  // ウェ
constexpr uint8_t kFaRow = 125;
constexpr uint8_t kVaRow = 130;
constexpr uint8_t kKyaRow = 135;
constexpr uint8_t kGyaRow = 140;
constexpr uint8_t kShaRow = 150;
constexpr uint8_t kJaRow = 160;
constexpr uint8_t kChaRow = 165;
constexpr uint8_t kDyaRow = 170;
constexpr uint8_t kNyaRow = 200;
constexpr uint8_t kHyaRow = 205;
constexpr uint8_t kByaRow = 210;
constexpr uint8_t kPyaRow = 215;
constexpr uint8_t kMyaRow = 220;
constexpr uint8_t kRyaRow = 225;
constexpr uint8_t kKwaRow = 230;
constexpr uint8_t kGwa = 235;

// Lower-case ASCII letter of a full-width Latin letter, 0 for anything else.
char LetterOf(uint16_t c) {
    if (c >= 0x8260 && c <= 0x8279) return static_cast<char>('a' + (c - 0x8260));
    if (c >= 0x8281 && c <= 0x829A) return static_cast<char>('a' + (c - 0x8281));
    return 0;
}

// Position of a vowel in a mora row (a i u e o), -1 for a consonant.
int VowelIndex(char c) {
    switch (c) {
        case 'a': return 0;
        case 'i': return 1;
        case 'u': return 2;
        case 'e': return 3;
        case 'o': return 4;
        default: return -1;
    }
}

// Row a consonant starts before a vowel; 0 when the letter starts none in
// this style (c, q, x; l and v outside the foreign style).
uint8_t PlainRow(char c, int style) {
    switch (c) {
        case 'b': return kBaRow;
        case 'd': return kDaRow;
        case 'f': return kFaRow;
        case 'g': return kGaRow;
        case 'h': return kHaRow;
        case 'j': return kJaRow;
        case 'k': return kKaRow;
        case 'm': return kMaRow;
        case 'n': return kNaRow;
        case 'p': return kPaRow;
        case 'r': return kRaRow;
        case 's': return kSaRow;
        case 't': return kTaRow;
        case 'v': return style == kRomajiForeign ? kVaRow : 0;
        case 'w': return kWaRow;
        case 'y': return kYaRow;
        case 'z': return kZaRow;
        default: return 0;
    }
}

// Yōon row of a consonant followed by "y"; 0 when it has none.
uint8_t YoonRow(char c) {
    switch (c) {
        case 'k': return kKyaRow;
        case 'g': return kGyaRow;
        case 's': return kShaRow;
        case 'z': return kJaRow;
        case 't': return kChaRow;
        case 'd': return kDyaRow;
        case 'n': return kNyaRow;
        case 'h': return kHyaRow;
        case 'b': return kByaRow;
        case 'p': return kPyaRow;
        case 'm': return kMyaRow;
        case 'r': return kRyaRow;
        default: return 0;
    }
}

// The mora of consonant c before vowel v (the common case of rule "consonant +
// vowel"), with the spellings each style refuses; 0 when there is none.
uint8_t ConsonantVowel(char c, char v, int style) {
    const int vowel = VowelIndex(v);
    const bool hepburn = style == kRomajiHepburn;
    const bool foreign = style == kRomajiForeign;
    switch (c) {
        case 's':
            if (v == 'i' && hepburn) return 0;
            break;
        case 'z':
            if (v == 'i') return hepburn ? 0 : kJi;
            break;
        case 'h':
            if (v == 'u' && hepburn) return 0;
            break;
        case 't':
        case 'd':
            if ((v == 'i' || v == 'u') && style != kRomajiKunrei) return 0;
            break;
        case 'f':
            if (v == 'u') return kFu;
            if (!foreign) return 0;
            break;
        case 'j':
            if (v == 'i') return kJi;
            if (v == 'e' && !foreign) return 0;
            break;
        case 'w':
            if (v == 'i') return foreign ? kWi : 0;
            if (v == 'e') return foreign ? kWe : 0;
            if (v == 'o' && hepburn) return 0;
            break;
        default: break;
    }
    if (c == 't' && v == 'i') return kChi;
    if (c == 't' && v == 'u') return kTsu;
    const uint8_t row = PlainRow(c, style);
    if (row == 0) return 0;
    const int code = row + vowel;
    return IsMora(static_cast<uint8_t>(code)) ? static_cast<uint8_t>(code) : 0;
}

// Output with a capacity; a full buffer fails the reading.
struct MoraWriter {
    uint8_t* out;
    int capacity;  // codes, terminator excluded
    int count = 0;
    bool Put(uint8_t code) {
        if (code == 0 || count >= capacity) return false;
        out[count++] = code;
        return true;
    }
};

}  // namespace

int RomajiChoiceCount(const uint16_t* letters, int length) {
    int n = 0;
    for (int i = 0; i < length; ++i) n += LetterOf(letters[i]) == 'n' ? 1 : 0;
    return n;
}

int ReadRomaji(const uint16_t* letters, int length, int style, int choice, int outSize, uint8_t* out) {
    if (letters == nullptr || out == nullptr || outSize < 1 || length < 1) return -1;
    MoraWriter w{out, outSize - 1};
    const bool hepburn = style == kRomajiHepburn;
    const bool kunrei = style == kRomajiKunrei;
    const bool foreign = style == kRomajiForeign;
    // The foreign style reads l as r throughout ("lemon" レモン, "lyric" リャ row).
    auto at = [&](int i) -> char {
        const char letter = i < length ? LetterOf(letters[i]) : 0;
        return foreign && letter == 'l' ? 'r' : letter;
    };
    int nSeen = 0;
    int i = 0;
    while (i < length) {
        const char c = at(i), next = at(i + 1), after = at(i + 2);
        if (c == 0) return -1;
        if (VowelIndex(c) >= 0) {
            if (!w.Put(static_cast<uint8_t>(kVowelRow + VowelIndex(c)))) return -1;
            ++i;
            continue;
        }
        if (c == 'n') {
            ++nSeen;
            // ン before a consonant, at the end, or where this "n" is the chosen one.
            if (next == 0 || (VowelIndex(next) < 0 && next != 'y') || nSeen == choice) {
                if (!w.Put(kMoraN)) return -1;
                ++i;
                continue;
            }
        }
        if (c == 'm' && (next == 'b' || next == 'm' || next == 'p')) {
            if (!w.Put(kMoraN)) return -1;
            ++i;
            continue;
        }
        // A doubled consonant (or the t of "tch") is a geminate.
        if ((c == next && c != 'n' && c != 'm') || (c == 't' && next == 'c')) {
            if (i == 0 || !w.Put(kMoraSokuon)) return -1;
            ++i;
            continue;
        }
        uint8_t code = 0;
        int used = 3;
        if ((c == 'c' || c == 's') && next == 'h') {
            const bool chi = c == 'c';
            if (after == 'i') code = chi ? kChi : kShi;
            else if (after == 'e') code = foreign ? (chi ? kChaRow : kShaRow) + 3 : 0;
            else if (after == 'a' || after == 'u' || after == 'o') code = (chi ? kChaRow : kShaRow) + VowelIndex(after);
        } else if (c == 't' && next == 's') {
            code = after == 'u' ? kTsu : 0;
        } else if (next == 'y' && c != 'y') {
            const bool refused = (hepburn && (c == 's' || c == 'z' || c == 't')) || (c == 'd' && !kunrei);
            const uint8_t row = refused ? 0 : YoonRow(c);
            const int vowel = VowelIndex(after);
            if (row != 0 && vowel >= 0 && IsMora(static_cast<uint8_t>(row + vowel)))
                code = static_cast<uint8_t>(row + vowel);
        } else if (c == 'k' && next == 'w') {
            const int vowel = VowelIndex(after);
            if (kunrei && vowel >= 0 && IsMora(static_cast<uint8_t>(kKwaRow + vowel)))
                code = static_cast<uint8_t>(kKwaRow + vowel);
        } else if (c == 'g' && next == 'w') {
            code = kunrei && after == 'a' ? kGwa : 0;
        } else if (VowelIndex(next) >= 0) {
            code = ConsonantVowel(c, next, style);
            used = 2;
        }
        if (!w.Put(code)) return -1;
        i += used;
    }
    out[w.count] = 0;
    return w.count;
}

}  // namespace pelorin::analysis
