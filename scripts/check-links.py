#!/usr/bin/env python3
"""Checks the manual: README.md and every Markdown file under docs/.

Fails, naming the file, the line and the link, on
  - a relative link whose file or folder does not exist,
  - a link to a heading (#anchor) that the target document does not have,
  - a code path in backticks (`client/ui/ui_window.h`, `engine/ui/`) that names nothing in the
    checkout; a placeholder (`logic/<feature>/`) or a wildcard must match at least one path,
  - a bare source file name in backticks (`ui_window.h`) that no file of the checkout has.

  python3 scripts/check-links.py [ROOT]     # ROOT: the checkout (default: this script's parent)
  python3 scripts/check-links.py --self-test
"""
import glob
import os
import re
import sys
import tempfile
import unicodedata

SKIPPED_DIRS = {'.git', 'build'}
SOURCE_NAME = re.compile(r'[\w.+-]+\.(?:h|hpp|cpp|cc|inc|py|sh|cmake)')
LINK = re.compile(r'!?\[(?:[^\]\\]|\\.)*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')
CODE_SPAN = re.compile(r'(`+)((?:(?!\n\s*\n).)+?)\1', re.S)
PLACEHOLDER = re.compile(r'<[^<>/]+>')


def manual_files(root):
    files = []
    readme = os.path.join(root, 'README.md')
    if os.path.isfile(readme):
        files.append(readme)
    for folder, dirs, names in os.walk(os.path.join(root, 'docs')):
        dirs.sort()
        files.extend(os.path.join(folder, n) for n in sorted(names) if n.endswith('.md'))
    return files


def checkout_names(root):
    """Every file's bare name, and the top-level folders a code path may start with."""
    names = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS]
        names.update(files)
    tops = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)) and d not in SKIPPED_DIRS}
    return names, tops


def slug(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, spaces to hyphens."""
    text = re.sub(r'[`*_]|\[([^\]]*)\]\([^)]*\)', lambda m: m.group(1) or '', heading).strip().lower()
    kept = ''.join(c for c in text if c in ' -_' or unicodedata.category(c)[0] in 'LN')
    return kept.replace(' ', '-')


def prose_lines(path):
    """(line number, text) of each line, fenced code blocks left out."""
    fence = None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            stripped = line.lstrip()
            if fence is None and stripped.startswith(('```', '~~~')):
                fence = stripped[:3]
                continue
            if fence is not None:
                if stripped.startswith(fence):
                    fence = None
                continue
            yield number, line.rstrip('\n')


def prose_text(path):
    """The document with its fenced code blocks blanked, so offsets still give line numbers and a
    link or code span wrapped over two lines is still seen whole."""
    lines = [''] * sum(1 for _ in open(path, encoding='utf-8'))
    for number, line in prose_lines(path):
        lines[number - 1] = line
    return '\n'.join(lines)


def anchors_of(path, cache):
    if path not in cache:
        seen = {}
        found = set()
        for _, line in prose_lines(path):
            m = re.match(r'#{1,6}\s+(.*?)\s*#*\s*$', line)
            if not m:
                continue
            base = slug(m.group(1))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f'{base}-{count}')
        cache[path] = found
    return cache[path]


def check_link(root, doc, target, cache):
    if re.match(r'[a-z][a-z0-9+.-]*:', target, re.I) or target.startswith('//'):
        return None  # an address outside the checkout
    path, _, anchor = target.partition('#')
    resolved = os.path.normpath(os.path.join(os.path.dirname(doc), path)) if path else doc
    if not os.path.exists(resolved):
        return f"dead link '{target}': no such file or folder"
    if not os.path.realpath(resolved).startswith(os.path.realpath(root) + os.sep):
        return f"dead link '{target}': it leaves the checkout"
    if anchor:
        if not resolved.endswith('.md') or os.path.isdir(resolved):
            return f"dead link '{target}': an anchor into something that is no Markdown document"
        if anchor.lower() not in anchors_of(resolved, cache):
            return f"dead link '{target}': {os.path.relpath(resolved, root)} has no heading '#{anchor}'"
    return None


def check_code_span(root, span, names, tops):
    word = span.strip().split()[0] if span.strip() else ''
    first = word.split('/')[0]
    if '/' in word and first in tops:
        pattern = PLACEHOLDER.sub('*', word.rstrip('/').rstrip('.,;:'))
        if '*' in pattern or '?' in pattern:
            if not glob.glob(os.path.join(root, pattern)):
                return f"dead code path '{word}': nothing in the checkout matches it"
        elif not os.path.exists(os.path.join(root, pattern)):
            return f"dead code path '{word}': no such file or folder"
    elif span == word and SOURCE_NAME.fullmatch(word) and word not in names:
        return f"dead code path '{word}': no file of the checkout has that name"
    return None


def check(root):
    root = os.path.abspath(root)
    names, tops = checkout_names(root)
    cache = {}
    problems = []
    for doc in manual_files(root):
        shown = os.path.relpath(doc, root)
        text = prose_text(doc)
        def line_of(offset):
            return text.count('\n', 0, offset) + 1
        for match in CODE_SPAN.finditer(text):
            error = check_code_span(root, ' '.join(match.group(2).split()), names, tops)
            if error:
                problems.append((line_of(match.start()), f'{shown}:{line_of(match.start())}: {error}'))
        # Links inside code spans are examples, not links: blank the spans, keeping offsets.
        linkable = CODE_SPAN.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)
        for match in LINK.finditer(linkable):
            error = check_link(root, doc, match.group(1), cache)
            if error:
                problems.append((line_of(match.start()), f'{shown}:{line_of(match.start())}: {error}'))
    return [p for _, p in sorted(problems, key=lambda p: (p[1].split(':')[0], p[0]))]


def self_test():
    """The checker on a small checkout of its own: each kind of fault found, nothing good refused."""
    with tempfile.TemporaryDirectory() as root:
        def put(path, text=''):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        put('engine/ui/canvas.h')
        put('logic/items/items_library.cpp')
        put('README.md', '# Cairn\n\n## The client\'s start-up\n\n'
            'Good: [docs](docs/README.md), [up](#the-clients-start-up), [web](https://example.com/x),\n'
            '`engine/ui/canvas.h`, `engine/ui/`, `logic/<feature>/`, `canvas.h`, `save.bin`, `build/ci/x`.\n'
            'Bad: [gone](docs/gone.md), [no heading](docs/README.md#nowhere).\n'
            '```sh\n[in a fence](nowhere.md) `engine/nothing.h`\n```\n')
        put('docs/README.md', '# The manual\n\n## Layout\n\n## Layout\n\n'
            '[back](../README.md#the-clients-start-up), [second](#layout-1), [folder](contributing/)\n'
            '`engine/ui/button.h` and `logic/<feature>/<feature>_missing.cpp` and `button.h`\n'
            '[outside](../../etc/passwd) `[not a link](gone.md)` [a link wrapped\nover two lines](gone.md)\n')
        put('docs/contributing/README.md', '# Guides\n')
        found = [p.split(': ', 1)[0] + ': ' + p.split(': ', 1)[1].split("'")[1] for p in check(root)]
        expected = ['README.md:7: docs/gone.md', 'README.md:7: docs/README.md#nowhere',
                    'docs/README.md:8: engine/ui/button.h', 'docs/README.md:8: logic/<feature>/<feature>_missing.cpp',
                    'docs/README.md:8: button.h', 'docs/README.md:9: ../../etc/passwd', 'docs/README.md:9: gone.md']
        if found != expected:
            print('check-links self-test failed:\n  expected ' + '\n           '.join(expected) +
                  '\n  found    ' + '\n           '.join(found), file=sys.stderr)
            return 1
    return 0


def main(argv):
    if argv[1:] == ['--self-test']:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    problems = check(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f'check-links: {len(problems)} dead link(s) or code path(s) in the manual', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
