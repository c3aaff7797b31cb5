#include "inventory.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

#include "unidic.h"

namespace dicbuild {

Word MakeWord(SjisEncoder& encoder, const std::string& surface, const std::string& kana, int pos, int accent) {
    Word w;
    if (!encoder.Encode(surface, w.surface)) throw std::runtime_error("table word not in CP932: " + surface);
    if (!kana.empty() && !KanaToMora(kana, w.reading)) throw std::runtime_error("table reading not kana: " + kana);
    w.pos = static_cast<std::uint16_t>(pos);
    w.accent = static_cast<std::uint8_t>(accent);
    w.kanaWritten = kana.empty();
    w.cost = 0;
    w.fromTable = true;
    return w;
}

namespace {

struct Entry {
    const char* surface;
    int pos;
    int joining = -1;  // -1: from UniDic's accent-connection field
    int offset = 0;
    const char* key = nullptr;  // UniDic surface to take the joining kind from
};

// Endings of the inflecting words: one word per part of speech 161..273.
const Entry kEndings[] = {
    {"か", 161},     {"が", 162}, {"さ", 163},   {"た", 164},   {"な", 165},   {"ば", 166},   {"ま", 167},
    {"ら", 168},     {"ん", 169}, {"わ", 170},   {"こ", 171},   {"さ", 172},   {"し", 173},   {"せ", 174},
    {"じ", 175},     {"ぜ", 176}, {"こ", 177},   {"ご", 178},   {"そ", 179},   {"と", 180},   {"の", 181},
    {"ぼ", 182},     {"も", 183}, {"ろ", 184},   {"お", 185},   {"き", 186},   {"ぎ", 187},   {"し", 188},
    {"ち", 189},     {"に", 190}, {"び", 191},   {"み", 192},   {"り", 193},   {"い", 194},   {"き", 195},
    {"し", 196},     {"じ", 197}, {"い", 198},   {"い", 199},   {"っ", 200},   {"い", 201},   {"っ", 202},
    {"ん", 203},     {"ん", 204}, {"ん", 205},   {"っ", 206},   {"っ", 207},   {"す", 208},   {"ず", 209},
    {"る", 210},     {"く", 211}, {"ぐ", 212},   {"す", 213},   {"つ", 214},   {"ぬ", 215},   {"ぶ", 216},
    {"む", 217},     {"る", 218}, {"う", 219},   {"くる", 220}, {"する", 221}, {"ずる", 222}, {"じる", 223},
    {"れ", 224},     {"け", 225}, {"げ", 226},   {"せ", 227},   {"て", 228},   {"ね", 229},   {"べ", 230},
    {"め", 231},     {"れ", 232}, {"え", 233},   {"くれ", 234}, {"すれ", 235}, {"ずれ", 236}, {"ろ", 237},
    {"よ", 238},     {"け", 239}, {"げ", 240},   {"せ", 241},   {"て", 242},   {"ね", 243},   {"べ", 244},
    {"め", 245},     {"れ", 246}, {"え", 247},   {"こい", 248}, {"しろ", 249}, {"せよ", 250}, {"じろ", 251},
    {"ぜよ", 252},   {"い", 253}, {"から", 254}, {"かろ", 255}, {"かっ", 256}, {"く", 257},   {"し", 258},
    {"い", 259},     {"き", 260}, {"けれ", 261}, {"かれ", 262}, {"いで", 263}, {"だろ", 264}, {"だっ", 265},
    {"で", 266},     {"と", 267}, {"に", 268},   {"だ", 269},   {"たる", 270}, {"な", 271},   {"なら", 272},
    {"であれ", 273},
};

// Potential endings, auxiliary verb, adjective and adjectival-noun stems.
const Entry kAuxiliaryStems[] = {
    {"け", 93, 0},
    {"げ", 94, 0},
    {"せ", 95, 0},
    {"て", 96, 0},
    {"ね", 97, 0},
    {"べ", 98, 0},
    {"め", 99, 0},
    {"れ", 100, 0},
    {"え", 101, 0},
    {"い", 71, -1, 0, "いく"},
    {"と", 72, -1, 0, "とく"},
    {"ど", 73, -1, 0, "どく"},
    {"が", 74, -1, 0, "がる"},
    {"くださ", 75, -1, 0, "くださる"},
    {"ござ", 76, -1, 0, "ござる"},
    {"しま", 77, -1, 0, "しまう"},
    {"じゃ", 78, -1, 0, "じゃう"},
    {"ちゃ", 79, -1, 0, "ちゃう"},
    {"なさ", 80, -1, 0, "なさる"},
    {"ば", 81, -1, 0, "ばる"},
    {"もら", 82, -1, 0, "もらう"},
    {"い", 83, -1, 0, "いる"},
    {"かね", 84, -1, 0, "かねる"},
    {"させ", 85, -1, 0, "させる"},
    {"しめ", 86, -1, 0, "しめる"},
    {"すぎ", 87, -1, 0, "すぎる"},
    {"せ", 88, -1, 0, "せる"},
    {"はじめ", 89, -1, 0, "はじめる"},
    {"み", 90, -1, 0, "みる"},
    {"られ", 91, -1, 0, "られる"},
    {"れ", 92, -1, 0, "れる"},
    {"た", 102, -1, 0, "たい"},
    {"な", 103, -1, 0, "ない"},
    {"にく", 104, -1, 0, "にくい"},
    {"やす", 105, -1, 0, "やすい"},
    {"らし", 106, -1, 0, "らしい"},
    {"そう", 107, -1, 0, "そう"},
    {"みたい", 108, -1, 0, "みたい"},
    {"よう", 109, -1, 0, "よう"},
};

// Auxiliaries written whole and the particles.
const Entry kAuxiliaries[] = {
    {"ず", 32},
    {"ず", 33},
    {"ざる", 34},
    {"ざれ", 35},
    {"ずば", 36},
    {"ずん", 37},
    {"ぬ", 38},
    {"ん", 38, -1, 0, "ぬ"},
    {"ね", 39, -1, 0, "ぬ"},
    {"まい", 40},
    {"たろ", 41, -1, 0, "た"},
    {"たり", 42, -1, 0, "た"},
    {"た", 43},
    {"たら", 44, -1, 0, "た"},
    {"だろ", 45, -1, 0, "だ"},
    {"だり", 46, -1, 0, "だ"},
    {"だ", 47},
    {"だら", 48, -1, 0, "だ"},
    {"う", 49},
    {"よう", 50},
    {"だろ", 51, -1, 0, "だ"},
    {"だっ", 52, -1, 0, "だ"},
    {"で", 53, -1, 0, "だ"},
    {"だ", 54},
    {"な", 55, -1, 0, "だ"},
    {"なら", 56, -1, 0, "だ"},
    {"でしょ", 57, -1, 0, "です"},
    {"でし", 58, -1, 0, "です"},
    {"です", 59},
    {"ませ", 60, -1, 0, "ます"},
    {"ましょ", 61, -1, 0, "ます"},
    {"まし", 62, -1, 0, "ます"},
    {"ます", 63},
    {"ますれ", 64, -1, 0, "ます"},
    {"まし", 65, -1, 0, "ます"},
    {"ませ", 66, -1, 0, "ます"},
    {"べから", 67, -1, 0, "べし"},
    {"べく", 68, -1, 0, "べし"},
    {"べし", 69},
    {"べき", 70, -1, 0, "べし"},
    {"から", 110},
    {"が", 111},
    {"で", 112},
    {"と", 113},
    {"に", 114},
    {"にて", 115},
    {"の", 116, 7, 1},
    {"へ", 117},
    {"より", 118},
    {"を", 119},
    {"な", 120},
    {"ね", 121},
    {"ねえ", 121, -1, 0, "ね"},
    {"こそ", 122},
    {"じゃ", 123},
    {"でも", 124},
    {"は", 125},
    {"も", 126},
    {"か", 127},
    {"さ", 128},
    {"な", 129},
    {"よ", 130},
    {"わ", 131},
    {"から", 132},
    {"が", 133},
    {"くせに", 134},
    {"けど", 135},
    {"けれど", 135},
    {"けれども", 135},
    {"し", 136},
    {"つつ", 137},
    {"て", 138},
    {"で", 139},
    {"と", 140},
    {"ながら", 141},
    {"に", 142},
    {"のに", 142},
    {"ので", 143},
    {"ば", 144},
    {"と", 145},
    {"って", 145},
    {"か", 146},
    {"さえ", 147},
    {"しか", 148},
    {"すら", 149},
    {"ずつ", 150},
    {"だけ", 151},
    {"ながら", 152},
    {"など", 153},
    {"なんて", 154},
    {"ばかり", 155},
    {"ほど", 156},
    {"まで", 157},
    {"だの", 158},
    {"と", 159},
    {"や", 160},
};

Word FunctionWord(SjisEncoder& encoder, const Entry& e, const std::map<std::string, std::string>& joining) {
    Word w = MakeWord(encoder, e.surface, "", e.pos);
    w.accent = kNoAccent;
    if (e.joining >= 0) {
        w.joining = static_cast<std::uint8_t>(e.joining);
        w.offset = static_cast<std::int8_t>(e.offset);
        w.hasOffset = e.offset != 0;
    } else {
        auto it = joining.find(e.key ? e.key : e.surface);
        if (it != joining.end()) JoiningOf(it->second, w.joining, w.offset, w.hasOffset);
    }
    return w;
}

}  // namespace

WordList FunctionWords(SjisEncoder& encoder, const std::map<std::string, std::string>& functionJoining) {
    WordList words;
    for (const Entry& e : kEndings) {
        Word w = MakeWord(encoder, e.surface, "", e.pos);
        w.accent = kNoAccent;  // endings keep the accent of their stem (joining kind 0)
        words.push_back(std::move(w));
    }
    for (const Entry& e : kAuxiliaryStems) words.push_back(FunctionWord(encoder, e, functionJoining));
    for (const Entry& e : kAuxiliaries) words.push_back(FunctionWord(encoder, e, functionJoining));
    // Fixed entries: thousands separator, decimal point, the silent separator
    // inserted into telephone numbers, "から" for a range sign, "の" of a fraction.
    auto slot = [&](const std::string& surface, int pos, int n) {
        for (Word& w : words) {
            CodeString s;
            encoder.Encode(surface, s);
            if (w.surface == s && w.pos == pos) {
                w.fixedSlots.push_back(n);
                return;
            }
        }
        Word w = MakeWord(encoder, surface, "", pos);
        w.fixedSlots.push_back(n);
        words.push_back(std::move(w));
    };
    slot("，", 292, 0);
    slot("．", 292, 1);  // punctuation: a pause where it is no decimal point
    slot("‐", 292, 2);
    slot("から", 110, 3);
    slot("の", 116, 4);
    for (std::size_t i = 0; i < words.size(); ++i) words[i].cost = static_cast<int>(i);
    return words;
}

WordList NumeralWords(SjisEncoder& encoder) {
    struct Numeral {
        int slot;
        const char* surface;
        const char* kana;
        int accent;
    };
    const Numeral numerals[] = {
        {0, "〇", "ゼロ", 1},    {1, "０", "ゼロ", 1},    {2, "１", "イチ", 2},    {3, "２", "ニ", 1},
        {4, "３", "サン", 0},    {5, "４", "ヨン", 1},    {6, "５", "ゴ", 1},      {7, "６", "ロク", 2},
        {8, "７", "ナナ", 1},    {9, "８", "ハチ", 2},    {10, "９", "キュウ", 1}, {11, "一", "イチ", 2},
        {12, "何", "ナン", 1},   {13, "九", "キュウ", 1}, {14, "玖", "キュウ", 1}, {15, "五", "ゴ", 1},
        {16, "伍", "ゴ", 1},     {17, "捌", "ハチ", 2},   {18, "三", "サン", 0},   {19, "参", "サン", 0},
        {20, "四", "ヨン", 1},   {21, "七", "ナナ", 1},   {22, "漆", "ナナ", 1},   {23, "拾", "ジュウ", 1},
        {24, "十", "ジュウ", 1}, {25, "幾", "イク", 1},   {26, "千", "セン", 1},   {27, "二", "ニ", 1},
        {28, "弐", "ニ", 1},     {29, "八", "ハチ", 2},   {30, "百", "ヒャク", 2}, {31, "陸", "ロク", 2},
        {32, "零", "レイ", 1},   {33, "六", "ロク", 2},   {34, "肆", "ヨン", 1},
    };
    WordList words;
    for (const Numeral& n : numerals) {
        Word w = MakeWord(encoder, n.surface, n.kana, 30, n.accent);
        w.fixedSlots.push_back(n.slot);
        words.push_back(std::move(w));
    }
    // か変 forms written in kanji: their readings change with the form.
    const Entry kahen[] = {{"来", 171}, {"来", 195}, {"来る", 220}, {"来れ", 234}, {"来い", 248}};
    const char* kahenKana[] = {"コ", "キ", "クル", "クレ", "コイ"};
    for (std::size_t i = 0; i < std::size(kahen); ++i) {
        Word w = MakeWord(encoder, kahen[i].surface, kahenKana[i], kahen[i].pos);
        w.accent = kNoAccent;
        words.push_back(std::move(w));
    }
    for (std::size_t i = 0; i < words.size(); ++i) words[i].cost = static_cast<int>(i);
    return words;
}

namespace {

struct AffixEntry {
    int slot;  // fixed-entry number, -1 for none
    const char* surface;
    const char* kana;  // "" for signs (no stored reading)
    int pos;
    int finalClass = 0, initialClass = 0, accentClass = 0;
    int joining = 0;
};

// The fixed entries of dictionary 3 and the common counters with their
// sound-change classes: the final change (table A: what happens to the
// numeral before the counter), the initial change (table B: what happens to
// the counter's first mora) and the accent rule. The classes follow what a
// speaker says: 本 イッポン ニホン サンボン ロッポン ハッポン ジュッポン is
// final change 6 (ッ after 1, 6, 8, 10, 100) and initial change 2 (ポン after
// 1, 6, 8, 10, 100; ボン after 3, 1000, 万 and 何).
const AffixEntry kAffixes[] = {
    {0, "点", "テン", 284, 4},      // also the decimal point: イッテンゴ, ハッテンゴ
    {1, "円", "エン", 285, 13},     // ヨエン
    {2, "人", "ニン", 284, 20, 7},  // ヒトリ フタリ ヨニン シチニン
    {3, "億", "オク", 288},
    {4, "京", "ケイ", 288, 4},        // イッケイ ハッケイ ジュッケイ
    {5, "月", "ガツ", 284, 8, 0, 1},  // シガツ シチガツ クガツ
    {6, "御", "ゴ", 275},
    {7, "御", "オ", 275},
    {8, "御", "オン", 275},
    {9, "時", "ジ", 284, 11},  // ヨジ シチジ クジ
    {10, "拾", "ジュウ", 288},
    {11, "十", "ジュウ", 288},
    {12, "本", "ホン", 284, 6, 2},
    {13, "千", "セン", 288, 4, 3},  // サンゼン ハッセン ナンゼン
    {14, "対", "タイ", 284},
    {15, "兆", "チョウ", 288, 4},     // イッチョウ ハッチョウ ジュッチョウ
    {16, "日", "ニチ", 284, 22, 6},   // イチニチ フツカ ミッカ ... トオカ ハツカ
    {17, "年", "ネン", 284, 13},      // ヨネン
    {18, "百", "ヒャク", 288, 6, 2},  // サンビャク ロッピャク ハッピャク
    {19, "秒", "ビョウ", 284},
    {20, "分", "フン", 284, 6, 1},  // イップン サンプン ヨンプン ロップン ハップン
    {21, "分", "ブン", 284},        // 三分の一 サンブンノイチ
    {22, "回", "カイ", 284, 6},
    {23, "万", "マン", 288},
    {24, "垓", "ガイ", 288},
    {25, "町", "マチ", 279},
    {26, "町", "チョウ", 279},
    {27, "村", "ムラ", 279},
    {28, "村", "ソン", 279},
    {29, "第", "ダイ", 276},
    {30, "－", "ノ", 294},
    {31, "日", "ニチ", 284},  // after a decimal or an approximate pair: 二、三日 ニサンニチ
    {32, "本", "ホン", 284},  // after a decimal: 二・五本 ニテンゴホン
    {33, "ＡＭ", "ゴゼン", 284},
    {34, "ａｍ", "ゴゼン", 284},
    {35, "Ａ．Ｍ．", "ゴゼン", 284},
    {36, "ａ．ｍ．", "ゴゼン", 284},
    {37, "ＰＭ", "ゴゴ", 284},
    {38, "ｐｍ", "ゴゴ", 284},
    {39, "Ｐ．Ｍ．", "ゴゴ", 284},
    {40, "ｐ．ｍ．", "ゴゴ", 284},
    {41, "午前", "ゴゼン", 276},
    {42, "午後", "ゴゴ", 276},
    {43, "日", "ニチ", 284, 19, 6},  // after a month: 十二月一日 ツイタチ
    {44, "の", "ノ", 294},
    // Common counters.
    {-1, "つ", "ツ", 284, 21},  // ヒトツ フタツ ミッツ ... ココノツ
    {-1, "個", "コ", 284, 6},
    {-1, "匹", "ヒキ", 284, 6, 2},
    {-1, "杯", "ハイ", 284, 6, 2},
    {-1, "階", "カイ", 284, 6, 5},
    {-1, "歳", "サイ", 284, 4},
    {-1, "才", "サイ", 284, 4},
    {-1, "冊", "サツ", 284, 4},
    {-1, "件", "ケン", 284, 6},
    {-1, "軒", "ケン", 284, 6, 5},
    {-1, "台", "ダイ", 284},
    {-1, "枚", "マイ", 284},
    {-1, "度", "ド", 284},
    {-1, "番", "バン", 284},
    {-1, "倍", "バイ", 284},
    {-1, "割", "ワリ", 284},
    {-1, "号", "ゴウ", 284},
    {-1, "位", "イ", 284},
    {-1, "時間", "ジカン", 284, 11},
    {-1, "週間", "シュウカン", 284, 4},
    {-1, "週", "シュウ", 284, 4},
    {-1, "箇所", "カショ", 284, 6},
    {-1, "ヵ所", "カショ", 284, 6},
    {-1, "カ所", "カショ", 284, 6},
    {-1, "ヶ所", "カショ", 284, 6},
    {-1, "か所", "カショ", 284, 6},
    {-1, "頭", "トウ", 284, 4},
    {-1, "足", "ソク", 284, 4, 5},
    {-1, "着", "チャク", 284, 4},
    {-1, "通", "ツウ", 284, 4},
    {-1, "羽", "ワ", 284, 6, 2},
    {-1, "泊", "ハク", 284, 6, 1},
    {-1, "歩", "ホ", 284, 6, 1},
    {-1, "発", "ハツ", 284, 6, 1},
    {-1, "章", "ショウ", 284, 4},
    {-1, "曲", "キョク", 284, 6},
    {-1, "社", "シャ", 284, 4},
    {-1, "席", "セキ", 284, 4},
    {-1, "％", "パーセント", 284, 2},
    {-1, "パーセント", "パーセント", 284, 2},
    {-1, "キロ", "キロ", 284, 6},
    {-1, "センチ", "センチ", 284},
    {-1, "ミリ", "ミリ", 284},
    {-1, "メートル", "メートル", 284},
    {-1, "グラム", "グラム", 284},
    {-1, "リットル", "リットル", 284},
    {-1, "バイト", "バイト", 284},
    {-1, "キロバイト", "キロバイト", 284, 6},
    {-1, "メガバイト", "メガバイト", 284},
    {-1, "ギガバイト", "ギガバイト", 284},
    {-1, "テラバイト", "テラバイト", 284},
    {-1, "ＫＢ", "キロバイト", 284, 6},
    {-1, "ＭＢ", "メガバイト", 284},
    {-1, "ＧＢ", "ギガバイト", 284},
    {-1, "ＴＢ", "テラバイト", 284},
    {-1, "ｋｍ", "キロメートル", 284, 6},
    {-1, "ｋｇ", "キログラム", 284, 6},
    {-1, "ｃｍ", "センチメートル", 284},
    {-1, "ｍｍ", "ミリメートル", 284},
    {-1, "ドル", "ドル", 285},
    {-1, "ユーロ", "ユーロ", 285},
    {-1, "セント", "セント", 284},
    {-1, "￥", "エン", 285, 13},
    {-1, "＄", "ドル", 285},
    {-1, "￡", "ポンド", 285},
    {-1, "ヵ", "カ", 286, 6},
    {-1, "ヶ", "カ", 286, 6},
    {-1, "ケ", "カ", 286, 6},
    {-1, "か", "カ", 286, 6},
    {-1, "カ", "カ", 286, 6},
    {-1, "箇", "カ", 286, 6},
    {-1, "月", "ゲツ", 290},
    {-1, "国", "コク", 290},
    {-1, "目", "メ", 289},
    {-1, "番目", "バンメ", 289},
    {-1, "さ", "サ", 281},
    {-1, "げ", "ゲ", 281},
    {-1, "み", "ミ", 281},
    {-1, "お", "オ", 275},
    {-1, "ご", "ゴ", 275},
    {-1, "さん", "サン", 278},
    {-1, "様", "サマ", 278},
    {-1, "さま", "サマ", 278},
    {-1, "君", "クン", 278},
    {-1, "くん", "クン", 278},
    {-1, "ちゃん", "チャン", 278},
    {-1, "氏", "シ", 278},
    {-1, "殿", "ドノ", 278},
    {-1, "市", "シ", 279},
    {-1, "県", "ケン", 279},
    {-1, "都", "ト", 279},
    {-1, "府", "フ", 279},
    {-1, "区", "ク", 279},
    {-1, "郡", "グン", 279},
    {-1, "州", "シュウ", 279},
    {-1, "駅", "エキ", 279},
    {-1, "線", "セン", 279},
    {-1, "島", "トウ", 279},
    {-1, "的", "テキ", 282},
    {-1, "化", "カ", 280},
    // Signs that the number and sign rules look at as words.
    {-1, "、", "", 292},
    {-1, "。", "", 292},
    {-1, "，", "", 292},
    {-1, "．", "", 292},
    {-1, "？", "", 292},
    {-1, "！", "", 292},
    {-1, "・", "", 292},
    {-1, "：", "", 292},
    {-1, "；", "", 292},
    {-1, "／", "", 292},
    {-1, "～", "カラ", 294},
    {-1, "「", "", 293},
    {-1, "」", "", 293, 0, 0, 0, 1},
    {-1, "『", "", 293},
    {-1, "』", "", 293, 0, 0, 0, 1},
    {-1, "（", "", 293},
    {-1, "）", "", 293, 0, 0, 0, 1},
    {-1, "［", "", 293},
    {-1, "］", "", 293, 0, 0, 0, 1},
    {-1, "｛", "", 293},
    {-1, "｝", "", 293, 0, 0, 0, 1},
    {-1, "〔", "", 293},
    {-1, "〕", "", 293, 0, 0, 0, 1},
    {-1, "〈", "", 293},
    {-1, "〉", "", 293, 0, 0, 0, 1},
    {-1, "《", "", 293},
    {-1, "》", "", 293, 0, 0, 0, 1},
    {-1, "【", "", 293},
    {-1, "】", "", 293, 0, 0, 0, 1},
    {-1, "“", "", 293},
    {-1, "”", "", 293, 0, 0, 0, 1},
    {-1, "‘", "", 293},
    {-1, "’", "", 293, 0, 0, 0, 1},
    {-1, "〝", "", 293},
    {-1, "〟", "", 293, 0, 0, 0, 1},
};

}  // namespace

WordList AffixWords(SjisEncoder& encoder, WordList fromLexicon, std::size_t limit) {
    WordList words;
    for (const AffixEntry& a : kAffixes) {
        Word w = MakeWord(encoder, a.surface, a.kana, a.pos);
        w.finalClass = static_cast<std::uint8_t>(a.finalClass);
        w.initialClass = static_cast<std::uint8_t>(a.initialClass);
        w.accentClass = static_cast<std::uint8_t>(a.accentClass);
        w.joining = static_cast<std::uint8_t>(a.joining);
        if (a.pos >= 284 && a.pos <= 290) {  // counters attach with their accent on the numeral
            w.joining = 4;
            w.offset = 0;
            w.hasOffset = true;
        }
        w.kanaWritten = true;  // no penalty when found by reading
        if (a.slot >= 0) w.fixedSlots.push_back(a.slot);
        // The address link の is only ever put in place of a hyphen; as a
        // word of the text it must lose to the particle の.
        if (a.slot == 44) w.costAdjust = 14;
        w.cost = -1000000 + static_cast<int>(words.size());
        words.push_back(std::move(w));
    }
    // The table's own words (with their counter classes) stand for the
    // lexicon's words of the same spelling, reading and part of speech.
    std::set<std::tuple<CodeString, Reading, std::uint16_t>> tableWords;
    for (const Word& w : words) tableWords.emplace(w.surface, w.reading, w.pos);
    std::stable_sort(fromLexicon.begin(), fromLexicon.end(), MoreUseful);
    for (Word& w : fromLexicon) {
        if (words.size() >= limit) break;
        if (tableWords.count(std::make_tuple(w.surface, w.reading, w.pos))) continue;
        // Honorific prefixes お, ご, 御 are the table's own entries.
        if (w.pos == 274 && w.surface.size() == 1) {
            std::string s = encoder.Decode(w.surface[0]);
            if (s == "お" || s == "ご" || s == "御") w.pos = 275;
        }
        words.push_back(std::move(w));
    }
    return words;
}

namespace {

// Finds a word by surface and reading (and part of speech when given), adding it when absent.
Word& FindOrAdd(SjisEncoder& encoder, WordList& words, const std::string& surface, const std::string& kana, int pos,
                int accent) {
    Word probe = MakeWord(encoder, surface, kana, pos, accent);
    for (Word& w : words)
        if (w.surface == probe.surface && w.reading == probe.reading && w.pos == pos) return w;
    probe.kanaWritten = false;
    probe.cost = 20000;  // after the source's own homographs
    words.push_back(std::move(probe));
    return words.back();
}

}  // namespace

void AddCommonFixedEntries(SjisEncoder& encoder, WordList& common) {
    struct Fixed {
        int slot;  // fixed-entry number (the part of speech for the formal nouns below)
        const char* surface;
        const char* kana;
        int accent;
    };
    const Fixed fixed[] = {
        {0, "日曜", "ニチヨウ", 3},      {1, "月曜", "ゲツヨウ", 3},          {2, "火曜", "カヨウ", 2},
        {3, "水曜", "スイヨウ", 3},      {4, "木曜", "モクヨウ", 3},          {5, "金曜", "キンヨウ", 3},
        {6, "土曜", "ドヨウ", 2},        {7, "祝日", "シュクジツ", 0},        {8, "ｓｕｎ", "ニチヨウ", 3},
        {9, "ｍｏｎ", "ゲツヨウ", 3},    {10, "ｔｕｅ", "カヨウ", 2},         {11, "ｗｅｄ", "スイヨウ", 3},
        {12, "ｔｈｕ", "モクヨウ", 3},   {13, "ｆｒｉ", "キンヨウ", 3},       {14, "ｓａｔ", "ドヨウ", 2},
        {15, "一月", "イチガツ", 4},     {16, "二月", "ニガツ", 3},           {17, "三月", "サンガツ", 1},
        {18, "四月", "シガツ", 3},       {19, "五月", "ゴガツ", 1},           {20, "六月", "ロクガツ", 4},
        {21, "七月", "シチガツ", 4},     {22, "八月", "ハチガツ", 4},         {23, "九月", "クガツ", 1},
        {24, "十月", "ジュウガツ", 4},   {25, "十一月", "ジュウイチガツ", 6}, {26, "十二月", "ジュウニガツ", 5},
        {27, "ｊａｎ", "イチガツ", 4},   {28, "ｆｅｂ", "ニガツ", 3},         {29, "ｍａｒ", "サンガツ", 1},
        {30, "ａｐｒ", "シガツ", 3},     {31, "ｍａｙ", "ゴガツ", 1},         {32, "ｊｕｎ", "ロクガツ", 4},
        {33, "ｊｕｌ", "シチガツ", 4},   {34, "ａｕｇ", "ハチガツ", 4},       {35, "ｓｅｐ", "クガツ", 1},
        {36, "ｏｃｔ", "ジュウガツ", 4}, {37, "ｎｏｖ", "ジュウイチガツ", 6}, {38, "ｄｅｃ", "ジュウニガツ", 5},
        {39, "株式", "カブシキ", 2},     {40, "会社", "ガイシャ", 0},         {41, "電話", "デンワ", 0},
    };
    for (const Fixed& f : fixed) {
        Word& w = FindOrAdd(encoder, common, f.surface, f.kana, 0, f.accent);
        w.fixedSlots.push_back(f.slot);
        // The English weekday and month abbreviations win over the lexicon's
        // words of the same letters (Ｍｏｎ as a place name), which the dates need.
        if ((f.slot >= 8 && f.slot <= 14) || (f.slot >= 27 && f.slot <= 38)) {
            w.costAdjust = -8;
            w.kanaWritten = true;  // found through the Latin reader without its penalty
        }
    }
    // The formal nouns もの and よう, which attach to the clause before them.
    const Fixed formal[] = {
        {28, "もの", "モノ", 0}, {28, "物", "モノ", 0}, {29, "よう", "ヨウ", 0}, {29, "様", "ヨウ", 0}};
    for (const Fixed& f : formal) {
        // Frequent enough to be kept among the most useful words.
        Word& w = FindOrAdd(encoder, common, f.surface, f.kana, f.slot, f.accent);
        w.cost = std::min(w.cost, -2000);
    }
    // Full English names read like their abbreviations.
    const char* const days[] = {"ｓｕｎｄａｙ",     "ｍｏｎｄａｙ", "ｔｕｅｓｄａｙ",  "ｗｅｄｎｅｓｄａｙ",
                                "ｔｈｕｒｓｄａｙ", "ｆｒｉｄａｙ", "ｓａｔｕｒｄａｙ"};
    for (int i = 0; i < 7; ++i) FindOrAdd(encoder, common, days[i], fixed[i].kana, 0, fixed[i].accent);
}

void PreferEverydayReadings(SjisEncoder& encoder, WordList& words) {
    const std::pair<const char*, const char*> preferred[] = {
        {"日本", "ニホン"},   {"明日", "アシタ"}, {"昨日", "キノウ"}, {"今日", "キョウ"}, {"大人", "オトナ"},
        {"何", "ナニ"},       {"上", "ウエ"},     {"下", "シタ"},     {"中", "ナカ"},     {"私", "ワタシ"},
        {"人", "ヒト"},       {"日", "ヒ"},       {"月", "ツキ"},     {"時", "トキ"},     {"間", "アイダ"},
        {"前", "マエ"},       {"今", "イマ"},     {"先", "サキ"},     {"手", "テ"},       {"目", "メ"},
        {"方", "ホウ"},       {"家", "イエ"},     {"心", "ココロ"},   {"物", "モノ"},     {"所", "トコロ"},
        {"事", "コト"},       {"後", "アト"},     {"外", "ソト"},     {"内", "ウチ"},     {"国", "クニ"},
        {"水", "ミズ"},       {"金", "カネ"},     {"話", "ハナシ"},   {"行", "ギョウ"},   {"生", "ナマ"},
        {"一日", "イチニチ"}, {"一人", "ヒトリ"}, {"二人", "フタリ"}, {"今年", "コトシ"}, {"今朝", "ケサ"},
        {"上手", "ジョウズ"}, {"下手", "ヘタ"},   {"色", "イロ"},     {"風", "カゼ"},     {"声", "コエ"},
    };
    for (auto [surface, kana] : preferred) {
        CodeString s;
        Reading r;
        if (!encoder.Encode(surface, s) || !KanaToMora(kana, r)) continue;
        int lowest = 0, highest = 0;
        bool any = false;
        for (const Word& w : words)
            if (w.surface == s) {
                lowest = any ? std::min(lowest, w.cost) : w.cost;
                highest = std::max(highest, w.count);
                any = true;
            }
        for (Word& w : words)
            if (w.surface == s && w.reading == r) {
                w.cost = lowest - 1;
                w.count = highest;
            }
    }
}

void AddInflectingFixedEntries(SjisEncoder& encoder, WordList& inflecting) {
    struct Fixed {
        int slot;
        const char* stem;
        const char* kana;
        int pos;
        int accent;
    };
    // Heads that the phrase-joining rules name: について, という, 出来る, である,
    // になる, ている, による, ておく, できる.
    const Fixed fixed[] = {
        {0, "つ", "ツ", 16, 0}, {1, "い", "イ", 25, 0}, {2, "出来", "デキ", 15, 2},
        {3, "あ", "ア", 24, 1}, {4, "な", "ナ", 24, 1}, {5, "い", "イ", 15, 0},
        {6, "よ", "ヨ", 24, 0}, {7, "お", "オ", 16, 0}, {8, "でき", "デキ", 15, 2},
    };
    for (const Fixed& f : fixed) {
        Word& w = FindOrAdd(encoder, inflecting, f.stem, f.kana, f.pos, f.accent);
        w.fixedSlots.push_back(f.slot);
    }
}

}  // namespace dicbuild
