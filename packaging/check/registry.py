#!/usr/bin/env python3
"""Reads a Wine user hive (user.reg), for the installer's check.

  registry.py USER.REG value KEY NAME   prints the value NAME of KEY ('' the default); empty
                                        when there is none
  registry.py USER.REG has KEY [NAME]   exit status 0 when KEY (or its value NAME) exists
  registry.py USER.REG dump             every key and value, one a line, sorted

KEY is written as Windows writes it, beginning with HKCU\\; letter case does not count.
"""
import re
import sys


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(
        m.group(1), m.group(1)), text)


def read_hive(path):
    keys = {}
    current = None
    with open(path, encoding="utf-8", errors="replace") as hive:
        for line in hive:
            line = line.rstrip("\n")
            header = re.match(r"^\[(.*)\] \d+", line)
            if header:
                current = keys.setdefault(unescape(header.group(1)).lower(), {})
                continue
            if current is None or not line or line[0] in ";#":
                continue
            named = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
            if not named:
                continue
            name = "" if named.group(1) == "@" else unescape(named.group(2))
            value = named.group(3)
            if value.startswith('"') and value.endswith('"'):
                value = unescape(value[1:-1])
            current[name.lower()] = value
    return keys


def key_of(text):
    text = text.replace("/", "\\")
    if not text.upper().startswith("HKCU\\"):
        raise SystemExit(f"registry.py: {text}: only HKCU keys are read")
    return text[5:].lower()


def main(args):
    keys = read_hive(args[0])
    command = args[1]
    if command == "dump":
        lines = []
        for key, values in keys.items():
            lines.append(key)
            lines += [f"{key}\t{name}={value}" for name, value in values.items()]
        print("\n".join(sorted(lines)))
        return 0
    key = keys.get(key_of(args[2]))
    if command == "has":
        if key is None:
            return 1
        return 0 if len(args) < 4 or args[3].lower() in key else 1
    if command == "value":
        if key is not None and args[3].lower() in key:
            print(key[args[3].lower()])
        return 0
    raise SystemExit(f"registry.py: unknown command {command}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
