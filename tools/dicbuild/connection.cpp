#include "connection.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace dicbuild {

namespace {

// Right classes: what a word lets follow it (matrix rows).
enum Right : std::uint8_t {
    R_NOUN,
    R_SNOUN,
    R_NA,
    R_TARU,
    R_ADV,
    R_RENTAI,
    R_ADJ,
    R_V1,
    R_VK,
    R_VK2,
    R_VG,
    R_VS,
    R_VT,
    R_VN,
    R_VB,
    R_VM,
    R_VR,
    R_VRI,
    R_VW,
    R_SAHEN,
    R_ZAHEN,
    R_MIZEN,
    R_RENYOU,
    R_ONBIN,
    R_ONBIN_DA,
    R_FINAL,
    R_KATEI,
    R_MEIREI,
    R_PARTICLE,
    R_PREFIX,
    R_SIGN,
    R_NUMERAL,
    R_COUNTER_LINK,
    R_KA,
    kRightCount
};

// Left classes: what a word needs before it (matrix columns).
enum Left : std::uint8_t {
    L_FREE,
    L_K,
    L_K2,
    L_G,
    L_S,
    L_T,
    L_N,
    L_B,
    L_M,
    L_R,
    L_RI,
    L_W,
    L_ICHI,
    L_SAHEN,
    L_ZAHEN,
    L_ADJ,
    L_NA,
    L_TARU,
    L_AUX_MIZEN,
    L_AUX_RENYOU,
    L_TA,
    L_DA,
    L_BA,
    L_PARTICLE,
    L_COPULA,
    L_SUFFIX,
    L_SIGN,
    L_NUMERAL,
    L_YOU,
    L_COUNTER,
    L_LINKED_COUNTER,
    L_COUNTER_LINK,
    kLeftCount
};

bool In(int pos, int lo, int hi) { return pos >= lo && pos <= hi; }
bool OneOf(int pos, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), pos) != list.end(); }

// Conjugation row of an ending (161..253) or potential ending (93..101).
Left EndingRow(int pos) {
    if (OneOf(pos, {161, 177, 186, 199, 211, 225, 239, 93})) return L_K;
    if (pos == 200) return L_K2;
    if (OneOf(pos, {162, 178, 187, 201, 212, 226, 240, 94})) return L_G;
    if (OneOf(pos, {163, 179, 188, 213, 227, 241, 95})) return L_S;
    if (OneOf(pos, {164, 180, 189, 202, 214, 228, 242, 96})) return L_T;
    if (OneOf(pos, {165, 181, 190, 203, 215, 229, 243, 97})) return L_N;
    if (OneOf(pos, {166, 182, 191, 204, 216, 230, 244, 98})) return L_B;
    if (OneOf(pos, {167, 183, 192, 205, 217, 231, 245, 99})) return L_M;
    if (OneOf(pos, {168, 169, 184, 193, 206, 218, 232, 246, 100})) return L_R;
    if (OneOf(pos, {198, 253})) return L_RI;
    if (OneOf(pos, {170, 185, 194, 207, 219, 233, 247, 101})) return L_W;
    if (OneOf(pos, {210, 224, 237, 238})) return L_ICHI;
    if (OneOf(pos, {172, 173, 174, 196, 208, 221, 235, 249, 250})) return L_SAHEN;
    if (OneOf(pos, {175, 176, 197, 209, 222, 223, 236, 251, 252})) return L_ZAHEN;
    return L_FREE;  // か変 forms stand on their own
}

Right RightClass(int pos) {
    if (pos == 1) return R_SNOUN;
    if (pos == 30 || pos == 31) return R_NUMERAL;
    if (pos <= 6 || In(pos, 28, 29)) return R_NOUN;
    if (pos == 7 || pos == 8 || In(pos, 102, 106)) return R_ADJ;
    if (pos == 9 || In(pos, 107, 109)) return R_NA;
    if (pos == 10) return R_TARU;
    if (pos == 11 || pos == 13 || pos == 14) return R_ADV;
    if (pos == 12) return R_RENTAI;
    if (pos == 15 || In(pos, 83, 101)) return R_V1;
    if (pos == 16 || pos == 72 || pos == 73) return R_VK;
    if (pos == 17 || pos == 71) return R_VK2;
    if (pos == 18) return R_VG;
    if (pos == 19) return R_VS;
    if (pos == 20) return R_VT;
    if (pos == 21) return R_VN;
    if (pos == 22) return R_VB;
    if (pos == 23) return R_VM;
    if (pos == 24 || pos == 74 || pos == 81) return R_VR;
    if (pos == 75 || pos == 76 || pos == 80) return R_VRI;
    if (pos == 25 || OneOf(pos, {77, 78, 79, 82})) return R_VW;
    if (pos == 26) return R_SAHEN;
    if (pos == 27) return R_ZAHEN;
    // Auxiliaries written whole.
    if (OneOf(pos, {41, 45, 51, 57, 60, 61, 67})) return R_MIZEN;
    if (OneOf(pos, {32, 53, 58, 62, 68})) return R_RENYOU;
    if (pos == 52) return R_ONBIN;
    if (OneOf(pos, {35, 36, 37, 39, 64})) return R_KATEI;
    if (OneOf(pos, {65, 66})) return R_MEIREI;
    if (In(pos, 32, 70)) return R_FINAL;
    if (pos == 127 || pos == 146) return R_KA;
    if (In(pos, 110, 160)) return R_PARTICLE;
    // Endings by form.
    if (In(pos, 161, 185) || pos == 254 || pos == 255 || pos == 264) return R_MIZEN;
    if (In(pos, 186, 198) || OneOf(pos, {257, 263, 266, 267, 268})) return R_RENYOU;
    if (OneOf(pos, {201, 203, 204, 205})) return R_ONBIN_DA;  // 泳い, 読ん: followed by だ, で
    if (In(pos, 199, 207) || pos == 256 || pos == 265) return R_ONBIN;
    if (In(pos, 208, 223) || OneOf(pos, {258, 259, 260, 269, 270, 271})) return R_FINAL;
    if (In(pos, 224, 236) || pos == 261 || pos == 272) return R_KATEI;
    if (In(pos, 237, 253) || pos == 262 || pos == 273) return R_MEIREI;
    if (In(pos, 274, 276)) return R_PREFIX;
    if (pos == 291) return R_ADJ;  // adjective-making suffixes inflect like adjective stems
    if (pos == 286) return R_COUNTER_LINK;
    if (In(pos, 277, 290)) return R_NOUN;
    return R_SIGN;  // 292..297
}

Left LeftClass(int pos) {
    if (In(pos, 93, 101) || In(pos, 161, 253)) return EndingRow(pos);
    if (In(pos, 254, 263) || pos == 281) return L_ADJ;
    if (pos == 267 || pos == 270) return L_TARU;
    if (In(pos, 264, 273)) return L_NA;
    if (OneOf(pos, {32, 33, 34, 35, 36, 37, 38, 39, 40, 49, 50, 85, 88, 91, 92, 103})) return L_AUX_MIZEN;
    if (In(pos, 60, 66) || OneOf(pos, {87, 89, 102, 104, 105, 107})) return L_AUX_RENYOU;
    if (In(pos, 41, 44) || pos == 138) return L_TA;
    if (In(pos, 45, 48) || pos == 139) return L_DA;
    if (pos == 144) return L_BA;
    if (In(pos, 51, 59) || In(pos, 67, 70) || pos == 106 || pos == 108 || pos == 109) return L_COPULA;
    if (In(pos, 110, 160)) return L_PARTICLE;
    if (In(pos, 71, 84) || pos == 86 || pos == 90) return L_FREE;  // auxiliary verbs after て
    if (pos == 290) return L_LINKED_COUNTER;
    if (pos == 286) return L_COUNTER_LINK;
    if (In(pos, 284, 290)) return L_COUNTER;
    if (In(pos, 277, 291)) return L_SUFFIX;
    if (In(pos, 292, 295)) return L_SIGN;
    if (pos == 29) return L_YOU;
    if (pos == 30 || pos == 31) return L_NUMERAL;
    return L_FREE;
}

using Matrix = std::array<std::array<std::uint8_t, kLeftCount>, kRightCount>;

// 1: natural (cost 0), 2: possible (10), 3: unlikely (50), 0: never.
Matrix BuildMatrix() {
    Matrix m{};
    auto set = [&](Right r, std::initializer_list<Left> lefts, std::uint8_t code) {
        for (Left l : lefts) m[r][l] = code;
    };
    // Nouns and noun-like words.
    for (Right r : {R_NOUN, R_SNOUN}) {
        set(r, {L_PARTICLE, L_COPULA, L_SUFFIX, L_SIGN, L_BA}, 1);
        // A noun right after a noun costs a little: where a suffix of the
        // same spelling is at hand it wins (起動時 キドージ, 画面上
        // ガメンジョー, not the nouns トキ and ウエ), and a dictionary compound
        // beats two shorter nouns.
        set(r, {L_FREE}, 2);
        set(r, {L_SAHEN}, r == R_SNOUN ? 1 : 2);
        set(r, {L_AUX_RENYOU, L_NA}, 3);
    }
    set(R_NA, {L_NA, L_PARTICLE, L_SIGN}, 1);
    set(R_NA, {L_FREE, L_COPULA, L_SAHEN, L_SUFFIX, L_AUX_RENYOU}, 2);
    set(R_TARU, {L_TARU, L_SIGN}, 1);
    set(R_TARU, {L_FREE, L_PARTICLE}, 2);
    set(R_ADV, {L_FREE, L_SAHEN, L_SIGN}, 1);
    set(R_ADV, {L_PARTICLE, L_COPULA}, 2);
    set(R_RENTAI, {L_FREE, L_SIGN}, 1);
    set(R_RENTAI, {L_SAHEN}, 3);
    set(R_PREFIX, {L_FREE}, 1);
    set(R_PREFIX, {L_SAHEN}, 2);
    // Stems: only their own endings (and, for the one-row verbs, the auxiliaries directly).
    set(R_ADJ, {L_ADJ, L_AUX_RENYOU}, 1);
    set(R_ADJ, {L_SUFFIX}, 3);
    // The stem alone is the continuative form, which also ends a clause
    // (書かれ、 食べ、).
    set(R_V1, {L_ICHI, L_AUX_MIZEN, L_AUX_RENYOU, L_TA, L_SIGN}, 1);
    set(R_V1, {L_FREE, L_PARTICLE, L_SUFFIX}, 3);
    const std::pair<Right, Left> rows[] = {{R_VK, L_K}, {R_VK2, L_K},       {R_VK2, L_K2},     {R_VG, L_G},
                                           {R_VS, L_S}, {R_VT, L_T},        {R_VN, L_N},       {R_VB, L_B},
                                           {R_VM, L_M}, {R_VR, L_R},        {R_VRI, L_R},      {R_VRI, L_RI},
                                           {R_VW, L_W}, {R_SAHEN, L_SAHEN}, {R_ZAHEN, L_ZAHEN}};
    for (auto [r, l] : rows) m[r][l] = 1;
    // Forms of inflecting words.
    set(R_MIZEN, {L_AUX_MIZEN}, 1);
    set(R_RENYOU, {L_AUX_RENYOU, L_TA, L_SIGN}, 1);
    set(R_RENYOU, {L_FREE, L_PARTICLE, L_SAHEN}, 2);
    set(R_RENYOU, {L_SUFFIX}, 3);
    set(R_RENYOU, {L_AUX_MIZEN}, 2);  // 高く-ない, 静かで-ない
    set(R_ONBIN, {L_TA}, 1);
    set(R_ONBIN_DA, {L_DA}, 1);
    set(R_FINAL, {L_FREE, L_PARTICLE, L_COPULA, L_SIGN}, 1);
    set(R_FINAL, {L_SAHEN}, 2);
    set(R_FINAL, {L_SUFFIX}, 3);
    set(R_KATEI, {L_BA, L_SIGN}, 1);
    set(R_MEIREI, {L_PARTICLE, L_SIGN}, 1);
    set(R_MEIREI, {L_FREE}, 2);
    set(R_PARTICLE, {L_FREE, L_PARTICLE, L_SAHEN, L_SIGN}, 1);
    set(R_PARTICLE, {L_COPULA, L_AUX_MIZEN}, 2);  // では-ない
    set(R_PARTICLE, {L_SUFFIX}, 3);
    // Signs let anything that stands on its own follow.
    set(R_SIGN, {L_FREE, L_PARTICLE, L_COPULA, L_SAHEN, L_SIGN}, 1);
    set(R_SIGN, {L_SUFFIX}, 3);
    // Numerals take counters, particles, signs and more digits; a noun after
    // a numeral is unlikely when a counter of the same spelling is at hand
    // (３本 is サンボン, not the noun 本).
    set(R_NUMERAL, {L_NUMERAL, L_SUFFIX, L_PARTICLE, L_COPULA, L_SIGN, L_BA}, 1);
    set(R_NUMERAL, {L_FREE, L_SAHEN}, 3);
    // Everything else lets a numeral follow where it lets a free word follow.
    for (int r = 0; r < kRightCount; ++r)
        if (r != R_NUMERAL) m[r][L_NUMERAL] = m[r][L_FREE];
    // ... and a noun lets one follow freely (第 ３, 全 ５, ページ ２).
    m[R_NOUN][L_NUMERAL] = m[R_SNOUN][L_NUMERAL] = 1;
    // The formal noun よう (様) follows what a free word follows, but never a
    // noun directly: that takes の (この様に, 次のように); 皆様 and 神様 are
    // the suffix サマ, not ミナヨー.
    for (int r = 0; r < kRightCount; ++r) m[r][L_YOU] = m[r][L_FREE];
    m[R_NOUN][L_YOU] = m[R_SNOUN][L_YOU] = 3;
    // Counters follow what suffixes follow, except a sign: so a stretch never
    // starts with one either (重い is no counter 重 エ with a counter い).
    for (int r = 0; r < kRightCount; ++r) m[r][L_COUNTER] = m[r][L_SUFFIX];
    m[R_SIGN][L_COUNTER] = 0;
    // The linking ヵ (３ヵ月, ３か月) continues as a counter does, but what
    // follows it is the counter that needs it: 月 ゲツ, not 月 ガツ of ３月.
    m[R_COUNTER_LINK] = m[R_NOUN];
    m[R_COUNTER_LINK][L_COUNTER] = 3;
    m[R_COUNTER_LINK][L_LINKED_COUNTER] = 1;
    // ... and the link itself follows a number (or 数, 何), nothing else: the
    // か of ３か月 is the link, that of これか the particle.
    for (int r = 0; r < kRightCount; ++r) m[r][L_COUNTER_LINK] = 0;
    m[R_NUMERAL][L_COUNTER_LINK] = m[R_PREFIX][L_COUNTER_LINK] = 1;
    // The particle か is followed by です as a noun is (いずれかです, どれか
    // です), where other particles rather take で as a particle.
    m[R_KA] = m[R_PARTICLE];
    m[R_KA][L_COPULA] = 1;
    return m;
}

const Matrix& TheMatrix() {
    static const Matrix m = BuildMatrix();
    return m;
}

// Accent class (byte 0), used both to compare alternatives and by the accent
// combination rules: 1 nouns, 2 formal nouns, 3 verbs, 4 adjectives, 7 adnominals,
// 10 particles, 11 auxiliaries, 12 verb endings and auxiliary verbs, 13 adjective
// endings, 14 adjectival-noun endings, 15 prefixes, 16 auxiliary adjective stems,
// 17 numerals and place words, 19 counters, 20 adverbs, 21 other independent words.
std::uint8_t AccentClass(int pos) {
    if (pos <= 6 || pos == 9 || pos == 10) return 1;
    if (pos == 7 || pos == 8) return 4;
    if (pos == 11) return 20;
    if (pos == 12) return 7;
    if (pos == 13 || pos == 14) return 21;
    if (In(pos, 15, 27)) return 3;
    if (pos == 28 || pos == 29) return 2;
    if (pos == 30 || pos == 31 || pos == 288) return 17;
    if (In(pos, 32, 70)) return 11;
    if (In(pos, 71, 101)) return 12;
    if (In(pos, 102, 109)) return 16;
    if (In(pos, 110, 160)) return 10;
    if (In(pos, 161, 253)) return 12;
    if (In(pos, 254, 263)) return 13;
    if (In(pos, 264, 273)) return 14;
    if (In(pos, 274, 276)) return 15;
    if (In(pos, 277, 283) || pos == 291) return 1;
    if (In(pos, 284, 290)) return 19;
    return 21;
}

std::uint8_t BaseCost(int pos) {
    // Given names are found for any kanji that starts one (見 ケン, 次 ツグ,
    // 依然 ヨシカ): they cost more than a word of the dictionary, so that a
    // name wins only where no reading of the text's own words fits.
    if (pos == 6) return 70;
    if (pos <= 14 || pos == 28 || pos == 29) return 40;
    if (In(pos, 15, 27)) return 30;
    if (pos == 30 || pos == 31) return 10;
    if (In(pos, 32, 70) || In(pos, 110, 160)) return 10;
    if (In(pos, 71, 109)) return 15;
    if (In(pos, 161, 273)) return 0;
    // さ げ み after an adjective stem follow nothing else, like an ending:
    // 高さ is タカ + サ, not the suffix 高 ダカ + the noun suffix さ.
    if (pos == 281) return 10;
    if (In(pos, 274, 283) || pos == 291) return 40;
    // The link ヵ and the counters that need it (月 ゲツ) follow nothing else
    // than a number and each other, where they beat the particle か and the
    // noun 月 ツキ.
    if (pos == 286 || pos == 290) return 10;
    if (In(pos, 284, 290)) return 20;
    if (pos == 295) return 120;
    if (pos == 296 || pos == 297) return 20;
    return 0;  // signs
}

}  // namespace

PartOfSpeechInfo PartOfSpeech(int pos) { return {AccentClass(pos), RightClass(pos), LeftClass(pos), BaseCost(pos)}; }

int ConnectionCode(int previous, int next) { return TheMatrix()[RightClass(previous)][LeftClass(next)]; }

int CostAdjustment(int relativeCost, int count) {
    int bits = 0;  // 1 for a count of 1, 4 for 8..15, 12 for 2048..4095
    for (; count > 0; count >>= 1) ++bits;
    return std::clamp(relativeCost / 1000 - std::min(4, bits / 3), -4, 14);
}

Bytes ConnectionSection(std::vector<CostEntry> costs) {
    std::sort(costs.begin(), costs.end(), [](const CostEntry& a, const CostEntry& b) { return a.id < b.id; });
    ByteWriter w;
    w.U32(static_cast<std::uint32_t>(costs.size()));
    for (const CostEntry& c : costs) {
        if (c.id & 0x0FFF0000) throw std::runtime_error("word id does not fit the cost list");
        w.U32(c.id | static_cast<std::uint32_t>(static_cast<std::uint8_t>(static_cast<std::int8_t>(c.adjustment)))
                         << 16);
    }
    w.U16(kPartsOfSpeech);
    for (int pos = 0; pos < kPartsOfSpeech; ++pos) {
        PartOfSpeechInfo info = PartOfSpeech(pos);
        w.U8(info.accentClass);
        w.U8(info.rightClass);
        w.U8(info.leftClass);
        w.U8(info.baseCost);
    }
    const int columns = (kLeftCount + 3) / 4;
    w.U16(columns);
    w.U16(kRightCount);
    const Matrix& m = TheMatrix();
    for (int r = 0; r < kRightCount; ++r) {
        for (int byte = 0; byte < columns; ++byte) {
            unsigned packed = 0;
            for (int k = 0; k < 4; ++k) {
                int col = byte * 4 + k;
                unsigned code = col < kLeftCount ? m[r][col] : 0;
                packed |= code << (6 - 2 * k);
            }
            w.U8(packed);
        }
    }
    return std::move(w.Data());
}

}  // namespace dicbuild
