"""Writes every sprite of the game as an SVG file into assets/sprites.

The SVGs are loaded through nanosvg, so the drawing sticks to what it renders:
hex colours, plain shapes and strokes, gradients in percent, no text, no dashes.
"""
import bgs
import cats
import items

if __name__ == '__main__':
    n = len(cats.build()) + len(items.build()) + len(bgs.build())
    print('%d sprites written' % n)
