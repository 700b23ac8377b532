"""Items, feedback icons, status indicators and interface icons, 100 x 100."""
import math, random
from common import *

S = 4.2  # outline width of items

RED = '#f04e64'
RED2 = '#c93a52'
GOLD = '#f9c73d'
GOLD2 = '#e39a1f'
GREEN = '#62c35c'
GREEN2 = '#3f9a45'
BLUE = '#5ab4f0'
WHITE = '#ffffff'


def sv(body, defs=''):
    return svg(100, 100, body, defs)


def blob(circles, fill, sw=S, ol=OL):
    """Union of circles with one outline around all of them."""
    out = [circle(x, y, r + sw / 2, ol) for x, y, r in circles]
    out += [circle(x, y, r, fill) for x, y, r in circles]
    return out


def sparkle(x, y, r, col='#ffe45c', sw=2.4):
    d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
        f(x), f(y - r), f(x + r * 0.18), f(y - r * 0.18), f(x + r), f(y), f(x + r * 0.18), f(y + r * 0.18),
        f(x), f(y + r), f(x - r * 0.18), f(y + r * 0.18), f(x - r), f(y), f(x - r * 0.18), f(y - r * 0.18), f(x), f(y - r))
    return path(d, col, OL, sw)


def shine(d, w=3.2, op=0.8):
    return path(d, None, WHITE, w, op=op)


# ---------------- items ----------------

def fish(cx=0, cy=0, k=1.0):
    body = []
    body.append(path('M70,50 L91,30 Q85,50 91,70 Z', '#4a9fd8', OL, S))
    body.append(path('M34,33 Q44,16 60,31 Z', '#4a9fd8', OL, S))
    body.append(path('M40,66 Q46,78 56,68 Z', '#4a9fd8', OL, S))
    body.append(path('M10,52 C18,28 56,22 74,49 C56,76 20,76 10,52 Z', '#7dcdf5'))
    body.append(path('M16,58 C30,70 54,70 68,56 C52,63 30,64 16,58 Z', '#d9f3ff'))
    for x, y in [(48, 44), (58, 44), (53, 52), (63, 52), (48, 36)]:
        body.append(path('M%s,%s q4,4 0,8' % (f(x), f(y - 4)), None, '#3c8cc6', 2.2, op=0.7))
    body.append(path('M10,52 C18,28 56,22 74,49 C56,76 20,76 10,52 Z', None, OL, S))
    body.append(path('M36,38 Q42,50 36,62', None, OL, 2.8))
    body.append(circle(24, 47, 6, WHITE, OL, 2.5))
    body.append(circle(25, 47, 3, '#2a1d2a'))
    body.append(circle(26, 45.6, 1.2, WHITE))
    body.append(path('M11,55 q4,2 7,0', None, OL, 2.2))
    body.append(shine('M24,34 Q36,27 48,29'))
    body.append(sparkle(84, 14, 8))
    body.append(sparkle(10, 84, 5))
    if k != 1.0 or cx or cy:
        return [group(body, 'translate(%s %s) scale(%s)' % (f(cx), f(cy), f(k)))]
    return body


def milk():
    o = []
    o.append(poly([(60, 38), (77, 29), (77, 82), (60, 91)], '#dbe6f5', OL, S))
    o.append(poly([(43, 22), (60, 13), (77, 29), (60, 38)], '#4a9ee6', OL, S))
    o.append(poly([(24, 38), (60, 38), (60, 91), (24, 91)], WHITE, OL, S))
    o.append(poly([(24, 38), (42, 22), (60, 38)], '#5ab4f0', OL, S))
    o.append(line([(42, 21), (59, 12)], OL, 7))
    o.append(line([(42, 21), (59, 12)], '#d8ecff', 2.6))
    o.append(rect(24, 52, 36, 26, 0, '#5ab4f0'))
    o.append(path('M42,55 C42,55 51,65 51,70 C51,75 47,77 42,77 C37,77 33,75 33,70 C33,65 42,55 42,55 Z', WHITE, OL, 2.5))
    o.append(poly([(24, 38), (60, 38), (60, 91), (24, 91)], None, OL, S))
    o.append(poly([(60, 52), (77, 44), (77, 66), (60, 74)], '#4a9ee6', OL, 2.5, op=0.9))
    o.append(shine('M29,44 L29,49', 3))
    o.append(circle(80, 90, 4, WHITE, OL, 2.5))
    o.append(circle(89, 84, 2.6, WHITE, OL, 2.2))
    return o


def doggo():
    o = []
    o.append(path('M28,26 C10,24 4,44 8,62 C10,72 20,72 24,62 C28,50 30,38 28,26 Z', '#8a5a3a', OL, S))
    o.append(path('M72,26 C90,24 96,44 92,62 C90,72 80,72 76,62 C72,50 70,38 72,26 Z', '#8a5a3a', OL, S))
    o.append(path('M50,18 C74,18 82,36 82,54 C82,76 68,88 50,88 C32,88 18,76 18,54 C18,36 26,18 50,18 Z', '#dca46a'))
    o.append(path('M56,20 C70,22 78,34 78,46 C70,42 62,36 56,20 Z', '#b37a48', op=0.8))
    o.append(ellipse(50, 70, 20, 15, '#fff0dc'))
    o.append(path('M50,18 C74,18 82,36 82,54 C82,76 68,88 50,88 C32,88 18,76 18,54 C18,36 26,18 50,18 Z', None, OL, S))
    # grumpy eyes
    for x, s in [(37, 1), (63, -1)]:
        o.append(circle(x, 49, 5.2, '#2a1d2a'))
        o.append(circle(x + 1.4, 47.4, 1.6, WHITE))
        o.append(line([(x - 8 * s, 38), (x + 6 * s, 42)], OL, 4))
    o.append(path('M42,62 Q50,57 58,62 Q58,68 50,70 Q42,68 42,62 Z', '#2a1d2a', OL, 2))
    o.append(circle(47, 62, 1.6, WHITE, op=0.8))
    o.append(path('M50,70 L50,75 M40,76 Q45,80 50,75 Q55,80 60,76', None, OL, 2.6))
    o.append(path('M45,78 Q46,89 51,89 Q56,89 56,78 Q50,81 45,78 Z', '#ff7d95', OL, 2.4))
    o.append(line([(50.5, 80), (50.5, 85)], '#d9546e', 1.6))
    return o


def vacuum():
    o = []
    # handle and stick
    o.append(oline([(63, 40), (72, 9)], '#9aa3bf', 6, olw=S))
    o.append(oline([(64, 9), (82, 12)], '#3d3a4a', 7, olw=S))
    # bag body
    o.append(group([rect(-15, -22, 30, 44, 12, '#a46ee8', OL, S),
                    rect(-9, -14, 18, 16, 5, '#c8a4f6'),
                    circle(0, 12, 4, '#ffd84a', OL, 2.4),
                    shine('M-9,-15 L-9,-8', 2.6)], 'translate(56 54) rotate(14)'))
    # floor head
    o.append(path('M18,78 Q20,70 30,70 L66,70 Q76,70 80,78 L80,84 L18,84 Z', '#7d86a6', OL, S))
    o.append(line([(24, 80), (74, 80)], '#5c6482', 2.5))
    o.append(circle(28, 86, 6, '#3d3a4a', OL, 2.5))
    o.append(circle(70, 86, 6, '#3d3a4a', OL, 2.5))
    o.append(circle(28, 86, 2, '#9aa3bf'))
    o.append(circle(70, 86, 2, '#9aa3bf'))
    # dust puffs being sucked in
    o += blob([(9, 90, 4), (14, 88, 3.2)], '#d6cdbd', 2.2)
    o.append(line([(6, 74), (12, 76)], OL, 2.2, op=0.6))
    o.append(line([(4, 81), (10, 82)], OL, 2.2, op=0.6))
    return o


def clover(cx=50, cy=44, s=15, stem=True, sw=S):
    o = []
    if stem:
        o.append(opath('M%s,%s Q%s,%s %s,%s' % (f(cx), f(cy), f(cx + 4), f(cy + 30), f(cx + 14), f(cy + 46)), GREEN2, 5, olw=sw))
    leaves = []
    for a in (0, 90, 180, 270):
        t = 'rotate(%s %s %s) rotate(45 %s %s)' % (a, f(cx), f(cy), f(cx), f(cy))
        d = heart_d(cx, cy - 0.95 * s, s)
        leaves.append(path(d, None, OL, sw * 2, extra='transform="%s"' % t))
    for a in (0, 90, 180, 270):
        t = 'rotate(%s %s %s) rotate(45 %s %s)' % (a, f(cx), f(cy), f(cx), f(cy))
        d = heart_d(cx, cy - 0.95 * s, s)
        leaves.append(path(d, GREEN, extra='transform="%s"' % t))
        leaves.append(path('M%s,%s L%s,%s' % (f(cx), f(cy - 0.2 * s), f(cx), f(cy - 1.15 * s)), None, GREEN2, 2.2, extra='transform="%s"' % t))
        leaves.append(path('M%s,%s q%s,%s %s,%s' % (f(cx - 0.62 * s), f(cy - 1.42 * s), f(0.12 * s), f(-0.22 * s), f(0.36 * s), f(-0.3 * s)),
                           None, WHITE, 2.2, op=0.8, extra='transform="%s"' % t))
    o += leaves
    o.append(circle(cx, cy, s * 0.16, '#4fae4c'))
    return o


def octopus():
    """A grumpy ink-squirting octopus: it costs luck, so it must not look sweet."""
    o = []
    col, col2 = '#7b5aa6', '#5a3d85'
    tent = []
    for i, (x0, dx, curl) in enumerate([(28, -16, -1), (38, -8, 1), (50, 0, -1), (62, 8, 1), (72, 16, 1)]):
        p0 = (x0, 58)
        p3 = (x0 + dx, 88)
        ps = bez(p0, (x0, 72), (x0 + dx * 1.2 - 6 * curl, 80), p3, 12)
        end = ps[-1]
        ps += [(end[0] + 4 * curl, end[1] + 4), (end[0] + 8 * curl, end[1] + 1), (end[0] + 7 * curl, end[1] - 3)]
        tent.append(ps)
    for ps in tent:
        o.append(line(ps, OL, 9 + S))
    for ps in tent:
        o.append(line(ps, col, 9))
    for ps in tent:
        for j in (5, 9):
            o.append(circle(ps[j][0], ps[j][1], 1.5, '#c9b3ea'))
    o.append(path('M18,56 C14,18 86,18 82,56 C82,66 18,66 18,56 Z', col, OL, S))
    o.append(ellipse(34, 30, 6, 4, '#9c80c6', rot=-30))
    o.append(circle(60, 24, 3, col2))
    o.append(circle(68, 32, 2, col2))
    for x, k in ((38, 1), (62, -1)):
        o.append(ellipse(x, 46, 6, 6, WHITE, OL, 2.4))
        o.append(circle(x + k, 48, 3.2, '#2a1d2a'))
        # angry brows, slanting down to the middle
        o.append(line([(x - 8 * k, 35), (x + 7 * k, 40)], OL, 4.2))
    o.append(path('M43,59 Q50,53 57,59', None, OL, 3))
    # squirted ink
    o.append(path(drop_d(88, 40, 9), '#2a1d3a', OL, 2.2))
    o.append(path(drop_d(12, 38, 7), '#2a1d3a', OL, 2.2))
    o.append(circle(92, 58, 3.2, '#2a1d3a'))
    o.append(circle(8, 54, 2.6, '#2a1d3a'))
    return o


def burst_d(cx, cy, r, n=14, amp=0.09):
    ps = []
    for i in range(n * 8):
        a = 2 * math.pi * i / (n * 8)
        rr = r * (1 - amp + amp * math.cos(n * a))
        ps.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in ps) + 'Z'


def coin(txt, c1, c2, c3, id, burst=False):
    defs = radgrad(id, [('0%', c1), ('100%', c2)], cx='40%', cy='35%', r='70%')
    o = []
    if burst:
        o.append(path(burst_d(50, 50, 46, 16, 0.08), c2, OL, S))
        o.append(circle(50, 50, 36, 'url(#%s)' % id, OL, 3))
    else:
        o.append(circle(50, 50, 43, 'url(#%s)' % id, OL, S))
        o.append(circle(50, 50, 35, None, c3, 3.2))
    o.append(shine('M24,38 A28,28 0 0 1 40,22', 4))
    o += number(txt, 50, 52, 28, WHITE, OL, 0.25)
    return o, defs


def hospital():
    o = []
    o.append(rect(16, 46, 68, 44, 3, '#fff4ea', OL, S))
    o.append(rect(12, 40, 76, 10, 4, '#8fc6ef', OL, S))
    for x in (22, 66):
        for y in (56, 70):
            o.append(rect(x, y, 12, 9, 2, '#bfe3ff', OL, 2.6))
    o.append(path('M40,90 L40,68 Q50,62 60,68 L60,90', '#7ab7e8', OL, 3))
    o.append(line([(50, 66), (50, 90)], OL, 2.4))
    # sign with the red cross
    o.append(line([(50, 34), (50, 42)], OL, 4))
    o.append(circle(50, 22, 17, WHITE, OL, S))
    o.append(path('M45,9 L55,9 L55,17 L63,17 L63,27 L55,27 L55,35 L45,35 L45,27 L37,27 L37,17 L45,17 Z', RED, OL, 2.6))
    o.append(shine('M40,12 A12,12 0 0 1 48,8', 2.4))
    return o


def lightning():
    o = []
    o.append(path('M52,40 L34,70 L48,70 L40,96 L70,58 L55,58 L64,40 Z', '#ffd23f', OL, S))
    o.append(line([(50, 46), (42, 62)], WHITE, 2.6, op=0.8))
    o += blob([(28, 38, 14), (46, 28, 18), (66, 32, 15), (78, 44, 11), (18, 48, 9), (50, 46, 13), (32, 50, 10), (68, 50, 10)], '#a9b5d2')
    o.append(path('M30,30 A14,14 0 0 1 44,20', None, WHITE, 3.2, op=0.7))
    o.append(ellipse(50, 50, 26, 4, '#8c99ba', op=0.6))
    o.append(path('M14,70 L8,80 M86,66 L92,76', None, '#ffd23f', 3.4))
    return o


def skunk():
    o = []
    blk, wht = '#3d3a4a', '#ffffff'
    tail = bez((62, 64), (86, 62), (92, 30), (76, 16), 14)
    tail += bez((76, 16), (68, 9), (58, 16), (64, 24), 5)[1:]
    o.append(line(tail, OL, 22 + S))
    o.append(line(tail, blk, 22))
    o.append(line(tail[2:-2], wht, 7))
    for x, y in [(30, 78), (40, 80), (56, 80), (64, 78)]:
        o.append(line([(x, y), (x, 86)], OL, 8 + S))
        o.append(line([(x, y), (x, 86)], blk, 8))
    o.append(ellipse(48, 68, 24, 15, blk, OL, S))
    o.append(path('M30,58 Q48,50 66,58 Q48,58 30,58 Z', wht, wht, 4))
    o.append(path('M14,58 Q16,44 30,44 Q40,46 40,58 Q38,70 26,70 L10,64 Q8,62 14,58 Z', blk, OL, S))
    o.append(poly([(24, 46), (28, 36), (34, 46)], blk, OL, 3.5))
    o.append(path('M24,47 Q30,44 36,52', None, wht, 4))
    o.append(circle(9, 62, 3, '#ff8fa6', OL, 2))
    o.append(circle(22, 55, 3, '#2a1d2a'))
    o.append(circle(23, 54, 1, wht))
    o.append(ellipse(24, 63, 3.4, 2.2, '#ff8fa6', op=0.6))
    return o


def freshener():
    o = []
    # mist from the nozzle
    for (x, y, r, op) in [(26, 12, 3.4, 0.9), (18, 8, 2.6, 0.8), (19, 18, 3, 0.8), (10, 13, 2.2, 0.7), (11, 24, 2.6, 0.7), (8, 4, 1.8, 0.6)]:
        o.append(circle(x, y, r, '#bff0de', OL, 1.8, op=op))
    o.append(sparkle(16, 36, 6, '#ffffff'))
    o.append(rect(44, 9, 14, 11, 3, '#c4cbe0', OL, 3.4))
    o.append(line([(44, 13), (35, 13)], OL, 4.6))
    o.append(line([(44, 13), (36, 13)], '#c4cbe0', 1.8))
    o.append(path('M34,34 Q34,18 51,18 Q68,18 68,34 Z', '#ff8fb8', OL, S))
    o.append(path('M40,28 Q42,22 48,21', None, WHITE, 2.8, op=0.8))
    o.append(rect(31, 32, 40, 60, 8, '#8fdcc2', OL, S))
    o.append(rect(31, 48, 40, 28, 0, '#fff7e6'))
    o.append(line([(31, 48), (71, 48)], OL, 2.6))
    o.append(line([(31, 76), (71, 76)], OL, 2.6))
    for a in range(0, 360, 72):
        x = 51 + 6 * math.cos(math.radians(a - 90))
        y = 62 + 6 * math.sin(math.radians(a - 90))
        o.append(circle(x, y, 4.4, '#ff8fb8', OL, 1.8))
    o.append(circle(51, 62, 3.4, '#ffd84a', OL, 1.8))
    o.append(shine('M37,38 L37,42', 3))
    o.append(shine('M37,82 L37,86', 3))
    return o


def arrow_arc(cx, cy, r, a1, a2, col, w=8, head=9, sw=S):
    """Curved arrow along a circle from angle a1 to a2 (degrees, y down), with a head at a2."""
    n = 20
    ps = [(cx + r * math.cos(math.radians(a1 + (a2 - a1) * i / n)), cy + r * math.sin(math.radians(a1 + (a2 - a1) * i / n))) for i in range(n + 1)]
    tip_a = math.radians(a2 + (6 if a2 > a1 else -6))
    tip = (cx + r * math.cos(tip_a), cy + r * math.sin(tip_a))
    # tangent direction
    sgn = 1 if a2 > a1 else -1
    tx, ty = -math.sin(math.radians(a2)) * sgn, math.cos(math.radians(a2)) * sgn
    nx, ny = math.cos(math.radians(a2)), math.sin(math.radians(a2))
    base = ps[-1]
    h1 = (base[0] + nx * head, base[1] + ny * head)
    h2 = (base[0] - nx * head, base[1] - ny * head)
    t = (base[0] + tx * head * 1.3, base[1] + ty * head * 1.3)
    return [line(ps, OL, w + sw), poly([h1, t, h2], col, OL, sw), line(ps[:-1], col, w), poly([h1, t, h2], col)]


def upsidedown():
    o = []
    o.append(circle(50, 50, 44, '#e9defc', OL, S))
    o += arrow_arc(50, 50, 33, 200, 330, '#ff9d3c')
    o += arrow_arc(50, 50, 33, 20, 150, '#ff9d3c')
    # an upside-down cat face
    g = []
    for ex in (-1, 1):
        g.append(poly([(ex * 6, 4), (ex * 15, 16), (ex * 17, 2)], '#f6a54c', OL, 3))
    g.append(circle(0, 0, 15, '#f6a54c', OL, 3.4))
    g.append(ellipse(0, -6, 7, 5, '#fff1dc'))
    g.append(circle(-5.5, 2, 2.4, '#2a1d2a'))
    g.append(circle(5.5, 2, 2.4, '#2a1d2a'))
    g.append(path('M-2,-4 L2,-4 L0,-1.5 Z', '#ef7f98', '#ef7f98', 1.5))
    g.append(path('M-4,-8 Q-2,-10 0,-7 Q2,-10 4,-8', None, OL, 1.6))
    o.append(group(g, 'translate(50 50)'))
    return o


def lambda_badge():
    o = []
    hexp = [(50 + 44 * math.cos(math.radians(a)), 50 + 44 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    o.append(poly(hexp, '#4bc0c8', OL, S))
    hexi = [(50 + 35 * math.cos(math.radians(a)), 50 + 35 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    o.append(poly(hexi, None, '#8fe3e8', 2.6))
    d = 'M30,24 Q42,20 47,32 L68,78 M51,43 L32,78'
    o.append(path(d, None, OL, 11 + 2 * S * 0.9))
    o.append(path(d, None, WHITE, 11))
    o.append(shine('M22,30 L30,24', 3.2))
    return o


def gust(up=True, col='#dff1ff', cheek='#9fd0f5'):
    """A puffed-up wind cloud blowing the cat one lane up (or down)."""
    o = []
    cloud = [(30, 64, 15), (50, 58, 21), (70, 64, 15), (40, 74, 13), (60, 74, 13)]
    o += blob(cloud, col)
    for x in (41, 59):
        o.append(circle(x, 62, 3, '#2a1d2a'))
    o.append(circle(50, 72, 4.2, '#2a1d2a'))  # blowing mouth
    o.append(ellipse(33, 70, 4, 2.6, cheek, op=0.9))
    o.append(ellipse(67, 70, 4, 2.6, cheek, op=0.9))
    # three curls of wind, each ending in a small head
    for x0, bend in ((30, -6), (50, 0), (70, 6)):
        d = 'M%s,40 Q%s,26 %s,14' % (f(x0), f(x0 + bend), f(x0))
        o.append(opath(d, WHITE, 4.4, olw=3))
        o.append(poly([(x0 - 7, 18), (x0, 6), (x0 + 7, 18)], WHITE, OL, 2.6))
    if not up:
        return [group(o, 'translate(0 100) scale(1 -1)')]
    return o


def blowdryer():
    o = []
    col, col2 = '#f58cb8', '#d9649a'
    # cord
    o.append(path('M42,86 Q40,96 30,94 Q20,92 24,84 Q28,78 20,76', None, OL, 3))
    # handle
    o.append(group([rect(-8, -4, 16, 40, 7, col2, OL, S), rect(-3, 6, 6, 10, 2, '#ffd84a', OL, 2.2)], 'translate(42 50) rotate(12)'))
    # nozzle
    o.append(path('M66,30 L82,26 Q86,38 82,50 L66,46 Z', '#9aa3bf', OL, S))
    # barrel
    o.append(rect(16, 22, 56, 32, 16, col, OL, S))
    o.append(circle(24, 38, 11, '#fbd0e2', OL, 3))
    for a in range(0, 180, 45):
        dx, dy = 7 * math.cos(math.radians(a)), 7 * math.sin(math.radians(a))
        o.append(line([(24 - dx, 38 - dy), (24 + dx, 38 + dy)], col2, 2))
    o.append(shine('M38,28 L62,28', 3.4))
    # hot air
    for y, d in [(28, 'M88,26 q5,-4 10,0'), (38, 'M89,38 q5,-4 10,0'), (50, 'M88,50 q5,-4 10,0')]:
        o.append(path(d, None, '#ff9d3c', 3.2))
    return o


def fuzzy_d(cx, cy, r, n=26, amp=3.2, seed=3):
    """Outline of a ball of fur: pointed tufts that curl a little."""
    rnd = random.Random(seed)
    d = ''
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = 2 * math.pi * (i + 1) / n
        at = (a0 + a1) / 2 + rnd.uniform(0.05, 0.3)
        ro = r + amp * (0.5 + rnd.random())
        ri = r - amp * 0.3
        p0 = (cx + ri * math.cos(a0), cy + ri * math.sin(a0))
        p1 = (cx + ri * math.cos(a1), cy + ri * math.sin(a1))
        tip = (cx + ro * math.cos(at), cy + ro * math.sin(at))
        c0 = (cx + (r + amp * 0.2) * math.cos(a0 + (at - a0) * 0.3), cy + (r + amp * 0.2) * math.sin(a0 + (at - a0) * 0.3))
        if i == 0:
            d = 'M%s,%s' % (f(p0[0]), f(p0[1]))
        d += ' Q%s,%s %s,%s L%s,%s' % (f(c0[0]), f(c0[1]), f(tip[0]), f(tip[1]), f(p1[0]), f(p1[1]))
    return d + 'Z'


def furball(cx=50, cy=52, r=32, sw=S, seed=3, face=False):
    o = []
    o.append(path(fuzzy_d(cx, cy, r, 17, r * 0.13, seed), '#d3bfa6', OL, sw * 0.9))
    k = r / 32
    rnd = random.Random(seed + 7)
    for i in range(7):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0, 0.55) * r
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        o.append(path('M%s,%s q%s,%s %s,%s' % (f(x - 6 * k), f(y), f(4 * k), f(-6 * k), f(10 * k), f(-2 * k)), None, '#9c8268', 2.2 * k + 0.4))
    o.append(path('M%s,%s q%s,%s %s,%s' % (f(cx - 0.6 * r), f(cy - 0.3 * r), f(0.15 * r), f(-0.35 * r), f(0.5 * r), f(-0.42 * r)), None, '#f1e6d8', 3 * k + 0.4, op=0.9))
    # a stray hair
    o.append(path('M%s,%s q%s,%s %s,%s' % (f(cx + 0.7 * r), f(cy - 0.8 * r), f(0.2 * r), f(-0.3 * r), f(0.05 * r), f(-0.55 * r)), None, OL, 2.2 * k + 0.3))
    if face:
        # a happy little face: it is on the cat's side
        for ex in (-0.32, 0.32):
            o.append(path('M%s,%s q%s,%s %s,0' % (f(cx + ex * r - 0.14 * r), f(cy + 0.02 * r), f(0.14 * r), f(-0.2 * r), f(0.28 * r)), None, OL, 2.8 * k + 0.4))
        o.append(path('M%s,%s q%s,%s %s,0' % (f(cx - 0.2 * r), f(cy + 0.26 * r), f(0.2 * r), f(0.24 * r), f(0.4 * r)), '#ff8fab', OL, 2.4 * k + 0.3))
        for ex in (-0.56, 0.56):
            o.append(ellipse(cx + ex * r, cy + 0.22 * r, 0.12 * r, 0.08 * r, '#ff8fab', op=0.7))
        o.append(sparkle(cx + 1.05 * r, cy - 1.0 * r, 0.22 * r))
    return o


def drop_d(cx, cy, s):
    def P(x, y):
        return '%s,%s' % (f(cx + x * s), f(cy + y * s))
    return ('M' + P(0, -1) + ' C' + P(0.1, -0.85) + ' ' + P(0.65, -0.25) + ' ' + P(0.65, 0.2)
            + ' C' + P(0.65, 0.6) + ' ' + P(0.35, 0.82) + ' ' + P(0, 0.82)
            + ' C' + P(-0.35, 0.82) + ' ' + P(-0.65, 0.6) + ' ' + P(-0.65, 0.2)
            + ' C' + P(-0.65, -0.25) + ' ' + P(-0.1, -0.85) + ' ' + P(0, -1) + 'Z')


def water():
    """The spray bottle: the one thing every cat hates."""
    defs = lingrad('wg', [('0%', '#9fdcff'), ('100%', '#3f98e0')])
    o = []
    o.append(ellipse(58, 93, 24, 4, '#5ab4f0', op=0.35))
    o.append(rect(42, 40, 32, 52, 8, 'url(#wg)', OL, S))
    o.append(rect(50, 30, 16, 12, 2, '#e8eef5', OL, S))
    o.append(path('M40,14 L72,14 Q76,14 76,18 L76,30 L44,30 L36,24 L24,24 L24,17 L40,17 Z', '#f25f6e', OL, S))
    o.append(path('M50,30 Q44,42 48,54', None, OL, S + 2.6))
    o.append(path('M50,30 Q44,42 48,54', None, '#f25f6e', 3))
    o.append(path('M48,52 Q50,64 48,78', None, WHITE, 3.6, op=0.8))
    # the squirt
    for x, y, r in [(14, 14, 5.5), (7, 27, 4.5), (15, 35, 4)]:
        o.append(path(drop_d(x, y, r * 1.4), '#7cc8f7', OL, 2.2))
    o.append(line([(22, 20), (11, 20)], '#7cc8f7', 3, op=0.9))
    return o, defs


def yarn():
    o = []
    cx, cy, r = 46, 50, 33
    col, col2 = '#ff8fb8', '#dc5f93'
    o.append(path('M64,76 Q76,90 88,80 Q96,72 90,64', None, OL, 6.4))
    o.append(path('M64,76 Q76,90 88,80 Q96,72 90,64', None, col, 3))
    o.append(circle(cx, cy, r, col))

    def P(a, rr=r + 0.5):
        return (cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a)))
    # one family of wraps bending down-left, one crossing it up-right
    for t in (-0.55, -0.2, 0.15, 0.5):
        a = math.degrees(math.asin(t))
        p1, p2 = P(200 + a * 0.9 - 20), P(20 + a * 0.9 + 20)
        c = (cx + t * r * 0.9 - 8, cy + t * r * 1.1 + 14)
        o.append(path('M%s,%s Q%s,%s %s,%s' % (f(p1[0]), f(p1[1]), f(c[0]), f(c[1]), f(p2[0]), f(p2[1])), None, col2, 2.8))
    for t in (-0.35, 0.05, 0.42):
        p1, p2 = P(100 + t * 50), P(-60 + t * 50 + 360)
        c = (cx + t * r * 1.2 + 12, cy - 4)
        o.append(path('M%s,%s Q%s,%s %s,%s' % (f(p1[0]), f(p1[1]), f(c[0]), f(c[1]), f(p2[0]), f(p2[1])), None, '#ffc0d8', 2.8))
    o.append(circle(cx, cy, r, None, OL, S))
    o.append(path('M24,34 A28,28 0 0 1 40,20', None, WHITE, 3.6, op=0.7))
    return o


def treat_bag():
    o = []
    col, col2 = '#eab872', '#c98f48'
    o.append(path('M30,34 L70,34 Q86,56 80,84 Q78,92 68,92 L32,92 Q22,92 20,84 Q14,56 30,34 Z', col, OL, S))
    o.append(path('M36,40 Q28,60 30,84', None, WHITE, 3.2, op=0.55))
    o.append(path('M32,34 L26,16 Q38,22 42,14 Q50,22 58,14 Q62,22 74,16 L68,34 Z', col2, OL, S))
    o.append(rect(28, 30, 44, 8, 4, RED, OL, 3))
    o.append(circle(50, 34, 4.5, RED, OL, 2.6))
    # fish label
    o.append(circle(50, 64, 15, '#fff6e6', OL, 3))
    o.append(path('M38,64 C42,56 54,56 58,64 C54,72 42,72 38,64 Z M57,64 L64,58 L63,64 L64,70 Z', '#f39b4a', OL, 2.4))
    o.append(circle(43, 63, 1.5, OL))
    o.append(sparkle(12, 30, 7))
    o.append(sparkle(88, 44, 8))
    o.append(sparkle(84, 14, 5))
    return o


def heart(cx=50, cy=52, s=40, col=RED, sw=S):
    o = [path(heart_d(cx, cy, s), col, OL, sw)]
    o.append(path('M%s,%s Q%s,%s %s,%s' % (f(cx - 0.72 * s), f(cy - 0.25 * s), f(cx - 0.72 * s), f(cy - 0.68 * s), f(cx - 0.35 * s), f(cy - 0.72 * s)),
                  None, WHITE, max(2.4, s * 0.09), op=0.85))
    return o


def extralife():
    o = heart(50, 54, 42)
    o.append(path('M50,38 L50,64 M37,51 L63,51', None, OL, 10 + 2 * 3.6))
    o.append(path('M50,38 L50,64 M37,51 L63,51', None, WHITE, 10))
    o.append(sparkle(86, 18, 7))
    return o


def padlock(cx=50, cy=54, k=1.0, col=GOLD, sw=S):
    o = []
    o.append(path('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s' % (f(cx - 13 * k), f(cy), f(cx - 13 * k), f(cy - 12 * k), f(13 * k), f(13 * k),
                                                            f(cx + 13 * k), f(cy - 12 * k), f(cx + 13 * k), f(cy)), None, OL, 9 * k + sw))
    o.append(path('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s' % (f(cx - 13 * k), f(cy), f(cx - 13 * k), f(cy - 12 * k), f(13 * k), f(13 * k),
                                                            f(cx + 13 * k), f(cy - 12 * k), f(cx + 13 * k), f(cy)), None, '#c4cbe0', 9 * k))
    o.append(rect(cx - 22 * k, cy - 4 * k, 44 * k, 34 * k, 7 * k, col, OL, sw))
    o.append(path('M%s,%s A%s,%s 0 1 1 %s,%s L%s,%s L%s,%s Z' % (f(cx - 2.6 * k), f(cy + 14 * k), f(5 * k), f(5 * k), f(cx + 2.6 * k), f(cy + 14 * k),
                                                              f(cx + 3 * k), f(cy + 21 * k), f(cx - 3 * k), f(cy + 21 * k)), OL))
    o.append(line([(cx - 16 * k, cy + 3 * k), (cx - 16 * k, cy + 10 * k)], WHITE, 3 * k, op=0.8))
    return o


def legend_locked():
    o = [rect(7, 7, 86, 86, 16, '#d9d2ea', OL, S), rect(14, 14, 72, 72, 11, '#c6bddc')]
    o += padlock(50, 54, 1.0, '#b8b0cc')
    return o


def broken_heart():
    return [group(_broken_heart(), 'translate(50 50) scale(0.86) translate(-50 -50)')]


def _broken_heart():
    o = []
    crack = [(50, 90), (45, 74), (54, 60), (45, 47), (51, 34)]
    left = 'M51,34 C40,10 6,18 10,44 C13,64 36,77 50,90 ' + ' '.join('L%s,%s' % (f(x), f(y)) for x, y in crack[1:])
    right = 'M51,34 C60,10 94,18 90,44 C87,64 64,77 50,90 ' + ' '.join('L%s,%s' % (f(x), f(y)) for x, y in crack[1:])
    o.append(path(left + 'Z', '#d94a62', OL, S, extra='transform="rotate(-10 50 90) translate(-5 0)"'))
    o.append(path('M18,40 Q18,28 30,26', None, WHITE, 3.4, op=0.7, extra='transform="rotate(-10 50 90) translate(-5 0)"'))
    o.append(path(right + 'Z', '#d94a62', OL, S, extra='transform="rotate(10 50 90) translate(5 0)"'))
    o.append(ellipse(50, 95, 16, 2.4, OL, op=0.2))
    return o


def stink_cloud():
    o = []
    for x in (34, 50, 66):
        d = 'M%s,44 q-6,-6 0,-12 q6,-6 0,-12 q-6,-6 0,-12' % f(x)
        o.append(opath(d, '#8bcf4f', 4.2, olw=3.6))
    o += blob([(30, 66, 15), (50, 58, 18), (70, 64, 16), (40, 76, 13), (62, 78, 12), (20, 76, 9), (80, 76, 9)], '#b5e27a')
    o.append(path('M36,58 A14,14 0 0 1 48,48', None, WHITE, 3.4, op=0.7))
    for x, y in [(42, 68), (58, 68)]:
        o.append(path('M%s,%s l4,4 M%s,%s l-4,4' % (f(x - 2), f(y - 2), f(x + 2), f(y - 2)), None, '#5c8a2c', 2.6))
    o.append(path('M44,78 Q50,74 56,78', None, '#5c8a2c', 2.6))
    return o


def droplets():
    o = []
    for x, y, s in [(34, 40, 26), (70, 30, 18), (66, 74, 20)]:
        o.append(path(drop_d(x, y, s), '#6cc0f5', OL, 3.6))
        o.append(path('M%s,%s q%s,%s %s,%s' % (f(x - 0.35 * s), f(y + 0.05 * s), f(-0.02 * s), f(0.35 * s), f(0.25 * s), f(0.5 * s)), None, WHITE, 3, op=0.85))
    return o


def poison_lines():
    o = []
    for x, top in [(28, 14), (50, 8), (72, 14)]:
        d = 'M%s,90 q10,-10 0,-20 q-10,-10 0,-20 q10,-10 0,-20' % f(x)
        if top < 10:
            d += ' q-8,-8 0,-16'
        o.append(opath(d, '#86d14a', 6, olw=4))
    o.append(circle(39, 30, 3.4, '#b5e27a', OL, 2))
    o.append(circle(62, 62, 3, '#b5e27a', OL, 2))
    return o


def projectile():
    o = []
    for y, x0, op in [(38, 6, 0.7), (52, 2, 0.9), (66, 8, 0.7)]:
        o.append(line([(x0, y), (x0 + 26, y)], OL, 8, op=op))
        o.append(line([(x0, y), (x0 + 26, y)], '#f1e6d8', 4, op=op))
    o += furball(64, 52, 28, S, seed=5)
    return o


# ---------------- UI ----------------
U = 5.0


def ui_pause():
    return [rect(26, 18, 18, 64, 6, WHITE, OL, U), rect(56, 18, 18, 64, 6, WHITE, OL, U)]


def ui_play():
    return [path('M30,16 Q30,12 34,14 L82,46 Q86,50 82,54 L34,86 Q30,88 30,84 Z', WHITE, OL, U)]


def ui_arrow(up=True):
    ps = [(50, 10), (88, 50), (64, 50), (64, 88), (36, 88), (36, 50), (12, 50)]
    if not up:
        ps = [(x, 100 - y) for x, y in ps]
    return [poly(ps, WHITE, OL, U + 1)]


def ui_hint():
    o = []
    ps = bez((16, 86), (16, 52), (36, 30), (66, 28), 20)
    o.append(line(ps, OL, 14 + U))
    head = [(62, 10), (90, 28), (62, 46)]
    o.append(poly(head, '#ffd84a', OL, U))
    o.append(line(ps[:-1], '#ffd84a', 14))
    o.append(poly(head, '#ffd84a'))
    o.append(line(bez((20, 76), (20, 56), (32, 40), (48, 34), 10), WHITE, 3.6, op=0.7))
    return o


def ui_treat():
    o = []
    d = 'M8,50 C18,28 56,26 72,48 L90,32 Q84,50 90,68 L72,52 C56,74 18,72 8,50 Z'
    o.append(path(d, '#e5a45a', OL, U))
    o.append(path('M16,56 C30,66 52,66 66,56', None, '#c98542', 3, op=0.8))
    for x, y in [(30, 44), (42, 50), (54, 44), (44, 38)]:
        o.append(circle(x, y, 2.4, '#b8733a'))
    o.append(circle(20, 46, 3, OL))
    o.append(path('M22,36 Q36,30 50,32', None, '#ffe2b8', 3.2, op=0.9))
    return o


def ui_check():
    d = 'M16,52 L38,74 L84,24'
    return [path(d, None, OL, 18 + U * 2 * 0.9), path(d, None, GREEN, 18)]


def ui_gear():
    o = []
    n = 8
    ps = []
    for i in range(n):
        a = 2 * math.pi * i / n
        for da, r in [(-0.24, 34), (-0.17, 44), (0.17, 44), (0.24, 34)]:
            ps.append((50 + r * math.cos(a + da), 50 + r * math.sin(a + da)))
    # soft valleys between teeth
    d = 'M%s,%s' % (f(ps[0][0]), f(ps[0][1]))
    for i in range(n):
        q = ps[i * 4:(i + 1) * 4]
        d += ' L%s,%s L%s,%s L%s,%s' % (f(q[1][0]), f(q[1][1]), f(q[2][0]), f(q[2][1]), f(q[3][0]), f(q[3][1]))
        nxt = ps[((i + 1) % n) * 4]
        d += ' A34,34 0 0 1 %s,%s' % (f(nxt[0]), f(nxt[1]))
    d += 'Z'
    o.append(path(d, WHITE, OL, U))
    o.append(circle(50, 50, 13, '#cfd5e3', OL, U))
    return o


def ui_cart():
    o = []
    o.append(path('M8,18 L22,18 L32,64 L78,64', None, OL, 8 + U * 2 * 0.8))
    o.append(path('M24,28 L88,28 L80,54 L30,54 Z', WHITE, OL, U))
    o.append(path('M8,18 L22,18 L32,64 L78,64', None, WHITE, 8))
    o.append(line([(44, 34), (44, 48)], '#cfd5e3', 3.4))
    o.append(line([(58, 34), (58, 48)], '#cfd5e3', 3.4))
    o.append(line([(71, 34), (69, 48)], '#cfd5e3', 3.4))
    o.append(circle(38, 80, 8, WHITE, OL, U))
    o.append(circle(72, 80, 8, WHITE, OL, U))
    return o


def ui_star():
    return [path(round_star(50, 53, 46, 21), GOLD, OL, U),
            path('M34,40 L44,40 L49,24', None, WHITE, 4, op=0.8)]


def ui_sound():
    o = []
    o.append(path('M12,38 L28,38 L50,18 L50,82 L28,62 L12,62 Z', WHITE, OL, U))
    o.append(opath('M62,36 Q70,50 62,64', WHITE, 6, olw=U))
    o.append(opath('M72,24 Q88,50 72,76', WHITE, 6, olw=U))
    return o


def ui_video():
    o = []
    o.append(rect(8, 20, 84, 60, 14, WHITE, OL, U))
    o.append(path('M40,36 Q40,32 44,34 L64,47 Q67,50 64,53 L44,66 Q40,68 40,64 Z', '#ff5d7a', OL, 3.6))
    return o


def ui_friends():
    o = []
    o.append(circle(66, 30, 13, '#dfe3ee', OL, U))
    o.append(path('M44,80 Q44,48 66,48 Q88,48 88,80 Z', '#dfe3ee', OL, U))
    o.append(circle(36, 36, 15, WHITE, OL, U))
    o.append(path('M10,88 Q10,56 36,56 Q62,56 62,88 Z', WHITE, OL, U))
    return o


def ui_paw(col='#ffb0c4', pad='#ffb0c4'):
    o = []
    o.append(path('M50,48 C66,48 80,64 78,76 C76,88 62,84 50,84 C38,84 24,88 22,76 C20,64 34,48 50,48 Z', col, OL, U))
    for x, y, rx, ry, a in [(22, 42, 9, 11, -20), (38, 24, 9.5, 12, -8), (62, 24, 9.5, 12, 8), (78, 42, 9, 11, 20)]:
        o.append(ellipse(x, y, rx, ry, col, OL, U, rot=a))
    o.append(path('M36,58 Q42,52 50,52', None, WHITE, 3.4, op=0.7))
    return o


def build():
    names = []

    def W(n, body, defs=''):
        write(n, sv(body, defs))
        names.append(n)

    W('item_fish', fish())
    W('item_milk', milk())
    W('item_doggo', doggo())
    W('item_vacuum', vacuum())
    W('item_clover', clover())
    W('item_octopus', octopus())
    b, d = coin('+25', '#ffe58a', GOLD, GOLD2, 'cg')
    W('item_scoreboost', b + [sparkle(86, 14, 6)], d)
    b, d = coin('+50', '#e2c4ff', '#a05ef0', '#7a3fd0', 'cp', burst=True)
    W('item_scoreboost50', b + [sparkle(88, 12, 7), sparkle(12, 88, 5)], d)
    W('item_hospital', hospital())
    W('item_lightning', lightning())
    W('item_skunk', skunk())
    W('item_freshener', freshener())
    W('item_upsidedown', upsidedown())
    W('item_lambda', lambda_badge())
    W('item_forceup', gust(True))
    W('item_forcedown', gust(False, '#ffe6dc', '#ffb39c'))
    W('item_blowdryer', blowdryer())
    W('item_fureball', furball(face=True))
    W('item_water', *water())
    W('item_cutesy', yarn())
    W('item_treatsgain', treat_bag())
    W('item_extralife', extralife())
    W('legend_locked', legend_locked())
    # feedback icons
    W('fx_heart', heart(50, 52, 42))
    W('fx_brokenheart', broken_heart())
    W('fx_clover', clover(50, 50, 17, stem=False))
    for t, c1, c2, id in [('25', '#ffe58a', GOLD, 'f1'), ('50', '#e2c4ff', '#a05ef0', 'f2'), ('100', '#ffc49a', '#ff6a4d', 'f3')]:
        defs = radgrad(id, [('0%', c1), ('100%', c2)], cx='40%', cy='35%', r='70%')
        o = [path(burst_d(50, 50, 47, 14, 0.07), 'url(#%s)' % id, OL, S)]
        o.append(shine('M20,36 A32,32 0 0 1 36,18', 4))
        o += number('+' + t, 50, 52, 34 if len(t) == 2 else 28, WHITE, OL, 0.25)
        W('fx_' + t, o, defs)
    W('fx_skunktick', stink_cloud())
    # what an item does, at a glance: soft round (good), rounded diamond (tricky), spiky (bad)
    W('backing_good', [circle(50, 50, 46, '#dcf6d2', '#2f8a3a', 5), circle(50, 50, 39, None, WHITE, 3, op=0.7)])
    W('backing_tricky', [path('M50,4 Q54,4 57,7 L93,43 Q97,50 93,57 L57,93 Q50,97 43,93 L7,57 Q3,50 7,43 L43,7 Q46,4 50,4 Z', '#fff0bf', '#b87a0a', 5)])
    W('backing_bad', [poly(star_pts(50, 50, 49, 37, 12, -90), '#ffd6da', '#b8243c', 4.6)])
    burst = []
    for i in range(8):
        a = math.radians(i * 45)
        burst.append(circle(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), 7, '#c9f5b8', '#2f8a3a', 3))
    W('fx_burst_good', burst)
    burst = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c, s_ = math.cos(a), math.sin(a)
        tip = (50 + 47 * c, 50 + 47 * s_)
        l = (50 + 26 * c - 6 * s_, 50 + 26 * s_ + 6 * c)
        r_ = (50 + 26 * c + 6 * s_, 50 + 26 * s_ - 6 * c)
        burst.append(poly([l, tip, r_], '#ff9aa6', '#b8243c', 3))
    W('fx_burst_bad', burst)
    burst = []
    for i in range(8):
        a = math.radians(i * 45)
        x, y = 50 + 36 * math.cos(a), 50 + 36 * math.sin(a)
        burst.append(poly([(x, y - 9), (x + 8, y), (x, y + 9), (x - 8, y)], '#ffe38a', '#b87a0a', 3))
    W('fx_burst_tricky', burst)
    W('fx_dir_up', [poly([(50, 8), (92, 84), (8, 84)], '#8df58a', OL, 6)])
    W('fx_dir_down', [poly([(8, 16), (92, 16), (50, 92)], '#ff9a9a', OL, 6)])
    W('fx_wrap', [poly([(50, 6), (90, 46), (72, 46), (50, 24), (28, 46), (10, 46)], WHITE, OL, 4),
                  poly([(50, 50), (90, 90), (72, 90), (50, 68), (28, 90), (10, 90)], WHITE, OL, 4, op=0.7)])
    W('status_wet', droplets())
    W('status_fureball', furball(50, 52, 34, S, seed=9))
    W('status_poisoned', poison_lines())
    W('fureball_projectile', projectile())
    # UI
    W('ui_pause', ui_pause())
    W('ui_play', ui_play())
    W('ui_arrow_up', ui_arrow(True))
    W('ui_arrow_down', ui_arrow(False))
    W('ui_arrow_hint', ui_hint())
    W('ui_heart', heart(50, 52, 43, sw=U))
    W('ui_clover', clover(50, 50, 17, stem=False, sw=U))
    W('ui_treat', ui_treat())
    W('ui_lock', padlock(50, 47, 1.3, GOLD, U))
    W('ui_check', ui_check())
    W('ui_gear', ui_gear())
    W('ui_cart', ui_cart())
    W('ui_star', ui_star())
    W('ui_sound', ui_sound())
    W('ui_video', ui_video())
    W('ui_friends', ui_friends())
    W('ui_paw', ui_paw())
    return names


if __name__ == '__main__':
    print(len(build()))
