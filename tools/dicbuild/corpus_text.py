#!/usr/bin/env python3
"""Japanese text lines from unpacked Debian packages, for counting words.

    corpus_text.py FOLDER... > corpus.txt

Walks each folder in name order and prints every line of Japanese prose it
finds, once (the first time it is seen), split at sentence ends:

- HTML and XHTML pages (also inside .jar and .xpi archives): the text outside
  tags, with <script>, <style> and <pre> blocks left out and a line break at
  every block element;
- gettext catalogues (.mo): the translations (msgstr), not the English msgids;
- Mozilla language packs (.ftl, .properties, .dtd inside .xpi): the values;
- plain text (.txt, and .txt.gz).

A line counts as Japanese when it holds at least one kana or kanji;
untranslated English strings and code are left out that way.  The
output is the same for the same folders: files are read in sorted order and
archive members in their stored order, sorted by name.
"""

import gzip
import html.parser
import io
import os
import re
import struct
import sys
import zipfile

JAPANESE = re.compile(r"[\u3041-\u3096\u30a1-\u30fa\u3005\u4e00-\u9fff]")
# A sentence ends after 。！？ (and a closing bracket right after them).
SENTENCE_END = re.compile(r"(?<=[。！？])(?![」』）])")
MAX_LINE = 2000  # characters; longer lines are cut at sentence ends first

BLOCK_TAGS = {
    "p", "div", "br", "li", "ul", "ol", "dl", "dt", "dd", "tr", "td", "th", "table", "h1", "h2", "h3",
    "h4", "h5", "h6", "title", "section", "article", "header", "footer", "nav", "blockquote", "hr",
    "caption", "figcaption", "option", "body", "head", "item", "note", "desc", "info", "terms", "tree",
}
SKIPPED_TAGS = {"script", "style", "pre", "screen", "programlisting"}


class _TextParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in SKIPPED_TAGS:
            self.skip += 1
        if tag in BLOCK_TAGS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in SKIPPED_TAGS and self.skip > 0:
            self.skip -= 1
        if tag in BLOCK_TAGS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def decode(data):
    for encoding in ("utf-8", "euc_jp", "cp932"):
        try:
            return data.decode(encoding)
        except UnicodeDecodeError:
            continue
    return data.decode("utf-8", errors="replace")


def html_text(data):
    parser = _TextParser()
    try:
        parser.feed(decode(data))
        parser.close()
    except Exception:  # a broken page gives what was read so far
        pass
    # Inside a block, line breaks of the source are only layout.
    blocks = "".join(parts for parts in parser.parts).split("\n\n")
    return "\n".join(" ".join(b.split("\n")) for b in blocks)


def mo_text(data):
    """The translations of a GNU .mo catalogue."""
    if len(data) < 28:
        return ""
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">" if magic == 0xDE120495 else None
    if order is None:
        return ""
    count, _, translations = struct.unpack(order + "III", data[8:20])
    lines = []
    for i in range(count):
        at = translations + 8 * i
        if at + 8 > len(data):
            break
        length, offset = struct.unpack(order + "II", data[at:at + 8])
        text = decode(data[offset:offset + length])
        if i == 0 and "Content-Type:" in text:  # the catalogue header
            continue
        lines.extend(text.split("\0"))
    return "\n".join(lines)


def ftl_text(data):
    lines = []
    for line in decode(data).splitlines():
        if line.startswith("#") or not line.strip():
            continue
        value = line.split("=", 1)[1] if "=" in line and not line.startswith(" ") else line
        lines.append(re.sub(r"\{[^}]*\}", " ", value).strip())
    return "\n".join(lines)


def properties_text(data):
    lines = []
    for line in decode(data).splitlines():
        if line.startswith("#") or "=" not in line:
            continue
        value = line.split("=", 1)[1]
        value = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), value)
        lines.append(re.sub(r"%\d*\$?[sdS]", " ", value).strip())
    return "\n".join(lines)


def dtd_text(data):
    return "\n".join(re.findall(r'<!ENTITY\s+\S+\s+"([^"]*)"', decode(data)))


def member_text(name, data):
    lower = name.lower()
    if lower.endswith(".gz"):
        try:
            data = gzip.decompress(data)
        except (OSError, EOFError):
            return ""
        lower = lower[:-3]
    if lower.endswith((".html", ".htm", ".xhtml", ".page")):
        return html_text(data)
    if lower.endswith(".mo"):
        return mo_text(data)
    if lower.endswith(".ftl"):
        return ftl_text(data)
    if lower.endswith(".properties"):
        return properties_text(data)
    if lower.endswith(".dtd"):
        return dtd_text(data)
    if lower.endswith(".txt"):
        return decode(data)
    if lower.endswith((".jar", ".xpi")):
        return archive_text(data)
    return ""


def archive_text(data):
    try:
        archive = zipfile.ZipFile(io.BytesIO(data))
    except zipfile.BadZipFile:
        return ""
    texts = []
    for name in sorted(archive.namelist()):
        texts.append(member_text(name, archive.read(name)))
    return "\n".join(texts)


def sentences(text):
    for line in text.splitlines():
        line = " ".join(line.split())
        if not JAPANESE.search(line):
            continue
        for sentence in SENTENCE_END.split(line):
            sentence = sentence.strip()
            while len(sentence) > MAX_LINE:
                yield sentence[:MAX_LINE]
                sentence = sentence[MAX_LINE:]
            if JAPANESE.search(sentence):
                yield sentence


JAPANESE_PART = re.compile(r"^ja([_.@-].*)?$")


def japanese_path(relative):
    """True for files kept for Japanese: usr/share/locale/ja/..., help/ja/..."""
    return any(JAPANESE_PART.match(part) for part in relative.split(os.sep)[:-1])


def main(folders):
    seen = set()
    out = sys.stdout
    for folder in folders:
        # A Japanese package is read whole; of others, only their Japanese files.
        whole = os.path.basename(os.path.normpath(folder)).endswith("-ja")
        paths = []
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            paths.extend(os.path.join(root, f) for f in sorted(files))
        for path in paths:
            if os.path.islink(path) or not (whole or japanese_path(os.path.relpath(path, folder))):
                continue
            with open(path, "rb") as f:
                text = member_text(path, f.read())
            for sentence in sentences(text):
                if sentence not in seen:
                    seen.add(sentence)
                    out.write(sentence + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: corpus_text.py FOLDER... > corpus.txt")
    main(sys.argv[1:])
