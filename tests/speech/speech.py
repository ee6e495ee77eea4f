# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""What a blind user hears: keys pressed one at a time on a private desktop where Orca runs, and
after each key what Orca said, from both of its records: its debug file's SPEECH OUTPUT lines
(its words exactly) and what the synthesiser received (speech-dispatcher's capture module, one
utterance a line; Say All reaches only that one). After each key the driver waits until both
records have been quiet for a while. Each expected utterance is looked for in what followed
its key, not anywhere in the run. The transcript (every key and what was said) is written as
it goes.
    speech.py SCENARIO TRANSCRIPT      (SCENARIO: the name of a scenario in scenarios.py)
Environment: PAYCLAUSE_SPEECH_DEBUG (Orca's debug file), PAYCLAUSE_SPEECH_SPOKEN (the
capture), DISPLAY of the desktop. Run with /usr/bin/python3."""

import os
import re
import subprocess
import sys
import time
import unicodedata

import scenarios

QUIET_SECONDS = 1.2
LONGEST_WAIT = 30
SAID = re.compile(r"SPEECH OUTPUT: '(.*)'\s*[\[{]")


def size(path):
    try:
        return os.path.getsize(path)
    except FileNotFoundError:
        return 0


def read_from(path, offset):
    try:
        with open(path, "rb") as f:
            f.seek(offset)
            return f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return ""


def folded(text):
    """A text as compared: white space aside."""
    return re.sub(r"\s+", "", text)


def heard(text):
    """A text as the synthesiser's record is compared: compatibility forms folded (full-width
    punctuation as ASCII, as speech-dispatcher hands it on), white space and punctuation aside
    (its symbol tables may speak a mark as a word)."""
    text = unicodedata.normalize("NFKC", text)
    return "".join(c for c in text if unicodedata.category(c)[0] in "LN")


class Records:
    def __init__(self, debug, spoken):
        self.debug, self.spoken = debug, spoken
        self.at = (0, 0)  # from the start: the first step takes what Orca said as it started

    def quiet(self):
        """Until neither record has grown for QUIET_SECONDS (at most LONGEST_WAIT)."""
        start = time.time()
        last = (size(self.debug), size(self.spoken))
        since = time.time()
        while time.time() - start < LONGEST_WAIT:
            time.sleep(0.1)
            now = (size(self.debug), size(self.spoken))
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= QUIET_SECONDS:
                return
        raise SystemExit("the screen reader never fell quiet")

    def take(self):
        """What each record gained since the last take: Orca's utterances, and the synthesiser's."""
        orca = SAID.findall(read_from(self.debug, self.at[0]))
        spoken = [line for line in read_from(self.spoken, self.at[1]).split("\n") if line.strip()]
        self.at = (size(self.debug), size(self.spoken))
        return orca, spoken


def press(key):
    if key == "release":  # the page's program let through to the browser
        open(os.environ["PAYCLAUSE_SPEECH_RELEASE"], "w").close()
    elif key.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "80", key[5:]], check=True)
    else:
        # As a hand presses them: the modifiers down, the key pressed and let go, the modifiers
        # let go. (xdotool's "key ctrl+Home" lets go of ctrl before Home, and a screen reader
        # that handles the caret's move after that takes it for a plain Home.)
        *modifiers, main = key.split("+")
        command = ["xdotool"]
        for modifier in modifiers:
            command += ["keydown", modifier]
        command += ["key", main]
        for modifier in reversed(modifiers):
            command += ["keyup", modifier]
        subprocess.run(command, check=True)


def main():
    name, transcript_path = sys.argv[1:3]
    steps = scenarios.SCENARIOS[name]
    records = Records(os.environ["PAYCLAUSE_SPEECH_DEBUG"], os.environ["PAYCLAUSE_SPEECH_SPOKEN"])
    failures = []
    said_anything = False
    pools = {}
    with open(transcript_path, "w", encoding="utf-8") as transcript:
        for step in steps:
            if step.key:
                press(step.key)
            records.quiet()
            orca, spoken = records.take()
            said_anything = said_anything or bool(orca)
            transcript.write("[%s] %s\n" % (step.key or "no key", step.about))
            for line in spoken:
                transcript.write("    %s\n" % line)
            transcript.flush()
            problems = step.check(orca, spoken, folded, heard, pools)
            for p in problems:
                failures.append("[%s] %s: %s" % (step.key or "no key", step.about, p))
                transcript.write("    !! %s\n" % p)
    if not said_anything:
        failures.append("Orca said nothing in the whole run")
    for f in failures:
        print("FAIL: %s" % f)
    print("%s: %d keys, %d failed checks" % (name, len(steps), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
