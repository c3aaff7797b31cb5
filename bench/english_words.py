#!/usr/bin/env python3
"""English words in Japanese text: the reading of each word of
bench/eval/english_words.tsv alone against the readings written there.

  bench/english_words.py [--list FILE] [--out FILE]

A word is right when the phonemes of its symbol string (build/bin/sym_lines,
as `pelorin sym`) are those of one of its readings, long vowels and ei/ou
compared as the shared scorer does (ウィンドウズ = ウィンドーズ), accents and
phrase marks ignored: file -> ﾌｧ'ｲﾙ. is right for ファイル.
Prints the share right, overall and by kind (and with --openjtalk, Open
JTalk's share on the same words), and writes the wrong ones to
--out (build/eval/english_words.tsv) with our reading in katakana.
"""
import argparse, collections, os, sys, unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import symbol_string as ss  # noqa: E402
import openjtalk_words as ojt  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def load(path):
    """[(word, [readings], kind)] of the list."""
    rows = []
    for n, line in enumerate(open(path, encoding='utf-8'), 1):
        if line.startswith('#') or not line.strip(): continue
        fields = line.rstrip('\n').split('\t')
        if len(fields) != 3: sys.exit(f'{path}:{n}: expected word<TAB>readings<TAB>kind')
        rows.append((fields[0], fields[1].split('|'), fields[2]))
    return rows


def katakana(sym):
    """Our reading in katakana, for the report: ﾌｧ'ｲﾙ. -> ファイル."""
    return '・'.join(unicodedata.normalize('NFKC', ''.join(m)) for m, _ in ss.phrases(sym))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--list', default=os.path.join(HERE, 'eval', 'english_words.tsv'))
    ap.add_argument('--out', default=os.path.join(ss.ROOT, 'build', 'eval', 'english_words.tsv'))
    ap.add_argument('--openjtalk', action='store_true', help="also score Open JTalk's reading of the words")
    args = ap.parse_args()
    rows = load(args.list)
    syms = ss.symbols([w for w, _, _ in rows])
    peer = ojt.phrases([w for w, _, _ in rows], os.path.splitext(args.out)[0] + '.ojtlab') if args.openjtalk else None
    right, total, peer_right = collections.Counter(), collections.Counter(), collections.Counter()
    wrong = []
    for word, readings, kind in rows:
        sym = syms.get(word, '')
        expected = [ss.kana_reading(r) for r in readings]
        ok = ss.sym_reading(sym) in expected
        if peer is not None: peer_right[kind] += ojt.reading(peer[word]) in expected
        total[kind] += 1
        right[kind] += ok
        if not ok: wrong.append((kind, word, '|'.join(readings), katakana(sym), sym))
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('# kind\tword\texpected\tours (katakana, ・ between accent phrases)\tsymbol string\n')
        for row in wrong: f.write('\t'.join(row) + '\n')
    n, r = sum(total.values()), sum(right.values())
    print(f'words {n}  right {100 * r / n:.2f}%  ' +
          '  '.join(f'{k} {right[k]}/{total[k]}' for k in sorted(total, key=lambda k: -total[k])))
    if peer is not None:
        print(f'Open JTalk on the same words: right {100 * sum(peer_right.values()) / n:.2f}%  ' +
              '  '.join(f'{k} {peer_right[k]}/{total[k]}' for k in sorted(total, key=lambda k: -total[k])))
    print(f'wrong ({n - r}); all in {args.out}:')
    for kind, word, expected, ours, _ in wrong:
        print(f'  {kind:8s} {word:16s} {expected:24s} ours {ours}')


if __name__ == '__main__':
    main()
