#!/usr/bin/env python3
"""Turns the text data files of data/l10n into constant C++ tables, checking the coverage rules."""
import argparse
import json
import os
import re
import sys
from collections import OrderedDict

SUFFIXES = ('Title', 'Desc', 'Rule1', 'Rule2', 'Rule3')
CATALOG_SETS = ('en', 'zh', 'zh_Hant')
CATALOG_MAPS = ('dedicated', 'pb', 'pc', 'pd', 'pe', 'pf')


class DataError(Exception):
    pass


def load(path):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f, object_pairs_hook=OrderedDict)
    except FileNotFoundError:
        raise DataError(f'{path}: missing')
    except json.JSONDecodeError as e:
        raise DataError(f'{path}: {e}')


def check_texts(path, table, allow_pending=False):
    if not isinstance(table, dict):
        raise DataError(f'{path}: expected an object of key to text')
    for key, text in table.items():
        if text is None and allow_pending:
            continue
        if not isinstance(text, str) or not text:
            raise DataError(f'{path}: "{key}" must be a non-empty text')


class Data:
    def __init__(self, data_dir):
        self.dir = data_dir
        self.rules = load(os.path.join(data_dir, 'rules.json'))
        self.locales = self.rules['locales']
        en_path = os.path.join(data_dir, 'app_en.json')
        self.en = load(en_path)
        check_texts(en_path, self.en, allow_pending=True)
        self.keys = list(self.en)
        self.game_keys = [f'game{n}{s}' for n in self.rules['tableGames'] for s in SUFFIXES]
        self.ach_keys = [f'ach{n}{s}' for n in self.rules['achievements'] for s in ('Title', 'Desc')]
        self.interface_keys = [k for k in self.keys if k not in set(self.game_keys)]
        self.tables = OrderedDict()
        for loc in self.locales:
            name = loc['name']
            path = os.path.join(data_dir, f'app_{name}.json')
            table = self.en if name == 'en' else load(path)
            if name != 'en':
                check_texts(path, table)
            self.tables[name] = table
        self.catalog = OrderedDict()
        for s in CATALOG_SETS:
            path = os.path.join(data_dir, f'catalog_{s}.json')
            maps = load(path)
            if list(maps) != list(CATALOG_MAPS):
                raise DataError(f'{path}: expected the maps {", ".join(CATALOG_MAPS)} in this order')
            for m in CATALOG_MAPS:
                check_texts(f'{path} ({m})', maps[m])
            self.catalog[s] = maps

    # The text every table shows, after borrowing from English and, for tables with a base, from the base.
    def resolved(self, name):
        loc = next(l for l in self.locales if l['name'] == name)
        own = {k: v for k, v in self.tables[name].items() if v is not None}
        below = self.resolved(loc['base']) if loc.get('base') else [self.en[k] if self.en[k] is not None else k
                                                                       for k in self.keys]
        return [own.get(k, b) for k, b in zip(self.keys, below)]

    def validate(self):
        errors = []
        r = self.rules
        # An exact count: a key lost from the English table would otherwise pass wherever no locale has it.
        if len(self.keys) != 410:
            errors.append(f'app_en.json: {len(self.keys)} keys, expected 410')
        missing = [k for k in self.game_keys + self.ach_keys if k not in self.en]
        if missing:
            errors.append('app_en.json: missing keys ' + ', '.join(missing))
        if self.keys[len(self.interface_keys):] != self.game_keys:
            errors.append('app_en.json: the game keys must follow the interface keys, five per game in game order')
        for key in self.interface_keys:
            if self.en[key] is None:
                errors.append(f'app_en.json: interface text "{key}" is missing')
        if self.en.get('appTitle') != r['productName']:
            errors.append('app_en.json: appTitle must be the product name')
        names = [l['name'] for l in self.locales]
        if len(set(names)) != len(names):
            errors.append('rules.json: a locale is listed twice')
        stray = sorted(set(f[4:-5] for f in os.listdir(self.dir) if f.startswith('app_') and f.endswith('.json'))
                       - set(names))
        if stray:
            errors.append('data/l10n: text files of unsupported locales: ' + ', '.join(stray))
        inherits = set(r['zhHantInherits'])
        own_titles = r['ownGameTitles']
        for name, table in self.tables.items():
            if name == 'en':
                continue
            f = f'app_{name}.json'
            order = [k for k in self.keys if k in table]
            unknown = [k for k in table if k not in self.en]
            if unknown:
                errors.append(f'{f}: unknown keys ' + ', '.join(unknown))
            elif list(table) != order:
                errors.append(f'{f}: keys must follow the order of app_en.json')
            if 'appTitle' in table and table['appTitle'] != r['productName']:
                errors.append(f'{f}: appTitle must be the product name "{r["productName"]}"')
            if 'gamePausedTitle' in table and name not in r['ownGamePausedTitle']:
                errors.append(f'{f}: gamePausedTitle shows the English text in this locale')
            if name not in r['ownGameTexts']:
                for k in table:
                    if k in self.game_keys and name not in own_titles.get(k, []):
                        errors.append(f'{f}: "{k}" shows the English text in this locale')
            if name == 'zh_Hant':
                for k in table:
                    if k in inherits:
                        errors.append(f'{f}: "{k}" is inherited from the simplified table')
        for name in names:
            texts = dict(zip(self.keys, self.resolved(name)))
            for a, b in (('navAchievements', 'achievementsTab'), ('settingsTitle', 'navSettings')):
                if texts[a] != texts[b]:
                    errors.append(f'app_{name}.json: {a} must equal {b}')
            if not texts['hudSyncTitle'].endswith(f' ({r["serviceHost"]})'):
                errors.append(f'app_{name}.json: hudSyncTitle must end in " ({r["serviceHost"]})"')
        if 'game2048Title' in self.tables['ar'] and self.tables['ar']['game2048Title'] != self.en['game2048Title']:
            errors.append('app_ar.json: game2048Title is the English title')
        errors += self.validate_catalog()
        errors += self.coverage()
        return errors

    def catalog_pattern(self, m):
        if m == 'dedicated':
            return re.compile(r'game(%s)(%s)' % ('|'.join(self.rules['catalogGames']), '|'.join(SUFFIXES)))
        return re.compile(m + r'_[a-z0-9_]+_(t|d|r[123])')

    def validate_catalog(self):
        errors = []
        seen = {}
        table_keys = set(self.keys)
        for m in CATALOG_MAPS:
            pattern = self.catalog_pattern(m)
            en_keys = list(self.catalog['en'][m])
            for k in en_keys:
                if not pattern.fullmatch(k):
                    errors.append(f'catalog_en.json ({m}): "{k}" does not fit the key scheme of the map')
                if k in table_keys:
                    errors.append(f'catalog_en.json ({m}): "{k}" is a table key')
                if k in seen:
                    errors.append(f'catalog_en.json: "{k}" is in both {seen[k]} and {m}')
                seen[k] = m
            for s in CATALOG_SETS[1:]:
                keys = list(self.catalog[s][m])
                unknown = [k for k in keys if k not in self.catalog['en'][m]]
                if unknown:
                    errors.append(f'catalog_{s}.json ({m}): unknown keys ' + ', '.join(unknown))
                elif keys != [k for k in en_keys if k in self.catalog[s][m]]:
                    errors.append(f'catalog_{s}.json ({m}): keys must follow the order of catalog_en.json')
        return errors

    def coverage(self):
        """Every text a table or catalogue set still lacks; any such gap fails the build, since a text that
        is not written shows as another language's, or as its key, to the player."""
        r = self.rules
        errors = []
        pending = [k for k, v in self.en.items() if v is None]
        if pending:
            errors.append(f'app_en.json: {len(pending)} of {len(self.keys)} texts still to write: ' + ', '.join(pending))
        inherits = set(r['zhHantInherits'])
        for loc in self.locales:
            name = loc['name']
            if name == 'en':
                continue
            target = set(self.interface_keys) - {'appTitle'}
            if name not in r['ownGamePausedTitle']:
                target.discard('gamePausedTitle')
            if name in r['ownGameTexts']:
                target |= set(self.game_keys)
            else:
                target |= {k for k, locs in r['ownGameTitles'].items() if name in locs}
            if name == 'zh_Hant':
                target = set(self.keys) - inherits
            if name == 'ar':
                target.discard('game2048Title')
            lacking = [k for k in self.keys if k in target and k not in self.tables[name]]
            if lacking:
                errors.append(f'app_{name}.json: {len(target) - len(lacking)} of {len(target)} texts, missing keys '
                              + ', '.join(lacking))
        want = sum(r['catalogSizes'][m] for m in CATALOG_MAPS)
        for s in CATALOG_SETS:
            have = sum(len(self.catalog[s][m]) for m in CATALOG_MAPS)
            if have < want:
                short = [f'{m} {len(self.catalog[s][m])}/{r["catalogSizes"][m]}' for m in CATALOG_MAPS
                         if len(self.catalog[s][m]) < r['catalogSizes'][m]]
                errors.append(f'catalog_{s}.json: {have} of {want} texts ({", ".join(short)})')
        return errors


def c_string(data):
    """A C string literal for UTF-8 bytes; octal escapes never swallow the digits that follow."""
    out = []
    for b in data:
        c = chr(b)
        if c == '"' or c == '\\':
            out.append('\\' + c)
        elif 32 <= b < 127 and c != '?':
            out.append(c)
        else:
            out.append('\\%03o' % b)
    return '"' + ''.join(out) + '"'


class Pool:
    """All texts in one NUL-separated blob; equal texts are stored once and so share one address."""

    def __init__(self):
        self.parts, self.index, self.size = [], {}, 0

    def add(self, text):
        data = text.encode('utf-8')
        if data not in self.index:
            self.index[data] = self.size
            self.parts.append(data)
            self.size += len(data) + 1
        return self.index[data], len(data)

    def emit(self):
        lines = []
        for data in self.parts:
            lines.append('    ' + c_string(data + b'\0'))
        return 'extern const char kTextPool[] =\n' + '\n'.join(lines) + ';\n'


HEADER = '// Generated by tools/l10n_gen from data/l10n; edit the data files instead.\n'


def class_suffix(loc):
    return loc['class'][len('AppLocalizations'):]


def generate(data, out_dir):
    keys = data.keys
    pool = Pool()
    files = {}

    files['text_keys.h'] = HEADER + '#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n' \
        'namespace tavlorin::l10n {\n\n' \
        '// One value per text of a table, in the order of the English data file.\n' \
        'enum class TextKey : std::uint16_t {\n' + ''.join(f'    {k},\n' for k in keys) + '};\n\n' \
        f'inline constexpr std::size_t kTextKeyCount = {len(keys)};\n\n}} // namespace tavlorin::l10n\n'

    files['app_localizations_accessors.inc'] = HEADER + ''.join(
        f'std::string_view {k}() const {{ return text(TextKey::{k}); }}\n' for k in keys)

    decl = [HEADER, '#pragma once\n\n#include "l10n/app_localizations.h"\n\nnamespace tavlorin::l10n {\n']
    for loc in data.locales:
        cls, base = loc['class'], 'AppLocalizations'
        if loc.get('base'):
            base = next(l['class'] for l in data.locales if l['name'] == loc['base'])
        decl.append(f'\nclass {cls} : public {base} {{\npublic:\n    {cls}();\n')
        if any(l.get('base') == loc['name'] for l in data.locales):
            decl.append('\nprotected:\n'
                        f'    {cls}(std::string_view localeName, const detail::TextRef* texts);\n')
        decl.append('};\n')
    decl.append('\n} // namespace tavlorin::l10n\n')
    files['app_localizations_locales.h'] = ''.join(decl)

    body = []
    for loc in data.locales:
        refs = [pool.add(t) for t in data.resolved(loc['name'])]
        body.append(f'constexpr TextRef kTexts{class_suffix(loc)}[kTextKeyCount] = {{\n' +
                    ''.join(f'    {{{o}, {n}}},\n' for o, n in refs) + '};\n')
    key_refs = [pool.add(k) for k in keys]
    body.append('const TextRef kKeyNames[kTextKeyCount] = {\n' + ''.join(f'    {{{o}, {n}}},\n' for o, n in key_refs)
                + '};\n')
    answered = sorted(data.ach_keys + data.game_keys, key=lambda k: k.encode('utf-8'))
    body.append(f'const TextKey kTableAnsweredKeys[{len(answered)}] = {{\n' +
                ''.join(f'    TextKey::{k},\n' for k in answered) + '};\n')
    body.append(f'const std::size_t kTableAnsweredKeyCount = {len(answered)};\n')

    # The catalogue maps hold disjoint keys, so one sorted array answers every map in its search order.
    entries = []
    for m in CATALOG_MAPS:
        for k in data.catalog['en'][m]:
            refs = [pool.add(data.catalog[s][m][k]) if k in data.catalog[s][m] else (0, 0) for s in CATALOG_SETS]
            entries.append((k, pool.add(k), refs))
    entries.sort(key=lambda e: e[0].encode('utf-8'))
    body.append(f'const CatalogEntry kCatalog[{max(len(entries), 1)}] = {{\n' + ''.join(
        f'    {{{{{ko}, {kn}}}, {{' + ', '.join(f'{{{o}, {n}}}' for o, n in refs) + '}},\n'
        for _, (ko, kn), refs in entries) + '};\n')
    body.append(f'const std::size_t kCatalogSize = {len(entries)};\n')

    cats = ', '.join(f'TextKey::category{c[0].upper()}{c[1:]}' for c in data.rules['categories'])
    diffs = ', '.join(f'TextKey::difficulty{d[0].upper()}{d[1:]}' for d in data.rules['difficulties'])
    body.append(f'const LabelKey kCategoryLabels[{len(data.rules["categories"])}] = {{' + ', '.join(
        f'{{"{c}", TextKey::category{c[0].upper()}{c[1:]}}}' for c in data.rules['categories']) + '};\n')
    body.append(f'const LabelKey kDifficultyLabels[{len(data.rules["difficulties"])}] = {{' + ', '.join(
        f'{{"{d}", TextKey::difficulty{d[0].upper()}{d[1:]}}}' for d in data.rules['difficulties']) + '};\n')
    del cats, diffs

    locs = []
    for loc in data.locales:
        locs.append(f'    {{"{loc["name"]}", "{loc["language"]}", "{loc["script"]}", '
                    f'[] {{ return std::unique_ptr<AppLocalizations>(new {loc["class"]}); }}}},\n')
    body.append(f'const SupportedLocale kSupportedLocales[{len(data.locales)}] = {{\n' + ''.join(locs) + '};\n')
    body.append(f'const std::size_t kSupportedLocaleCount = {len(data.locales)};\n')

    ctors = []
    for loc in data.locales:
        cls, suffix = loc['class'], class_suffix(loc)
        if loc.get('base'):
            base = next(l['class'] for l in data.locales if l['name'] == loc['base'])
            ctors.append(f'{cls}::{cls}() : {base}("{loc["name"]}", detail::kTexts{suffix}) {{ }}\n')
        else:
            ctors.append(f'{cls}::{cls}() : AppLocalizations("{loc["name"]}", detail::kTexts{suffix}) {{ }}\n')
        if any(l.get('base') == loc['name'] for l in data.locales):
            ctors.append(f'{cls}::{cls}(std::string_view localeName, const detail::TextRef* texts)\n'
                         '    : AppLocalizations(localeName, texts) { }\n')

    files['l10n_tables.cpp'] = HEADER + '#include "l10n/app_localizations_locales.h"\n#include "l10n/l10n_detail.h"\n\n' \
        'namespace tavlorin::l10n::detail {\n\n' + pool.emit() + '\n' + '\n'.join(body) + \
        '\n} // namespace tavlorin::l10n::detail\n\nnamespace tavlorin::l10n {\n\n' + ''.join(ctors) + \
        '\n} // namespace tavlorin::l10n\n'

    os.makedirs(out_dir, exist_ok=True)
    for name, text in files.items():
        path = os.path.join(out_dir, name)
        try:
            with open(path, encoding='utf-8') as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
    return pool.size


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--data', required=True, help='folder of the text data files')
    parser.add_argument('--out', help='folder for the generated C++ files')
    parser.add_argument('--check', action='store_true', help='only check the data files')
    args = parser.parse_args()
    try:
        data = Data(args.data)
        errors = data.validate()
    except (DataError, KeyError) as e:
        errors = [str(e)]
    if errors:
        for e in errors:
            print(f'l10n_gen: error: {e}', file=sys.stderr)
        return 1
    if not args.check:
        size = generate(data, args.out)
        print(f'l10n_gen: {size} bytes of text')
    return 0


if __name__ == '__main__':
    sys.exit(main())
