#include "script.h"

namespace pelorin::voicebuild {
namespace {

// Morae that Open JTalk says as written, in full-width katakana.
const char* const kMorae[] = {
    "カ",   "キ",   "ク",   "ケ",   "コ",   "ガ",   "ギ",   "グ",   "ゲ",   "ゴ",   "キャ", "キュ", "キョ", "ギャ",
    "ギュ", "ギョ", "サ",   "シ",   "ス",   "セ",   "ソ",   "ザ",   "ジ",   "ズ",   "ゼ",   "ゾ",   "シャ", "シュ",
    "シェ", "ショ", "ジャ", "ジュ", "ジェ", "ジョ", "スィ", "ズィ", "タ",   "チ",   "ツ",   "テ",   "ト",   "ダ",
    "デ",   "ド",   "チャ", "チュ", "チェ", "チョ", "ツァ", "ツィ", "ツェ", "ツォ", "ティ", "トゥ", "テュ", "ディ",
    "ドゥ", "デュ", "ナ",   "ニ",   "ヌ",   "ネ",   "ノ",   "ニャ", "ニュ", "ニョ", "ハ",   "ヒ",   "フ",   "ヘ",
    "ホ",   "ヒャ", "ヒュ", "ヒェ", "ヒョ", "ファ", "フィ", "フェ", "フォ", "バ",   "ビ",   "ブ",   "ベ",   "ボ",
    "ビャ", "ビュ", "ビョ", "パ",   "ピ",   "プ",   "ペ",   "ポ",   "ピャ", "ピュ", "ピョ", "マ",   "ミ",   "ム",
    "メ",   "モ",   "ミャ", "ミュ", "ミョ", "ヤ",   "ユ",   "ヨ",   "ラ",   "リ",   "ル",   "レ",   "ロ",   "リャ",
    "リュ", "リョ", "ワ",   "ウィ", "ウェ", "ウォ", "イェ", "ヴァ", "ヴィ", "ヴ",   "ヴェ", "ヴォ",
};
// Morae with a glide that Open JTalk says as two ("k u a").
const char* const kGlideMorae[] = {"クァ", "クィ", "クェ", "クォ", "グァ", "フュ"};
const char* const kVowels[] = {"ア", "イ", "ウ", "エ", "オ"};
// The same vowels in hiragana: a hiragana vowel before a katakana mora keeps
// MeCab from reading the pair as one word ("アニャ" would become "a n i y a").
const char* const kLeftVowels[] = {"あ", "い", "う", "え", "お", "あん"};
// Vowels and ﾝ after a mora: the vowel-to-vowel pairs.
const char* const kFollowers[] = {"ア", "イ", "ウ", "エ", "オ", "ン"};
// One mora of each consonant row, for ｯ before it.
const char* const kAfterGeminate[] = {"パ", "タ", "カ", "サ", "シャ", "ハ", "ツ", "チ", "ファ", "キャ", "ピュ", "ティ",
                                      "バ", "ダ", "ガ", "ザ", "ジャ", "マ", "ナ", "ラ", "ヤ",   "ワ",   "ヴァ"};
// Morae whose vowel Open JTalk devoices between voiceless consonants.
const char* const kDevoiceable[] = {"キ", "ク", "シ", "ス", "チ", "ツ", "ヒ", "フ", "ピ", "プ", "シュ"};
const char* const kVoicelessNext[] = {"タ", "カ", "ト", "ツ", "セ"};
// Words that Open JTalk devoices, for each devoiceable mora.
const char* const kDevoicedWords[] = {
    "きかい",     "きせつ",   "くさ",     "くつした", "したく",     "しき",       "すき",       "すこし",
    "ちかく",     "ちかてつ", "つくえ",   "つかう",   "ひと",       "ひこうき",   "ふた",       "ふく",
    "ピクニック", "ぴかぴか", "ぷかぷか", "プカプカ", "しゅくだい", "しゅっせき", "しゅうかん", "シュトレン",
};

// Natural sentences for the duration and pitch models: statements and
// questions, short and long phrases, accents at every position.
const char* const kSentences[] = {
    "今日はとてもいい天気ですね。",
    "駅までの道を教えてください。",
    "この資料を明日までに確認しておきます。",
    "新しい図書館は川の向こう側に建てられました。",
    "あなたの意見をもう少し詳しく聞かせてもらえますか？",
    "会議は午後三時から始まる予定です。",
    "雨が降りそうなので、傘を持って出かけましょう。",
    "私たちは毎朝七時に起きて、公園を散歩します。",
    "その問題については、もう一度話し合う必要があります。",
    "電車が遅れているので、少し待っていてください。",
    "本当にそれで大丈夫ですか？",
    "冷たい飲み物と温かい飲み物、どちらがいいですか？",
    "昨日の夜は、遅くまで友達と話していました。",
    "窓を開けると、涼しい風が入ってきます。",
    "この道をまっすぐ進むと、右手に郵便局が見えます。",
    "彼女は毎週土曜日にピアノを習っています。",
    "わからないことがあれば、いつでも聞いてください。",
    "北海道の冬はとても寒くて、雪がたくさん降ります。",
    "明日の天気はどうなるでしょうか？",
    "お忙しいところ、ありがとうございました。",
    "ファイルを保存してから、画面を閉じてください。",
    "次の駅で降りて、バスに乗り換えます。",
    "子供たちは庭で元気に遊んでいます。",
    "この料理には、たまねぎとにんじんを使います。",
    "静かな部屋で本を読むのが好きです。",
    "新しいパソコンの使い方を覚えるのは大変でした。",
    "申し込みの締め切りは来週の金曜日です。",
    "どうして昨日は来なかったのですか？",
    "山の上から見る景色は、本当にきれいでした。",
    "お客様にお茶をお出ししてください。",
    "夏休みには家族で海へ行くつもりです。",
    "この機械は、ボタンを押すだけで動きます。",
    "先生の説明はとてもわかりやすかったです。",
    "すみません、もう一度言っていただけますか？",
    "図書館で借りた本を、今日返しに行きます。",
    "東京から大阪まで、新幹線で二時間半かかります。",
    "今年の春は、桜が早く咲きました。",
    "メールの返事が遅くなって、申し訳ありません。",
    "駐車場は建物の裏側にあります。",
    "その映画はもう見ましたか？",
    "小さな猫が、日当たりのいい窓辺で眠っています。",
    "来月から新しい仕事を始めることになりました。",
    "この薬は、食事のあとに飲んでください。",
    "週末は天気がよければ、山に登る予定です。",
    "いろいろお世話になりました。",
};

}  // namespace

std::vector<ScriptLine> RecordingScript() {
    std::vector<ScriptLine> lines;
    std::vector<std::string> items;
    auto flush = [&](bool glides) {
        // Eight items to a sentence, each its own breath group.
        for (std::size_t i = 0; i < items.size(); i += 8) {
            std::string text;
            for (std::size_t j = i; j < items.size() && j < i + 8; ++j) text += (j > i ? "、" : "") + items[j];
            lines.push_back(ScriptLine{text + "。", glides});
        }
        items.clear();
    };

    // Every mora opening a group, then after each vowel and ﾝ and before
    // each vowel and ﾝ (vowel-to-consonant, consonant-vowel in later
    // position, vowel-to-vowel, vowel-to-pause).
    int turn = 0;
    for (const char* m : kMorae) {
        items.push_back(std::string(m) + kFollowers[turn % 6]);
        items.push_back(m);
        for (int v = 0; v < 6; ++v) items.push_back(kLeftVowels[v] + std::string(m) + kFollowers[(turn + v) % 6]);
        ++turn;
    }
    flush(false);
    for (const char* m : kGlideMorae) {
        items.push_back(m);
        for (int v = 0; v < 6; ++v) items.push_back(kLeftVowels[v] + std::string(m) + kFollowers[v]);
    }
    flush(true);

    // Vowels and ﾝ in pairs, and vowels opening a group; long vowels.
    for (const char* a : kVowels) {
        items.push_back(a);
        for (const char* b : kFollowers) items.push_back(std::string(a) + b + "カ");
        for (const char* b : kFollowers) items.push_back(std::string("カ") + a + b);
        items.push_back(std::string("カ") + a + "ー");
        items.push_back(std::string(a) + "ー");
    }
    for (const char* b : kFollowers) items.push_back(std::string("アン") + b);
    // ﾝ opening a group, ﾝ before ｯ, and ﾍ that is not read as the particle.
    for (const char* b : {"ン", "んア", "んカ", "アンッ", "アンッタ", "ヘヤ", "ヘタ", "ヘイ"}) items.push_back(b);
    flush(false);

    // ｯ before every consonant class, after each vowel.
    int v = 0;
    for (const char* m : kAfterGeminate) {
        items.push_back(std::string(kVowels[v % 5]) + "ッ" + m);
        items.push_back(std::string("カ") + kVowels[(v + 2) % 5] + "ッ" + m + "ア");
        ++v;
    }
    flush(false);

    // Devoiced morae, opening a group and later.
    for (const char* m : kDevoiceable)
        for (const char* next : kVoicelessNext) {
            items.push_back(std::string(m) + next);
            items.push_back(std::string("ア") + m + next + "ア");
        }
    // Words whose devoiced mora opens the group, and the same after "その".
    for (const char* w : kDevoicedWords) {
        items.push_back(w);
        items.push_back(std::string("その") + w);
    }
    flush(false);

    for (const char* s : kSentences) lines.push_back(ScriptLine{s, false, 0, true});
    // The natural sentences again, a major third higher and lower: units for
    // the pitch levels and accents away from the voice's own range.
    for (int shift : {4, -4})
        for (const char* s : kSentences) lines.push_back(ScriptLine{s, false, shift});
    return lines;
}

}  // namespace pelorin::voicebuild
