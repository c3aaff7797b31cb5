"""The sentence picker of the prosody corpus (tools/voicebuild/prosody_sentences.py):
which text of a manual page becomes a sentence, the questions, and the
split into sets that share no page."""

import gzip
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "voicebuild"))
import prosody_sentences  # noqa: E402

PAGE = "\n".join([
    '.TH LS 1 "2021年5月"',
    ".SH 説明",
    ".PP",
    "ディレクトリの内容を、",
    "一覧表示します。\\fB\\-l\\fR を付けると詳しく表示します。",
    "ファイルの名前は、\\fIアルファベット\\fR順に並べられます。",
    ".B \\-a",
    "を指定すると隠されたファイルも表示されます。",
    ".PP",
    "短い。",
    "この文は句点で終わらないので文としては数えられません",
    ".TP",
    "長いオプションの引数は、短いオプションでも必須です。",
    "読点のないままとても長く続いていくこの文は一息には言えません。",
    ".\\\" コメントの後の文も新しい文として読まれます。",
    "設定ファイルは、ホームに置かれています。",
])


class PageSentences(unittest.TestCase):
    def test_prose_sentences_are_kept_and_fragments_dropped(self):
        self.assertEqual(list(prosody_sentences.page_sentences(PAGE)), [
            "ディレクトリの内容を、一覧表示します。",
            "ファイルの名前は、アルファベット順に並べられます。",
            "長いオプションの引数は、短いオプションでも必須です。",
            "設定ファイルは、ホームに置かれています。",
        ])

    def test_polite_endings_become_questions(self):
        cases = [
            ("設定を変更します。", "設定を変更しますか？"),
            ("これは既定値です。", "これは既定値ですか？"),
            ("何も表示されません。", "何も表示されませんか？"),
            ("ファイルを削除する。", None),
        ]
        for sentence, question in cases:
            self.assertEqual(prosody_sentences.as_question(sentence), question)


class Sets(unittest.TestCase):
    def test_sets_are_disjoint_by_page_and_of_the_asked_size(self):
        with tempfile.TemporaryDirectory() as folder:
            pages = os.path.join(folder, "man", "man1")
            os.makedirs(pages)
            kanji = "零一二三四五六七八九"
            number = lambda n: "".join(kanji[int(d)] for d in str(n))  # noqa: E731
            for n in range(60):
                lines = [".PP"] + ["ページ%s番の%s番目の文は、このように書かれています。" % (number(n), number(k))
                                   for k in range(8)]
                with gzip.open(os.path.join(pages, "page%d.1.gz" % n), "wt", encoding="utf-8") as f:
                    f.write("\n".join(lines) + "\n")
            out = os.path.join(folder, "out")
            prosody_sentences.main([folder, out, "--fit", "30", "--validation", "10", "--compare", "5"])
            sets = {}
            for name in ("fit", "validation", "compare"):
                with open(os.path.join(out, name + ".txt"), encoding="utf-8") as f:
                    sets[name] = f.read().splitlines()
            self.assertEqual([len(sets[n]) for n in ("fit", "validation", "compare")], [30, 10, 5])
            page_of = {}
            for name, sentences in sets.items():
                for s in sentences:
                    page = s.split("番")[0]
                    self.assertEqual(page_of.setdefault(page, name), name, "page %s in two sets" % page)

    def test_too_few_sentences_is_an_error(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(SystemExit):
                prosody_sentences.main([folder, os.path.join(folder, "out"), "--fit", "1"])


if __name__ == "__main__":
    unittest.main()
