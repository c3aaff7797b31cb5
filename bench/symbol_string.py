"""Reading phonetic symbol strings for the accuracy measurements of bench/.

A symbol string, as `pelorin sym` prints it, e.g. ｷｮ'ｰﾜ/ﾖ'ｲ/ﾃ'ﾝｷﾃﾞｽﾈ. :
accent phrases split by / (and by the breath-group marks | and ;), each a
run of morae with ' after the mora that carries the accent nucleus (none: flat).
Also: symbols() runs build/bin/sym_lines over many texts in one process;
readings are compared as phonemes the way the shared scorer does (its
normalise: s e i -> s e e, and kana_reading: katakana -> normalised phonemes).
"""
import os, re, subprocess, sys, unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EVAL = os.environ.get('PELORIN_EVAL', os.path.join(ROOT, '..', 'shared', 'eval', 'reading'))
sys.path.insert(0, EVAL)
from kana import phonemes as kana_phonemes  # noqa: E402  (the shared evaluation's romanisation)
from score import norm as normalise, parse as kana_reading  # noqa: E402  (and its scorer's comparison)

# Small kana and voicing marks belong to the mora before them; ｯ is a mora.
_ATTACHED = set('ｧｨｩｪｫｬｭｮﾞﾟ')
_BOUNDARY = '/|;.?'


def symbols(texts, data=None):
    """{text: symbol string} for every text, from one run of sym_lines ('' where it failed)."""
    exe = os.path.join(ROOT, 'build', 'bin', 'sym_lines')
    data = data or os.environ.get('PELORIN_DATA', os.path.join(ROOT, 'build', 'data'))
    if not os.path.exists(exe):
        sys.exit(f'{exe} is missing: build it with `ninja -C build sym_lines`')
    texts = [t for t in dict.fromkeys(texts) if t and '\t' not in t and '\n' not in t]
    out = subprocess.run([exe, '--data', data], input='\n'.join(texts) + '\n', capture_output=True, text=True,
                         check=True).stdout
    result = {}
    for line in out.splitlines():
        text, _, sym = line.partition('\t')
        result[text] = sym
    return result


def phrases(sym):
    """[(morae, nucleus)] of a symbol string; morae are half-width kana strings,
    nucleus the number of morae up to the accent nucleus (0: flat).
    ｷｮ'ｰﾜ/ﾖ'ｲ.  ->  [(['ｷｮ', 'ｰ', 'ﾜ'], 1), (['ﾖ', 'ｲ'], 1)]"""
    out, morae, nucleus = [], [], 0
    i = 0
    while i < len(sym):
        c = sym[i]
        i += 1
        if c in _BOUNDARY:
            if morae: out.append((morae, nucleus))
            morae, nucleus = [], 0
            while i < len(sym) and (sym[i].isdigit() or sym[i] in '@,'):  # level, explicit pause
                i += 1
        elif c == "'":
            nucleus = len(morae)
            if i < len(sym) and sym[i].isdigit(): i += 1
        elif c in '@+':  # fixed durations after a mora: digits and a comma
            while i < len(sym) and (sym[i].isdigit() or sym[i] == ','): i += 1
        elif c in _ATTACHED and morae:
            morae[-1] += c
        elif '\uff66' <= c <= '\uff9f':
            morae.append(c)
        # '>' (devoicing) and anything else carry no mora
    if morae: out.append((morae, nucleus))
    return out


def mora_phonemes(morae):
    """Phonemes of a run of morae; ｰ repeats the vowel before it, the nasal g is g."""
    out = []
    for m in morae:
        kata = unicodedata.normalize('NFKC', re.sub(r'([ｶｷｸｹｺ])ﾟ', r'\1ﾞ', m))
        if kata == 'ー':
            if out and out[-1] in 'aiueo': out.append(out[-1])
            continue
        out += kana_phonemes(kata)
    return out


def kana_morae(kata):
    """The morae of a katakana reading: キョーカイ -> ['キョ', 'ー', 'カ', 'イ']."""
    out = []
    for c in unicodedata.normalize('NFKC', kata):
        if c in 'ャュョァィゥェォヮ' and out: out[-1] += c
        else: out.append(c)
    return out


def sym_reading(sym):
    """Normalised phonemes of a whole symbol string."""
    return normalise([p for morae, _ in phrases(sym) for p in mora_phonemes(morae)])
