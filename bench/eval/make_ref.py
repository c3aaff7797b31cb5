#!/usr/bin/env python3
"""CORPUS.ref for a corpus of bench/eval: the shared reference.py (MeCab with
UniDic) with the hand corrections of CORPUS.corrections.tsv applied.

  bench/eval/make_ref.py bench/eval/dev_docs.txt      writes bench/eval/dev_docs.ref

CORPUS.corrections.tsv: `sentence<TAB>reference reading<TAB>corrected reading<TAB>reason`,
one sentence a line, `#` lines are comments. A correction whose reference
reading is no longer what reference.py gives (a new UniDic, say) stops the run,
so that a correction is never applied to a reading nobody checked.
"""
import os, subprocess, sys

EVAL = os.environ.get('PELORIN_EVAL', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..',
                                                   'shared', 'eval', 'reading'))


def corrections(path):
    fixes = {}
    if not os.path.exists(path): return fixes
    for n, line in enumerate(open(path, encoding='utf-8'), 1):
        if line.startswith('#') or not line.strip(): continue
        fields = line.rstrip('\n').split('\t')
        if len(fields) != 4: sys.exit(f'{path}:{n}: expected 4 tab-separated fields')
        fixes[fields[0]] = (fields[1], fields[2])
    return fixes


def main():
    corpus = sys.argv[1]
    base = corpus[:-4] if corpus.endswith('.txt') else corpus
    out = subprocess.run([sys.executable, os.path.join(EVAL, 'reference.py'), corpus], check=True,
                         capture_output=True, text=True).stdout.splitlines()
    fixes = corrections(base + '.corrections.tsv')
    lines, used = [], set()
    for row in out:
        sentence, reading = row.split('\t')
        if sentence in fixes:
            old, new = fixes[sentence]
            if reading != old:
                sys.exit(f'make_ref: the reference of "{sentence}" is now {reading}, the correction expects {old}')
            reading = new
            used.add(sentence)
        lines.append(sentence + '\t' + reading)
    missing = set(fixes) - used
    if missing: sys.exit('make_ref: corrections for sentences not in the corpus: ' + ', '.join(sorted(missing)))
    open(base + '.ref', 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
    print(f'{base}.ref: {len(lines)} sentences, {len(used)} corrected by hand')


if __name__ == '__main__':
    main()
