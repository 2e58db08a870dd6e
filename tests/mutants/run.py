#!/usr/bin/env python3
"""Puts faults into the code one at a time and runs the rows meant to catch each.

Not part of the default suite: each fault costs a build of the programs.
Run from the repository root with a configured build folder:

    python3 tests/mutants/run.py [--build build] [NAME ...]

Each fault is a change of text in one source file, found by its words, not
by its line, so that it follows the code when the code moves; a fault whose
words are no longer there is reported as gone, to be written anew. The file
is put back as it was whatever happens. A fault is caught when its rows fail
(or crash); one that builds and passes its rows is a survivor, a missing row.
"""

import argparse
import os
import subprocess
import sys
from dataclasses import dataclass, field


@dataclass
class Mutant:
    name: str
    path: str
    edits: list  # (old, new) pairs, each old found exactly once
    suite: str  # the test binary, which is also its build target
    rows: str  # a GoogleTest filter
    targets: list = field(default_factory=list)  # built besides the suite


PROGRAMS = ["petkit"]

# The journal entry's files in the wrong order: its change.json first, then
# the contents it names.
ENTRY_CONTENTS = """            if (content->bytes) {
                if (auto failed =
                        write_whole(entry, std::to_string(index) + "." + side, *content->bytes)) {"""
ENTRY_LAST = "    return write_whole(entry, kChangeFile, root.dump());\n}"
ENTRY_FIRST = """    if (auto failed = write_whole(entry, kChangeFile, root.dump())) {
        return failed;
    }
    for (std::size_t index = 0; index < change.files.size(); ++index) {
        const Saved& saved = change.files[index];
        for (const auto& [side, content] :
             {std::pair{"before", &saved.before}, std::pair{"after", &saved.after}}) {
            if (content->bytes) {
                if (auto failed =
                        write_whole(entry, std::to_string(index) + "." + side, *content->bytes)) {
                    return failed;
                }
            }
        }
    }
    return {};
}"""

PET_FIRST = """        if (const auto colour = kit::folder_background(folder)) {
            return Background{*colour, Id::how_over_pet_background};
        }
    }
    if (const auto chosen = journal_.background()) {
        if (const auto colour = kit::parse_colour(*chosen)) {
            return Background{*colour, Id::how_over_chosen_background};
        }
    }"""
CHOSEN_FIRST = """    }
    if (const auto chosen = journal_.background()) {
        if (const auto colour = kit::parse_colour(*chosen)) {
            return Background{*colour, Id::how_over_chosen_background};
        }
    }
    if (const pet::Folder folder = pet::Folder::open(folder_, error)) {
        if (const auto colour = kit::folder_background(folder)) {
            return Background{*colour, Id::how_over_pet_background};
        }
    }"""

STUDIO = "studio_tests"
PETKIT = "petkit_tests"
UNIT = "unit_tests"

MUTANTS = [
    Mutant("undo bound forgets the newest action", "src/studio/journal.cpp",
           [("        if (oldest == changes_.size()) {\n            oldest = 1;\n        }\n", "")],
           STUDIO, "Studio.UndoIsBoundedByWholeActionsKeepingTheNewest", PROGRAMS),
    Mutant("undo bound forgets half an action", "src/studio/journal.cpp",
           [("        while (!action.empty() && oldest < changes_.size()",
             "        if (!action.empty() && oldest < changes_.size()")],
           STUDIO, "Studio.UndoIsBoundedByWholeActionsKeepingTheNewest", PROGRAMS),
    Mutant("undo bound trims one step only", "src/studio/journal.cpp",
           [("    while (changes_.size() > 1 && kept_size() > kMostKept) {",
             "    if (changes_.size() > 1 && kept_size() > kMostKept) {")],
           STUDIO, "Studio.UndoIsBoundedByWholeActionsKeepingTheNewest", PROGRAMS),
    Mutant("journal entry names its files before they are written", "src/studio/journal.cpp",
           [(ENTRY_CONTENTS, ENTRY_CONTENTS.replace("if (content->bytes)",
                                                    "if (false && content->bytes)")),
            (ENTRY_LAST, ENTRY_FIRST)],
           STUDIO, "Studio.AStudioKilledWhileKeepingAChangeLeavesTheHistoryBeforeIt", PROGRAMS),
    Mutant("a picture of its frame's time waits", "src/studio/workspace.cpp",
           [("unreadable) > made;", "unreadable) >= made;")],
           STUDIO, "Studio.APictureWaitsWhileItsFrameIsMissingOrOlder", PROGRAMS),
    Mutant("Make the frames remembers the colour before any frame is made",
           "src/studio/workspace.cpp",
           [("    std::string done = \"[\";\n    if (!made.empty()) {",
             "    remember(named);\n    std::string done = \"[\";\n    if (!made.empty()) {")],
           STUDIO, "Studio.APictureIsLaidOverThePetsOwnBackgroundElseTheOneChosen", PROGRAMS),
    Mutant("the chosen colour before the pet's own", "src/studio/workspace.cpp",
           [(PET_FIRST, CHOSEN_FIRST)],
           STUDIO, "Studio.APictureIsLaidOverThePetsOwnBackgroundElseTheOneChosen", PROGRAMS),
    Mutant("a picture of 1,024 px refused", "src/kit/import.cpp",
           [("if (*scale > kMaxScale) {", "if (*scale >= kMaxScale) {")],
           PETKIT, "Frame.EnlargedPicturesAreReadAtFrameSize", PROGRAMS),
    Mutant("half see-through pixels taken as opaque", "src/kit/import.cpp",
           [("pixel.alpha != 255 ? 1 : 0", "pixel.alpha == 0 ? 1 : 0")],
           PETKIT, "Frame.RefusedPicturesWriteNothing", PROGRAMS),
    Mutant("GIF codes widen one code early", "src/kit/gif_decoder.cpp",
           [("if (available == (std::size_t{1} << code_size) && code_size < kWidestCode)",
             "if (available + 1 == (std::size_t{1} << code_size) && code_size < kWidestCode)")],
           PETKIT, "Gif.CodesOfEveryWidthAreRead", PROGRAMS),
    Mutant("a GIF clear code keeps the codes' width", "src/kit/gif_decoder.cpp",
           [("            code_size = literal_size + 1;\n            available = end + 1;",
             "            available = end + 1;")],
           PETKIT, "Gif.CodesOfEveryWidthAreRead", PROGRAMS),
    Mutant("a GIF clear code keeps the table", "src/kit/gif_decoder.cpp",
           [("            code_size = literal_size + 1;\n            available = end + 1;",
             "            code_size = literal_size + 1;")],
           PETKIT, "Gif.CodesOfEveryWidthAreRead", PROGRAMS),
    Mutant("a GIF index one past its colour table read", "src/kit/gif_decoder.cpp",
           [("if (std::size_t{index} * kEntrySize >= image_.colours.size())",
             "if (std::size_t{index} * kEntrySize > image_.colours.size())")],
           PETKIT, "Gif.DamagedGifsAreRefused", PROGRAMS),
    Mutant("an Aseprite tag ending one past the last frame", "src/kit/direction_tags.cpp",
           [("*tag.to >= frame_count", "*tag.to > frame_count")],
           PETKIT, "Split.AsepriteTagsNameTheDirectionsOrAreSaid", PROGRAMS),
    Mutant("GIF frames cleared to the background", "src/kit/gif_writer.cpp",
           [("kLeaveInPlace = 1 << 2;", "kLeaveInPlace = 2 << 2;")],
           PETKIT, "Animate.GifFramesAreLeftInPlace", PROGRAMS),
    Mutant("device names with spaces before the extension", "src/files/errors.cpp",
           [("    while (!stem.empty() && stem.back() == ' ') {\n        stem.pop_back();\n    }\n",
             "")],
           UNIT, "WindowsNames.*"),
    Mutant("the Japanese spacing rule removed", "src/messages/catalog.cpp",
           [("void join_japanese(std::vector<Piece>& pieces) {\n",
             "void join_japanese(std::vector<Piece>& pieces) {\n    return;\n")],
           UNIT, "Render.*"),
    Mutant("a Windows name ending in a space", "src/files/errors.cpp",
           [("(name.back() == '.' || name.back() == ' ')", "(name.back() == '.')")],
           UNIT, "WindowsNames.*"),
    # Faults of our own in this round's newest code.
    Mutant("GIF interlace passes in the wrong order", "src/kit/gif_decoder.cpp",
           [("kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};",
             "kPasses[] = {{0, 8}, {2, 4}, {4, 8}, {1, 2}};")],
           PETKIT, "Gif.OptimisedAnimationsSplitAsTheyShow", PROGRAMS),
    Mutant("GIF restore to previous taken as to background", "src/kit/gif_decoder.cpp",
           [("        case 2:\n            return Disposal::background;\n        case 3:\n",
             "        case 2:\n        case 3:\n            return Disposal::background;\n")],
           PETKIT, "Gif.FramesShowAsABrowserShowsThem", PROGRAMS),
    Mutant("a GIF graphic control kept for the images after its own", "src/kit/gif_decoder.cpp",
           [("            next = ImageBlock{};\n", "")],
           PETKIT, "Gif.FramesShowAsABrowserShowsThem", PROGRAMS),
    Mutant("GIF pixels right of the screen drawn", "src/kit/gif_decoder.cpp",
           [("if (x < screen_.width && y < screen_.height) {", "if (y < screen_.height) {")],
           PETKIT, "Gif.FramesShowAsABrowserShowsThem", PROGRAMS),
    Mutant("an Aseprite tag ending before it starts", "src/kit/direction_tags.cpp",
           [("*tag.to < *tag.from || ", "")],
           PETKIT, "Split.AsepriteTagsNameTheDirectionsOrAreSaid", PROGRAMS),
    Mutant("a direction tagged twice taken", "src/kit/direction_tags.cpp",
           [("if (named_by[*row] != nullptr) {", "if (false) {")],
           PETKIT, "Split.AsepriteTagsNameTheDirectionsOrAreSaid", PROGRAMS),
    Mutant("ports numbered in superscript allowed", "src/files/errors.cpp",
           [("number == \"\\xc2\\xb9\" || ", "")],
           UNIT, "WindowsNames.*"),
    Mutant("the folder names . and .. refused", "src/files/errors.cpp",
           [(" && name != \".\" &&\n        name != \"..\")", ")")],
           UNIT, "WindowsNames.*"),
]


def run(command, log):
    log.write("$ " + " ".join(command) + "\n")
    log.flush()
    return subprocess.run(command, stdout=log, stderr=subprocess.STDOUT).returncode


def try_mutant(mutant, build, log):
    with open(mutant.path, encoding="utf-8") as f:
        original = f.read()
    mutated = original
    for old, new in mutant.edits:
        if mutated.count(old) != 1:
            return "gone"
        mutated = mutated.replace(old, new)
    try:
        with open(mutant.path, "w", encoding="utf-8") as f:
            f.write(mutated)
        targets = [mutant.suite] + mutant.targets
        if run(["cmake", "--build", build, "-j2", "--target"] + targets, log) != 0:
            return "not built"
        binary = os.path.join(build, mutant.suite)
        if run([binary, "--gtest_filter=" + mutant.rows], log) != 0:
            return "caught"
        return "SURVIVED"
    finally:
        with open(mutant.path, "w", encoding="utf-8") as f:
            f.write(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--log", default=os.path.join("build", "mutants.log"))
    parser.add_argument("names", nargs="*", help="words of the faults to try; all if none")
    arguments = parser.parse_args()
    # In the order the words are given, so that the quick ones can go first.
    chosen = []
    for words in arguments.names or [""]:
        chosen += [m for m in MUTANTS if words in m.name and m not in chosen]
    survivors = 0
    with open(arguments.log, "w", encoding="utf-8") as log:
        for mutant in chosen:
            outcome = try_mutant(mutant, arguments.build, log)
            survivors += outcome != "caught"
            print(f"{outcome:9}  {mutant.name}  ->  {mutant.suite} {mutant.rows}", flush=True)
    # Put the programs back as the sources are.
    subprocess.run(["cmake", "--build", arguments.build, "-j2", "--target", PETKIT, UNIT, STUDIO],
                   stdout=subprocess.DEVNULL)
    print(f"{len(chosen) - survivors} of {len(chosen)} caught")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
