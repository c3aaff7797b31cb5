"""MeCab with UniDic over a corpus, for the accent measurements of bench/.

tokens(path) yields the sentences of a UTF-8 corpus (one text a line) as lists
of Token, in order. Fields are those of UniDic 3.1's dicrc (f[0] pos1 ...
f[24] aType, f[25] aConType); a token that UniDic does not know has empty fields.
"""
import csv, io, subprocess
from dataclasses import dataclass

DIC = '/var/lib/mecab/dic/unidic'


@dataclass
class Token:
    surface: str
    pos1: str
    pos2: str
    pos3: str
    lemma: str       # e.g. ファイル-file
    orth_base: str   # the dictionary form as written: 開く for 開い
    pron: str        # the pronunciation of this form, long vowels as ー
    pron_base: str   # the pronunciation of the dictionary form
    goshu: str       # word origin: 和 漢 外 混 固 記号
    a_type: str      # accent types, e.g. "3,0"; "" when none
    a_con_type: str  # how the word joins a compound's accent, e.g. "C1"

    def accent_types(self):
        """UniDic's accent types as numbers, first the main one: "3,0" -> [3, 0]."""
        return [int(t) for t in self.a_type.split(',') if t.strip().isdigit()]


def _token(row):
    surface, _, feature = row.partition('\t')
    f = next(csv.reader(io.StringIO(feature)))
    if len(f) < 25:
        return Token(surface, f[0] if f else '', f[1] if len(f) > 1 else '', '', '', '', '', '', '', '', '')
    return Token(surface, f[0], f[1], f[2], f[7], f[10], f[9], f[11], f[12], f[24], f[25] if len(f) > 25 else '')


def tokens(path):
    """Sentences of the corpus as lists of Token."""
    proc = subprocess.Popen(['mecab', '-d', DIC, '-b', '1048576'], stdin=open(path, encoding='utf-8'),
                            stdout=subprocess.PIPE, text=True, encoding='utf-8', errors='replace')
    sentence = []
    for row in proc.stdout:
        row = row.rstrip('\n')
        if row == 'EOS':
            yield sentence
            sentence = []
        elif row:
            sentence.append(_token(row))
    proc.wait()


def cached(corpus, name, count):
    """count(corpus), kept in build/eval/cache/ beside the corpus's size and time
    and the source of count, so that a second run skips the analysis (minutes for
    5 million words)."""
    import hashlib, inspect, os, pickle
    st = os.stat(corpus)
    source = inspect.getsource(count)
    key = hashlib.sha1(f'{os.path.abspath(corpus)}:{st.st_size}:{st.st_mtime_ns}:{source}'.encode()).hexdigest()[:16]
    folder = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'build', 'eval', 'cache')
    path = os.path.join(folder, f'{name}-{key}.pickle')
    if os.path.exists(path):
        with open(path, 'rb') as f:
            return pickle.load(f)
    result = count(corpus)
    os.makedirs(folder, exist_ok=True)
    with open(path + '.part', 'wb') as f:
        pickle.dump(result, f)
    os.replace(path + '.part', path)
    return result
