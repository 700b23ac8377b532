"""Backgrounds, 1440 x 720, tiling horizontally."""
import math, random
from common import *

BW, BH = 1440, 720


def wave(y0, amp, period, phase=0.0, x0=0, x1=BW, step=8):
    ps = []
    x = x0
    while x <= x1:
        ps.append((x, y0 + amp * math.sin(2 * math.pi * x / period + phase)))
        x += step
    if ps[-1][0] != x1:
        ps.append((x1, y0 + amp * math.sin(2 * math.pi * x1 / period + phase)))
    return ps


def band_below(ps, bottom, fill, **k):
    d = 'M%s,%s ' % (f(ps[0][0]), f(bottom)) + ' '.join('L%s,%s' % (f(x), f(y)) for x, y in ps) + ' L%s,%s Z' % (f(ps[-1][0]), f(bottom))
    return path(d, fill, **k)


def soft_cloud(cx, cy, k, col='#ffffff', op=0.9, ol='#9fc3e0'):
    circles = [(-60, 10, 34), (-25, -12, 42), (22, -18, 46), (62, 4, 34), (0, 14, 36), (-40, 20, 26), (40, 22, 28)]
    out = [circle(cx + x * k, cy + y * k, (r + 3) * k, ol, op=0.35) for x, y, r in circles]
    out += [circle(cx + x * k, cy + y * k, r * k, col) for x, y, r in circles]
    out.append(path('M%s,%s A%s,%s 0 0 1 %s,%s' % (f(cx - 48 * k), f(cy - 14 * k), f(38 * k), f(38 * k), f(cx - 14 * k), f(cy - 42 * k)), None, '#ffffff', 6 * k))
    return [group(out, op=op)]


# ---------------- living room ----------------

def livingroom():
    SOFT = '#b99683'
    o = []
    o.append(rect(0, 0, BW, 540, 0, '#f7e9dc'))
    for i in range(18):
        o.append(rect(i * 80 + 20, 0, 40, 420, 0, '#f2dfcd'))
        # tiny dots between stripes
        for j in range(5):
            y = 60 + j * 80 + (40 if i % 2 else 0)
            if y < 400:
                o.append(circle(i * 80 + 70, y, 5, '#efd3bd'))
    o.append(rect(0, 0, BW, 22, 0, '#ead2bd'))
    o.append(line([(0, 22), (BW, 22)], SOFT, 3, op=0.5))
    # wainscot
    o.append(rect(0, 420, BW, 110, 0, '#ecd6c2'))
    o.append(rect(0, 414, BW, 12, 0, '#e2c6ad'))
    o.append(line([(0, 414), (BW, 414)], SOFT, 3, op=0.5))
    for i in range(9):
        o.append(rect(i * 160 + 22, 442, 116, 70, 10, None, '#d8bca3', 4))
    # skirting
    o.append(rect(0, 526, BW, 18, 0, '#d9bb9c'))
    o.append(line([(0, 526), (BW, 526)], SOFT, 3, op=0.6))
    # floor boards
    o.append(rect(0, 544, BW, 176, 0, '#e6c196'))
    rows = [(544, 44, 30), (588, 44, 150), (632, 44, 90), (676, 44, 210)]
    for n, (y, h, off) in enumerate(rows):
        if n % 2:
            o.append(rect(0, y, BW, h, 0, '#e0b98d'))
        o.append(line([(0, y), (BW, y)], '#c99f74', 3, op=0.7))
        for k in range(6):
            x = off + k * 240
            o.append(line([(x, y + 4), (x, y + h - 4)], '#c99f74', 3, op=0.7))
        # a wood grain stroke per board
        for k in range(6):
            x = (off + k * 240 + 70) % BW
            for xx in (x, x - BW):
                o.append(path('M%s,%s q40,-6 80,0' % (f(xx), f(y + h / 2)), None, '#d7ad80', 3))
    # window with curtains
    wx, wy, ww, wh = 250, 80, 260, 250
    o.append(rect(wx, wy, ww, wh, 16, '#cfeaf7', SOFT, 6))
    o.append(circle(wx + 200, wy + 60, 26, '#fff4c4', op=0.9))
    o.append(path('M%s,%s q30,-20 60,0 q20,-14 40,0' % (f(wx + 40), f(wy + 110)), '#ffffff', op=0.85))
    o += [ellipse(wx + 70, wy + 104, 34, 16, '#ffffff', op=0.85), ellipse(wx + 100, wy + 96, 26, 18, '#ffffff', op=0.85)]
    o.append(band_below(wave(wy + wh - 40, 10, 130, 0, wx + 8, wx + ww - 8), wy + wh - 6, '#cde8b9'))
    o.append(line([(wx + ww / 2, wy), (wx + ww / 2, wy + wh)], SOFT, 6))
    o.append(line([(wx, wy + wh / 2), (wx + ww, wy + wh / 2)], SOFT, 6))
    o.append(rect(wx - 14, wy + wh - 6, ww + 28, 16, 6, '#e6cbb2', SOFT, 4))
    cxw = wx + ww / 2
    for side in (-1, 1):
        def X(dx):
            return cxw + side * dx
        o.append(path('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % (
            f(X(ww / 2 + 34)), f(wy - 24), f(X(ww / 2 - 50)), f(wy - 24), f(X(ww / 2 - 10)), f(wy + 130),
            f(X(ww / 2 - 36)), f(wy + wh + 14), f(X(ww / 2 + 34)), f(wy + wh + 14)), '#f4b5b8', SOFT, 4))
        o.append(line([(X(ww / 2 + 14), wy - 10), (X(ww / 2 + 14), wy + wh)], '#e89ea2', 4, op=0.7))
        o.append(ellipse(X(ww / 2 - 6), wy + 150, 24, 8, '#e89ea2', SOFT, 3))
    o.append(rect(wx - 50, wy - 34, ww + 100, 14, 7, '#c99f74', SOFT, 3))
    # picture of a fish
    px, py = 760, 120
    o.append(rect(px, py, 170, 130, 10, '#fff8ee', '#c99f74', 10))
    o.append(path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z M%s,%s L%s,%s L%s,%s Z' % (
        f(px + 40), f(py + 66), f(px + 60), f(py + 36), f(px + 110), f(py + 36), f(px + 124), f(py + 66),
        f(px + 110), f(py + 96), f(px + 60), f(py + 96), f(px + 40), f(py + 66),
        f(px + 120), f(py + 66), f(px + 146), f(py + 46), f(px + 146), f(py + 86)), '#9fd3ef', SOFT, 3))
    o.append(circle(px + 60, py + 62, 5, SOFT))
    o.append(line([(px + 85, py), (px + 85, py - 40), (px + 85, py)], SOFT, 3))
    o.append(circle(px + 85, py - 40, 5, SOFT))
    # shelf with books and a plant
    sx, sy = 1060, 250
    o.append(rect(sx, sy, 240, 14, 5, '#d2a97e', SOFT, 3))
    bx = sx + 16
    for w, h, c in [(22, 70, '#b7d7c4'), (18, 60, '#f0c39a'), (26, 76, '#c9bde6'), (20, 56, '#f4b5b8')]:
        o.append(rect(bx, sy - h, w, h, 4, c, SOFT, 3))
        bx += w + 2
    o.append(path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(sx + 170), f(sy), f(sx + 164), f(sy - 36), f(sx + 214), f(sy - 36), f(sx + 208), f(sy)), '#e9a98a', SOFT, 3))
    for a in (-50, -20, 10, 40):
        ex = sx + 189 + 34 * math.sin(math.radians(a))
        ey = sy - 40 - 34 * math.cos(math.radians(a))
        o.append(ellipse((sx + 189 + ex) / 2, (sy - 40 + ey) / 2, 9, 20, '#9fd08a', SOFT, 3, rot=a))
    # floor lamp
    lx = 640
    o.append(line([(lx, 190), (lx, 520)], SOFT, 8))
    o.append(ellipse(lx, 524, 40, 10, '#d2a97e', SOFT, 3))
    o.append(path('M%s,110 L%s,110 L%s,196 L%s,196 Z' % (f(lx - 34), f(lx + 34), f(lx + 58), f(lx - 58)), '#ffe3a8', SOFT, 4))
    o.append(ellipse(lx, 250, 110, 90, '#fff2c8', op=0.25))
    # rug on the floor
    o.append(ellipse(1000, 640, 230, 36, '#f2c9c0', op=0.55))
    o += dashed_ellipse(1000, 640, 200, 26, '#fbe6e0', 4)
    # wash to keep the room calm behind the items
    return o


# ---------------- garden ----------------

def garden():
    defs = lingrad('gsky', [('0%', '#a9dcfa'), ('100%', '#e6f6ff')])
    o = [rect(0, 0, BW, 470, 0, 'url(#gsky)')]
    o.append(circle(1190, 110, 90, '#fff6c8', op=0.5))
    o.append(circle(1190, 110, 58, '#fff0a0'))
    o += soft_cloud(260, 120, 1.1)
    o += soft_cloud(760, 70, 0.8)
    o += soft_cloud(1000, 230, 0.7, op=0.8)
    o += soft_cloud(470, 270, 0.6, op=0.75)
    # far hills
    o.append(band_below(wave(330, 26, 720, 0.6), 470, '#cbe9b4'))
    o.append(band_below(wave(372, 18, 480, 2.0), 470, '#b7e0a0'))
    # trees on the hills
    for x in (140, 610, 930, 1330):
        o.append(line([(x, 360), (x, 400)], '#a88a6e', 10))
        o.append(circle(x, 340, 30, '#9fd58a'))
        o.append(circle(x - 18, 356, 20, '#9fd58a'))
        o.append(circle(x + 20, 354, 22, '#9fd58a'))
    # fence
    FC, FL = '#fff6ea', '#d7bea3'
    o.append(rect(0, 376, BW, 18, 4, FC, FL, 4))
    o.append(rect(0, 438, BW, 18, 4, FC, FL, 4))
    for i in range(24):
        x = i * 60 + 12
        o.append(path('M%s,470 L%s,350 L%s,332 L%s,350 L%s,470 Z' % (f(x), f(x), f(x + 18), f(x + 36), f(x + 36)), FC, FL, 4))
    # grass
    o.append(rect(0, 470, BW, 250, 0, '#a9dc8e'))
    o.append(band_below(wave(470, 6, 90, 0), 500, '#a9dc8e'))
    o.append(rect(0, 560, BW, 40, 0, '#b3e198'))
    o.append(rect(0, 640, BW, 40, 0, '#b3e198'))
    # bushes by the fence
    for x, k in [(380, 1.0), (860, 0.8), (1180, 1.1)]:
        circles = [(-50, 0, 34), (0, -14, 44), (50, 0, 34)]
        o += [circle(x + cx * k, 470 + cy * k, r * k + 3, '#86c070') for cx, cy, r in circles]
        o += [circle(x + cx * k, 470 + cy * k, r * k, '#98cf80') for cx, cy, r in circles]
    rnd = random.Random(11)
    # grass tufts and flowers
    for i in range(40):
        x = rnd.uniform(40, BW - 40)
        y = rnd.uniform(500, 700)
        o.append(path('M%s,%s q-4,-12 -8,-16 M%s,%s q0,-14 2,-20 M%s,%s q4,-10 10,-14' % (f(x), f(y), f(x), f(y), f(x), f(y)), None, '#8cc872', 4))
    for i in range(16):
        x = rnd.uniform(50, BW - 50)
        y = rnd.uniform(505, 700)
        c = rnd.choice(['#ffffff', '#ffd0dc', '#fff0a0', '#e2d4ff'])
        for a in range(0, 360, 72):
            o.append(circle(x + 7 * math.cos(math.radians(a)), y + 7 * math.sin(math.radians(a)), 6, c, op=0.9))
        o.append(circle(x, y, 4.5, '#ffc94a'))
    # a butterfly
    o.append(ellipse(700, 200, 12, 9, '#ffc4d6', rot=-30))
    o.append(ellipse(714, 200, 12, 9, '#ffc4d6', rot=30))
    o.append(line([(707, 192), (707, 210)], '#b99683', 3))
    return o, defs


# ---------------- night ----------------

def night():
    defs = lingrad('nsky', [('0%', '#303c78'), ('100%', '#5868a6')])
    o = [rect(0, 0, BW, BH, 0, 'url(#nsky)')]
    rnd = random.Random(5)
    for i in range(70):
        x = rnd.uniform(20, BW - 20)
        y = rnd.uniform(20, 440)
        r = rnd.choice([1.6, 2, 2.4, 3])
        o.append(circle(x, y, r, '#fff6d0', op=rnd.uniform(0.45, 0.85)))
    for x, y in [(180, 80), (560, 170), (860, 60), (1330, 220), (420, 330), (990, 320)]:
        o.append(path(round_star(x, y, 9, 3, 4, -90), '#fff6d0', op=0.8))
    # moon
    o.append(circle(1120, 130, 120, '#fff3c4', op=0.08))
    o.append(circle(1120, 130, 86, '#fff3c4', op=0.12))
    o.append(circle(1120, 130, 58, '#fff1c0'))
    o.append(circle(1100, 112, 12, '#f0dfa4'))
    o.append(circle(1140, 150, 9, '#f0dfa4'))
    o.append(circle(1136, 108, 6, '#f0dfa4'))
    # soft clouds across the moon
    o += soft_cloud(1030, 200, 0.7, '#6c7ab4', 0.55, '#6c7ab4')
    o += soft_cloud(380, 110, 0.6, '#6472ac', 0.5, '#6472ac')
    # far houses, kept inside the width so the edges stay plain
    far = '#44508c'
    near = '#3a4480'
    win = '#ffd98a'
    x = 40
    houses = []
    rnd = random.Random(8)
    while x < BW - 120:
        w = rnd.choice([90, 110, 130, 150])
        h = rnd.choice([110, 140, 170, 200])
        houses.append((x, w, h))
        x += w + rnd.choice([10, 20, 30])
    for x, w, h in houses:
        top = 560 - h
        o.append(rect(x, top, w, h + 20, 0, far))
        o.append(poly([(x - 10, top + 2), (x + w / 2, top - 46), (x + w + 10, top + 2)], far))
        for wy in range(int(top + 22), 540, 46):
            for wx in range(int(x + 16), int(x + w - 24), 40):
                if rnd.random() < 0.45:
                    o.append(rect(wx, wy, 18, 22, 3, win, op=0.55))
                else:
                    o.append(rect(wx, wy, 18, 22, 3, '#56629c', op=0.9))
    # chimney with a curl of smoke
    o.append(rect(530, 380, 26, 50, 0, far))
    o.append(path('M543,372 q-14,-20 4,-36 q18,-16 0,-40', None, '#7c88bc', 10, op=0.5))
    # near rooftop band: scalloped tiles, periodic over the width
    o.append(rect(0, 566, BW, 154, 0, near))
    o.append(rect(0, 560, BW, 14, 4, '#4c5790'))
    for row, y in enumerate(range(590, 720, 34)):
        off = 0 if row % 2 == 0 else 30
        d = 'M0,%s' % y
        for i in range(-1, 25):
            x0 = i * 60 + off
            d += ' M%s,%s a30,22 0 0 0 60,0' % (f(x0), f(y))
        o.append(path(d, None, '#4b5690', 5))
    return o, defs


# ---------------- beach ----------------

def beach():
    defs = (lingrad('bsky', [('0%', '#9fdcfb'), ('100%', '#e9f8ff')])
            + lingrad('bsea', [('0%', '#7fd2e8'), ('100%', '#a9e6ee')]))
    o = [rect(0, 0, BW, 340, 0, 'url(#bsky)')]
    o.append(circle(230, 110, 90, '#fff6c8', op=0.5))
    o.append(circle(230, 110, 56, '#fff0a0'))
    o += soft_cloud(620, 100, 0.9)
    o += soft_cloud(1120, 170, 0.75, op=0.85)
    o += soft_cloud(900, 60, 0.5, op=0.8)
    for x, y, k in [(420, 200, 1.0), (470, 180, 0.7), (1300, 80, 0.8)]:
        o.append(path('M%s,%s q%s,%s %s,%s q%s,%s %s,%s' % (f(x - 14 * k), f(y), f(7 * k), f(-8 * k), f(14 * k), f(0), f(7 * k), f(-8 * k), f(14 * k), f(0)), None, '#7a8fb0', 4))
    # sea
    o.append(rect(0, 336, BW, 200, 0, 'url(#bsea)'))
    o.append(rect(0, 332, BW, 8, 0, '#6cc6e0'))
    # a small boat on the horizon
    o.append(path('M880,330 L940,330 L930,342 L890,342 Z', '#f4b5b8'))
    o.append(poly([(910, 326), (910, 276), (940, 322)], '#ffffff'))
    for y, amp, per, ph in [(370, 4, 180, 0.0), (410, 5, 240, 1.3), (455, 6, 160, 2.1), (495, 6, 288, 0.7)]:
        o.append(line(wave(y, amp, per, ph), '#ffffff', 4, op=0.55))
    # foam edge and wet sand
    o.append(band_below(wave(520, 8, 120, 0), BH, '#ecd8ad'))
    o.append(band_below(wave(540, 8, 120, 0.8), BH, '#f6e2b4'))
    o.append(line(wave(520, 8, 120, 0), '#ffffff', 8, op=0.85))
    rnd = random.Random(4)
    for i in range(60):
        o.append(circle(rnd.uniform(20, BW - 20), rnd.uniform(570, 710), rnd.choice([2, 2.5, 3]), '#e3c996'))
    # shells and a starfish
    for x, y in [(180, 640), (760, 690), (1290, 620)]:
        o.append(path('M%s,%s a16,16 0 0 1 32,0 Z' % (f(x), f(y)), '#ffd8d0', '#e0b8a8', 3))
        for k in (-8, 0, 8):
            o.append(line([(x + 16, y), (x + 16 + k, y - 12)], '#e0b8a8', 2))
    o.append(path(round_star(560, 640, 22, 10, 5, -80), '#ffb08a', '#e8946c', 3))
    # sand castle
    cx = 360
    o.append(rect(cx, 586, 90, 50, 4, '#efcf94', '#d9b77a', 3))
    o.append(rect(cx + 25, 556, 40, 32, 3, '#efcf94', '#d9b77a', 3))
    for k in range(4):
        o.append(rect(cx + 4 + k * 22, 578, 14, 10, 2, '#efcf94', '#d9b77a', 3))
    o.append(line([(cx + 45, 556), (cx + 45, 528)], '#d9b77a', 3))
    o.append(poly([(cx + 45, 528), (cx + 66, 535), (cx + 45, 542)], '#f4b5b8'))
    # parasol and towel
    px = 1010
    o.append(rect(px - 90, 640, 170, 46, 8, '#bfe3f2'))
    for k in range(4):
        o.append(rect(px - 80 + k * 42, 640, 18, 46, 0, '#ffffff', op=0.6))
    o.append(line([(px, 470), (px + 20, 650)], '#c9a57e', 8))
    d = 'M%s,500 Q%s,400 %s,398 Q%s,400 %s,500' % (f(px - 120), f(px - 110), f(px), f(px + 110), f(px + 120))
    for k in range(4):
        xa = px + 120 - k * 60
        d += ' Q%s,484 %s,500' % (f(xa - 30), f(xa - 60))
    d += 'Z'
    o.append(path(d, '#ffc6c9'))
    o.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(px - 120), f(500), f(px - 110), f(400), f(px), f(398), f(px - 50), f(440), f(px - 60), f(500), f(px - 90), f(484), f(px - 120), f(500)), '#ffffff', op=0.7))
    o.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (f(px + 120), f(500), f(px + 110), f(400), f(px), f(398), f(px + 50), f(440), f(px + 60), f(500), f(px + 90), f(484), f(px + 120), f(500)), '#ffffff', op=0.7))
    return o, defs


def build():
    write('bg_livingroom', svg(BW, BH, livingroom()))
    b, d = garden()
    write('bg_garden', svg(BW, BH, b, d))
    b, d = night()
    write('bg_night', svg(BW, BH, b, d))
    b, d = beach()
    write('bg_beach', svg(BW, BH, b, d))
    return ['bg_livingroom', 'bg_garden', 'bg_night', 'bg_beach']


if __name__ == '__main__':
    build()
