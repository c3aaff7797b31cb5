"""Open JTalk's reading and accent of single words, for the measurements of bench/.

phrases(words, cache, batched) -> {word: [(morae, nucleus)]}, each mora a
list of phonemes: ファイル -> [([['f', 'a'], ['i'], ['r', 'u']], 1)].

Open JTalk starts in about 0.3 s, so one call a word takes half an hour for
5000 words. Batched, words go to it many at a time (as much as fits the
1024-byte line it reads), each ended by 。 , which makes it pause, and the
labels are cut at the pauses back into words; a batch whose pauses do not
match its words (a word that holds a pause of its own) is done again one word
at a time. A batched word is not quite alone: it follows a 。 , and Open
JTalk joins a few compounds into one accent phrase there that it splits at
the start of a text (ハードリンク: 3 of 500 compounds differ). Labels are
kept in the cache file (JSON lines {"s": word, "labels": [...]}), so a second
run does not call Open JTalk. Needs open-jtalk, open-jtalk-mecab-naist-jdic
and the voice of the shared evaluation (OJT_VOICE names another).
"""
import json, os, re, subprocess, tempfile

import symbol_string  # noqa: F401  (puts the shared evaluation on the path)
import accent as shared_accent  # noqa: E402

# Open JTalk reads its text through a 1024-byte line buffer and drops the rest.
BATCH_BYTES = 900


def _run(text):
    """Full-context labels of one text."""
    with tempfile.TemporaryDirectory() as d:
        src, trace = os.path.join(d, 'a.txt'), os.path.join(d, 'a.trace')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(text + '\n')
        subprocess.run(['open_jtalk', '-x', shared_accent.DIC, '-m', shared_accent.VOICE, '-ot', trace,
                        '-ow', os.devnull, src], check=True, capture_output=True)
        section = open(trace, encoding='utf-8', errors='ignore').read().split('[Output label]')[1].split('[Global parameter]')[0]
    return [line.split()[-1] for line in section.strip().splitlines() if line.strip()]


def _phoneme(label):
    return re.search(r'\^(.+?)-(.+?)\+', label).group(2)


def _split_at_pauses(labels):
    """Labels of each pause-separated stretch (silences and pauses dropped)."""
    groups, cur = [], []
    for lab in labels:
        if _phoneme(lab) in ('sil', 'pau'):
            if cur: groups.append(cur)
            cur = []
        else:
            cur.append(lab)
    if cur: groups.append(cur)
    return groups


def _labels(words):
    """{word: labels} for a batch, by one run when its pauses match its words."""
    groups = _split_at_pauses(_run('。'.join(words) + '。'))
    if len(groups) == len(words):
        return dict(zip(words, groups))
    return {w: [lab for g in _split_at_pauses(_run(w)) for lab in g] for w in words}


def _batches(words):
    """Runs of words whose text, each ended by 。, stays within BATCH_BYTES."""
    batch, size = [], 0
    for w in words:
        n = len((w + '。').encode('utf-8'))
        if batch and size + n > BATCH_BYTES:
            yield batch
            batch, size = [], 0
        batch.append(w)
        size += n
    if batch: yield batch


def parse(labels):
    """[(morae, nucleus)] of one word's labels. Open JTalk's labels give a flat
    phrase the accent type of its last mora (鼻が ha-na-ga' against 花が
    ha-na'ga), so a nucleus on the last mora reads as flat (0) here: a word
    alone, flat or with the nucleus on its last mora, sounds the same."""
    out, key, pos = [], None, None
    for lab in labels:
        p = _phoneme(lab)
        if p in ('sil', 'pau'):
            key = None
            continue
        a = re.search(r'/A:(-?\d+)\+(\d+)\+', lab)
        f = re.search(r'/F:(\d+)_(\d+)#\d+_\w+@(\d+)_\d+\|(\d+)_', lab)
        if not a or not f: continue
        phrase = (f.group(3), f.group(4))
        if not out or phrase != key:
            out.append(([], int(f.group(2))))
            key, pos = phrase, None
        if int(a.group(2)) != pos:
            out[-1][0].append([])
            pos = int(a.group(2))
        out[-1][0][-1].append(shared_accent.unvoiced(p))
    return [(morae, 0 if k == len(morae) else k) for morae, k in out]


def phrases(words, cache, batched=False):
    """{word: [(morae, nucleus)]} of every word, through the cache file (one
    file for each way of calling, batched or not)."""
    have = {}
    if os.path.exists(cache):
        for line in open(cache, encoding='utf-8'):
            j = json.loads(line)
            have[j['s']] = j['labels']
    missing = [w for w in dict.fromkeys(words) if w not in have and '。' not in w]
    os.makedirs(os.path.dirname(os.path.abspath(cache)), exist_ok=True)
    with open(cache, 'a', encoding='utf-8') as f:
        for batch in _batches(missing) if batched else ([w] for w in missing):
            for w, labels in _labels(batch).items():
                have[w] = labels
                f.write(json.dumps({'s': w, 'labels': labels}, ensure_ascii=False) + '\n')
    return {w: parse(have.get(w, [])) for w in words}


def reading(phrase_list):
    """Normalised phonemes of a word's phrases."""
    return symbol_string.normalise([p for morae, _ in phrase_list for m in morae for p in m])


def written(phrase_list):
    """A compact form for reports: wa'i-do/mo'ji."""
    return '/'.join('-'.join(''.join(x) for x in m[:k]) + ("'" if k else '') + '-'.join(''.join(x) for x in m[k:])
                    for m, k in phrase_list)
