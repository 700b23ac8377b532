"""Cuts the page's fonts down to the characters the game can draw.

    subset_fonts.py OUT_DIR SOURCE_DIR FONT...

Every character outside ASCII that the game's sources spell (the texts are in
the code) is kept, with printable ASCII and Latin-1 for the rest: names and
numbers the player brings. The TrueType hinting stays, so the text is drawn as
with the whole font. A phone downloads about a twentieth of the full fonts.
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Punctuation a translated or edited text may reach for.
EXTRA = "‘’‚“”„•…–—−×÷→←↑↓€£°·"


def drawn_characters(source_dir):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {ord(c) for c in EXTRA}
    for path in sorted(pathlib.Path(source_dir).rglob("*")):
        if path.suffix in (".cpp", ".h") and path.is_file():
            chars |= {ord(c) for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F}
    chars.discard(0xFEFF)
    return chars


def main():
    out_dir, source_dir, fonts = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
    out_dir.mkdir(parents=True, exist_ok=True)
    chars = drawn_characters(source_dir)
    for font_path in fonts:
        options = subset.Options()
        options.hinting = True
        options.notdef_outline = True
        options.name_IDs = ["*"]
        options.layout_features = ["kern", "liga"]
        options.legacy_kern = True  # SDL_ttf kerns from the old "kern" table
        font = TTFont(font_path)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=chars)
        subsetter.subset(font)
        font.save(out_dir / pathlib.Path(font_path).name)


if __name__ == "__main__":
    main()
