#!/usr/bin/env python3
"""Tests of the text table generator: broken data files fail the build with a message naming the fault."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

GEN, DATA = sys.argv[1], sys.argv[2]


def edit(name, change):
    def apply(folder):
        path = os.path.join(folder, name)
        with open(path, encoding='utf-8') as f:
            obj = json.load(f)
        obj = change(obj) or obj
        with open(path, 'w', encoding='utf-8') as f:
            json.dump(obj, f, ensure_ascii=False)
    return apply


def drop(key):
    return lambda obj: {k: v for k, v in obj.items() if k != key}


def add(key, text):
    return lambda obj: obj.update({key: text})


class Generator(unittest.TestCase):
    def run_gen(self, *changes):
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, 'data')
            shutil.copytree(DATA, data)
            for change in changes:
                change(data)
            return subprocess.run([sys.executable, GEN, '--data', data, '--out', os.path.join(tmp, 'out')],
                                  capture_output=True, text=True)

    def test_project_data_passes(self):
        result = self.run_gen()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('bytes of text', result.stdout)

    def test_broken_data_fails_with_its_reason(self):
        cases = [
            ('missing English key', [edit('app_en.json', drop('gameUndo'))], 'app_en.json: 409 keys'),
            ('missing English interface text', [edit('app_en.json', add('gameUndo', None))], '"gameUndo" is missing'),
            ('unknown key', [edit('app_fr.json', add('gameUndoo', 'Annuler'))], 'unknown keys gameUndoo'),
            ('empty text', [edit('app_fr.json', add('gameUndo', ''))], 'must be a non-empty text'),
            ('inherited key in traditional table', [edit('app_zh_Hant.json', add('difficultyHard', '困難'))],
             '"difficultyHard" is inherited'),
            ('paused title where English shows', [edit('app_pl.json', add('gamePausedTitle', 'Pauza'))],
             'gamePausedTitle shows the English text'),
            ('game text where English shows', [edit('app_de.json', add('gameSudokuTitle', 'Sudoku'))],
             '"gameSudokuTitle" shows the English text'),
            ('product name translated', [edit('app_ja.json', lambda o: {'appTitle': 'タブロリン', **o})],
             'appTitle must be the product name'),
            ('awards label apart', [edit('app_it.json', add('navAchievements', 'Trofei'))],
             'navAchievements must equal achievementsTab'),
            ('sync title without host', [edit('app_zh.json', add('hudSyncTitle', '三端云同步'))],
             'hudSyncTitle must end in'),
            ('keys out of order', [edit('app_de.json', lambda o: dict(reversed(list(o.items()))))],
             'keys must follow the order'),
            ('file of an unknown locale', [lambda d: shutil.copy(os.path.join(d, 'app_de.json'),
                                                                 os.path.join(d, 'app_sw.json'))],
             'unsupported locales: sw'),
            ('catalogue key unknown in English',
             [edit('catalog_zh.json', lambda o: o['pb'].update({'pb_nothing_t': '无'}))], 'unknown keys pb_nothing_t'),
            ('catalogue key off its map', [edit('catalog_en.json', lambda o: o['pc'].update({'pb_x_t': 'X'}))],
             'does not fit the key scheme'),
            ('interface text missing from a locale', [edit('app_fr.json', drop('gameUndo'))],
             re.compile(r'app_fr\.json: \d+ of \d+ texts, missing keys gameUndo\n')),
            ('game text missing from the traditional table', [edit('app_zh_Hant.json', drop('gameSudokuTitle'))],
             'missing keys gameSudokuTitle'),
            ('catalogue set short of a text',
             [edit('catalog_zh.json', lambda o: o['pb'].pop(next(iter(o['pb']))) and None)],
             'catalog_zh.json: 1072 of 1073 texts (pb 188/189)'),
            ('English game text still to write', [edit('app_en.json', add('gameSudokuRule1', None))],
             re.compile(r'app_en\.json: 1 of \d+ texts still to write: gameSudokuRule1\n')),
            ('table key in catalogue',
             [edit('catalog_en.json', lambda o: o['dedicated'].update({'gameChessTitle': 'Chess'}))],
             'does not fit the key scheme'),
        ]
        for name, changes, message in cases:
            with self.subTest(name):
                result = self.run_gen(*changes)
                self.assertNotEqual(result.returncode, 0)
                if isinstance(message, re.Pattern):
                    self.assertRegex(result.stderr, message)
                else:
                    self.assertIn(message, result.stderr)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
