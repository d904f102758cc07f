#!/usr/bin/env python3
"""The front doors of the libraries of src/.

A file may include from another library only that library's door
src/<lib>/<lib>.h or a header the door lists; the core has one door per area
(src/core/<area>/<area>.h), and core/core.h lists them. Headers of any ui/
folder are windows and no door lists them; a subsystem's own ui/ folder is
inside the subsystem.

  scripts/front-doors.py          regenerates every door's list from what the
                                  other libraries include, and rewrites every
                                  include of another library's header into an
                                  include of its door (of the core: its area's)
  scripts/front-doors.py --check  prints file:line: header for every include
                                  that breaks the rule; non-zero when one does

A door keeps its own comment, its other includes and its declarations. A
header a door lists already stays listed while a file of another library (or
a test or benchmark) that includes the door names something it declares.
Files of a kernel folder (plain C++, no Qt) keep their includes: a door may
pull in Qt, so they include the listed header itself.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, 'src')
# Trees whose files include the libraries' headers: the program's entry beside
# the libraries, and the tests and benchmarks (these only keep what they name
# listed; they may include any header).
PROGRAM_TREES = ['app']
OTHER_TREES = ['tests', 'bench']
INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(".*)$')
# A file that reaches this many of the core's areas includes core/core.h.
CORE_WIDE = 6
CONDITION_OPEN = re.compile(r'^\s*#\s*if')
CONDITION_CLOSE = re.compile(r'^\s*#\s*endif')

# The comment of a door that does not exist yet.
AREA_COMMENTS = {
    'appinfo': "The program's identity and fixed words.",
    'config': 'The settings: the program and task configuration, the state of the\n'
              '// program, the run flags and the batch request.',
    'db': 'The databases.',
    'folders': "The program's folders and the task paths.",
    'messages': 'Messages, language texts, dialog requests, the form registry and the\n'
                '// run log.',
    'platform': 'What the core reads of the machine: paths, number formats, monitors,\n'
                '// the desktop and the pick lists.',
    'task': 'The task record.',
    'units': 'Units of measure and their conversions.',
    'util': 'The shared utilities.',
    'xlsx': 'Workbook files.',
}


def read(path):
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        return f.read()


def write(path, text):
    with open(path, 'w', encoding='utf-8', errors='surrogateescape') as f:
        f.write(text)


def source_files(root):
    out = []
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for n in sorted(names):
            if n.endswith(('.h', '.cpp')):
                out.append(os.path.join(folder, n))
    return out


def lib_of(header):
    return header.split('/')[0]


def is_window(header):
    return header.startswith('ui/') or '/ui/' in header


def is_kernel(rel):
    return '/kernel/' in rel


def door_of(header):
    parts = header.split('/')
    if parts[0] == 'core':
        return 'core/core.h' if len(parts) < 3 else f'core/{parts[1]}/{parts[1]}.h'
    return f'{parts[0]}/{parts[0]}.h'


class Tree:
    def __init__(self):
        self.files = {}  # path relative to the root -> (library or None, lines)
        for p in source_files(SRC):
            rel = os.path.relpath(p, SRC)
            self.files['src/' + rel] = (lib_of(rel), read(p).split('\n'))
        for t in PROGRAM_TREES:
            for p in source_files(os.path.join(ROOT, t)):
                self.files[os.path.relpath(p, ROOT)] = (t, read(p).split('\n'))
        for t in OTHER_TREES:
            for p in source_files(os.path.join(ROOT, t)):
                self.files[os.path.relpath(p, ROOT)] = (None, read(p).split('\n'))
        self.headers = {f[4:] for f in self.files if f.startswith('src/') and f.endswith('.h')}

    def includes(self, name):
        for i, line in enumerate(self.files[name][1]):
            m = INCLUDE.match(line)
            if m:
                yield i, m.group(2)

    def crossing(self, name, header):
        """True when this include of a file reaches into another library."""
        lib = self.files[name][0]
        return (lib is not None and header in self.headers and lib_of(header) != lib
                and not is_window(header))

    def doors(self):
        """Every door that is or must be: those of the libraries whose headers
        others include, core.h and one per area of the core."""
        out = {d for d in (door_of(h) for h in self.headers if not is_window(h))
               if d in self.headers}
        out.add('core/core.h')
        for h in self.headers:
            if h.startswith('core/') and h.count('/') >= 2:
                out.add(door_of(h))
        for name in self.files:
            for _, h in self.includes(name):
                if self.crossing(name, h):
                    out.add(door_of(h))
        return out

    def listed(self, door):
        if door not in self.headers:
            return set()
        lib = lib_of(door)
        return {h for _, h in self.includes('src/' + door) if lib_of(h) == lib}


# What a header declares at namespace scope: its classes and enumerations with
# their enumerators, aliases, functions, variables and macros.
WORD = re.compile(r'[A-Za-z_]\w*')
KEYWORDS = set('''alignas alignof auto bool break case catch char class const constexpr consteval
constinit continue decltype default delete do double else enum explicit export extern false float
for friend goto if inline int long mutable namespace noexcept nullptr operator private protected
public return short signed sizeof static struct switch template this throw true try typedef
typename union unsigned using virtual void volatile while final override std'''.split())


def strip_code(text):
    text = re.sub(r'//[^\n]*|/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', '""', text)
    return text


def declared_names(text):
    text = strip_code(text)
    names = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, re.M))
    text = re.sub(r'^\s*#[^\n]*', ' ', text, flags=re.M)
    text = re.sub(r'\[\[[^\]]*\]\]', ' ', text)

    def head_name(head):
        head = re.sub(r'\btemplate\s*<[^{;]*?>\s*(?=[A-Za-z])', ' ', head).strip()
        m = re.match(r'(?:typedef\b.*\b|.*\b)(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\b)?\s*(?::.*)?$', head, re.S)
        if m and not head.startswith('typedef'):
            return [m.group(1)]
        m = re.match(r'using\s+(\w+)\s*=', head)
        if m:
            return [m.group(1)]
        m = re.match(r'using\s+(?!namespace)[\w:]*::(\w+)$', head)
        if m:
            return [m.group(1)]
        if head.startswith('typedef'):
            w = WORD.findall(head)
            return w[-1:]
        if 'operator' in head:
            return []
        depth = 0
        for i, c in enumerate(head):
            if c == '<':
                depth += 1
            elif c == '>':
                depth -= 1
            elif c == '(' and depth <= 0:
                w = WORD.findall(head[:i])
                return w[-1:]
        w = WORD.findall(re.split(r'[=\[{]', head)[0])
        return w[-1:]

    i, n, start = 0, len(text), 0
    while i < n:
        c = text[i]
        if c == ';':
            names.update(head_name(text[start:i]))
            start = i + 1
        elif c == '{':
            head = text[start:i].strip()
            if re.fullmatch(r'(inline\s+)?namespace(\s+[\w:]+)?|extern\s*""', head):
                start = i + 1
            else:
                names.update(head_name(head))
                depth, j = 1, i + 1
                while j < n and depth:
                    depth += {'{': 1, '}': -1}.get(text[j], 0)
                    j += 1
                if re.search(r'\benum\b', head):
                    names.update(m.group(1) for m in re.finditer(r'(?:^|,)\s*(\w+)', text[i + 1:j - 1]))
                i = j
                # A definition's own name after the braces (typedef struct {..} X;).
                start = i
                continue
        elif c == '}':
            start = i + 1
        i += 1
    return {w for w in names if w not in KEYWORDS and len(w) > 1}


def door_users(tree, doors):
    """The files outside a door's library that include the door (core.h counts
    for every area door)."""
    users = defaultdict(set)
    for name, (lib, _) in tree.files.items():
        for _, h in tree.includes(name):
            if h in doors and (lib is None or lib_of(h) != lib):
                users[h].add(name)
    for d in doors:
        if d.startswith('core/') and d != 'core/core.h':
            users[d] |= users['core/core.h']
    return users


def door_lists(tree, doors):
    """What each door lists: the headers of its library that files of other
    libraries include, directly or through the door, and name something of
    (the headers a kernel includes, always)."""
    memo = {}

    def names(h, path=()):
        if h not in memo:
            memo[h] = set()
            got = declared_names('\n'.join(tree.files['src/' + h][1]))
            for _, inner in tree.includes('src/' + h):
                if inner in tree.headers and lib_of(inner) == lib_of(h) and inner not in path:
                    got |= names(inner, path + (h,))
            memo[h] = got
        return memo[h]

    # A header hands on what it includes: what the files that include it
    # name counts as its own.
    includers = defaultdict(set)
    for name in tree.files:
        for _, h in tree.includes(name):
            includers[h].add(name)
    own_words, words_of = {}, {}

    def words(user):
        if user not in words_of:
            seen, todo = {user}, [user]
            while todo:
                f = todo.pop()
                if f.endswith('.h'):
                    for other in includers[f[4:] if f.startswith('src/') else f]:
                        if other not in seen:
                            seen.add(other)
                            todo.append(other)
            got = set()
            for f in seen:
                if f not in own_words:
                    own_words[f] = set(WORD.findall(strip_code('\n'.join(tree.files[f][1]))))
                got |= own_words[f]
            words_of[user] = got
        return words_of[user]

    def named(user, h):
        return not names(h).isdisjoint(words(user))

    lists = defaultdict(set)
    kernel_core = set()
    direct = defaultdict(set)
    for name in tree.files:
        for _, h in tree.includes(name):
            if not tree.crossing(name, h) or h in doors:
                continue
            if is_kernel(name):
                (kernel_core if lib_of(h) == 'core' else lists[door_of(h)]).add(h)
            else:
                direct[h].add(name)
    users = door_users(tree, doors)
    for d in doors:
        for h in tree.listed(d) | {h for h in direct if door_of(h) == d}:
            if h not in tree.headers or door_of(h) != d or h in doors:
                continue
            if any(named(u, h) for u in direct[h] | users[d]):
                lists[d].add(h)
    areas = sorted(d for d in doors if d.startswith('core/') and d != 'core/core.h')
    lists['core/core.h'] = set(areas) | kernel_core
    return lists


def door_text(tree, door, listing):
    lib = lib_of(door)
    block = [f'#include "{h}"' for h in sorted(listing)]
    if door in tree.headers:
        lines = tree.files['src/' + door][1]
    else:
        area = door.split('/')[1] if lib == 'core' else lib
        comment = AREA_COMMENTS.get(area, f'What {area} offers to the other libraries.') if lib == 'core' \
            else f'What {lib} offers to the other libraries.'
        lines = ['#pragma once', '// ' + comment, '']
    out, at = [], None
    for line in lines:
        m = INCLUDE.match(line)
        if m and lib_of(m.group(2)) == lib:
            if at is None:
                at = len(out)
            continue
        out.append(line)
    if at is None:
        at = 0
        while at < len(out) and (out[at].startswith(('#pragma', '//')) or not out[at].strip()):
            at += 1
        if block and at < len(out):
            block = block + ['']
    out[at:at] = block
    text = '\n'.join(out)
    text = re.sub(r'\n{3,}', '\n\n', text)
    return text.rstrip() + '\n'


def rewrite_includes(tree, doors, name):
    """The file with each include of another library's header turned into its
    door's, each door once; None when nothing changes. A block of includes
    that was sorted stays sorted."""
    lib, lines = tree.files[name]
    if lib is None or is_kernel(name):
        return None
    areas = {door_of(h) for _, h in tree.includes(name) if tree.crossing(name, h) and lib_of(h) == 'core'}
    wide = 'core/core.h' in areas or len(areas - {'core/core.h'}) >= CORE_WIDE
    seen, out, depth, changed, i = set(), [], 0, False, 0
    while i < len(lines):
        if not INCLUDE.match(lines[i]):
            if CONDITION_OPEN.match(lines[i]):
                depth += 1
            elif CONDITION_CLOSE.match(lines[i]):
                depth -= 1
            out.append(lines[i])
            i += 1
            continue
        block = []
        while i < len(lines) and INCLUDE.match(lines[i]):
            block.append(lines[i])
            i += 1
        keys = [INCLUDE.match(line).group(2) for line in block]
        new = []
        for line, h in zip(block, keys):
            m = INCLUDE.match(line)
            if tree.crossing(name, h) and (h not in doors or (wide and lib_of(h) == 'core')):
                h = 'core/core.h' if wide and lib_of(h) == 'core' else door_of(h)
                if h != m.group(2):
                    line = m.group(1) + h + m.group(3)
                    changed = True
            if depth == 0 and tree.crossing(name, h):
                if h in seen:
                    changed = True
                    continue
                seen.add(h)
            new.append(line)
        if keys == sorted(keys):
            new.sort(key=lambda line: INCLUDE.match(line).group(2))
        if not new and out and not out[-1].strip() and i < len(lines) and not lines[i].strip():
            i += 1
        out.extend(new)
    return '\n'.join(out) if changed else None


def breaches(tree, doors):
    out = []
    listed = {d: tree.listed(d) for d in doors}
    for name in sorted(tree.files):
        for i, h in tree.includes(name):
            if not tree.crossing(name, h) or h in doors:
                continue
            d = door_of(h)
            if h not in listed.get(d, set()) and not (d.startswith('core/') and h in listed['core/core.h']):
                out.append(f'{name}:{i + 1}: {h}')
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--check', action='store_true', help='print the includes that break the rule')
    args = ap.parse_args()
    tree = Tree()
    doors = tree.doors()
    if args.check:
        found = breaches(tree, doors)
        for line in found:
            print(line)
        if found:
            print(f'{len(found)} includes of headers that no front door lists', file=sys.stderr)
            return 1
        return 0
    lists = door_lists(tree, doors)
    changed = 0
    for d in sorted(doors):
        text = door_text(tree, d, lists[d])
        path = os.path.join(SRC, d)
        if not os.path.exists(path) or read(path) != text:
            write(path, text)
            changed += 1
    tree = Tree()
    for name in sorted(tree.files):
        text = rewrite_includes(tree, doors, name)
        if text is not None:
            write(os.path.join(ROOT, name), text)
            changed += 1
    print(f'{changed} files written')
    return 0


if __name__ == '__main__':
    sys.exit(main())
