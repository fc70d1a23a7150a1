#!/usr/bin/env python3
"""Checks the #include lines of the C++ sources against the layers.

A module is a header and its source (foo.h with foo.cc); a test file
(foo_test.cc) is a module of its own. Three rules:

  1. No include cycle between modules.
  2. A file of a layer includes only its own folder and the layers below it
     (LAYERS, bottom first). Test files and test helpers (TEST_SUPPORT) may
     include any layer: a test of a layer needs the fakes and fixtures that
     are built on it.
  3. Nothing but tests (and fuzz targets and benchmarks) and test helpers
     includes a test helper.

Folders not in LAYERS (the fuzz targets, the end-to-end tests, benchmarks,
tools) sit above every layer: they may include any layer, and no layer may
include them.

Usage: include_cycles.py [ROOT]   (default: the folder above this script)
Prints every violation and exits 1 when there is one.
"""

import os
import re
import sys

# Bottom first. A folder may include the folders listed before it.
LAYERS = [
    "integrals/rules",
    "integrals/routes",
    "integrals/stack",
    "integrals/curve",
    "integrals",
    "recio/failures",
    "recio/platform",
    "recio/text",
    "recio",
    "numeric",
    "driver",
    "model_kovren",
    "model_kovret",
    "apps/kovint_cli",
    "apps",
    "recio/memory",
    "memory_run",
    "python",
]
# Layers that sit side by side: neither includes the other.
SIDE_BY_SIDE = [{"model_kovren", "model_kovret"}, {"apps", "recio/memory"}]
# Folders of tests, fuzz targets and benchmarks, which may use test helpers.
TEST_FOLDERS = ("tests/", "fuzz/", "bench/")
# Test helpers: fakes and fixtures that only tests use.
TEST_SUPPORT = {"recio/testing", "integrals/testing",
                "driver/case_for_tests.h"}

SKIPPED_DIRS = re.compile(r"^(build.*|out|\..*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not SKIPPED_DIRS.match(d))
        for name in sorted(files):
            if name.endswith((".h", ".cc")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def resolve(root, including, included):
    """The included file relative to root: beside the including file, else
    from the root (the include path of every target)."""
    beside = os.path.join(os.path.dirname(including), included)
    if os.path.exists(os.path.join(root, beside)):
        return os.path.normpath(beside).replace(os.sep, "/")
    if os.path.exists(os.path.join(root, included)):
        return included
    return None


def module_of(path):
    return path.rsplit(".", 1)[0]


def folder_of(path):
    return os.path.dirname(path)


def is_test_file(path):
    return path.endswith("_test.cc") or path.startswith(TEST_FOLDERS)


def is_test_support(path):
    return any(path == s or path.startswith(s + "/") for s in TEST_SUPPORT)


def layer_rank(folder):
    return LAYERS.index(folder) if folder in LAYERS else None


def layer_problem(path, target):
    """Why `path` must not include `target`, or None."""
    if is_test_support(target) and not (is_test_file(path) or
                                        is_test_support(path)):
        return "includes a test helper"
    if is_test_file(path) or is_test_support(path):
        return None
    here, there = folder_of(path), folder_of(target)
    if here == there:
        return None
    rank_here, rank_there = layer_rank(here), layer_rank(there)
    if rank_here is None:
        return None
    if rank_there is None:
        return f"includes {there}/, which sits above every layer"
    if any({here, there} <= pair for pair in SIDE_BY_SIDE):
        return f"includes {there}/, which sits beside it"
    if rank_there > rank_here:
        return f"includes {there}/, a higher layer"
    return None


def cycles(graph):
    """The strongly connected components with more than one module
    (Tarjan), each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..")
    problems = []
    graph = {}
    files = list(sources(root))
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        graph.setdefault(module_of(path), set())
        for included in INCLUDE.findall(text):
            target = resolve(root, path, included)
            if target is None:
                continue  # a generated or outside header
            if module_of(target) != module_of(path):
                graph[module_of(path)].add(module_of(target))
            problem = layer_problem(path, target)
            if problem:
                problems.append(f"{path}: {problem} ({included})")
    for component in cycles(graph):
        problems.append("include cycle: " + " -> ".join(component))
    for problem in problems:
        print(problem)
    print(f"{len(files)} files, {len(graph)} modules: "
          + (f"{len(problems)} problems" if problems else "no include cycle, "
             "no layer includes a higher one"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
