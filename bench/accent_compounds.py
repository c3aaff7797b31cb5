#!/usr/bin/env python3
"""Accent of two-noun compounds: our symbol string against Open JTalk's.

  bench/accent_compounds.py [--corpus FILE] [--compounds N] [--out FILE]

The N (500) most frequent compounds of exactly two common nouns in the
development corpus (bench/eval/dev_corpus.sh) as MeCab with UniDic cuts it
(ファイル+システム: no noun, prefix or suffix before or after the pair), written
in kana and kanji only. Each compound alone is read by the library
(build/bin/sym_lines) and by Open JTalk (the shared accent.py's labels; needs
open-jtalk, open-jtalk-mecab-naist-jdic and the voice tohoku-f01-neutral). They
agree when both make the same number of accent phrases with the same nucleus
in each, e.g. ファイルシステム: ours ﾌｧｲﾙｼ'ｽ>ﾃﾑ. (4), Open JTalk 4: agree.

Prints the agreement and the disagreement classes, the nucleus written
relative to the two nouns (N1 3 morae, N2 3 morae: "N2.1" is the first mora
of the second noun), with N2's compound-accent class from UniDic (aConType);
writes every disagreement to --out (build/eval/accent_compounds.tsv). Open
JTalk's labels are kept in build/eval/accent_compounds.ojtlab.
"""
import argparse, collections, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accent_words  # noqa: E402  (the development corpus)
import symbol_string as ss  # noqa: E402
import unidic_corpus as uc  # noqa: E402
import openjtalk_words as ojt  # noqa: E402

NOUNISH = {'名詞', '代名詞', '接頭辞', '接尾辞'}


def count_compounds(corpus):
    """Counter{(N1 surface, N2 surface): count} and {pair: (N1 pron, N2 pron, N2 aConType)}."""
    counts, info = collections.Counter(), {}
    for sentence in uc.tokens(corpus):
        for i in range(len(sentence) - 1):
            a, b = sentence[i], sentence[i + 1]
            if not (a.pos1 == b.pos1 == '名詞' and a.pos2 == b.pos2 == '普通名詞'): continue
            if i > 0 and sentence[i - 1].pos1 in NOUNISH: continue
            if i + 2 < len(sentence) and sentence[i + 2].pos1 in NOUNISH: continue
            if not (accent_words.JAPANESE.match(a.surface) and accent_words.JAPANESE.match(b.surface)): continue
            counts[(a.surface, b.surface)] += 1
            info.setdefault((a.surface, b.surface), (a.pron, b.pron, b.a_con_type))
    return counts, info


def on_special_mora(phrase):
    """Whether the nucleus of an Open JTalk phrase is on a mora that cannot carry
    one (ン, ッ, a long vowel), where ours puts it on the mora before:
    ユーザー名 yu-u-za-a'-me-e against ours ﾕｰｻﾞ'ｰﾒｰ."""
    morae, k = phrase
    if not 1 < k <= len(morae): return False
    m, before = morae[k - 1], morae[k - 2]
    return m in (['N'], ['cl']) or (len(m) == 1 and m[0] in 'aiueo' and before[-1] == m[0])


def where(nucleus, m1):
    """A nucleus relative to the nouns: 0 -> 'flat', 2 with N1 of 3 -> 'N1.2', 5 -> 'N2.2'."""
    if nucleus == 0: return 'flat'
    return f'N1.{nucleus}' if nucleus <= m1 else f'N2.{nucleus - m1}'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--corpus')
    ap.add_argument('--compounds', type=int, default=500)
    ap.add_argument('--out', default=os.path.join(ss.ROOT, 'build', 'eval', 'accent_compounds.tsv'))
    args = ap.parse_args()
    corpus = args.corpus or accent_words.development_corpus()
    counts, info = uc.cached(corpus, 'noun-pairs', count_compounds)
    pairs = [p for p, _ in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:args.compounds]]
    words = [a + b for a, b in pairs]
    syms = ss.symbols(words)
    peer = ojt.phrases(words, os.path.splitext(args.out)[0] + '.ojtlab')
    classes, examples, rows = collections.Counter(), collections.defaultdict(list), []
    agree = same_reading = moved = 0
    for (n1, n2), word in zip(pairs, words):
        pron1, pron2, con = info[(n1, n2)]
        m1, m2 = len(ss.kana_morae(pron1)), len(ss.kana_morae(pron2))
        # A nucleus on the last mora sounds flat in a compound alone, and Open
        # JTalk writes flat that way (openjtalk_words.parse): both count as 0.
        ours = [(len(m), 0 if k == len(m) else k) for m, k in ss.phrases(syms.get(word, ''))]
        theirs_ph = peer[word]
        theirs = [(len(m), k) for m, k in theirs_ph]
        ours_reading = ss.sym_reading(syms.get(word, ''))
        theirs_reading = ojt.reading(theirs_ph)
        same = ours_reading == theirs_reading
        same_reading += same
        if [k for _, k in ours] == [k for _, k in theirs]:
            agree += 1
            continue
        if len(ours) == len(theirs) == 1 and on_special_mora(theirs_ph[0]) and ours[0][1] == theirs[0][1] - 1:
            moved += 1
        if len(ours) != len(theirs):
            cls = f'phrases: Open JTalk {len(theirs)}, ours {len(ours)}'
        else:
            desc = lambda ph: ' '.join(where(k, m1) for _, k in ph)
            cls = f'N2 {m2} morae {con or "-"}: Open JTalk {desc(theirs)}, ours {desc(ours)}'
        if not same: cls += ' (readings differ)'
        if len(ours) == len(theirs) == 1 and on_special_mora(theirs_ph[0]): cls += ' (Open JTalk: nucleus on ー ン ッ)'
        classes[cls] += 1
        sym_ojt = ojt.written(theirs_ph)
        examples[cls].append(f"{n1}+{n2} {syms.get(word, '')} OJT {sym_ojt}")
        rows.append('\t'.join([word, n1, n2, str(counts[(n1, n2)]), con, syms.get(word, ''), sym_ojt, cls]))
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('# compound\tN1\tN2\tcount\tN2 aConType\tsymbol string\tOpen JTalk (phonemes, nucleus)\tclass\n')
        f.write('\n'.join(rows) + '\n')
    total = len(pairs)
    one = sum(1 for w in words if len(peer[w]) == 1)
    print(f'compounds {total}  accent nucleus agrees with Open JTalk {100 * agree / total:.2f}%  '
          f'same reading {100 * same_reading / total:.2f}%')
    print(f'  counting Open JTalk\'s nucleus on a special mora (ー ン ッ) as on the mora before it: '
          f'{100 * (agree + moved) / total:.2f}%;  Open JTalk makes one accent phrase of {one}')
    print(f'disagreements ({total - agree}) by class, with examples; all in {args.out}:')
    for cls, n in classes.most_common(30):
        print(f'  {n:4d}  {cls}:  ' + ' | '.join(examples[cls][:3]))


if __name__ == '__main__':
    main()
