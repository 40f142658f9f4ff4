#!/usr/bin/env python3
"""Turns the family catalogue lists of data/catalog/families into C++, after checking them: the five lists'
entry and enabled counts, the rule-key groups' counts, positions, unique ids, and that the allow-list
names entries of the lists in list order.

usage: family_catalog_gen.py <data/catalog/families> <enabled_family_ids.tsv> <families.txt> <out.cpp>
families.txt holds one "<family>|<ViewClass>|<ConfigClass>|<header>" line per family the build has.
"""
import os
import sys

CATEGORIES = {"casual", "puzzle", "arcade", "board", "card", "sports", "word", "brain", "action", "party"}
MODES = {"singlePlayer", "vsAi", "localMultiplayer"}


def rows(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line.split("\t")


def fail(message):
    sys.stderr.write(f"family_catalog_gen: {message}\n")
    sys.exit(1)


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(data_dir, enabled_path, families_path, out_path):
    lists = []
    for number, f in rows(os.path.join(data_dir, "family_lists.tsv")):
        if len(f) != 4:
            fail(f"family_lists.tsv:{number}: expected 4 columns")
        lists.append((f[0], f[1], int(f[2]), int(f[3])))

    groups = {}
    for number, f in rows(os.path.join(data_dir, "rule_groups.tsv")):
        if len(f) != 6:
            fail(f"rule_groups.tsv:{number}: expected 6 columns")
        stem, family, mode, entries, enabled, modes = f
        for m in modes.split(","):
            if m not in MODES:
                fail(f"rule_groups.tsv:{number}: unknown mode {m}")
        # A family whose group holds all its modes lists no mode.
        groups[(family, mode)] = dict(stem=stem, entries=int(entries), enabled=int(enabled), modes=modes.split(","), seen=0, on=0)

    allow = []
    for number, f in rows(enabled_path):
        allow.append((f[0], f[1]))
    allowed = set(g for _, g in allow)

    entries = []
    ids = set()
    for list_name, prefix, count, enabled_count in lists:
        path = os.path.join(data_dir, f"{prefix}_entries.tsv")
        listed = []
        for number, f in rows(path):
            if len(f) != 9:
                fail(f"{path}:{number}: expected 9 columns")
            position, game_id, family, mode, category, icon, c1, c2, config = f
            if int(position) != len(listed):
                fail(f"{path}:{number}: positions must run 0, 1, 2...")
            if game_id in ids:
                fail(f"{path}:{number}: game id {game_id} twice")
            if category not in CATEGORIES:
                fail(f"{path}:{number}: unknown category {category}")
            ids.add(game_id)
            group = groups.get((family, mode)) or groups.get((family, ""))
            if group is None:
                fail(f"{path}:{number}: no rule-key group for {family} {mode}")
            if not group["stem"].startswith(prefix + "_"):
                fail(f"{path}:{number}: rule keys {group['stem']} belong to another list")
            on = game_id in allowed
            group["seen"] += 1
            group["on"] += on
            values = dict(kv.split("=", 1) for kv in config.split(";")) if config else {}
            listed.append(dict(list=list_name, prefix=prefix, position=int(position), id=game_id, family=family,
                               mode=mode, category=category, icon=icon, c1=c1, c2=c2, values=values,
                               group=group, enabled=on, where=f"{path}:{number}"))
        if len(listed) != count:
            fail(f"{list_name}: {len(listed)} entries, expected {count}")
        if sum(e["enabled"] for e in listed) != enabled_count:
            fail(f"{list_name}: {sum(e['enabled'] for e in listed)} enabled entries, expected {enabled_count}")
        entries += listed
    for (family, mode), g in groups.items():
        if g["seen"] != g["entries"] or g["on"] != g["enabled"]:
            fail(f"rule group {g['stem']}: {g['seen']} entries ({g['on']} enabled), expected {g['entries']} ({g['enabled']})")
    in_order = [(e["list"], e["id"]) for e in entries if e["enabled"]]
    if in_order != allow:
        fail(f"{enabled_path} must name the enabled entries of the lists, in list order")

    fields = {}
    for number, f in rows(os.path.join(data_dir, "config_fields.tsv")):
        fields.setdefault(f[0], []).append((f[1], f[2]))
    built = []
    with open(families_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                family, view, config, header = line.split("|")[:4]
                if family not in fields:
                    fail(f"family {family} has no fields in config_fields.tsv")
                built.append((family, view, config, header))
    built_by_family = {b[0]: b for b in built}

    def initializer(e):
        family, view, config, _ = built_by_family[e["family"]]
        parts = []
        used = set()
        for name, kind in fields[family]:
            if kind == "shared":
                used.add(name)
                continue
            if name not in e["values"]:
                fail(f"{e['where']}: {family} entry lacks {name}")
            value = e["values"][name]
            used.add(name)
            if kind == "int":
                int(value)
            elif kind == "double":
                float(value)
            elif kind == "bool":
                if value not in ("true", "false"):
                    fail(f"{e['where']}: {name} is not true or false")
            elif kind == "color":
                int(value, 16)
                value += "u"
            elif kind == "text":
                value = cpp_string(value)
            elif kind.startswith("enum "):
                if not value.isidentifier():
                    fail(f"{e['where']}: {name} is no enumerator")
                value = f"{kind[5:]}::{value}"
            elif kind == "named":
                # A list the family's header gives by name, such as a word bank.
                if not value.isidentifier():
                    fail(f"{e['where']}: {name} names no list")
                value = f"{value}()"
            elif kind == "texts":
                value = "{ " + ", ".join(cpp_string(v) for v in value.split(",")) + " }"
            else:
                fail(f"config_fields.tsv: unknown kind {kind}")
            parts.append(f".{name} = {value}")
        for name in e["values"]:
            if name not in used and e["values"][name] not in ("familyPalette", "familySymbolIcons"):
                fail(f"{e['where']}: {family} has no field {name}")
        return f"builderOf<{view}>({config} {{ {', '.join(parts)} }})"

    out = ["// Generated by tools/family_catalog_gen from data/catalog/families; do not edit.",
           '#include "games/families/common/ui/family_catalog.h"', ""]
    for header in sorted({b[3] for b in built}):
        out.append(f'#include "{header}"')
    out += ["", "namespace tavlorin::families {", "namespace {", "",
            "    template <class View, class Config> FamilyViewBuilder builderOf(Config config)", "    {",
            "        // Each opening gets its own copy of the entry's record.",
            "        return [config = std::move(config)](const GameBuildContext& context, GameSessionController& session) -> QWidget* {",
            "            return new View(context, session, Config(config));", "        };", "    }", "", "} // namespace", "",
            "std::span<const FamilyCatalogEntry> familyCatalogEntries()", "{",
            "    static constexpr FamilyCatalogEntry entries[] {"]
    for e in entries:
        modes = " | ".join(f"modeBit(GameMode::{m})" for m in e["group"]["modes"])
        out.append(f'        {{ "{e["list"]}", "{e["prefix"]}", {e["position"]}, "{e["id"]}", "{e["family"]}", "{e["mode"]}", '
                   f'GameCategory::{e["category"]}, "{e["icon"]}", {e["c1"]}u, {e["c2"]}u, "{e["group"]["stem"]}", {modes}, '
                   f'{"true" if e["enabled"] else "false"} }},')
    out += ["    };", "    return entries;", "}", "",
            "std::vector<std::pair<std::string_view, FamilyViewBuilder>> builtFamilyBuilders()", "{",
            "    return {"]
    for e in entries:
        if e["family"] in built_by_family:
            out.append(f'        {{ "{e["id"]}", {initializer(e)} }},')
    out += ["    };", "}", "", "} // namespace tavlorin::families", ""]
    text = "\n".join(out)
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        fail(__doc__)
    main(*sys.argv[1:])
