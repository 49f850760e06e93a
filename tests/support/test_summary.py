#!/usr/bin/env python3
"""What the tests of a ./test.sh run said beyond passing, from CTest's JUnit files.

Usage: test_summary.py [--ci] BUILD=JUNIT_FILE...

Prints one line for every test that was skipped (with its reason: CTest's own, and the lines of
its output that say why), for every line of a passing test's output that warns, notes, skips or
reports a missed benchmark target, and for every GoogleTest case skipped inside a test that ran
many cases. With --ci a skip is not a pass: the exit status is 1 when any test or case was
skipped. A missing or unreadable file is an error too.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# GoogleTest's bookkeeping lines, which say nothing of their own.
BOOKKEEPING = re.compile(
    r"^\[ *(RUN|OK|PASSED|FAILED) *\]|^\[-+\]|^\[=+\]|^Running main\(\) from|^Note: Google Test filter"
    r"|^Note: This is test shard")
SAYS_SOMETHING = re.compile(r"(^|[^a-z])(warn|warning|note|skip|skipped|disabled|not measured|missed)([^a-z]|$)")
CASE_SKIPPED = re.compile(r"^\[  SKIPPED \] (?!\d+ tests?, listed below)(\S+)")
SKIP_REASON = re.compile(r"SKIP|[Ss]kipped")


def main(arguments):
    ci = False
    if arguments and arguments[0] == "--ci":
        ci = True
        arguments = arguments[1:]
    lines, skips, broken = [], [], False
    for argument in arguments:
        build, _, path = argument.partition("=")
        try:
            suite = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            lines.append(f"{build}: no test results ({error})")
            broken = True
            continue
        for case in suite.iter("testcase"):
            name = case.get("name", "?")
            status = case.get("status", "")
            output = (case.findtext("system-out") or "").splitlines()
            skipped = case.find("skipped")
            if status == "fail":
                continue  # CTest has shown it with its output already
            if skipped is not None or status in ("notrun", "disabled"):
                why = skipped.get("message", "") if skipped is not None else status
                # The line that says so, and the one after it (GoogleTest prints "file:line: Skipped"
                # and the reason on the next line).
                reasons = []
                for i, line in enumerate(output):
                    if SKIP_REASON.search(line):
                        reasons += [line] + ([output[i + 1]] if i + 1 < len(output) else [])
                skips.append(f"{build}: {name}: skipped ({why})" + "".join(f"\n    {r}" for r in reasons[:5]))
                continue
            for line in output:
                case_skipped = CASE_SKIPPED.match(line)
                if case_skipped:
                    skip = f"{build}: {name}: case {case_skipped.group(1)} skipped"
                    if skip not in skips:
                        skips.append(skip)
                    continue
                if BOOKKEEPING.search(line):
                    continue
                if SAYS_SOMETHING.search(line.lower()):
                    lines.append(f"{build}: {name}: {line}")
    shown = sorted(set(lines))
    for line in shown[:200]:
        print("  " + line)
    if len(shown) > 200:
        print(f"  ... and {len(shown) - 200} more lines")
    for skip in skips:
        print("  " + skip)
    if ci and skips:
        print(f"  CI=true: {len(skips)} skipped test(s) or case(s) fail the run; a skip is not a pass in CI.")
        return 1
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
