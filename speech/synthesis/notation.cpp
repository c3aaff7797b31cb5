// Symbol string parser and the mora inventory.
#include "notation.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine.h"
#include "sentence.h"
#include "voice_data.h"

namespace pelorin::synthesis {

namespace sentence {
SentenceRecord info;
GroupRecord groups[kMaxGroups + 1];
PhraseRecord phrases[kMaxPhrases + 1];
MoraRecord morae[kMaxMorae + 1];
}  // namespace sentence

namespace {

// The inventory as written: half-width kana (UTF-8 in this source, converted
// to single Shift-JIS bytes at start-up), mora code and romanisation.  The
// romanisation is split into consonant and vowel phonemes.
struct InventoryEntry {
    const char* kana;
    std::uint8_t code;
    const char* roman;
};

constexpr InventoryEntry kInventory[] = {
    {"ｱ", 1, "a"}, {"ｲ", 2, "i"}, {"ｲｪ", 40, "ye"}, {"ｳ", 3, "u"}, {"ｳｨ", 135, "wi"},
    {"ｳｪ", 136, "we"}, {"ｳｫ", 137, "wo"}, {"ｳﾞ", 163, "vu"}, {"ｳﾞｧ", 161, "va"},
    {"ｳﾞｨ", 162, "vi"}, {"ｳﾞｪ", 164, "ve"}, {"ｳﾞｫ", 165, "vo"}, {"ｴ", 4, "e"}, {"ｵ", 5, "o"},
    {"ｶ", 6, "ka"}, {"ｶﾞ", 48, "ga"}, {"ｶﾟ", 153, "nga"}, {"ｷ", 7, "ki"}, {"ｷｬ", 77, "kya"},
    {"ｷｭ", 78, "kyu"}, {"ｷｮ", 80, "kyo"}, {"ｷﾞ", 49, "gi"}, {"ｷﾞｬ", 109, "gya"},
    {"ｷﾞｭ", 110, "gyu"}, {"ｷﾞｮ", 112, "gyo"}, {"ｷﾟ", 154, "ngi"}, {"ｷﾟｬ", 158, "ngya"},
    {"ｷﾟｭ", 159, "ngyu"}, {"ｷﾟｮ", 160, "ngyo"}, {"ｸ", 8, "ku"}, {"ｸｧ", 166, "kwa"},
    {"ｸｨ", 143, "kwi"}, {"ｸｪ", 167, "kwe"}, {"ｸｫ", 144, "kwo"}, {"ｸﾞ", 50, "gu"},
    {"ｸﾞｧ", 168, "gwa"}, {"ｸﾟ", 155, "ngu"}, {"ｹ", 9, "ke"}, {"ｹﾞ", 51, "ge"}, {"ｹﾟ", 156, "nge"},
    {"ｺ", 10, "ko"}, {"ｺﾞ", 52, "go"}, {"ｺﾟ", 157, "ngo"},
    {"ｻ", 11, "sa"}, {"ｻﾞ", 53, "za"}, {"ｼ", 12, "shi"}, {"ｼｬ", 81, "sha"}, {"ｼｭ", 82, "shu"},
    {"ｼｪ", 83, "she"}, {"ｼｮ", 84, "sho"}, {"ｼﾞ", 54, "ji"}, {"ｼﾞｬ", 113, "ja"},
    {"ｼﾞｭ", 114, "ju"}, {"ｼﾞｪ", 115, "je"}, {"ｼﾞｮ", 116, "jo"}, {"ｽ", 13, "su"},
    {"ｽｨ", 145, "si"}, {"ｽﾞ", 55, "zu"}, {"ｽﾞｨ", 170, "zi"}, {"ｾ", 14, "se"}, {"ｾﾞ", 56, "ze"},
    {"ｿ", 15, "so"}, {"ｿﾞ", 57, "zo"},
    {"ﾀ", 16, "ta"}, {"ﾀﾞ", 58, "da"}, {"ﾁ", 17, "chi"}, {"ﾁｬ", 85, "cha"}, {"ﾁｭ", 86, "chu"},
    {"ﾁｪ", 87, "che"}, {"ﾁｮ", 88, "cho"}, {"ﾁﾞ", 54, "ji"}, {"ﾂ", 18, "tsu"}, {"ﾂｧ", 139, "tsa"},
    {"ﾂｨ", 140, "tsi"}, {"ﾂｪ", 141, "tse"}, {"ﾂｫ", 142, "tso"}, {"ﾂﾞ", 55, "zu"},
    {"ﾃ", 19, "te"}, {"ﾃｨ", 21, "ti"}, {"ﾃｭ", 146, "tyu"}, {"ﾃﾞ", 61, "de"}, {"ﾃﾞｨ", 59, "di"},
    {"ﾃﾞｭ", 169, "dyu"}, {"ﾄ", 20, "to"}, {"ﾄｩ", 22, "tu"}, {"ﾄﾞ", 62, "do"}, {"ﾄﾞｩ", 60, "du"},
    {"ﾅ", 23, "na"}, {"ﾆ", 24, "ni"}, {"ﾆｬ", 93, "nya"}, {"ﾆｭ", 94, "nyu"}, {"ﾆｮ", 96, "nyo"},
    {"ﾇ", 25, "nu"}, {"ﾈ", 26, "ne"}, {"ﾉ", 27, "no"},
    {"ﾊ", 28, "ha"}, {"ﾊﾞ", 63, "ba"}, {"ﾊﾟ", 68, "pa"}, {"ﾋ", 29, "hi"}, {"ﾋｬ", 97, "hya"},
    {"ﾋｭ", 98, "hyu"}, {"ﾋｪ", 99, "hye"}, {"ﾋｮ", 100, "hyo"}, {"ﾋﾞ", 64, "bi"},
    {"ﾋﾞｬ", 121, "bya"}, {"ﾋﾞｭ", 122, "byu"}, {"ﾋﾞｮ", 124, "byo"}, {"ﾋﾟ", 69, "pi"},
    {"ﾋﾟｬ", 125, "pya"}, {"ﾋﾟｭ", 126, "pyu"}, {"ﾋﾟｮ", 128, "pyo"}, {"ﾌ", 30, "hu"},
    {"ﾌｧ", 73, "fa"}, {"ﾌｨ", 74, "fi"}, {"ﾌｪ", 75, "fe"}, {"ﾌｫ", 76, "fo"}, {"ﾌｭ", 148, "fyu"},
    {"ﾌﾞ", 65, "bu"}, {"ﾌﾟ", 70, "pu"}, {"ﾍ", 31, "he"}, {"ﾍﾞ", 66, "be"}, {"ﾍﾟ", 71, "pe"},
    {"ﾎ", 32, "ho"}, {"ﾎﾞ", 67, "bo"}, {"ﾎﾟ", 72, "po"},
    {"ﾏ", 33, "ma"}, {"ﾐ", 34, "mi"}, {"ﾐｬ", 101, "mya"}, {"ﾐｭ", 102, "myu"}, {"ﾐｮ", 104, "myo"},
    {"ﾑ", 35, "mu"}, {"ﾒ", 36, "me"}, {"ﾓ", 37, "mo"}, {"ﾔ", 38, "ya"}, {"ﾕ", 39, "yu"},
    {"ﾖ", 41, "yo"},
    {"ﾗ", 42, "ra"}, {"ﾘ", 43, "ri"}, {"ﾘｬ", 105, "rya"}, {"ﾘｭ", 106, "ryu"}, {"ﾘｮ", 108, "ryo"},
    {"ﾙ", 44, "ru"}, {"ﾚ", 45, "re"}, {"ﾛ", 46, "ro"}, {"ﾜ", 47, "wa"}, {"ｦ", 137, "wo"},
    {"ｯ", 151, ""}, {"ﾝ", 152, ""}, {"ｰ", 150, ""},
};

struct ConsonantName {
    const char* name;
    std::uint8_t phoneme;
};

constexpr ConsonantName kConsonants[] = {
    {"p", 7},   {"t", 8},   {"k", 9},   {"ts", 10}, {"ch", 11}, {"b", 12},  {"d", 13},
    {"g", 14},  {"z", 15},  {"m", 16},  {"n", 17},  {"s", 18},  {"sh", 19}, {"h", 20},
    {"f", 21},  {"r", 22},  {"w", 23},  {"y", 24},  {"j", 25},  {"v", 26},  {"my", 27},
    {"ky", 28}, {"by", 29}, {"gy", 30}, {"ny", 31}, {"hy", 32}, {"ry", 33}, {"py", 34},
    {"dy", 35}, {"kw", 36}, {"ng", 37}, {"ty", 38}, {"fy", 39}, {"gw", 40}, {"ngy", 41},
};

// Devoiced forms in code order: ki ku shi su chi tsu hi hu pi pu shu.
constexpr std::uint8_t kDevoiceable[] = {7, 8, 12, 13, 17, 18, 29, 30, 69, 70, 82};

struct KanaSequence {
    std::uint8_t bytes[3];
    std::uint8_t length;
    std::uint8_t code;
};

struct Tables {
    std::array<KanaSequence, std::size(kInventory)> sequences{};
    std::uint8_t consonant[256]{};
    std::uint8_t vowel[256]{};
};

// Half-width katakana U+FF61..U+FF9F are the single bytes 0xA1..0xDF.
std::uint8_t HalfWidthByte(const char*& p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    unsigned codePoint = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
    p += 3;
    return static_cast<std::uint8_t>(0xA1 + (codePoint - 0xFF61));
}

int VowelLetter(char c) {
    switch (c) {
        case 'a': return kPhA;
        case 'i': return kPhI;
        case 'u': return kPhU;
        case 'e': return kPhE;
        case 'o': return kPhO;
        default: return 0;
    }
}

Tables BuildTables() {
    Tables t;
    std::size_t i = 0;
    for (const InventoryEntry& e : kInventory) {
        KanaSequence& s = t.sequences[i++];
        for (const char* p = e.kana; *p != '\0';) s.bytes[s.length++] = HalfWidthByte(p);
        s.code = e.code;
        std::size_t len = std::strlen(e.roman);
        if (len > 0) {
            t.vowel[e.code] = static_cast<std::uint8_t>(VowelLetter(e.roman[len - 1]));
            for (const ConsonantName& c : kConsonants) {
                if (std::strlen(c.name) == len - 1 && std::strncmp(c.name, e.roman, len - 1) == 0)
                    t.consonant[e.code] = c.phoneme;
            }
        }
    }
    t.consonant[kMoraGeminate] = kPhQ;
    t.vowel[kMoraNasal] = kPhN;
    for (std::size_t k = 0; k < std::size(kDevoiceable); ++k) {
        int devoiced = kMoraFirstDevoiced + static_cast<int>(k);
        t.consonant[devoiced] = t.consonant[kDevoiceable[k]];
        t.vowel[devoiced] = t.vowel[kDevoiceable[k]];
    }
    return t;
}

const Tables& GetTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// Reads the longest inventory sequence at `s`; returns its code and length,
// or 0 when the bytes start no sequence.
int MatchKana(const unsigned char* s, int available, int* length) {
    int bestCode = 0, bestLength = 0;
    for (const KanaSequence& seq : GetTables().sequences) {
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

constexpr int kMaxSymbolBytes = 4096;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// One pass over the symbol string.  Reading stops at the terminating zero or
// at byte 4096, whichever comes first.
class Parser {
public:
    explicit Parser(const char* symbols) : text_(reinterpret_cast<const unsigned char*>(symbols)) {
        while (limit_ < kMaxSymbolBytes && text_[limit_] != 0) ++limit_;
    }

    int Run();

private:
    int Peek(int offset = 0) const {
        int at = pos_ + offset;
        return at < limit_ ? text_[at] : 0;
    }
    // Up to `maxDigits` digits as a number (0 when there are none).
    int ReadNumber(int maxDigits) {
        int value = 0;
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
    int nextPauseLevel_ = 3;
    int explicitPause_ = 0;
    GroupRecord* group_ = nullptr;
    PhraseRecord* phrase_ = nullptr;
};

int Parser::OpenPhrase(int level) {
    SentenceRecord& info = sentence::info;
    if (info.phraseCount + 1 >= 128) return kErrTooManyPhrases;
    phrase_ = &sentence::phrases[info.phraseCount++];
    *phrase_ = PhraseRecord{};
    phrase_->level = static_cast<std::int8_t>(std::clamp(level, 0, 9));
    phrase_->firstMora = info.moraCount;
    return 0;
}

int Parser::StartGroup() {
    SentenceRecord& info = sentence::info;
    const EngineParams& p = engine::params;
    if (info.groupCount + 1 >= 32) return kErrTooManyGroups;
    group_ = &sentence::groups[info.groupCount++];
    *group_ = GroupRecord{};
    group_->speed = static_cast<std::int8_t>(p.speed);
    group_->pitch = static_cast<std::int8_t>(p.pitch);
    group_->volume = static_cast<std::int8_t>(p.volume);
    group_->intonation = static_cast<std::int8_t>(p.intonation);
    group_->pause = static_cast<std::int16_t>(explicitPause_ > 0 ? std::min(explicitPause_, 5000) : nextPauseLevel_);
    group_->firstMora = group_->lastMora = info.moraCount;
    group_->phraseCount = 1;
    group_->firstPhrase = group_->lastPhrase = info.phraseCount;
    return OpenPhrase(p.phraseLevel);
}

int Parser::ReadPrefix() {
    for (;;) {
        int c = Peek();
        if (c == '+') {
            ++pos_;
            while (IsDigit(Peek())) ++pos_;
            continue;
        }
        std::int8_t* field = nullptr;
        switch (c) {
            case 'S': case 's': field = &group_->speed; break;
            case 'P': case 'p': field = &group_->pitch; break;
            case 'V': case 'v': field = &group_->volume; break;
            case 'F': case 'f': field = &group_->intonation; break;
            default: return 0;
        }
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
        if (c < 0xA7 || c > 0xAE) return kErrBadKana;
        code = kSmallKanaCodes[c - 0xA7];
        length = 1;
    }
    pos_ += length;
    int fixed[2] = {0, 0};
    int pitchSlots[2] = {0, 0};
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
    if (info.moraCount + 1 > kMaxMorae) return kErrTooManyMorae;
    if (group_->moraCount + 1 > kMaxMoraePerGroup) return kErrGroupMorae;
    if (phrase_->moraCount + 1 > kMaxMoraePerPhrase) return kErrPhraseMorae;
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
    if (++group_->phraseCount > kMaxPhrasesPerGroup) return kErrGroupPhrases;
    ++group_->lastPhrase;
    int level = engine::params.phraseLevel;
    if (IsDigit(Peek())) level = text_[pos_++] - '0';
    PhraseRecord* previous = phrase_;
    if (int rc = OpenPhrase(level)) return rc;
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
    if (group_->moraCount == 0 || phrase_->moraCount != 0) return;
    --info.phraseCount;
    --group_->phraseCount;
    --group_->lastPhrase;
}

void Parser::Finish() {
    SentenceRecord& info = sentence::info;
    if (info.moraCount > 0 && phrase_->moraCount == 0) {
        --info.phraseCount;
        --group_->phraseCount;
        --group_->lastPhrase;
    }
    for (int i = 0; i < info.moraCount; ++i) {
        MoraRecord& m = sentence::morae[i];
        if (m.devoiced) {
            if (int d = DevoicedCode(m.code)) m.code = static_cast<std::uint8_t>(d);
        }
        m.devoiced = 0;
    }
    for (int i = 0; i < info.moraCount; ++i) {
        MoraRecord& m = sentence::morae[i];
        if (m.code != kMoraLongMark) continue;
        if (i == 0) {
            m.code = kMoraU;
            continue;
        }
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
    info.endLevel = 5;
    for (MoraRecord& m : sentence::morae) m = MoraRecord{};
    for (;;) {
        if (pos_ >= kMaxSymbolBytes - 1) return kErrNoEnd;
        if (int rc = StartGroup()) return rc;
        if (int rc = ReadPrefix()) return rc;
        for (bool groupOpen = true; groupOpen;) {
            if (pos_ >= kMaxSymbolBytes) return kErrNoEnd;
            int c = Peek();
            if (c >= 0xA6 && c <= 0xDF) {
                if (int rc = ReadMora()) return rc;
                continue;
            }
            ++pos_;
            switch (c) {
                case '\'': {
                    int d = IsDigit(Peek()) ? text_[pos_++] - '0' : 5;
                    phrase_->level = static_cast<std::int8_t>(std::clamp(phrase_->level + d - 5, 0, 9));
                    phrase_->accent = phrase_->moraCount;
                    break;
                }
                case '/':
                    if (int rc = NewPhraseBoundary()) return rc;
                    break;
                case '>':
                    if (info.moraCount > 0) sentence::morae[info.moraCount - 1].devoiced = 1;
                    break;
                case 'K': case 'k':
                    if (!IsDigit(Peek()) || !IsDigit(Peek(1))) return kErrKValue;
                    phrase_->kValue = static_cast<std::int8_t>((Peek() - '0') * 10 + (Peek(1) - '0'));
                    pos_ += 2;
                    break;
                case 'B':
                    if (!IsDigit(Peek()) || !IsDigit(Peek(1))) return kErrBadByte;
                    pos_ += 2;
                    break;
                case ';':
                    nextPauseLevel_ = 0;
                    CloseGroup();
                    groupOpen = false;
                    break;
                case '|': {
                    int d = IsDigit(Peek()) ? text_[pos_++] - '0' : 5;
                    nextPauseLevel_ = std::clamp(d + engine::params.pauseShift - 5, 0, 9);
                    explicitPause_ = 0;
                    if (Peek() == '@') {
                        ++pos_;
                        int value = 0;
                        while (IsDigit(Peek())) {
                            int digit = text_[pos_++] - '0';
                            if (value <= 3200) value = value * 10 + digit;
                        }
                        explicitPause_ = value / 10 * 10 + 10;
                    }
                    CloseGroup();
                    groupOpen = false;
                    break;
                }
                case '.': case '?':
                    info.question = c == '?' ? 1 : 0;
                    if (IsDigit(Peek())) info.endLevel = text_[pos_++] - '0';
                    Finish();
                    return 0;
                case 0:
                    return kErrNoEnd;
                default:
                    return kErrBadByte;
            }
        }
    }
}

}  // namespace

int MoraConsonant(int code) { return code >= 0 && code < 256 ? GetTables().consonant[code] : 0; }
int MoraVowel(int code) { return code >= 0 && code < 256 ? GetTables().vowel[code] : 0; }

int ConsonantClass(int phoneme) {
    switch (phoneme) {
        case 1: case 2: case 3: case 4: case 5: case 6:
            return 0;
        case 7: case 8: case 9: case 10: case 11: case 18: case 19: case 20: case 21: case 28:
        case 32: case 34: case 36: case 38: case 39: case 42:
            return 2;
        case 43:
            return 3;
        default:
            return 1;
    }
}

int DevoicedCode(int code) {
    for (std::size_t k = 0; k < std::size(kDevoiceable); ++k) {
        if (kDevoiceable[k] == code) return kMoraFirstDevoiced + static_cast<int>(k);
    }
    return 0;
}

int ParseNotation(const char* symbols) { return Parser(symbols).Run(); }

}  // namespace pelorin::synthesis
