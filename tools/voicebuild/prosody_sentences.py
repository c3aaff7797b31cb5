#!/usr/bin/env python3
"""Sentences of Japanese manual pages for the voices' prosody models.

    prosody_sentences.py FOLDER OUTPUT_FOLDER [--fit N] [--validation N] [--compare N]

Reads every manual page (roff, gzip-compressed) under FOLDER and writes three
disjoint sets of candidate sentences, one a line, into OUTPUT_FOLDER:

    fit.txt         the duration and pitch models are fitted on these (1380)
    validation.txt  these choose what the fit cannot: the pitch model's
                    amplitude and level factors (230)
    compare.txt     held out for the voice comparison, bench/voice_compare.sh (115)

prosody_corpus.sh keeps the first 1200, 200 and 100 of them whose breath
groups Open JTalk's labels show short enough.

Every manual page lends its sentences to one set only: a page goes to a set
by a hash of its file name (one page in ten to the comparison, one in ten to
the validation), so no set hears a sentence of another set's pages.  Within
a set the sentences are taken in the order of their own hash, which spreads
them over all the pages.

A sentence is kept when it is plain Japanese prose: kana, kanji, "々", "ー"
and "、" only, ending in "。", 12 to 60 characters with at most 16 between
two punctuation marks (a longer stretch is said as one long breath group),
and starting where a paragraph or an earlier sentence ends (text after a macro line that sets an
option name in bold would start in the middle of a sentence:
".B \\-l" then "を指定すると…").  One sentence in ten that ends in a polite
predicate (ます, です, ません, ました, でした) is made a question
("…します。" becomes "…しますか？"): the questions give the voices' question
rise something to be fitted on.

The output is the same for the same pages.
"""

import gzip
import hashlib
import os
import re
import sys

# roff escapes that carry no text: fonts, named characters, strings,
# zero-width and spacing escapes, size changes, "\-" and "\e".
ESCAPE = re.compile(r"\\f(\[[^\]]*\]|\(..|.)|\\\(..|\\\*(\(..|\[[^\]]*\]|.)|\\[&,/:%|^)0~ ]|\\s[-+]?\d+|\\-|\\e")
# Font macros whose arguments are running text.
INLINE_MACRO = re.compile(r"^[.'](B|I|BR|IR|RB|RI|BI|IB|SM|SB)\s+(.*)$")
# Macros after which a new sentence starts (paragraphs, headings, lists).
PARAGRAPH_MACRO = re.compile(
    r"^[.'](PP|P|LP|TP|IP|HP|SH|SS|sp|br|RS|RE|nf|fi|TH|Pp|Sh|Ss|It|Bl|El|Dd|Dt|Os|Nd)\b")
SENTENCE = re.compile(
    r"^[\u3041-\u3096\u30a1-\u30fa\u30fc\u4e00-\u9fff\u3005]"
    r"[\u3041-\u3096\u30a1-\u30fa\u30fc\u4e00-\u9fff\u3005、]*。$")
MIN_LENGTH, MAX_LENGTH = 12, 60
MAX_STRETCH = 16  # characters between two punctuation marks
POLITE_ENDINGS = ("ます。", "です。", "ません。", "ました。", "でした。")
QUESTION_SHARE = 10  # one sentence in ten of those that can be asked
PAGE_SETS = 10  # a page's hash modulo this: 0 comparison, 1 validation, others fitting


def decode(data):
    for encoding in ("utf-8", "euc_jp"):
        try:
            return data.decode(encoding)
        except UnicodeDecodeError:
            continue
    return ""


def page_sentences(text):
    """The prose sentences of one manual page's roff source, in order."""
    paragraph = []
    clean_start = True

    def flush():
        joined = ESCAPE.sub("", "".join(paragraph))
        joined = joined.replace(" ", "").replace("\t", "")
        paragraph.clear()
        for i, piece in enumerate(re.split(r"(?<=。)", joined)):
            if (i > 0 or clean_start) and SENTENCE.match(piece) and MIN_LENGTH <= len(piece) <= MAX_LENGTH and \
                    max(len(stretch) for stretch in re.split("[、。]", piece)) <= MAX_STRETCH:
                yield piece

    for line in text.splitlines():
        inline = INLINE_MACRO.match(line)
        if inline:
            paragraph.append(inline.group(2).replace('"', ""))
            continue
        if line.startswith((".", "'")):
            yield from flush()
            comment = line.startswith(('.\\"', "'\\\""))
            clean_start = comment or bool(PARAGRAPH_MACRO.match(line))
            continue
        paragraph.append(line.strip())
    yield from flush()


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


def page_set(name):
    """0 comparison, 1 validation, 2 fitting."""
    return min(int(digest(name), 16) % PAGE_SETS, 2)


def as_question(sentence):
    """"…します。" -> "…しますか？"; None when the ending is not polite."""
    if not sentence.endswith(POLITE_ENDINGS):
        return None
    return sentence[:-1] + "か？"


def pick(pool, count):
    chosen = sorted(pool, key=digest)[:count]
    out = []
    for sentence in chosen:
        question = as_question(sentence)
        out.append(question if question and int(digest(sentence), 16) % QUESTION_SHARE == 0 else sentence)
    return out


def collect(folder):
    """Sentence pools of the three sets, each sentence in one pool only."""
    pools = [set(), set(), set()]
    seen = set()
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".gz"):
                continue
            with gzip.open(os.path.join(root, name)) as f:
                text = decode(f.read())
            target = page_set(name)
            for sentence in page_sentences(text):
                if sentence not in seen:
                    seen.add(sentence)
                    pools[target].add(sentence)
    return pools


def main(argv):
    args = list(argv)
    counts = {"--compare": 115, "--validation": 230, "--fit": 1380}
    for option in counts:
        if option in args:
            at = args.index(option)
            counts[option] = int(args[at + 1])
            del args[at:at + 2]
    if len(args) != 2:
        sys.exit("usage: prosody_sentences.py FOLDER OUTPUT_FOLDER [--fit N] [--validation N] [--compare N]")
    folder, output = args
    pools = collect(folder)
    os.makedirs(output, exist_ok=True)
    for pool, (name, option) in zip(pools, (("compare", "--compare"), ("validation", "--validation"),
                                            ("fit", "--fit"))):
        sentences = pick(pool, counts[option])
        if len(sentences) < counts[option]:
            sys.exit("prosody_sentences: %d %s sentences, %d wanted" % (len(sentences), name, counts[option]))
        with open(os.path.join(output, name + ".txt"), "w", encoding="utf-8") as f:
            f.write("".join(s + "\n" for s in sentences))


if __name__ == "__main__":
    main(sys.argv[1:])
