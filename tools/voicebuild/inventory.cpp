/*
 * Builds per-code tables of consonant, vowel and name from the notation's mora inventory the first
 * time any lookup runs, and answers every query from them. The devoiced codes take the phonemes of
 * their voiced base and that base's name with ">" appended. A separate name table maps Open JTalk
 * label phonemes to the notation's phoneme numbers.
 */
#include "inventory.h"

#include <iterator>
#include <string>

#include "synthesis/mora_inventory.h"

namespace pelorin::voicebuild {
namespace {

// Short names of the notation's phoneme numbers, for the label table below.
using namespace synthesis;
enum : int {
    A = kPhA,
    I = kPhI,
    U = kPhU,
    E = kPhE,
    O = kPhO,
    NN = synthesis::kPhN,
    P = kPhP,
    T = kPhT,
    K = kPhK,
    TS = kPhTs,
    CH = kPhCh,
    B = kPhB,
    D = kPhD,
    G = kPhG,
    Z = kPhZ,
    M = kPhM,
    N = kPhNn,
    S = kPhS,
    SH = kPhSh,
    H = synthesis::kPhH,
    F = kPhF,
    R = kPhR,
    W = kPhW,
    Y = kPhY,
    J = kPhJ,
    V = kPhV,
    MY = kPhMy,
    KY = kPhKy,
    BY = kPhBy,
    GY = kPhGy,
    NY = kPhNy,
    HY = kPhHy,
    RY = kPhRy,
    PY = kPhPy,
    DY = kPhDy,
    KW = kPhKw,
    NG = kPhNg,
    TY = kPhTy,
    FY = kPhFy,
    GW = kPhGw,
    NGY = kPhNgy,
    Q = synthesis::kPhQ,
};

// Syllable phonemes of the devoiced codes 171-181, in the order of
// synthesis::kDevoiceable.
constexpr int kDevoicedPhonemes[] = {48, 53, 49, 54, 50, 56, 51, 57, 47, 52, 55};
// One syllable phoneme per devoiceable base, so indexing by code - kCodeFirstDevoiced stays in
// range in both VoicedBase and DevoicedPhoneme.
static_assert(std::size(kDevoicedPhonemes) == std::size(synthesis::kDevoiceable));

// Every array is indexed by mora code; a code whose assigned flag is false has consonant 0, vowel
// 0 and a null name.
struct Tables {
    int consonant[kCodeCount] = {};
    int vowel[kCodeCount] = {};
    bool assigned[kCodeCount] = {};
    const char* name[kCodeCount] = {};
    std::string devoicedNames[std::size(synthesis::kDevoiceable)];
    std::vector<int> codes;

    // Every code of the notation's inventory under its first spelling; ｰ,
    // which the parser resolves before any unit is asked for, is none.
    Tables() {
        for (const synthesis::InventoryMora& m : synthesis::kMoraInventory) {
            // When the inventory lists a code under several spellings, only the first one fills
            // the tables.
            if (m.code == synthesis::kMoraLongMark || assigned[m.code]) continue;
            consonant[m.code] = m.consonant;
            vowel[m.code] = m.vowel;
            assigned[m.code] = true;
            name[m.code] = m.kana;
        }
        // Devoiced code i is kCodeFirstDevoiced + i; its name points into devoicedNames, which
        // lives as long as the static Tables.
        for (int i = 0; i < static_cast<int>(std::size(synthesis::kDevoiceable)); ++i) {
            const int code = kCodeFirstDevoiced + i, base = synthesis::kDevoiceable[i];
            consonant[code] = consonant[base];
            vowel[code] = vowel[base];
            assigned[code] = true;
            devoicedNames[i] = std::string(name[base]) + ">";
            name[code] = devoicedNames[i].c_str();
        }
        // Starting at 1 leaves code 0 out, and the scan keeps the list in ascending order.
        for (int c = 1; c < kCodeCount; ++c)
            if (assigned[c]) codes.push_back(c);
    }
};

// A function-local static is initialised once, on first call, and C++11 makes that initialisation
// thread-safe.
const Tables& T_() {
    static const Tables tables;
    return tables;
}

struct LabelName {
    const char* name;
    int phoneme;
};
constexpr LabelName kLabelNames[] = {
    {"a", A},   {"i", I},   {"u", U},   {"e", E},   {"o", O},   {"A", A},   {"I", I},   {"U", U},   {"E", E},
    {"O", O},   {"N", NN},  {"cl", Q},  {"p", P},   {"t", T},   {"k", K},   {"ts", TS}, {"ch", CH}, {"b", B},
    {"d", D},   {"g", G},   {"z", Z},   {"m", M},   {"n", N},   {"s", S},   {"sh", SH}, {"h", H},   {"f", F},
    {"r", R},   {"w", W},   {"y", Y},   {"j", J},   {"v", V},   {"my", MY}, {"ky", KY}, {"by", BY}, {"gy", GY},
    {"ny", NY}, {"hy", HY}, {"ry", RY}, {"py", PY}, {"dy", DY}, {"ty", TY},
};

}  // namespace

// The bounds check comes before the array access, so 0, negative and too-large codes read false
// instead of indexing out of range.
bool IsAssigned(int code) { return code > 0 && code < kCodeCount && T_().assigned[code]; }
int MoraConsonant(int code) { return IsAssigned(code) ? T_().consonant[code] : 0; }
int MoraVowel(int code) { return IsAssigned(code) ? T_().vowel[code] : 0; }

int ConsonantClass(int phoneme) { return synthesis::ConsonantClass(phoneme); }

int DevoicedCode(int code) { return synthesis::DevoicedCode(code); }

int VoicedBase(int code) { return IsDevoiced(code) ? synthesis::kDevoiceable[code - kCodeFirstDevoiced] : code; }
int DevoicedPhoneme(int code) { return IsDevoiced(code) ? kDevoicedPhonemes[code - kCodeFirstDevoiced] : 0; }

// The special cases come first; consonant Q gives the geminate whatever the vowel. Otherwise the
// lowest voiced code with both phonemes matching wins.
int CodeFor(int consonant, int vowel) {
    if (consonant == F && vowel == U) return 30;
    if (consonant == 0 && vowel == NN) return kCodeNasal;
    if (consonant == Q) return kCodeGeminate;
    for (int code : T_().codes)
        if (!IsDevoiced(code) && T_().consonant[code] == consonant && T_().vowel[code] == vowel) return code;
    return 0;
}

int LabelPhoneme(const std::string& name) {
    // Lower- and upper-case vowels map to the same phoneme, so devoicing is lost here;
    // IsLabelDevoicedVowel tells the two apart. "pau" and "sil" are not in the table and give 0.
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
