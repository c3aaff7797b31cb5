/*
 * Builds the per-character reading table of the dictionary image. ReadKanjidic turns kanjidic's
 * EUC-JP lines into on, kun and name readings keyed by Shift_JIS code. BuildCharTable walks every
 * code that CharacterIndex accepts and gives it a record: a kanji reading, an entry from the fixed
 * sign, letter and kana tables, or an alias to another code. CharTableSection packs those records
 * into a pool that stores equal records once, addressed through a bit-packed index. CharacterIndex
 * is the shared map from code to index slot, and its row bases are also written into the section,
 * so the two must change together.
 */
#include "chartable.h"

#include <iconv.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dicbuild {

namespace {

// Converts one line from EUC-JP to UTF-8. A line that fails to convert comes back empty, and the
// caller's token read then skips it.
std::string EucToUtf8(iconv_t cd, const std::string& line) {
    // Resets the descriptor's shift state, so a failed earlier line cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Three output bytes per input byte covers any EUC-JP character turned into UTF-8; the extra 8
    // bytes are headroom.
    std::string out(line.size() * 3 + 8, '\0');
    char* src = const_cast<char*>(line.data());
    std::size_t srcLeft = line.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    // On failure the partial output is discarded, so the line counts as unreadable.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return {};
    out.resize(out.size() - dstLeft);
    return out;
}

// Covers small and full katakana up to ヶ plus the long mark ー, which is outside that block.
bool IsKatakana(char32_t c) { return (c >= U'ァ' && c <= U'ヶ') || c == U'ー'; }
bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }

// A kanjidic reading token without its okurigana ("つ.ぐ" -> "つ") and affix dashes.
std::string ReadingStem(const std::u32string& token) {
    std::u32string s;
    for (char32_t c : token) {
        // Text after the dot is okurigana and is dropped; dashes anywhere in the token are
        // removed, so "-つ.ぐ" also yields "つ".
        if (c == U'.') break;
        if (c != U'-') s.push_back(c);
    }
    return EncodeUtf8(s);
}

}  // namespace

// Parses each line as: kanji, hexadecimal JIS code, then reading tokens up to the first brace-led
// meaning. The T1 and T2 markers switch to name readings and radical names. Each kanji is stored
// under its Shift_JIS code, and a later line with the same code replaces the earlier one.
std::map<Code, KanjiReadings> ReadKanjidic(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    // Opened once and reused for every line; EucToUtf8 resets its state for each call.
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no EUC-JP conversion");
    std::map<Code, KanjiReadings> result;
    std::string raw;
    while (std::getline(in, raw)) {
        if (raw.empty() || raw[0] == '#') continue;
        // Comment lines and lines that fail to convert never reach this point with usable tokens.
        std::istringstream tokens(EucToUtf8(cd, raw));
        std::string kanji, jis, token;
        // A line with fewer than two fields has no code and is skipped.
        if (!(tokens >> kanji >> jis)) continue;
        KanjiReadings r;
        int section = 0;  // 0 readings, 1 name readings, 2 radical names
        while (tokens >> token) {
            // Meanings come last in a kanjidic line, so nothing after the first brace is a
            // reading.
            if (token[0] == '{') break;
            if (token == "T1") {
                section = 1;
                continue;
            }
            if (token == "T2") {
                section = 2;
                continue;
            }
            std::u32string t = DecodeUtf8(token);
            if (t.empty() || section == 2) continue;
            Reading reading;
            // A leading dash marks an affix reading, so the kana test looks past it to the next
            // character.
            bool kata = IsKatakana(t[0]) || (t[0] == U'-' && t.size() > 1 && IsKatakana(t[1]));
            bool hira = IsHiragana(t[0]) || (t[0] == U'-' && t.size() > 1 && IsHiragana(t[1]));
            if (!kata && !hira) continue;
            // Readings over 15 mora are dropped because a character record stores its length in 4
            // bits; see CharTableSection.
            if (!KanaToMora(ReadingStem(t), reading) || reading.empty() || reading.size() > 15) continue;
            if (section == 1) r.nanori.push_back(reading);
            else if (kata) r.on.push_back(reading);
            else r.kun.push_back(reading);
        }
        // The JIS field is hexadecimal (for example "3021"), and JisToSjis turns it into the
        // Shift_JIS key that BuildCharTable later looks up.
        result[JisToSjis(static_cast<unsigned>(std::stoul(jis, nullptr, 16)))] = std::move(r);
    }
    iconv_close(cd);
    return result;
}

// Picks the first on reading, else the first kun reading, else the first name reading. When all
// three lists are empty it returns false and leaves out unchanged.
bool ChooseKanjiReading(const KanjiReadings& r, Reading& out) {
    if (!r.on.empty()) out = r.on.front();
    else if (!r.kun.empty()) out = r.kun.front();
    else if (!r.nanori.empty()) out = r.nanori.front();
    else return false;
    return true;
}

// Maps a Shift_JIS code to a dense slot with no gaps between the used parts of rows. Each listed
// lead byte has its own trail range. Leads 0x89 to 0x9F and 0xE0 to 0xE9 take full 189-slot rows.
// For example, 0x8A40 gives 817 + 1 × 189 + 0 = 1006, and 0x889F gives 723.
int CharacterIndex(Code code) {
    unsigned lead = code >> 8, trail = code & 0xFF;
    // Trail 0x7F is never a character; inside full rows its slot stays unused.
    if (trail == 0x7F) return -1;
    struct Range {
        unsigned lead, first, last;
        int base;
    };
    // Each base is the previous base plus the previous range's size. For example, 0x82 spans 0x4C
    // to 0xF1, which is 166 codes, and 189 + 166 = 355. Changing a range shifts every later base
    // and the list written by CharTableSection.
    static const Range ranges[] = {{0x81, 0x40, 0xFC, 0},   {0x82, 0x4C, 0xF1, 189}, {0x83, 0x40, 0xD6, 355},
                                   {0x84, 0x40, 0xBE, 506}, {0x87, 0x40, 0x99, 633}, {0x88, 0x9F, 0xFC, 723},
                                   {0xEA, 0x40, 0xA4, 7054}};
    for (const Range& r : ranges)
        if (lead == r.lead)
            return trail >= r.first && trail <= r.last ? r.base + static_cast<int>(trail - r.first) : -1;
    // Codes outside every listed and full row return -1, so they get no table entry.
    if (trail < 0x40 || trail > 0xFC) return -1;
    if (lead >= 0x89 && lead <= 0x9F) return 817 + static_cast<int>((lead - 0x89) * 189 + trail - 0x40);
    if (lead >= 0xE0 && lead <= 0xE9) return 5164 + static_cast<int>((lead - 0xE0) * 189 + trail - 0x40);
    return -1;
}

namespace {

// One character, or a short sequence, and its reading in katakana.
struct Named {
    const char* text;
    const char* kana;
};

// Readings of signs.  `silent` groups are punctuation, brackets and marks
// that only shape the text around them.
const Named kReadSigns[] = {
    {"〇", "マル"},
    {"☆", "ホシ"},
    {"★", "クロボシ"},
    {"○", "マル"},
    {"●", "クロマル"},
    {"◎", "ニジューマル"},
    {"◇", "ヒシガタ"},
    {"◆", "クロヒシガタ"},
    {"□", "シカク"},
    {"■", "クロシカク"},
    {"△", "サンカク"},
    {"▲", "クロサンカク"},
    {"▽", "ギャクサンカク"},
    {"▼", "クロギャクサンカク"},
    {"◯", "オオマル"},
    {"〆", "シメ"},
    {"♂", "オス"},
    {"♀", "メス"},
    {"＃", "シャープ"},
    {"＆", "アンド"},
    {"＊", "アスタリスク"},
    {"＠", "アットマーク"},
    {"§", "セクション"},
    {"※", "コメジルシ"},
    {"〒", "ユウビン"},
    {"→", "ミギヤジルシ"},
    {"←", "ヒダリヤジルシ"},
    {"↑", "ウエヤジルシ"},
    {"↓", "シタヤジルシ"},
    {"〓", "ゲタ"},
    {"♯", "シャープ"},
    {"♭", "フラット"},
    {"♪", "オンプ"},
    {"†", "ダガー"},
    {"‡", "ダブルダガー"},
    {"¶", "パラグラフ"},
    {"①", "マルイチ"},
    {"②", "マルニ"},
    {"③", "マルサン"},
    {"④", "マルヨン"},
    {"⑤", "マルゴ"},
    {"⑥", "マルロク"},
    {"⑦", "マルナナ"},
    {"⑧", "マルハチ"},
    {"⑨", "マルキュウ"},
    {"⑩", "マルジュウ"},
    {"⑪", "マルジュウイチ"},
    {"⑫", "マルジュウニ"},
    {"⑬", "マルジュウサン"},
    {"⑭", "マルジュウヨン"},
    {"⑮", "マルジュウゴ"},
    {"⑯", "マルジュウロク"},
    {"⑰", "マルジュウナナ"},
    {"⑱", "マルジュウハチ"},
    {"⑲", "マルジュウキュウ"},
    {"⑳", "マルニジュウ"},
    {"Ⅰ", "イチ"},
    {"Ⅱ", "ニ"},
    {"Ⅲ", "サン"},
    {"Ⅳ", "ヨン"},
    {"Ⅴ", "ゴ"},
    {"Ⅵ", "ロク"},
    {"Ⅶ", "ナナ"},
    {"Ⅷ", "ハチ"},
    {"Ⅸ", "キュウ"},
    {"Ⅹ", "ジュウ"},
    {"㍻", "ヘイセイ"},
    {"㍾", "メイジ"},
    {"㍽", "タイショウ"},
    {"㍼", "ショウワ"},
    {"°", "ド"},
    {"′", "フン"},
    {"″", "ビョウ"},
    {"℃", "ド"},
    {"￥", "エン"},
    {"＄", "ドル"},
    {"￠", "セント"},
    {"￡", "ポンド"},
    {"％", "パーセント"},
    {"Å", "オングストローム"},
    {"\u212B", "オングストローム"},
    {"‰", "パーミル"},
    {"㍉", "ミリ"},
    {"㌔", "キロ"},
    {"㌢", "センチ"},
    {"㍍", "メートル"},
    {"㌘", "グラム"},
    {"㌧", "トン"},
    {"㌃", "アール"},
    {"㌶", "ヘクタール"},
    {"㍑", "リットル"},
    {"㍗", "ワット"},
    {"㌍", "カロリー"},
    {"㌦", "ドル"},
    {"㌣", "セント"},
    {"㌫", "パーセント"},
    {"㍊", "ミリバール"},
    {"㌻", "ページ"},
    {"㎜", "ミリメートル"},
    {"㎝", "センチメートル"},
    {"㎞", "キロメートル"},
    {"㎎", "ミリグラム"},
    {"㎏", "キログラム"},
    {"㏄", "シーシー"},
    {"㎡", "ヘイホウメートル"},
    {"№", "ナンバー"},
    {"㏍", "ケーケー"},
    {"℡", "デンワ"},
    {"㊤", "ウエ"},
    {"㊥", "ナカ"},
    {"㊦", "シタ"},
    {"㊧", "ヒダリ"},
    {"㊨", "ミギ"},
    {"㈱", "カブシキガイシャ"},
    {"㈲", "ユウゲンガイシャ"},
    {"㈹", "ダイヒョウ"},
    {"＋", "プラス"},
    {"－", "マイナス"},
    {"±", "プラスマイナス"},
    {"×", "カケル"},
    {"÷", "ワル"},
    {"＝", "イコール"},
    {"≠", "ノットイコール"},
    {"＜", "ショウナリ"},
    {"＞", "ダイナリ"},
    {"≦", "ショウナリイコール"},
    {"≧", "ダイナリイコール"},
    {"∞", "ムゲンダイ"},
    {"∴", "ユエニ"},
    {"∈", "ゾクスル"},
    {"∋", "フクム"},
    {"⊆", "ブブンシュウゴウ"},
    {"⊇", "ブブンシュウゴウ"},
    {"⊂", "シンブブンシュウゴウ"},
    {"⊃", "シンブブンシュウゴウ"},
    {"∪", "ガッペイ"},
    {"∩", "キョウツウブ"},
    {"∧", "カツ"},
    {"∨", "マタワ"},
    {"￢", "ヒテイ"},
    {"⇒", "ナラバ"},
    {"⇔", "ドウチ"},
    {"∀", "スベテノ"},
    {"∃", "ソンザイスル"},
    {"∠", "カク"},
    {"⊥", "スイチョク"},
    {"⌒", "コ"},
    {"∂", "ラウンド"},
    {"∇", "ナブラ"},
    {"≡", "ゴウドウ"},
    {"≒", "ニアリーイコール"},
    {"≪", "ヒジョウニチイサイ"},
    {"≫", "ヒジョウニオオキイ"},
    {"√", "ルート"},
    {"∽", "ソウジ"},
    {"∝", "ヒレイ"},
    {"∵", "ナゼナラバ"},
    {"∫", "インテグラル"},
    {"∬", "ニジュウセキブン"},
    {"∮", "シュウカイセキブン"},
    {"∑", "シグマ"},
    {"∟", "チョッカク"},
    {"⊿", "サンカッケイ"},
    {"♪", "オンプ"},
    {"〄", "ジス"},
    {"♡", "ハート"},
};

// Marks and punctuation with a name. Their records are flagged silent, so the name is stored but
// the mark only shapes the surrounding text.
const Named kSilentSigns[] = {
    {"　", "スペース"},
    {"、", "テン"},
    {"。", "マル"},
    {"，", "カンマ"},
    {"．", "ピリオド"},
    {"・", "ナカテン"},
    {"：", "コロン"},
    {"；", "セミコロン"},
    {"？", "ハテナ"},
    {"！", "ビックリ"},
    {"゛", "ダクテン"},
    {"゜", "ハンダクテン"},
    {"´", "アキュート"},
    {"｀", "グレーブ"},
    {"¨", "ウムラウト"},
    {"＾", "ヤマガタ"},
    {"￣", "オーバーライン"},
    {"＿", "アンダーライン"},
    {"ヽ", "クリカエシ"},
    {"ヾ", "クリカエシ"},
    {"ゝ", "クリカエシ"},
    {"ゞ", "クリカエシ"},
    {"〃", "オナジ"},
    {"仝", "ドウジョウ"},
    {"々", "ノマ"},
    {"―", "ダッシュ"},
    {"‐", "ハイフン"},
    {"／", "スラッシュ"},
    {"＼", "バックスラッシュ"},
    {"～", "カラ"},
    {"∥", "ヘイコウ"},
    {"｜", "タテセン"},
    {"…", "テンテン"},
    {"‥", "テンテン"},
    {"‘", "カッコ"},
    {"’", "カッコトジ"},
    {"“", "カッコ"},
    {"”", "カッコトジ"},
    {"（", "カッコ"},
    {"）", "カッコトジ"},
    {"〔", "カッコ"},
    {"〕", "カッコトジ"},
    {"［", "カッコ"},
    {"］", "カッコトジ"},
    {"｛", "カッコ"},
    {"｝", "カッコトジ"},
    {"〈", "カッコ"},
    {"〉", "カッコトジ"},
    {"《", "カッコ"},
    {"》", "カッコトジ"},
    {"「", "カギカッコ"},
    {"」", "カギカッコトジ"},
    {"『", "カギカッコ"},
    {"』", "カギカッコトジ"},
    {"【", "カッコ"},
    {"】", "カッコトジ"},
    {"〝", "カッコ"},
    {"〟", "カッコトジ"},
    {"＇", "アポストロフィ"},
    {"＂", "インヨウフ"},
};

// Closing brackets: a word before them keeps joined to them.
const char* const kClosingBrackets[] = {"’", "”", "）", "〕", "］", "｝", "〉", "》", "」", "』", "】", "〟"};

// Fullwidth letters A to Z; each name serves both the capital and the small letter.
const char* const kLetterNames[26] = {"エー",   "ビー",       "シー",     "ディー", "イー",  "エフ",   "ジー",
                                      "エイチ", "アイ",       "ジェー",   "ケー",   "エル",  "エム",   "エヌ",
                                      "オー",   "ピー",       "キュー",   "アール", "エス",  "ティー", "ユー",
                                      "ブイ",   "ダブリュー", "エックス", "ワイ",   "ゼット"};
const char* const kDigitNames[10] = {"ゼロ", "イチ", "ニ", "サン", "ヨン", "ゴ", "ロク", "ナナ", "ハチ", "キュウ"};
const char* const kGreekNames[24] = {"アルファ", "ベータ",     "ガンマ",     "デルタ", "イプシロン", "ゼータ",
                                     "イータ",   "シータ",     "イオタ",     "カッパ", "ラムダ",     "ミュー",
                                     "ニュー",   "クサイ",     "オミクロン", "パイ",   "ロー",       "シグマ",
                                     "タウ",     "ユプシロン", "ファイ",     "カイ",   "プサイ",     "オメガ"};
// Cyrillic А..Я in alphabet order (with Ё after Е), read by their sounds.
const char* const kCyrillicSounds[33] = {"ア",       "ブ", "ヴ",       "グ", "ド", "イェ", "ヨ", "ジュ", "ズ",
                                         "イ",       "イ", "ク",       "ル", "ム", "ヌ",   "オ", "プ",   "ル",
                                         "ス",       "ト", "ウ",       "フ", "ハ", "ツ",   "チ", "シャ", "シチャ",
                                         "コウオン", "イ", "ナンオン", "エ", "ユ", "ヤ"};

// Characters written in two places of the code table: the row-13 forms read as the standard ones.
const std::pair<Code, Code> kAliases[] = {{0x8790, 0x81E0}, {0x8791, 0x81DF}, {0x8792, 0x81E7},
                                          {0x8795, 0x81E3}, {0x8796, 0x81DB}, {0x8797, 0x81DA}};

// The two kanji that kanjidic lists without any reading.
const Named kKanjiWithoutReading[] = {{"碵", "セキ"}, {"鬥", "トウ"}};

// Converts a table reading to mora, and throws so that a wrong kana in one of these tables stops
// the build instead of leaving a character unread.
Reading Mora(const char* kana) {
    Reading r;
    if (!KanaToMora(kana, r)) throw std::runtime_error(std::string("table reading not kana: ") + kana);
    return r;
}

}  // namespace

// Collects sign records by UTF-8 text, then visits every code from 0x8140 to 0xEAFC that has an
// index slot. A kanji takes its kanjidic reading. Box drawing characters share one silent record.
// Other characters are looked up by text among the signs, or read as a single kana. Codes matching
// none of these get no record. Aliases are set last, so they replace whatever the loop stored for
// those codes.
CharTable BuildCharTable(SjisEncoder& encoder, const std::map<Code, KanjiReadings>& kanji) {
    CharTable table;
    std::map<std::string, CharRecord> signs;
    // Read signs go in before silent ones, so a text present in both tables would end up silent.
    for (const Named& n : kReadSigns) signs[n.text] = CharRecord{Mora(n.kana), false, 0, 0};
    for (const Named& n : kSilentSigns) signs[n.text] = CharRecord{Mora(n.kana), true, 0, 0};
    // This must follow the two loops above: those assignments replace whole records and would
    // reset the attribute to 0.
    for (const char* c : kClosingBrackets) signs[c].attribute = 1;
    signs["ー"] = CharRecord{Reading{kMoraLong}, true, 0, 0};  // the long mark reads as a long vowel
    for (int i = 0; i < 26; ++i) {
        std::u32string upper(1, U'Ａ' + i), lower(1, U'ａ' + i);
        // Capital and small letters get the same record, such as エー for both Ａ and ａ.
        signs[EncodeUtf8(upper)] = signs[EncodeUtf8(lower)] = CharRecord{Mora(kLetterNames[i]), false, 0, 0};
    }
    for (int i = 0; i < 10; ++i) signs[EncodeUtf8(std::u32string(1, U'０' + i))] = CharRecord{Mora(kDigitNames[i])};
    for (int i = 0; i < 24; ++i) {
        // Greek capitals skip U+03A2 (final sigma's slot).
        char32_t upper = U'Α' + i + (i >= 17 ? 1 : 0), lower = U'α' + i + (i >= 17 ? 1 : 0);
        // Index 17 is sigma, so the capital is U+0391 + 18 = U+03A3 Σ and the small letter is
        // U+03C3 σ, which passes over ς.
        signs[EncodeUtf8(std::u32string(1, upper))] = signs[EncodeUtf8(std::u32string(1, lower))] =
            CharRecord{Mora(kGreekNames[i])};
    }
    // The two strings must list the same 33 letters in the order of kCyrillicSounds.
    const std::u32string cyrillicUpper = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    const std::u32string cyrillicLower = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    for (int i = 0; i < 33; ++i) {
        signs[EncodeUtf8(cyrillicUpper.substr(i, 1))] = signs[EncodeUtf8(cyrillicLower.substr(i, 1))] =
            CharRecord{Mora(kCyrillicSounds[i])};
    }

    // Readings for kanji that kanjidic lists without one, used only when the kanji encodes to a
    // single code.
    std::map<Code, Reading> fallback;
    for (const Named& n : kKanjiWithoutReading) {
        CodeString c;
        if (encoder.Encode(n.text, c) && c.size() == 1) fallback[c[0]] = Mora(n.kana);
    }
    // Lead 0xEA is the last row that CharacterIndex numbers, and 0x40 to 0xFC covers every trail
    // it accepts.
    for (unsigned lead = 0x81; lead <= 0xEA; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            auto code = static_cast<Code>(lead << 8 | trail);
            if (CharacterIndex(code) < 0) continue;
            CharRecord record;
            // From 0x889F on, every indexed code is treated as a kanji, so this branch never looks
            // at the sign tables.
            if (code >= 0x889F) {
                auto it = kanji.find(code);
                bool known = it != kanji.end() && ChooseKanjiReading(it->second, record.reading);
                if (!known && fallback.count(code)) {
                    record.reading = fallback[code];
                    known = true;
                }
                if (!known) continue;
                // The attribute is the accent of a character read by itself: a
                // kanji's reading alone is accented on its first mora (カ'ン, ア'イ).
                record.attribute = 1;
                ++table.kanjiWithReading;
                table.records[code] = record;
                continue;
            }
            // 0x849F to 0x84BE all share one silent record with the reading ケイセン.
            if (code >= 0x849F && code <= 0x84BE) {  // box drawing
                table.records[code] = CharRecord{Mora("ケイセン"), true, 0, 0};
                continue;
            }
            // Codes the encoder cannot decode stay without a record.
            std::string text = encoder.Decode(code);
            if (text.empty()) continue;
            auto sign = signs.find(text);
            if (sign != signs.end()) {
                table.records[code] = sign->second;
                continue;
            }
            std::u32string c = DecodeUtf8(text);
            // A kana character with no sign entry reads as itself, for example あ as the mora ア.
            if (c.size() == 1 && (IsHiragana(c[0]) || IsKatakana(c[0])) && KanaToMora(text, record.reading) &&
                !record.reading.empty())
                table.records[code] = record;
        }
    }
    // An alias has an empty reading, is not silent, has attribute 0, and points at the standard
    // code.
    for (auto [variant, standard] : kAliases) table.records[variant] = CharRecord{{}, false, 0, standard};
    return table;
}

// Serializes the table as: index width, record count, the nine row bases, index slot count, the
// packed index, the offset of each record, the pool size, and the pool. Every U16 and U32 goes
// through ByteWriter in this order, and reading the section depends on that order.
Bytes CharTableSection(const CharTable& table) {
    // Records with equal contents are stored once.
    std::map<Bytes, std::uint16_t> recordNumbers;
    std::vector<Bytes> records;
    // Slots without a record keep -1; they are written as the all-ones value.
    std::vector<int> entryOf(kCharacterIndexCount, -1);
    for (const auto& [code, rec] : table.records) {
        int index = CharacterIndex(code);
        if (index < 0) continue;
        Bytes bytes;
        // An alias record is 3 bytes: attribute 0 gives a length nibble of 0, which a reading
        // record never has, and the two bytes that follow are the standard code, high byte first
        // (for example 00 81 E0).
        if (rec.aliasOf) {
            bytes = {static_cast<std::uint8_t>(rec.attribute << 4), static_cast<std::uint8_t>(rec.aliasOf >> 8),
                     static_cast<std::uint8_t>(rec.aliasOf & 0xFF)};
        } else {
            // The length counts the bytes after byte 0, the silent-sign marker included.
            std::size_t length = rec.reading.size() + (rec.silent ? 1 : 0);
            // Records with no reading are dropped here, so every stored reading record has a
            // length nibble of at least 1.
            if (rec.reading.empty() || length > 15) continue;
            bytes.push_back(static_cast<std::uint8_t>(rec.attribute << 4 | length));
            if (rec.silent) bytes.push_back(0);
            bytes.insert(bytes.end(), rec.reading.begin(), rec.reading.end());
        }
        // The record number is the first index of an equal byte sequence. For example, every kanji
        // read カ'ン shares the record 0x12 followed by its two mora.
        auto [it, added] = recordNumbers.emplace(bytes, static_cast<std::uint16_t>(records.size()));
        if (added) records.push_back(bytes);
        entryOf[static_cast<std::size_t>(index)] = it->second;
    }
    const auto recordCount = static_cast<unsigned>(records.size());
    // Width is the fewest bits with 2^width greater than the record count. For example, 300
    // records give width 9, and the value 511 means no record. With no records the width is still
    // 1.
    unsigned width = 1;
    while ((1u << width) <= recordCount) ++width;  // all ones (>= record count) means no record
    const unsigned none = (1u << width) - 1;

    ByteWriter w;
    w.U16(width);
    w.U16(recordCount);
    // These must match the bases inside CharacterIndex.
    for (int base : {0, 189, 355, 506, 633, 723, 817, 5164, 7054}) w.U16(static_cast<unsigned>(base));
    w.U32(kCharacterIndexCount);
    // Each slot takes width bits, most significant bit first, starting at bit 0x80 of the first
    // byte. For example, entry 5 at width 9 is written as 000000101.
    Bytes packed((kCharacterIndexCount * width + 7) / 8, 0);
    std::size_t bit = 0;
    for (int entry : entryOf) {
        unsigned value = entry < 0 ? none : static_cast<unsigned>(entry);
        for (int b = static_cast<int>(width) - 1; b >= 0; --b, ++bit)
            if (value >> b & 1) packed[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    // The header before the index has an even size, so this padding keeps the offsets that follow
    // on even byte positions.
    if (packed.size() % 2) packed.push_back(0);
    w.Append(packed);
    Bytes pool;
    for (const Bytes& r : records) {
        // Offsets are 16-bit, so a record must begin at pool offset 0xFFFF or lower; only the last
        // record may run past that.
        if (pool.size() > 0xFFFF) throw std::runtime_error("character record pool too large");
        w.U16(static_cast<unsigned>(pool.size()));
        pool.insert(pool.end(), r.begin(), r.end());
    }
    // Record sizes are not stored: a reader takes the length from the low nibble of the first byte
    // (3 bytes in total for an alias).
    w.U32(static_cast<std::uint32_t>(pool.size()));
    w.Append(pool);
    return std::move(w.Data());
}

}  // namespace dicbuild
