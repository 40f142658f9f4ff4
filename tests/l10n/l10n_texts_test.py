#!/usr/bin/env python3
"""Checks of the translated texts themselves: untranslated rows, key pairs, stray scripts and the share records."""
import json
import os
import re
import sys
import unicodedata
import unittest

DATA = sys.argv[1]
L10N = os.path.join(DATA, 'l10n')
SUFFIXES = ('Title', 'Desc', 'Rule1', 'Rule2', 'Rule3')

# Locales whose keys of a pair read differently; everywhere else the two keys share one text.
PAIRS_APART = {
    ('gamePass', 'hudPassTurn'): {'vi', 'zh', 'zh_Hant'},
    ('gameMoves', 'gameMovesLeft'): {'id', 'ja', 'ko', 'th', 'vi', 'zh', 'zh_Hant'},
}

# Letters a locale's texts may hold: its own script and Latin (product and platform names, "QR", "3D").
OWN_SCRIPTS = {
    'ar': {'ARABIC'}, 'el': {'GREEK'}, 'he': {'HEBREW'}, 'hi': {'DEVANAGARI'}, 'th': {'THAI'},
    'ru': {'CYRILLIC'}, 'uk': {'CYRILLIC'}, 'ja': {'CJK', 'HIRAGANA', 'KATAKANA'}, 'ko': {'HANGUL', 'CJK'},
    'zh': {'CJK'}, 'zh_Hant': {'CJK'},
}
# A value the program puts into a text, such as a file's place.
PLACEHOLDER = re.compile(r'\{[a-z]+\}')
# Scripts with look-alike letters: one word never mixes two of them.
CASED_SCRIPTS = {'LATIN', 'GREEK', 'CYRILLIC'}


def load(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def script_of(ch):
    """The script of a letter or mark, or None for marks that take the script of their base."""
    name = unicodedata.name(ch, '')
    word = name.split(' ')[0]
    if word in ('FULLWIDTH', 'HALFWIDTH'):
        word = name.split(' ')[1]
    if word in ('COMBINING', 'VARIATION'):
        return None
    if word == 'KATAKANA-HIRAGANA':
        return 'KATAKANA'
    if word in ('IDEOGRAPHIC', 'CJK'):
        return 'CJK'
    return word


def letters(text):
    return [c for c in text if unicodedata.category(c)[0] in 'LM']


class Texts:
    def __init__(self):
        self.rules = load(os.path.join(L10N, 'rules.json'))
        self.en = load(os.path.join(L10N, 'app_en.json'))
        games = {f'game{n}{s}' for n in self.rules['tableGames'] for s in SUFFIXES}
        self.interface = [k for k in self.en if k not in games]
        self.names = [l['name'] for l in self.rules['locales']]
        self.own = {n: load(os.path.join(L10N, f'app_{n}.json')) for n in self.names if n != 'en'}
        self.share = load(os.path.join(DATA, 'share', 'share_copy.json'))
        # Interface texts that may read exactly as in English, each with the reason why.
        self.same = load(os.path.join(L10N, 'same_as_english.json'))

    def interface_target(self, name):
        """The interface keys the locale holds texts of its own for, once it is translated."""
        target = set(self.interface) - {'appTitle'}
        if name not in self.rules['ownGamePausedTitle']:
            target.discard('gamePausedTitle')
        if name == 'zh_Hant':
            target -= set(self.rules['zhHantInherits'])
        return target

    def complete(self):
        """Locales whose interface texts are all written; the others still borrow English rows."""
        return [n for n, t in self.own.items() if self.interface_target(n) <= set(t)]

    def shown(self, name, key):
        if key in self.own[name]:
            return self.own[name][key]
        if name == 'zh_Hant':
            return self.shown('zh', key)
        return self.en[key]

    def all_own_texts(self):
        """(locale, where, text) for every text a locale holds of its own, share records included."""
        for name, table in self.own.items():
            for key, text in table.items():
                yield name, f'app_{name}.json {key}', text
        for slug, record in self.share['records'].items():
            name = 'zh_Hant' if slug == 'zh-hant' else slug
            for field, text in record.items():
                yield name, f'share_copy.json {slug}.{field}', text


TEXTS = Texts()


class InterfaceTexts(unittest.TestCase):
    def test_complete_locales_translate_every_row_but_the_allowed_ones(self):
        complete = TEXTS.complete()
        self.assertTrue(complete, 'no locale has all its interface texts yet')
        print(f'\ncomplete locales: {" ".join(complete)}', file=sys.stderr)
        any_locale = set(TEXTS.same['anyLocale'])
        for name in complete:
            with self.subTest(name):
                table = TEXTS.own[name]
                same = {k for k in TEXTS.interface_target(name) if table[k] == TEXTS.en[k]}
                allowed = set(TEXTS.same['locales'].get(name, {}))
                self.assertEqual(same - any_locale - allowed, set(),
                                 'texts still in English (or list them in same_as_english.json with a reason)')

    def test_the_list_of_english_rows_names_interface_keys_of_supported_locales(self):
        same = TEXTS.same
        self.assertEqual(set(same), {'anyLocale', 'locales'})
        self.assertLessEqual(set(same['locales']), set(TEXTS.own))
        for name, keys in [('anyLocale', same['anyLocale'])] + list(same['locales'].items()):
            with self.subTest(name):
                self.assertLessEqual(set(keys), set(TEXTS.interface) - {'appTitle'})
                self.assertTrue(all(isinstance(r, str) and r for r in keys.values()), 'every entry gives its reason')

    def test_paired_keys_differ_only_where_the_locale_words_them_apart(self):
        for name in TEXTS.complete():
            for (a, b), apart in PAIRS_APART.items():
                with self.subTest(locale=name, pair=a + '/' + b):
                    differ = TEXTS.shown(name, a) != TEXTS.shown(name, b)
                    self.assertEqual(differ, name in apart, f'{TEXTS.shown(name, a)!r} / {TEXTS.shown(name, b)!r}')

    def test_texts_hold_only_the_scripts_of_their_locale(self):
        faults = []
        for name, where, text in TEXTS.all_own_texts():
            allowed = OWN_SCRIPTS.get(name, set()) | {'LATIN'}
            foreign = {script_of(c) for c in letters(text)} - allowed - {None}
            if foreign:
                faults.append(f'{where}: {text!r} holds {", ".join(sorted(foreign))} letters')
            for word in re.findall(r'[^\W\d_]+', text):
                mixed = {script_of(c) for c in word} & CASED_SCRIPTS
                if len(mixed) > 1:
                    faults.append(f'{where}: the word {word!r} mixes {" and ".join(sorted(mixed))} letters')
        self.assertEqual(faults, [])

    def test_texts_are_single_lines_without_stray_blanks_or_placeholders(self):
        # A text may name a value the program fills in ({path}) only where its English text names the same.
        faults = []
        for _, where, text in TEXTS.all_own_texts():
            key = where.split(' ')[-1]
            wanted = sorted(PLACEHOLDER.findall(TEXTS.en.get(key, ''))) if where.startswith('app_') else []
            if sorted(PLACEHOLDER.findall(text)) != wanted:
                faults.append(f'{where}: {text!r} names {PLACEHOLDER.findall(text)}, English {wanted}')
            bare = PLACEHOLDER.sub('', text)
            if text != text.strip() or '  ' in text or re.search(r'[\n\t{}%]', bare):
                faults.append(f'{where}: {text!r}')
        self.assertEqual(faults, [])


class ShareTexts(unittest.TestCase):
    TAGS = ('liveMatchTag', 'victoryTag', 'matchResultTag', 'favoritesTag', 'achievementsTag')

    def test_every_language_has_a_full_record(self):
        share = TEXTS.share
        self.assertEqual(list(share['records']), share['slugs'])
        for slug, record in share['records'].items():
            with self.subTest(slug):
                self.assertEqual(list(record), share['fields'])
                self.assertTrue(all(record.values()))

    def test_tags_keep_the_emoji_of_the_english_record(self):
        en = TEXTS.share['records']['en']
        for slug, record in TEXTS.share['records'].items():
            for field in self.TAGS:
                with self.subTest(slug=slug, field=field):
                    emoji = en[field].split(' ')[0]
                    self.assertTrue(record[field].startswith(emoji + ' '), record[field])
                    self.assertGreater(len(record[field]), len(emoji) + 1)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
