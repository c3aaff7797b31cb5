"""The corpus reader of the word-frequency step (tools/dicbuild/corpus_text.py):
which text of a package becomes corpus lines, and which does not."""

import io
import os
import struct
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dicbuild"))
import corpus_text  # noqa: E402


def mo_catalogue(pairs):
    """A little-endian GNU .mo file of (msgid, msgstr) pairs."""
    ids = [k.encode() for k, _ in pairs]
    strs = [v.encode() for _, v in pairs]
    n = len(pairs)
    header = 28
    data_start = header + 16 * n
    blob = b""
    id_table, str_table = b"", b""
    for s in ids:
        id_table += struct.pack("<II", len(s), data_start + len(blob))
        blob += s + b"\0"
    for s in strs:
        str_table += struct.pack("<II", len(s), data_start + len(blob))
        blob += s + b"\0"
    return struct.pack("<IIIIIII", 0x950412DE, 0, n, header, header + 8 * n, 0, 0) + id_table + str_table + blob


class CorpusText(unittest.TestCase):
    def test_html_keeps_prose_and_drops_code_scripts_and_styles(self):
        page = ("<html><head><title>設定</title><style>p { color: red; }</style></head><body>"
                "<p>ファイルを\n開きます。次に保存します。</p>"
                "<pre>ls -l でも表示できます</pre><script>var x = 'スクリプト';</script>"
                "<div><p>Only English here.</p></div><p>値は<code>x</code>です。</p><p>\u00a0</p></body></html>")
        lines = list(corpus_text.sentences(corpus_text.member_text("a.html", page.encode())))
        self.assertEqual(lines, ["設定", "ファイルを 開きます。", "次に保存します。", "値はxです。"])

    def test_catalogue_gives_translations_without_header_or_msgids(self):
        mo = mo_catalogue([("", "Content-Type: text/plain; charset=UTF-8\n"),
                           ("Open", "開く"), ("%d file", "%d 個のファイル\0%d 個のファイルたち")])
        text = corpus_text.member_text("x/ja/LC_MESSAGES/app.mo", mo)
        self.assertEqual(text.splitlines(), ["開く", "%d 個のファイル", "%d 個のファイルたち"])
        self.assertEqual(corpus_text.member_text("broken.mo", b"\x00" * 40), "")

    def test_language_packs_give_their_values(self):
        archive = io.BytesIO()
        with zipfile.ZipFile(archive, "w") as z:
            z.writestr("b/menu.ftl", "# comment\nmenu-open = 開く\nmenu-save =\n    { $name } を保存\n")
            z.writestr("a/app.properties", "title=\\u30bf\\u30d6\\u3092\\u9589\\u3058\\u308b\nkey.only\n")
            z.writestr("c/app.dtd", '<!ENTITY close.label "閉じる">')
        lines = corpus_text.member_text("langpack.xpi", archive.getvalue()).splitlines()
        self.assertEqual(lines, ["タブを閉じる", "開く", "", "を保存", "閉じる"])

    def test_only_japanese_files_of_other_packages_and_each_line_once(self):
        with tempfile.TemporaryDirectory() as root:
            def write(path, text):
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            write("docs-ja/usr/share/doc/guide/intro.txt", "はじめに。\nはじめに。\n")
            write("app/usr/share/help/ja/app/start.txt", "はじめに。\n起動します。\n")
            write("app/usr/share/help/de/app/start.txt", "これは読まない。\n")
            write("app/usr/share/help/jam/app/start.txt", "これも読まない。\n")
            out = io.StringIO()
            saved, sys.stdout = sys.stdout, out
            try:
                corpus_text.main([os.path.join(root, "app"), os.path.join(root, "docs-ja")])
            finally:
                sys.stdout = saved
        self.assertEqual(out.getvalue().splitlines(), ["はじめに。", "起動します。"])

    def test_long_lines_are_cut_and_text_in_other_encodings_is_read(self):
        line = "あ" * (corpus_text.MAX_LINE + 10)
        self.assertEqual([len(s) for s in corpus_text.sentences(line)], [corpus_text.MAX_LINE, 10])
        self.assertEqual(corpus_text.decode("日本語です".encode("euc_jp")), "日本語です")


if __name__ == "__main__":
    unittest.main()
