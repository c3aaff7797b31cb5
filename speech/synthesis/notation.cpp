// The symbol string parser and the tables it reads morae with.
#include "notation.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine.h"
#include "mora_inventory.h"
#include "sentence.h"
#include "voice_data.h"

namespace pelorin::synthesis {

namespace sentence {
// The sentence model that each ParseNotation call overwrites: Run clears info and every mora, and
// each group or phrase record is cleared only as it is opened.
SentenceRecord info;
GroupRecord groups[kMaxGroups + 1];
PhraseRecord phrases[kMaxPhrases + 1];
MoraRecord morae[kMaxMorae + 1];
}  // namespace sentence

namespace {

// A spelling as up to three single-byte kana, the number of bytes used and the mora code it reads
// as.
struct KanaSequence {
    std::uint8_t bytes[3];
    std::uint8_t length;
    std::uint8_t code;
};

// One sequence per inventory entry, plus consonant and vowel phonemes indexed by mora code, so any
// code 0..255 can be looked up directly.
struct Tables {
    std::array<KanaSequence, std::size(kMoraInventory)> sequences{};
    std::uint8_t consonant[256]{};
    std::uint8_t vowel[256]{};
};

// Half-width katakana U+FF61..U+FF9F are the single bytes 0xA1..0xDF.
std::uint8_t HalfWidthByte(const char*& p) {
    // Expects a three-byte UTF-8 half-width katakana; for example U+FF71 (EF BD B1) decodes to
    // 0xFF71 and becomes 0xA1 + 0x10 = 0xB1.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    unsigned codePoint = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
    p += 3;
    return static_cast<std::uint8_t>(0xA1 + (codePoint - 0xFF61));
}

// The kana sequences of every spelling (converted to single Shift-JIS bytes)
// and the phonemes of every code, the devoiced codes taking their base's.
Tables BuildTables() {
    Tables t;
    std::size_t i = 0;
    for (const InventoryMora& e : kMoraInventory) {
        KanaSequence& s = t.sequences[i++];
        // Each three UTF-8 bytes of the spelling become one byte of the sequence.
        for (const char* p = e.kana; *p != '\0';) s.bytes[s.length++] = HalfWidthByte(p);
        s.code = e.code;
        t.consonant[e.code] = e.consonant;
        t.vowel[e.code] = e.vowel;
    }
    // The k-th devoiceable code gets code kMoraFirstDevoiced + k; DevoicedCode searches the same
    // table to give that number back.
    for (std::size_t k = 0; k < std::size(kDevoiceable); ++k) {
        int devoiced = kMoraFirstDevoiced + static_cast<int>(k);
        t.consonant[devoiced] = t.consonant[kDevoiceable[k]];
        t.vowel[devoiced] = t.vowel[kDevoiceable[k]];
    }
    return t;
}

const Tables& GetTables() {
    // Built once, on the first call, and shared by the parser and the phoneme lookups.
    static const Tables tables = BuildTables();
    return tables;
}

// Reads the longest inventory sequence at `s`; returns its code and length,
// or 0 when the bytes start no sequence.
int MatchKana(const unsigned char* s, int available, int* length) {
    int bestCode = 0, bestLength = 0;
    for (const KanaSequence& seq : GetTables().sequences) {
        // Equal lengths are skipped, so on a tie the earlier inventory entry wins; a sequence
        // longer than the bytes left is never compared.
        if (seq.length <= bestLength || seq.length > available) continue;
        if (std::memcmp(seq.bytes, s, seq.length) == 0) {
            bestCode = seq.code;
            bestLength = seq.length;
        }
    }
    *length = bestLength;
    return bestCode;
}

// Lone small kana ｧ..ｮ (0xA7-0xAE) read as full-size ｱ ｲ ｳ ｴ ｵ ﾔ ﾕ ﾖ.
constexpr std::uint8_t kSmallKanaCodes[] = {1, 2, 3, 4, 5, 38, 39, 41};

// Limit of both the scan in the constructor and the position checks in Run.
constexpr int kMaxSymbolBytes = 4096;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// One pass over the symbol string.  Reading stops at the terminating zero or
// at byte 4096, whichever comes first.
class Parser {
public:
    // limit_ ends at the first zero byte or at 4096, whichever comes first.
    explicit Parser(const char* symbols) : text_(reinterpret_cast<const unsigned char*>(symbols)) {
        while (limit_ < kMaxSymbolBytes && text_[limit_] != 0) ++limit_;
    }

    int Run();

private:
    int Peek(int offset = 0) const {
        int at = pos_ + offset;
        // Reading at or past limit_ yields 0, so the end of the text looks like a terminator.
        return at < limit_ ? text_[at] : 0;
    }
    // Up to `maxDigits` digits as a number (0 when there are none).
    int ReadNumber(int maxDigits) {
        int value = 0;
        // At most maxDigits digits are taken; "12345" with 4 reads 1234 and leaves '5' unread.
        for (int n = 0; n < maxDigits && IsDigit(Peek()); ++n) value = value * 10 + (text_[pos_++] - '0');
        return value;
    }
    int StartGroup();
    int OpenPhrase(int level);
    int ReadPrefix();
    int ReadMora();
    int NewPhraseBoundary();
    void CloseGroup();
    void Finish();

    const unsigned char* text_;
    int limit_ = 0;
    int pos_ = 0;
    // Pause level of the next group: 3 for the first, 0 after ";", the "|" level otherwise; a
    // positive explicitPause_ takes precedence in StartGroup.
    int nextPauseLevel_ = 3;
    int explicitPause_ = 0;
    GroupRecord* group_ = nullptr;
    PhraseRecord* phrase_ = nullptr;
};

int Parser::OpenPhrase(int level) {
    SentenceRecord& info = sentence::info;
    // Allows at most 127 phrases; on refusal phrase_ is left unchanged.
    if (info.phraseCount + 1 >= 128) return kErrTooManyPhrases;
    phrase_ = &sentence::phrases[info.phraseCount++];
    *phrase_ = PhraseRecord{};
    phrase_->level = static_cast<std::int8_t>(std::clamp(level, 0, 9));
    // The phrase starts at the next mora to be read.
    phrase_->firstMora = info.moraCount;
    return 0;
}

int Parser::StartGroup() {
    SentenceRecord& info = sentence::info;
    const EngineParams& p = engine::params;
    // Allows at most 31 groups.
    if (info.groupCount + 1 >= 32) return kErrTooManyGroups;
    group_ = &sentence::groups[info.groupCount++];
    *group_ = GroupRecord{};
    // Engine settings are the defaults; a prefix read right after may override them.
    group_->speed = static_cast<std::int8_t>(p.speed);
    group_->pitch = static_cast<std::int8_t>(p.pitch);
    group_->volume = static_cast<std::int8_t>(p.volume);
    group_->intonation = static_cast<std::int8_t>(p.intonation);
    // An explicit "|@" value capped at 5000 wins over the pause level.
    group_->pause = static_cast<std::int16_t>(explicitPause_ > 0 ? std::min(explicitPause_, 5000) : nextPauseLevel_);
    group_->firstMora = group_->lastMora = info.moraCount;
    group_->phraseCount = 1;
    // phraseCount is read before OpenPhrase increments it, so this is the index of the phrase
    // about to open.
    group_->firstPhrase = group_->lastPhrase = info.phraseCount;
    return OpenPhrase(p.phraseLevel);
}

int Parser::ReadPrefix() {
    // Takes any run of "+digits" (skipped) and letter-digit pairs; "S7P3" sets speed 7 and pitch
    // 3, and the first other byte ends the prefix.
    for (;;) {
        int c = Peek();
        if (c == '+') {
            ++pos_;
            while (IsDigit(Peek())) ++pos_;
            continue;
        }
        std::int8_t* field = nullptr;
        switch (c) {
            case 'S':
            case 's': field = &group_->speed; break;
            case 'P':
            case 'p': field = &group_->pitch; break;
            case 'V':
            case 'v': field = &group_->volume; break;
            case 'F':
            case 'f': field = &group_->intonation; break;
            default: return 0;
        }
        // A prefix letter needs exactly one digit after it, giving a value 0..9.
        if (!IsDigit(Peek(1))) return kErrPrefixDigit;
        *field = static_cast<std::int8_t>(Peek(1) - '0');
        pos_ += 2;
    }
}

int Parser::ReadMora() {
    int length = 0;
    int code = MatchKana(text_ + pos_, limit_ - pos_, &length);
    if (code == 0) {
        int c = Peek();
        // Only lone small kana 0xA7..0xAE have a fallback; 0xA7 maps to index 0, code 1.
        if (c < 0xA7 || c > 0xAE) return kErrBadKana;
        code = kSmallKanaCodes[c - 0xA7];
        length = 1;
    }
    pos_ += length;
    int fixed[2] = {0, 0};
    int pitchSlots[2] = {0, 0};
    // "@a,b" sets vowelOnset and moraEnd, then "+a,b" sets pitchOnset and pitchEnd; each takes up
    // to four digits, a missing comma is an error, and "@" must come before "+".
    if (Peek() == '@') {
        ++pos_;
        fixed[0] = ReadNumber(4);
        if (Peek() != ',') return kErrBadKana;
        ++pos_;
        fixed[1] = ReadNumber(4);
    }
    if (Peek() == '+') {
        ++pos_;
        pitchSlots[0] = ReadNumber(4);
        if (Peek() != ',') return kErrBadKana;
        ++pos_;
        pitchSlots[1] = ReadNumber(4);
    }
    SentenceRecord& info = sentence::info;
    // Limits are checked after the suffix is consumed, so a refused mora still ends the parse with
    // an error.
    if (info.moraCount + 1 > kMaxMorae) return kErrTooManyMorae;
    if (group_->moraCount + 1 > kMaxMoraePerGroup) return kErrGroupMorae;
    if (phrase_->moraCount + 1 > kMaxMoraePerPhrase) return kErrPhraseMorae;
    // devoiced and longVowel stay as Run cleared them; ">" and Finish set them later.
    MoraRecord& m = sentence::morae[info.moraCount];
    m.vowelOnset = fixed[0];
    m.moraEnd = fixed[1];
    m.pitchOnset = pitchSlots[0];
    m.pitchEnd = pitchSlots[1];
    m.code = static_cast<std::uint8_t>(code);
    group_->lastMora = info.moraCount;
    ++info.moraCount;
    ++group_->moraCount;
    ++phrase_->moraCount;
    return 0;
}

int Parser::NewPhraseBoundary() {
    SentenceRecord& info = sentence::info;
    // The count is raised before the check, but the error ends the parse.
    if (++group_->phraseCount > kMaxPhrasesPerGroup) return kErrGroupPhrases;
    ++group_->lastPhrase;
    int level = engine::params.phraseLevel;
    // An optional single digit after "/" replaces the engine's phrase level.
    if (IsDigit(Peek())) level = text_[pos_++] - '0';
    PhraseRecord* previous = phrase_;
    if (int rc = OpenPhrase(level)) return rc;
    // Consecutive "/" therefore leave one phrase, with the level and firstMora of the newest.
    if (previous->moraCount == 0) {
        // An empty phrase before the boundary is dropped; the new one takes its place.
        *previous = *phrase_;
        phrase_ = previous;
        --group_->phraseCount;
        --group_->lastPhrase;
        --info.phraseCount;
    }
    return 0;
}

// An accent phrase opened by "/" right before "|" or ";" holds no morae: it
// is dropped, as before another "/" and at the end of the sentence, so that
// the duration and the pitch stages see the same phrases ("ｱﾉ/|" reads as
// "ｱﾉ|").  A group without any mora keeps its one empty phrase.
void Parser::CloseGroup() {
    SentenceRecord& info = sentence::info;
    // Drops the trailing phrase only when the group has morae and that phrase is empty.
    if (group_->moraCount == 0 || phrase_->moraCount != 0) return;
    --info.phraseCount;
    --group_->phraseCount;
    --group_->lastPhrase;
}

void Parser::Finish() {
    SentenceRecord& info = sentence::info;
    // The same trailing empty phrase rule at the sentence end, decided on the sentence's mora
    // count.
    if (info.moraCount > 0 && phrase_->moraCount == 0) {
        --info.phraseCount;
        --group_->phraseCount;
        --group_->lastPhrase;
    }
    for (int i = 0; i < info.moraCount; ++i) {
        MoraRecord& m = sentence::morae[i];
        // A ">"-marked mora takes its devoiced code when it has one; the flag is cleared either
        // way.
        if (m.devoiced) {
            if (int d = DevoicedCode(m.code)) m.code = static_cast<std::uint8_t>(d);
        }
        m.devoiced = 0;
    }
    for (int i = 0; i < info.moraCount; ++i) {
        MoraRecord& m = sentence::morae[i];
        if (m.code != kMoraLongMark) continue;
        // A leading long mark has no vowel to extend and reads as kMoraU.
        if (i == 0) {
            m.code = kMoraU;
            continue;
        }
        // Marks are resolved in order, so in "ｰｰ" the second one sees the first's resolved code; 0
        // from the voice gives the geminate code, kPhN the nasal one.
        int code = voice::LongVowelFor(sentence::morae[i - 1].code);
        if (code == 0) code = kMoraGeminate;
        else if (code == kPhN) code = kMoraNasal;
        m.code = static_cast<std::uint8_t>(code);
        m.longVowel = 1;
    }
}

int Parser::Run() {
    SentenceRecord& info = sentence::info;
    info = SentenceRecord{};
    // End level 5 unless "." or "?" carries a digit.
    info.endLevel = 5;
    for (MoraRecord& m : sentence::morae) m = MoraRecord{};
    for (;;) {
        // Each pass of this loop opens one group and reads until ";", "|" or the sentence end.
        if (pos_ >= kMaxSymbolBytes - 1) return kErrNoEnd;
        if (int rc = StartGroup()) return rc;
        if (int rc = ReadPrefix()) return rc;
        for (bool groupOpen = true; groupOpen;) {
            if (pos_ >= kMaxSymbolBytes) return kErrNoEnd;
            int c = Peek();
            // Every byte 0xA6..0xDF is taken as kana; a byte that neither matches nor is a lone
            // small kana fails in ReadMora.
            if (c >= 0xA6 && c <= 0xDF) {
                if (int rc = ReadMora()) return rc;
                continue;
            }
            // Every other byte is consumed before it is interpreted.
            ++pos_;
            switch (c) {
                case '\'': {
                    // The digit shifts the phrase level by d - 5 (none means 5, no change); "'7"
                    // on level 3 gives 5, and the accent is placed after the morae read so far.
                    int d = IsDigit(Peek()) ? text_[pos_++] - '0' : 5;
                    phrase_->level = static_cast<std::int8_t>(std::clamp(phrase_->level + d - 5, 0, 9));
                    phrase_->accent = phrase_->moraCount;
                    break;
                }
                case '/':
                    if (int rc = NewPhraseBoundary()) return rc;
                    break;
                case '>':
                    // Marks the mora just read; the code is changed only in Finish.
                    if (info.moraCount > 0) sentence::morae[info.moraCount - 1].devoiced = 1;
                    break;
                case 'K':
                case 'k':
                    if (!IsDigit(Peek()) || !IsDigit(Peek(1))) return kErrKValue;
                    // Two digits give a value 0..99.
                    phrase_->kValue = static_cast<std::int8_t>((Peek() - '0') * 10 + (Peek(1) - '0'));
                    pos_ += 2;
                    break;
                case 'B':
                    if (!IsDigit(Peek()) || !IsDigit(Peek(1))) return kErrBadByte;
                    // The two digits after "B" are checked and skipped.
                    pos_ += 2;
                    break;
                case ';':
                    nextPauseLevel_ = 0;
                    CloseGroup();
                    groupOpen = false;
                    break;
                case '|': {
                    int d = IsDigit(Peek()) ? text_[pos_++] - '0' : 5;
                    // "|7" with pauseShift 5 gives level 7; results are clamped to 0..9.
                    nextPauseLevel_ = std::clamp(d + engine::params.pauseShift - 5, 0, 9);
                    explicitPause_ = 0;
                    if (Peek() == '@') {
                        ++pos_;
                        int value = 0;
                        while (IsDigit(Peek())) {
                            int digit = text_[pos_++] - '0';
                            // Digits after the value passes 3200 are consumed but ignored.
                            if (value <= 3200) value = value * 10 + digit;
                        }
                        // Rounded down to tens plus 10: "@125" gives 130, "@0" gives 10.
                        explicitPause_ = value / 10 * 10 + 10;
                    }
                    CloseGroup();
                    groupOpen = false;
                    break;
                }
                case '.':
                case '?':
                    // "." or "?" ends the sentence; a following digit sets the end level.
                    info.question = c == '?' ? 1 : 0;
                    if (IsDigit(Peek())) info.endLevel = text_[pos_++] - '0';
                    Finish();
                    return 0;
                // Reaching the end of the text before "." or "?" is an error.
                case 0: return kErrNoEnd;
                default: return kErrBadByte;
            }
        }
    }
}

}  // namespace

// Codes outside 0..255 give 0.
int MoraConsonant(int code) { return code >= 0 && code < 256 ? GetTables().consonant[code] : 0; }
int MoraVowel(int code) { return code >= 0 && code < 256 ? GetTables().vowel[code] : 0; }

int ConsonantClass(int phoneme) {
    switch (phoneme) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: return 0;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 18:
        case 19:
        case 20:
        case 21:
        case 28:
        case 32:
        case 34:
        case 36:
        case 38:
        case 39:
        case 42: return 2;
        case 43: return 3;
        // Phonemes not listed here fall into class 1.
        default: return 1;
    }
}

int DevoicedCode(int code) {
    for (std::size_t k = 0; k < std::size(kDevoiceable); ++k) {
        if (kDevoiceable[k] == code) return kMoraFirstDevoiced + static_cast<int>(k);
    }
    return 0;
}

// Each call runs a fresh parser over the shared sentence model, replacing the previous sentence.
int ParseNotation(const char* symbols) { return Parser(symbols).Run(); }

}  // namespace pelorin::synthesis
