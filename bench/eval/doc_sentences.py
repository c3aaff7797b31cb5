#!/usr/bin/env python3
"""Sentences from the Japanese documentation of extracted Debian packages.

  doc_sentences.py plain DIR [DIR...]          every plain sentence, one a line
  doc_sentences.py text DIR [DIR...]           every paragraph of text, one a line
                                               (Latin words, numbers and all: the
                                               word-frequency corpus)
  doc_sentences.py sample SEED EXCLUDE DIR:N [DIR:N...]
                                               N plain sentences drawn from each DIR,
                                               none that is a line of EXCLUDE

DIR is a package unpacked with `dpkg-deb -x`; its manual pages (roff, gzipped)
and HTML pages are read. A plain sentence follows the rules of the shared
evaluation's make_corpus.py: 12 to 70 characters ending in 。！？, no digits,
no Latin letters, no brackets or signs, at least 90 % kana and kanji, every
character in Shift-JIS. Unlike make_corpus.py, a sentence never runs across a
paragraph, a heading or a table cell, and one that held a Latin word in the
markup (an option name in bold, say) is dropped whole instead of being kept
with a hole where the word was.
"""
import gzip, html.parser, os, random, re, sys

_BLOCK_TAGS = {'p', 'div', 'li', 'ul', 'ol', 'dl', 'dt', 'dd', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'td', 'th',
               'tr', 'table', 'br', 'title', 'caption', 'blockquote', 'section', 'header', 'footer', 'nav',
               'figcaption', 'pre', 'hr'}
_SKIP_TAGS = {'script', 'style', 'pre', 'head'}


class _HtmlText(html.parser.HTMLParser):
    """Paragraphs of an HTML page; code inside a sentence stays in it."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.paragraphs, self.cur, self.skip = [], [], 0

    def _break(self):
        text = ''.join(self.cur).strip()
        if text: self.paragraphs.append(text)
        self.cur = []

    def handle_starttag(self, tag, attrs):
        if tag in _SKIP_TAGS: self.skip += 1
        if tag in _BLOCK_TAGS: self._break()

    def handle_endtag(self, tag):
        if tag in _SKIP_TAGS and self.skip: self.skip -= 1
        if tag in _BLOCK_TAGS: self._break()

    def handle_data(self, data):
        if not self.skip: self.cur.append(data)


def html_paragraphs(path):
    parser = _HtmlText()
    parser.feed(open(path, encoding='utf-8', errors='ignore').read())
    parser._break()
    return parser.paragraphs


# Font and inline macros whose arguments are running text; every other
# request (.PP, .SH, .TP, .IP, .br ...) ends the paragraph.
_INLINE_MACROS = {'B', 'I', 'BR', 'RB', 'IR', 'RI', 'BI', 'IB', 'SM', 'SB', 'UR', 'MT'}


def _roff_unescape(s):
    s = re.sub(r'\\f(\[[^]]*\]|\(..|.)', '', s)       # font changes
    s = re.sub(r'\\s[-+]?\d', '', s)                  # size changes
    s = re.sub(r'\\\((em|en)', '—', s)
    s = re.sub(r'\\\(..', '', s)                      # other special characters
    s = re.sub(r'\\\[[^]]*\]', '', s)
    s = s.replace('\\-', '-').replace('\\e', '\\').replace('\\&', '').replace('\\ ', ' ').replace('\\c', '')
    return s


def man_paragraphs(path):
    try:
        lines = gzip.open(path, 'rt', encoding='utf-8', errors='ignore').read().splitlines()
    except (OSError, EOFError):
        return []
    paragraphs, cur, nofill = [], [], False

    def brk():
        text = ''.join(cur).strip()
        if text: paragraphs.append(text)
        cur.clear()

    for line in lines:
        if line.startswith(('.\\"', "'\\\"", '\\"')): continue
        if line.startswith(('.', "'")):
            parts = line[1:].split(None, 1)
            name = parts[0] if parts else ''
            if name == 'nf': brk(); nofill = True; continue
            if name == 'fi': nofill = False; continue
            if name in _INLINE_MACROS and not nofill:
                cur.append(_roff_unescape((parts[1] if len(parts) > 1 else '').replace('"', '')))
                continue
            brk(); continue
        if nofill: continue
        if not line.strip(): brk(); continue
        cur.append(_roff_unescape(line))
    brk()
    return paragraphs


def paragraphs(root):
    """Every paragraph of the documentation under root, in a stable order."""
    for dirpath, dirnames, filenames in sorted(os.walk(root)):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            if '/man/' in path and name.endswith('.gz'):
                yield from man_paragraphs(path)
            elif name.endswith(('.html', '.htm')):
                yield from html_paragraphs(path)


_NOT_PLAIN = re.compile(r'[0-9０-９A-Za-zＡ-Ｚａ-ｚ<>\[\]{}()（）「」『』/\\_=*#@:;"\'`|~^$%&+…・]')


def plain_sentences(paragraph):
    text = re.sub(r'\s+', '', paragraph)
    for s in re.split(r'(?<=[。！？])', text):
        if not (12 <= len(s) <= 70) or s[-1] not in '。！？': continue
        if _NOT_PLAIN.search(s): continue
        if len(re.findall(r'[\u3040-\u30ff\u4e00-\u9fff]', s)) < 0.9 * len(s): continue
        try:
            s.encode('cp932')
        except UnicodeEncodeError:
            continue
        yield s


def main():
    mode = sys.argv[1]
    if mode == 'text':
        for root in sys.argv[2:]:
            for p in paragraphs(root):
                line = re.sub(r'\s+', ' ', p).strip()
                if re.search(r'[\u3040-\u30ff\u4e00-\u9fff]', line): print(line)
    elif mode == 'plain':
        for root in sys.argv[2:]:
            for p in paragraphs(root):
                for s in plain_sentences(p): print(s)
    elif mode == 'sample':
        seed, exclude = int(sys.argv[2]), set(l.strip() for l in open(sys.argv[3], encoding='utf-8'))
        taken = set(exclude)
        for arg in sys.argv[4:]:
            root, n = arg.rsplit(':', 1)
            cands = sorted({s for p in paragraphs(root) for s in plain_sentences(p)} - taken)
            random.Random(seed).shuffle(cands)
            for s in cands[:int(n)]:
                print(s)
                taken.add(s)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
