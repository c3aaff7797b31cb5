#!/usr/bin/env python3
"""Accent of single words: the symbol string of each word alone against UniDic.

  bench/accent_words.py [--corpus FILE] [--words N] [--out FILE]

The N (5000) content words that occur most often in the development corpus
(bench/eval/dev_corpus.sh), as MeCab with UniDic analyses it, that have an
accent type in UniDic: nouns (not numerals), pronouns, verbs, adjectives,
adjectival nouns, adverbs, adnominals and interjections, written in kana and
kanji only. A word is its dictionary form as written (開い counts as 開く);
when one spelling belongs to several words (方 ホー/カタ) it stands for the
most frequent, the one a reader alone would choose.

Each word alone goes through the library (build/bin/sym_lines, as `pelorin
sym`); it agrees when its symbol string is one accent phrase whose nucleus is
UniDic's first accent type, e.g. 開く (UniDic 2): ﾋﾗ'ｸ. agrees, ﾋﾗｸ. does not.
A nucleus on the last mora is never written (次 ツギ' alone is ﾂｷﾞ., as flat
as 水 ミズ): for a noun, pronoun or adjectival noun of that type the word is
read once more with が after it, and agrees when it is ﾂｷﾞ'ｶﾞ. there and
unaccented alone. The strict figure, which counts every such word as wrong,
is printed too.
Prints the agreement, the share with the reading of UniDic, the disagreement
classes (and with --openjtalk, Open JTalk's agreement on the same words), and writes every disagreement to --out (build/eval/accent_words.tsv):
word, part of speech, count, UniDic reading and types, our symbol string,
class.
"""
import argparse, collections, os, re, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import symbol_string as ss  # noqa: E402
import unidic_corpus as uc  # noqa: E402
import openjtalk_words as ojt  # noqa: E402

CONTENT = {'名詞', '代名詞', '動詞', '形容詞', '形状詞', '副詞', '連体詞', '感動詞'}
NOT_CONTENT_POS2 = {'数詞', '助動詞語幹'}
JAPANESE = re.compile(r'^[\u3041-\u309f\u30a1-\u30ff\u4e00-\u9fff々〆ヵヶ]+$')


def development_corpus():
    here = os.path.dirname(os.path.abspath(__file__))
    return subprocess.run([os.path.join(here, 'eval', 'dev_corpus.sh')], check=True, capture_output=True,
                          text=True).stdout.strip()


def count_words(corpus):
    """{spelling: Counter{(pos1, pron_base, a_type): count}} of the content words."""
    words = collections.defaultdict(collections.Counter)
    for sentence in uc.tokens(corpus):
        for t in sentence:
            if t.pos1 not in CONTENT or t.pos2 in NOT_CONTENT_POS2: continue
            if not t.accent_types() or not JAPANESE.match(t.orth_base): continue
            words[t.orth_base][(t.pos1, t.pron_base, t.a_type)] += 1
    return words


def classify(expected, types, pos, ref_ph, ph, reading):
    """'' when a word's phrases [(morae, nucleus)] and reading agree with
    UniDic, else the class of the disagreement."""
    if not ph: return 'no symbol string'
    if reading != ref_ph: return 'reading differs'
    if len(ph) > 1: return f'{pos}: split into {len(ph)} accent phrases'
    got = ph[0][1]
    if got == expected: return ''
    also = ' (another UniDic type)' if got in types else ''
    return f'{pos}: UniDic {expected}, ours {got}{also}'


# Parts of speech whose final nucleus shows before a particle.
SHOWN_BEFORE_GA = {'名詞', '代名詞', '形状詞'}


def final_nucleus_shown(morae, ph_ga):
    """Whether the word read with が after it ([(morae, nucleus)]) is one accent
    phrase with the nucleus on the word's last mora: 次が ﾂｷﾞ'ｶﾞ."""
    return len(ph_ga) == 1 and len(ph_ga[0][0]) == morae + 1 and ph_ga[0][1] == morae


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--corpus')
    ap.add_argument('--words', type=int, default=5000)
    ap.add_argument('--out', default=os.path.join(ss.ROOT, 'build', 'eval', 'accent_words.tsv'))
    ap.add_argument('--openjtalk', action='store_true', help="also score Open JTalk's reading of the words")
    args = ap.parse_args()
    corpus = args.corpus or development_corpus()
    counts = uc.cached(corpus, "content-words", count_words)
    ranked = sorted(counts.items(), key=lambda kv: (-sum(kv[1].values()), kv[0]))[:args.words]
    syms = ss.symbols([w for w, _ in ranked] + [w + 'が' for w, _ in ranked])
    classes = collections.Counter()
    examples = collections.defaultdict(list)
    rows = []
    agree = strict = same_reading = peer_agree = ours_flat = 0
    peer = None
    if args.openjtalk:
        peer = ojt.phrases([w for w, _ in ranked], os.path.splitext(args.out)[0] + '.ojtlab', batched=True)
    for word, senses in ranked:
        (pos, pron, a_type), n = senses.most_common(1)[0]
        types = [int(t) for t in a_type.split(',') if t.strip().isdigit()]
        sym = syms.get(word, '')
        ref_ph = ss.kana_reading(pron)
        cls = classify(types[0], types, pos, ref_ph, ss.phrases(sym), ss.sym_reading(sym))
        strict += not cls
        morae = len(ss.kana_morae(pron))
        if cls and types[0] == morae and pos in SHOWN_BEFORE_GA:
            # Unwritten alone: the final nucleus must show before が.
            if not classify(0, types, pos, ref_ph, ss.phrases(sym), ss.sym_reading(sym)):
                ga = syms.get(word + 'が', '')
                cls = '' if final_nucleus_shown(morae, ss.phrases(ga)) else f'{pos}: UniDic {morae} (last mora), ours flat: {ga}'
        if peer is not None:
            # Open JTalk cannot tell flat from a nucleus on the last mora; both
            # sides are compared that way for the figures beside each other.
            flat = 0 if types[0] == len(ss.kana_morae(pron)) else types[0]
            theirs = peer[word]
            peer_agree += not classify(flat, types, pos, ref_ph, theirs, ojt.reading(theirs))
            ours = [(m, 0 if k == len(m) else k) for m, k in ss.phrases(sym)]
            ours_flat += not classify(flat, types, pos, ref_ph, ours, ss.sym_reading(sym))
        same_reading += cls != 'reading differs'
        if not cls:
            agree += 1
            continue
        classes[cls] += 1
        examples[cls].append(f'{word} {pron} {sym}')
        rows.append('\t'.join([word, pos, str(sum(senses.values())), pron, a_type, sym, cls]))
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('# word\tpart of speech\tcount\tUniDic reading\tUniDic accent types\tsymbol string\tclass\n')
        f.write('\n'.join(rows) + '\n')
    total = len(ranked)
    print(f'words {total}  accent agrees with UniDic {100 * agree / total:.2f}%  '
          f'same reading {100 * same_reading / total:.2f}%  '
          f'agreement among same reading {100 * agree / max(same_reading, 1):.2f}%')
    print(f'strict (a nucleus on the last mora, never written, counted wrong) {100 * strict / total:.2f}%')
    if peer is not None:
        print(f'a nucleus on the last mora counted as flat (Open JTalk cannot tell them apart): '
              f'ours {100 * ours_flat / total:.2f}%, Open JTalk {100 * peer_agree / total:.2f}% '
              f'(batched, see openjtalk_words.py)')
    print(f'disagreements ({total - agree}) by class, with examples; all in {args.out}:')
    for cls, n in classes.most_common(25):
        print(f'  {n:5d}  {cls}:  ' + ' | '.join(examples[cls][:4]))


if __name__ == '__main__':
    main()
