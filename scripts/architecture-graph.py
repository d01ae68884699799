#!/usr/bin/env python3
"""Reduces the target graph of `cmake --graphviz` to the program's own libraries and
executables, for docs/architecture.dot. The options target that every library links, the
test support and the fuzz and test executables are left out."""
import re
import sys

LEFT_OUT = {"quorvo_options", "quorvo_testsupport", "quorvo_throwtrace"}


def main(path):
    labels = {}
    edges = []
    programs = set()  # executables, drawn as ellipses
    with open(path, encoding="utf-8") as dot:
        for line in dot:
            node = re.match(r'\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', line)
            if node:
                labels[node.group(1)] = node.group(2)
                if re.search(r"shape\s*=\s*egg", line):
                    programs.add(node.group(1))
                continue
            edge = re.match(r'\s*"(node\d+)"\s*->\s*"(node\d+)"', line)
            if edge:
                edges.append((edge.group(1), edge.group(2)))

    def ours(node):
        name = labels.get(node, "")
        return (name.startswith("quorvo") and name not in LEFT_OUT and "fuzz" not in name
                and "_resources" not in name)

    print("digraph quorvo {")
    print('  rankdir=TB; node [shape=box, fontname="sans-serif", fontsize=11];')
    for node in sorted(filter(ours, labels), key=labels.get):
        shape = " [shape=ellipse]" if node in programs else ""
        print(f'  "{labels[node]}"{shape};')
    for a, b in sorted(set(edges), key=lambda e: (labels[e[0]], labels[e[1]])):
        if ours(a) and ours(b):
            # A library never links a program: such an edge is "built before" (the page
            # helper, which the item views start as a process of its own).
            style = " [style=dashed, label=\"starts\"]" if b in programs else ""
            print(f'  "{labels[a]}" -> "{labels[b]}"{style};')
    print("}")


if __name__ == "__main__":
    main(sys.argv[1])
