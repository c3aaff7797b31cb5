#include "inventory.h"

#include <array>

namespace pelorin::voicebuild {
namespace {

// Phoneme numbers used in the table below.
enum : int {
    A = 1, I = 2, U = 3, E = 4, O = 5, NN = 6,
    P = 7, T = 8, K = 9, TS = 10, CH = 11, B = 12, D = 13, G = 14, Z = 15, M = 16, N = 17,
    S = 18, SH = 19, H = 20, F = 21, R = 22, W = 23, Y = 24, J = 25, V = 26, MY = 27, KY = 28,
    BY = 29, GY = 30, NY = 31, HY = 32, RY = 33, PY = 34, DY = 35, KW = 36, NG = 37, TY = 38,
    FY = 39, GW = 40, NGY = 41, Q = 42,
};

struct Mora {
    int code;
    int consonant;
    int vowel;
    const char* kana;
};

// The inventory of the notation: code, consonant, vowel.
constexpr Mora kMorae[] = {
    {1, 0, A, "ｱ"}, {2, 0, I, "ｲ"}, {3, 0, U, "ｳ"}, {4, 0, E, "ｴ"}, {5, 0, O, "ｵ"},
    {40, Y, E, "ｲｪ"}, {135, W, I, "ｳｨ"}, {136, W, E, "ｳｪ"}, {137, W, O, "ｳｫ"},
    {161, V, A, "ｳﾞｧ"}, {162, V, I, "ｳﾞｨ"}, {163, V, U, "ｳﾞ"}, {164, V, E, "ｳﾞｪ"}, {165, V, O, "ｳﾞｫ"},
    {6, K, A, "ｶ"}, {7, K, I, "ｷ"}, {8, K, U, "ｸ"}, {9, K, E, "ｹ"}, {10, K, O, "ｺ"},
    {48, G, A, "ｶﾞ"}, {49, G, I, "ｷﾞ"}, {50, G, U, "ｸﾞ"}, {51, G, E, "ｹﾞ"}, {52, G, O, "ｺﾞ"},
    {153, NG, A, "ｶﾟ"}, {154, NG, I, "ｷﾟ"}, {155, NG, U, "ｸﾟ"}, {156, NG, E, "ｹﾟ"}, {157, NG, O, "ｺﾟ"},
    {77, KY, A, "ｷｬ"}, {78, KY, U, "ｷｭ"}, {80, KY, O, "ｷｮ"},
    {109, GY, A, "ｷﾞｬ"}, {110, GY, U, "ｷﾞｭ"}, {112, GY, O, "ｷﾞｮ"},
    {158, NGY, A, "ｷﾟｬ"}, {159, NGY, U, "ｷﾟｭ"}, {160, NGY, O, "ｷﾟｮ"},
    {166, KW, A, "ｸｧ"}, {143, KW, I, "ｸｨ"}, {167, KW, E, "ｸｪ"}, {144, KW, O, "ｸｫ"}, {168, GW, A, "ｸﾞｧ"},
    {11, S, A, "ｻ"}, {12, SH, I, "ｼ"}, {13, S, U, "ｽ"}, {14, S, E, "ｾ"}, {15, S, O, "ｿ"}, {145, S, I, "ｽｨ"},
    {81, SH, A, "ｼｬ"}, {82, SH, U, "ｼｭ"}, {83, SH, E, "ｼｪ"}, {84, SH, O, "ｼｮ"},
    {53, Z, A, "ｻﾞ"}, {55, Z, U, "ｽﾞ"}, {56, Z, E, "ｾﾞ"}, {57, Z, O, "ｿﾞ"}, {170, Z, I, "ｽﾞｨ"},
    {54, J, I, "ｼﾞ"}, {113, J, A, "ｼﾞｬ"}, {114, J, U, "ｼﾞｭ"}, {115, J, E, "ｼﾞｪ"}, {116, J, O, "ｼﾞｮ"},
    {16, T, A, "ﾀ"}, {19, T, E, "ﾃ"}, {20, T, O, "ﾄ"}, {21, T, I, "ﾃｨ"}, {22, T, U, "ﾄｩ"}, {146, TY, U, "ﾃｭ"},
    {17, CH, I, "ﾁ"}, {85, CH, A, "ﾁｬ"}, {86, CH, U, "ﾁｭ"}, {87, CH, E, "ﾁｪ"}, {88, CH, O, "ﾁｮ"},
    {18, TS, U, "ﾂ"}, {139, TS, A, "ﾂｧ"}, {140, TS, I, "ﾂｨ"}, {141, TS, E, "ﾂｪ"}, {142, TS, O, "ﾂｫ"},
    {58, D, A, "ﾀﾞ"}, {61, D, E, "ﾃﾞ"}, {62, D, O, "ﾄﾞ"}, {59, D, I, "ﾃﾞｨ"}, {60, D, U, "ﾄﾞｩ"}, {169, DY, U, "ﾃﾞｭ"},
    {23, N, A, "ﾅ"}, {24, N, I, "ﾆ"}, {25, N, U, "ﾇ"}, {26, N, E, "ﾈ"}, {27, N, O, "ﾉ"},
    {93, NY, A, "ﾆｬ"}, {94, NY, U, "ﾆｭ"}, {96, NY, O, "ﾆｮ"},
    {28, H, A, "ﾊ"}, {29, H, I, "ﾋ"}, {30, H, U, "ﾌ"}, {31, H, E, "ﾍ"}, {32, H, O, "ﾎ"},
    {97, HY, A, "ﾋｬ"}, {98, HY, U, "ﾋｭ"}, {99, HY, E, "ﾋｪ"}, {100, HY, O, "ﾋｮ"},
    {73, F, A, "ﾌｧ"}, {74, F, I, "ﾌｨ"}, {75, F, E, "ﾌｪ"}, {76, F, O, "ﾌｫ"}, {148, FY, U, "ﾌｭ"},
    {63, B, A, "ﾊﾞ"}, {64, B, I, "ﾋﾞ"}, {65, B, U, "ﾌﾞ"}, {66, B, E, "ﾍﾞ"}, {67, B, O, "ﾎﾞ"},
    {121, BY, A, "ﾋﾞｬ"}, {122, BY, U, "ﾋﾞｭ"}, {124, BY, O, "ﾋﾞｮ"},
    {68, P, A, "ﾊﾟ"}, {69, P, I, "ﾋﾟ"}, {70, P, U, "ﾌﾟ"}, {71, P, E, "ﾍﾟ"}, {72, P, O, "ﾎﾟ"},
    {125, PY, A, "ﾋﾟｬ"}, {126, PY, U, "ﾋﾟｭ"}, {128, PY, O, "ﾋﾟｮ"},
    {33, M, A, "ﾏ"}, {34, M, I, "ﾐ"}, {35, M, U, "ﾑ"}, {36, M, E, "ﾒ"}, {37, M, O, "ﾓ"},
    {101, MY, A, "ﾐｬ"}, {102, MY, U, "ﾐｭ"}, {104, MY, O, "ﾐｮ"},
    {38, Y, A, "ﾔ"}, {39, Y, U, "ﾕ"}, {41, Y, O, "ﾖ"},
    {42, R, A, "ﾗ"}, {43, R, I, "ﾘ"}, {44, R, U, "ﾙ"}, {45, R, E, "ﾚ"}, {46, R, O, "ﾛ"},
    {105, RY, A, "ﾘｬ"}, {106, RY, U, "ﾘｭ"}, {108, RY, O, "ﾘｮ"},
    {47, W, A, "ﾜ"},
    {151, Q, 0, "ｯ"}, {152, 0, NN, "ﾝ"},
};

// Devoiced codes 171-181 in order, with their base code and syllable phoneme.
constexpr std::array<std::array<int, 2>, 11> kDevoiced = {{
    {7, 48}, {8, 53}, {12, 49}, {13, 54}, {17, 50}, {18, 56}, {29, 51}, {30, 57}, {69, 47}, {70, 52}, {82, 55},
}};

struct Tables {
    int consonant[kCodeCount] = {};
    int vowel[kCodeCount] = {};
    bool assigned[kCodeCount] = {};
    const char* name[kCodeCount] = {};
    std::vector<int> codes;

    Tables() {
        for (const Mora& m : kMorae) {
            consonant[m.code] = m.consonant;
            vowel[m.code] = m.vowel;
            assigned[m.code] = true;
            name[m.code] = m.kana;
        }
        static const char* kDevoicedNames[11] = {"ｷ>", "ｸ>", "ｼ>", "ｽ>", "ﾁ>", "ﾂ>", "ﾋ>", "ﾌ>", "ﾋﾟ>", "ﾌﾟ>", "ｼｭ>"};
        for (int i = 0; i < 11; ++i) {
            int code = kCodeFirstDevoiced + i, base = kDevoiced[i][0];
            consonant[code] = consonant[base];
            vowel[code] = vowel[base];
            assigned[code] = true;
            name[code] = kDevoicedNames[i];
        }
        for (int c = 1; c < kCodeCount; ++c)
            if (assigned[c]) codes.push_back(c);
    }
};

const Tables& T_() {
    static const Tables tables;
    return tables;
}

struct LabelName {
    const char* name;
    int phoneme;
};
constexpr LabelName kLabelNames[] = {
    {"a", A}, {"i", I}, {"u", U}, {"e", E}, {"o", O}, {"A", A}, {"I", I}, {"U", U}, {"E", E}, {"O", O},
    {"N", NN}, {"cl", Q}, {"p", P}, {"t", T}, {"k", K}, {"ts", TS}, {"ch", CH}, {"b", B}, {"d", D},
    {"g", G}, {"z", Z}, {"m", M}, {"n", N}, {"s", S}, {"sh", SH}, {"h", H}, {"f", F}, {"r", R},
    {"w", W}, {"y", Y}, {"j", J}, {"v", V}, {"my", MY}, {"ky", KY}, {"by", BY}, {"gy", GY},
    {"ny", NY}, {"hy", HY}, {"ry", RY}, {"py", PY}, {"dy", DY}, {"ty", TY},
};

}  // namespace

bool IsAssigned(int code) { return code > 0 && code < kCodeCount && T_().assigned[code]; }
int MoraConsonant(int code) { return IsAssigned(code) ? T_().consonant[code] : 0; }
int MoraVowel(int code) { return IsAssigned(code) ? T_().vowel[code] : 0; }

int ConsonantClass(int phoneme) {
    switch (phoneme) {
        case 1: case 2: case 3: case 4: case 5: case 6: return 0;
        case P: case T: case K: case TS: case CH: case S: case SH: case H: case F:
        case KY: case HY: case PY: case KW: case TY: case FY: case Q: return 2;
        case kPhPause: return 3;
        default: return 1;
    }
}

int DevoicedCode(int code) {
    for (int i = 0; i < 11; ++i)
        if (kDevoiced[i][0] == code) return kCodeFirstDevoiced + i;
    return 0;
}

int VoicedBase(int code) { return IsDevoiced(code) ? kDevoiced[code - kCodeFirstDevoiced][0] : code; }
int DevoicedPhoneme(int code) { return IsDevoiced(code) ? kDevoiced[code - kCodeFirstDevoiced][1] : 0; }

int CodeFor(int consonant, int vowel) {
    if (consonant == F && vowel == U) return 30;
    if (consonant == 0 && vowel == NN) return kCodeNasal;
    if (consonant == Q) return kCodeGeminate;
    for (const Mora& m : kMorae)
        if (m.consonant == consonant && m.vowel == vowel) return m.code;
    return 0;
}

int LabelPhoneme(const std::string& name) {
    for (const LabelName& n : kLabelNames)
        if (name == n.name) return n.phoneme;
    return 0;
}

bool IsLabelPause(const std::string& name) { return name == "pau" || name == "sil"; }
bool IsLabelDevoicedVowel(const std::string& name) {
    return name == "A" || name == "I" || name == "U" || name == "E" || name == "O";
}

const std::vector<int>& InventoryCodes() { return T_().codes; }
const char* CodeName(int code) { return IsAssigned(code) ? T_().name[code] : "?"; }

}  // namespace pelorin::voicebuild
