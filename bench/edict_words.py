#!/usr/bin/env python3
"""Everyday compounds that UniDic has not as one entry, read alone.

  bench/edict_words.py [--data DIR] [--out FILE]

The nouns of EDICT (Debian `edict`, /usr/share/edict/edict) marked as common
words "(P)" whose written form is no entry of UniDic's lexicon
(/usr/share/mecab/dic/unidic/lex_3_1.csv): UniDic cuts them in parts (お父さん,
日本人, 誕生日), so the analysis must put the right reading of each part
together.  Each is read alone by build/bin/sym_lines and compared with EDICT's
kana as the shared scorer compares phonemes (long vowels written out, ei and
ou as long e and o, the nasal g as g).  Prints the share read right and writes
the wrong ones (word, EDICT's reading, our symbol string) to --out
(build/eval/edict_words.tsv).  Written forms with digits are left out.
"""
import argparse, os, re, subprocess, sys, unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EVAL = os.environ.get('PELORIN_EVAL', os.path.join(ROOT, '..', 'shared', 'eval', 'reading'))
sys.path.insert(0, EVAL)
from kana import phonemes  # noqa: E402  (the shared evaluation's kana-to-phoneme reader)
from score import norm  # noqa: E402  (its scorer's comparison: ei and ou as long e and o)


def words():
    unidic = set()
    with open('/usr/share/mecab/dic/unidic/lex_3_1.csv', encoding='utf-8') as f:
        for line in f:
            unidic.add(line.split(',', 1)[0])
    text = open('/usr/share/edict/edict', 'rb').read().decode('euc_jp', errors='replace')
    found = {}
    for line in text.split('\n')[1:]:
        m = re.match(r'^(\S+) \[(\S+)\] /(.*)', line)
        if not m or '(P)' not in line or not re.match(r'\((n|adj-no|n-adv|n-t|vs)', m.group(3)):
            continue
        kana = re.sub(r'\(.*?\)', '', m.group(2).split(';')[0])
        for written in m.group(1).split(';'):
            written = re.sub(r'\(.*?\)', '', written)
            if written in unidic or re.search(r'[0-9０-９]', written):
                continue
            found.setdefault(written, kana)
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--data', default=os.path.join(ROOT, 'build', 'data'))
    ap.add_argument('--out', default=os.path.join(ROOT, 'build', 'eval', 'edict_words.tsv'))
    args = ap.parse_args()
    ref = words()
    lines = ''.join(f'{w}\n' for w in ref)
    sym = subprocess.run([os.path.join(ROOT, 'build', 'bin', 'sym_lines'), '--data', args.data],
                         input=lines, capture_output=True, text=True, check=True).stdout
    wrong = []
    for line in sym.splitlines():
        written, symbols = line.split('\t', 1)
        katakana = ''.join(chr(ord(c) + 0x60) if 'ぁ' <= c <= 'ゖ' else c for c in ref[written])
        ours = re.sub(r'([ｶｷｸｹｺ])ﾟ', r'\1ﾞ', symbols)
        if norm(phonemes(unicodedata.normalize('NFKC', katakana))) != norm(phonemes(unicodedata.normalize('NFKC', ours))):
            wrong.append((written, katakana, symbols))
    n = len(ref)
    print(f'EDICT common words not in UniDic {n}  read right {100 * (n - len(wrong)) / n:.1f}%  wrong {len(wrong)}')
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8') as f:
        for w in wrong:
            f.write('\t'.join(w) + '\n')


if __name__ == '__main__':
    main()
