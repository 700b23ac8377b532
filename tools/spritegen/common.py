"""Shared drawing helpers for the sprite generator."""
import math, os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sprites')
OL = '#3a2838'


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(ps):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in ps)


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, sop=None, extra=''):
    a = []
    a.append('fill="%s"' % (fill if fill else 'none'))
    if stroke:
        a.append('stroke="%s"' % stroke)
        a.append('stroke-width="%s"' % f(sw))
        a.append('stroke-linejoin="round" stroke-linecap="round"')
    if op is not None:
        a.append('opacity="%s"' % f(op))
    if fop is not None:
        a.append('fill-opacity="%s"' % f(fop))
    if sop is not None:
        a.append('stroke-opacity="%s"' % f(sop))
    if extra:
        a.append(extra)
    return ' '.join(a)


def path(d, fill=None, stroke=None, sw=None, **k):
    return '<path d="%s" %s/>' % (d, attrs(fill, stroke, sw, **k))


def circle(cx, cy, r, fill=None, stroke=None, sw=None, **k):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, **k))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, rot=0, **k):
    t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ''
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, **k), t)


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=None, **k):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs(fill, stroke, sw, **k))


def poly(ps, fill=None, stroke=None, sw=None, **k):
    return '<polygon points="%s" %s/>' % (pts(ps), attrs(fill, stroke, sw, **k))


def line(ps, stroke, sw, **k):
    return '<polyline points="%s" %s/>' % (pts(ps), attrs(None, stroke, sw, **k))


def oline(ps, col, w, ol=OL, olw=None):
    """A stroked line with a dark outline: a wide dark stroke under a narrower coloured one."""
    if olw is None:
        olw = w * 0.55
    return line(ps, ol, w + olw) + line(ps, col, w)


def opath(d, col, w, ol=OL, olw=None):
    if olw is None:
        olw = w * 0.55
    return path(d, None, ol, w + olw) + path(d, None, col, w)


def group(items, tr=None, op=None):
    a = ''
    if tr:
        a += ' transform="%s"' % tr
    if op is not None:
        a += ' opacity="%s"' % f(op)
    return '<g%s>' % a + ''.join(items) + '</g>'


def lingrad(id, stops, x1='0%', y1='0%', x2='0%', y2='100%'):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (id, x1, y1, x2, y2, s)


def radgrad(id, stops, cx='50%', cy='50%', r='50%'):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (id, cx, cy, r, s)


def svg(w, h, body, defs=''):
    d = '<defs>%s</defs>' % defs if defs else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%s" height="%s">' % (w, h, w, h)
            + d + ''.join(body) + '</svg>\n')


def write(name, content):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + '.svg'), 'w') as fh:
        fh.write(content)


# ---- geometry helpers ----

def rot(p, a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def bez(p0, p1, p2, p3, n=16):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def star_pts(cx, cy, ro, ri, n=5, a0=-90):
    ps = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(a0 + i * 180 / n)
        ps.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return ps


def round_star(cx, cy, ro, ri, n=5, a0=-90):
    """Star with softly rounded points, as a path with quadratic corners."""
    ps = star_pts(cx, cy, ro, ri, n, a0)
    return 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in ps) + 'Z'


def heart_d(cx, cy, s):
    """Heart of width about 2s centred at cx, with its point at the bottom."""
    def P(x, y):
        return '%s,%s' % (f(cx + x * s), f(cy + y * s))
    return ('M' + P(0, -0.45) + ' C' + P(0.25, -1.05) + ' ' + P(1.1, -0.85) + ' ' + P(1.0, -0.2)
            + ' C' + P(0.92, 0.3) + ' ' + P(0.35, 0.62) + ' ' + P(0, 0.95)
            + ' C' + P(-0.35, 0.62) + ' ' + P(-0.92, 0.3) + ' ' + P(-1.0, -0.2)
            + ' C' + P(-1.1, -0.85) + ' ' + P(-0.25, -1.05) + ' ' + P(0, -0.45) + 'Z')


# Digits drawn as strokes in a 10 x 16 box (origin top left).
GLYPHS = {
    '+': ('M5,4.5 L5,12.5 M1,8.5 L9,8.5', 10),
    '0': ('M5,1 C10.5,1 10.5,15 5,15 C-0.5,15 -0.5,1 5,1 Z', 10),
    '1': ('M1.5,4.2 L5,1 L5,15', 7),
    '2': ('M1.2,4.6 C1.2,-0.4 9.2,-0.2 9,4.6 C8.8,8 4.5,10.5 1,15 L9.4,15', 10.4),
    '5': ('M9,1 L2.3,1 L1.6,7.2 C4,5.4 9.4,5.6 9.4,10.4 C9.4,15.8 2.6,16.2 1,13', 10.4),
}


def number(txt, cx, cy, h, fill='#ffffff', ol=OL, weight=0.26, olk=0.62):
    """Stroked digits centred at cx, cy with glyph height h; returns elements (outline then fill)."""
    s = h / 16.0
    total = sum(GLYPHS[c][1] for c in txt) + 1.2 * (len(txt) - 1)
    x = cx - total * s / 2
    ds = []
    for c in txt:
        d, adv = GLYPHS[c]
        ds.append((d, x))
        x += (adv + 1.2) * s
    w = h * weight
    out = []
    for d, x0 in ds:
        out.append('<path d="%s" transform="translate(%s %s) scale(%s)" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                   % (d, f(x0), f(cy - h / 2), f(s), ol, f((w + w * olk * 2) / s)))
    for d, x0 in ds:
        out.append('<path d="%s" transform="translate(%s %s) scale(%s)" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                   % (d, f(x0), f(cy - h / 2), f(s), fill, f(w / s)))
    return out


def dashed_ellipse(cx, cy, rx, ry, col, w, dash_deg=14, gap_deg=12, **k):
    """Dashed outline drawn as separate short arcs (stroke dashes are unreliable in the renderer)."""
    out = []
    a = 0.0
    while a < 360 - 1e-6:
        b = min(a + dash_deg, 360)
        ps = [(cx + rx * math.cos(math.radians(a + (b - a) * i / 4)), cy + ry * math.sin(math.radians(a + (b - a) * i / 4))) for i in range(5)]
        out.append(line(ps, col, w, **k))
        a += dash_deg + gap_deg
    return out
