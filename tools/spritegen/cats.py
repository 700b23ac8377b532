"""Cat skins: four run frames, idle and two knocked-out frames per skin, 200 x 160."""
import math
from common import *

W, H = 200, 160
SW = 5.5          # outline width
LEGW = 12         # leg fill width
TAILW = 10
GROUND = 149

PINK = '#f59aae'
NOSE = '#ef7f98'
BLUSH = '#ff8fa6'

SKINS = {
    'ginger': dict(fur='#f6a54c', far='#dc8838', ears=('#f6a54c', '#f6a54c'), inner='#ffc2c8',
                   muzzle='#fff1dc', belly='#fff1dc', sock=None, tail='#f6a54c',
                   tailbands=[(0.25, 0.35, '#d7762c'), (0.5, 0.6, '#d7762c'), (0.78, 1.0, '#d7762c')],
                   bodyp=[('stripe', -0.55, '#d7762c'), ('stripe', -0.2, '#d7762c'), ('stripe', 0.15, '#d7762c')],
                   headp=[('hstripe', -0.32, '#d7762c'), ('hstripe', 0.0, '#d7762c'), ('hstripe', 0.3, '#d7762c')],
                   eye=None),
    'tuxedo': dict(dark=True, fur='#3d3a4a', far='#2c2a37', ears=('#3d3a4a', '#3d3a4a'), inner='#e89aab',
                   muzzle='#ffffff', belly='#ffffff', sock='#ffffff', tail='#3d3a4a', tailbands=[],
                   bodyp=[('chest', '#ffffff')], headp=[('blaze', '#ffffff')], eye='#b6e35a'),
    'siamese': dict(fur='#f7e9d2', far='#e5d2b2', ears=('#6e4b3c', '#6e4b3c'), inner='#a8705c',
                    muzzle=None, belly=None, sock='#6e4b3c', tail='#6e4b3c', tailbands=[],
                    bodyp=[('saddle', '#ead3b0')], headp=[('mask', '#6e4b3c')], eye='#5fb6f0'),
    'calico': dict(fur='#fffaf1', far='#ece3d4', ears=('#f0a04c', '#3f3a46'), inner='#ffc2c8',
                   muzzle='#ffffff', belly=None, sock=None, tail='#f0a04c',
                   tailbands=[(0.45, 0.7, '#3f3a46')],
                   bodyp=[('patch', 200, 265, (-0.2, -0.1), '#f0a04c'), ('patch', 285, 340, (0.35, -0.2), '#3f3a46'),
                          ('patch', 140, 190, (-0.55, 0.25), '#3f3a46')],
                   headp=[('cap', 200, 262, (-0.25, -0.3), '#f0a04c'), ('cap', 285, 335, (0.35, -0.45), '#3f3a46')],
                   eye=None),
    'space': dict(fur='#b9b2d6', far='#d5d9e6', ears=('#b9b2d6', '#b9b2d6'), inner='#ffc2d6',
                  muzzle='#ece9f7', belly=None, sock='#7d86a6', tail='#b9b2d6', tailbands=[(0.8, 1.0, '#8f86b8')],
                  bodyp=[('suit', '#eef1f8')], headp=[], eye=None, suit=True, helmet=True),
    'ninja': dict(fur='#433e51', far='#302c3b', ears=('#433e51', '#433e51'), dark=True, inner='#8a6577',
                  muzzle='#524b62', belly=None, sock=None, tail='#433e51', tailbands=[],
                  bodyp=[], headp=[('band', '#e8414e')], eye='#ffd447', band=True),
}
SUIT_FAR = '#cfd5e3'


def body_fill(sk):
    return '#eef1f8' if sk.get('suit') else sk['fur']


class Body:
    def __init__(self, cx, cy, rx, ry, ang=0, flip=False):
        self.cx, self.cy, self.rx, self.ry, self.ang, self.flip = cx, cy, rx, ry, ang, flip

    def w(self, p):
        x, y = p
        if self.flip:
            y = -y
        return add(rot((x, y), self.ang), (self.cx, self.cy))

    def n(self, u, v):
        return self.w((u * self.rx, v * self.ry))

    def tr(self):
        t = 'translate(%s %s) rotate(%s)' % (f(self.cx), f(self.cy), f(self.ang))
        if self.flip:
            t += ' scale(1 -1)'
        return t


def ell_region(rx, ry, t1, t2, ctrl, grow=1.2):
    """Region bounded by the ellipse arc from angle t1 to t2 (degrees, y down) and a curve through ctrl."""
    ax, ay = rx + grow, ry + grow
    p1 = (ax * math.cos(math.radians(t1)), ay * math.sin(math.radians(t1)))
    p2 = (ax * math.cos(math.radians(t2)), ay * math.sin(math.radians(t2)))
    large = 1 if (t2 - t1) % 360 > 180 else 0
    return 'M%s,%s A%s,%s 0 %d 1 %s,%s Q%s,%s %s,%s Z' % (
        f(p1[0]), f(p1[1]), f(ax), f(ay), large, f(p2[0]), f(p2[1]), f(ctrl[0]), f(ctrl[1]), f(p1[0]), f(p1[1]))


def body_patterns(sk, rx, ry):
    out = []
    for p in sk['bodyp']:
        kind = p[0]
        if kind == 'stripe':
            u = p[1]
            t = math.degrees(math.atan2(-math.sqrt(max(0, 1 - u * u)), u))
            out.append(path(ell_region(rx, ry, t - 7, t + 7, (u * rx + 2, -ry * 0.15)), p[2]))
        elif kind == 'chest':
            out.append(path(ell_region(rx, ry, -15, 120, (rx * 0.05, ry * 0.05)), p[1]))
        elif kind == 'saddle':
            out.append(path(ell_region(rx, ry, 200, 330, (0, -ry * 0.15)), p[1]))
        elif kind == 'patch':
            out.append(path(ell_region(rx, ry, p[1], p[2], (p[3][0] * rx, p[3][1] * ry)), p[4]))
        elif kind == 'suit':
            # belt and a round badge with a star
            ax, ay = rx + 1.2, ry + 1.2
            P = lambda t: (ax * math.cos(math.radians(t)), ay * math.sin(math.radians(t)))
            (a1, a2, b1, b2) = (-108, -97, 101, 113)
            out.append(path('M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z' % (
                f(P(a1)[0]), f(P(a1)[1]), f(ax), f(ay), f(P(a2)[0]), f(P(a2)[1]),
                f(P(b1)[0]), f(P(b1)[1]), f(ax), f(ay), f(P(b2)[0]), f(P(b2)[1])), '#ff9d3c'))
            out.append(circle(rx * 0.38, -ry * 0.05, ry * 0.36, '#5aa9ea', OL, 3))
            out.append(path(round_star(rx * 0.38, -ry * 0.05, ry * 0.24, ry * 0.1), '#ffe066'))
    return out


def draw_leg(root, foot, knee_dir, col, sock, L=50, w=LEGW):
    d = math.dist(root, foot)
    mid = ((root[0] + foot[0]) / 2, (root[1] + foot[1]) / 2)
    if d < L:
        h = math.sqrt((L / 2) ** 2 - (d / 2) ** 2)
        vx, vy = (foot[0] - root[0]) / d, (foot[1] - root[1]) / d
        nx, ny = -vy, vx
        if nx * knee_dir < 0:
            nx, ny = -nx, -ny
        knee = (mid[0] + nx * h, mid[1] + ny * h)
    else:
        knee = mid
    ps = [root, knee, foot]
    out = [line(ps, OL, w + SW), line(ps, col, w)]
    if sock:
        a = 0.45
        s0 = (knee[0] + (foot[0] - knee[0]) * a, knee[1] + (foot[1] - knee[1]) * a)
        out.append(line([s0, foot], sock, w))
    return out


def draw_tail(ps, sk, w=TAILW):
    out = [line(ps, OL, w + SW), line(ps, sk['tail'], w)]
    n = len(ps) - 1
    for a, b, c in sk['tailbands']:
        seg = ps[int(round(a * n)):int(round(b * n)) + 1]
        cap = 'round' if b >= 1.0 else 'butt'
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>'
                   % (pts(seg), c, f(w), cap))
    return out


def ear_pts(cx, cy, r, ac, hw, tip_a, tip_d, k=1.0):
    b1 = (cx + 0.8 * r * math.sin(math.radians(ac - hw)), cy - 0.8 * r * math.cos(math.radians(ac - hw)))
    b2 = (cx + 0.8 * r * math.sin(math.radians(ac + hw)), cy - 0.8 * r * math.cos(math.radians(ac + hw)))
    tip = (cx + tip_d * r * math.sin(math.radians(tip_a)), cy - tip_d * r * math.cos(math.radians(tip_a)))
    if k != 1.0:
        c = ((b1[0] + b2[0] + tip[0]) / 3, (b1[1] + b2[1] + tip[1]) / 3)
        sc = lambda p: (c[0] + (p[0] - c[0]) * k, c[1] + (p[1] - c[1]) * k + (1 - k) * 3)
        return [sc(b1), sc(tip), sc(b2)]
    return [b1, tip, b2]


def draw_head(sk, cx, cy, r, tilt=0, eyes='open', band_phase=0):
    out = []
    big = sk.get('helmet')
    ek = 0.82 if big else 1.0
    # ears: back (left) and front (right)
    for (ac, hw, ta, td), col in zip([(-44, 24, -50, 1.5 * ek + 0.0), (30, 24, 34, 1.5 * ek)], sk['ears']):
        e = ear_pts(0, 0, r, ac, hw, ta, td)
        out.append(poly(e, col, OL, SW))
        out.append(poly(ear_pts(0, 0, r, ac, hw * 0.8, ta, td * 1.04, 0.55), sk['inner']))
    out.append(circle(0, 0, r, sk['fur']))
    fx = 0.3 * r  # the face looks right
    for p in sk['headp']:
        kind = p[0]
        if kind == 'hstripe':
            u = p[1] - 0.05
            t = math.degrees(math.atan2(-math.sqrt(1 - u * u), u))
            out.append(path(ell_region(r, r, t - 9, t + 9, (u * r * 0.9, -r * 0.5)), p[2]))
        elif kind == 'cap':
            out.append(path(ell_region(r, r, p[1], p[2], (p[3][0] * r, p[3][1] * r)), p[4]))
        elif kind == 'blaze':
            out.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
                f(fx - 0.08 * r), f(-r * 0.55), f(fx - 0.22 * r), f(r * 0.1), f(fx - 0.5 * r), f(r * 0.5),
                f(fx + 0.6 * r), f(r * 0.55), f(fx + 0.08 * r), f(-r * 0.55)), p[1]))
        elif kind == 'mask':
            out.append(ellipse(fx + 0.02 * r, 0.2 * r, 0.62 * r, 0.52 * r, p[1], op=0.9))
    # muzzle
    if sk['muzzle']:
        out.append(ellipse(fx, 0.36 * r, 0.42 * r, 0.27 * r, sk['muzzle']))
    if sk.get('band'):
        y1, y2 = -0.52 * r, -0.24 * r
        R = r + 1.2
        xa, xb = math.sqrt(R * R - y1 * y1), math.sqrt(R * R - y2 * y2)
        out.append(path('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z' % (
            f(-xa), f(y1), f(xa), f(y1), f(R), f(R), f(xb), f(y2), f(-xb), f(y2), f(R), f(R), f(-xa), f(y1)), '#e8414e'))
        out.append(line([(-xa + 3, y1 + 4), (xa - 3, y1 + 4)], '#ff7a80', 2.2, op=0.8))
    out.append(circle(0, 0, r, None, OL, SW))
    # cheeks
    out.append(ellipse(fx - 0.55 * r, 0.3 * r, 0.14 * r, 0.09 * r, BLUSH, op=0.55))
    out.append(ellipse(fx + 0.58 * r, 0.3 * r, 0.12 * r, 0.09 * r, BLUSH, op=0.55))
    # eyes
    ex = [fx - 0.33 * r, fx + 0.33 * r]
    ey = -0.02 * r
    for x in ex:
        if eyes == 'open':
            if sk['eye']:
                out.append(ellipse(x, ey, 0.15 * r, 0.2 * r, sk['eye'], OL, 2.2))
                out.append(ellipse(x + 0.02 * r, ey + 0.01 * r, 0.075 * r, 0.15 * r, '#1d1622'))
            else:
                out.append(ellipse(x, ey, 0.12 * r, 0.17 * r, '#2a1d2a'))
            out.append(circle(x + 0.04 * r, ey - 0.07 * r, 0.05 * r, '#ffffff'))
        elif eyes == 'x':
            s = 0.12 * r
            col = '#ffffff' if sk.get('dark') else '#2a1d2a'
            out.append(path('M%s,%s L%s,%s M%s,%s L%s,%s' % (f(x - s), f(ey - s), f(x + s), f(ey + s), f(x - s), f(ey + s), f(x + s), f(ey - s)),
                            None, col, 3.4))
        elif eyes == 'closed':
            out.append(path('M%s,%s Q%s,%s %s,%s' % (f(x - 0.12 * r), f(ey), f(x), f(ey + 0.12 * r), f(x + 0.12 * r), f(ey)), None, '#2a1d2a', 3))
    # nose and mouth
    ny = 0.22 * r
    out.append(path('M%s,%s L%s,%s L%s,%s Z' % (f(fx - 0.08 * r), f(ny - 0.05 * r), f(fx + 0.08 * r), f(ny - 0.05 * r), f(fx), f(ny + 0.05 * r)), NOSE, NOSE, 3))
    mc = '#2a1d2a'
    if eyes == 'x':
        out.append(path('M%s,%s Q%s,%s %s,%s' % (f(fx - 0.02 * r), f(ny + 0.22 * r), f(fx + 0.12 * r), f(ny + 0.45 * r), f(fx + 0.2 * r), f(ny + 0.22 * r)), '#ff7d95', OL, 2))
    out.append(path('M%s,%s L%s,%s M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s' % (
        f(fx), f(ny + 0.05 * r), f(fx), f(ny + 0.14 * r), f(fx - 0.16 * r), f(ny + 0.14 * r), f(fx - 0.08 * r), f(ny + 0.24 * r),
        f(fx), f(ny + 0.14 * r), f(fx + 0.08 * r), f(ny + 0.24 * r), f(fx + 0.16 * r), f(ny + 0.14 * r)), None, mc, 2.2))
    # whiskers
    wc = '#ffffff' if sk.get('dark') else OL
    for dy, dy2 in [(0.3, 0.2), (0.4, 0.44)]:
        out.append(line([(fx + 0.42 * r, dy * r), (fx + 0.95 * r, dy2 * r)], wc, 1.8, op=0.8))
        out.append(line([(fx - 0.42 * r, dy * r), (fx - 0.8 * r, dy2 * r)], wc, 1.8, op=0.8))
    if sk.get('band'):
        # knot and flowing ends on the back of the head
        kx, ky = -0.98 * r, -0.36 * r
        wv = [(0, 0), (4, -5), (-2, 4), (-5, -3)][band_phase % 4]
        tails = []
        for i, (ox, oy, ln) in enumerate([(-0.55, -0.25, 1.0), (-0.5, 0.28, 0.85)]):
            ex1 = (kx + ox * r * 1.6 * ln - 4, ky + oy * r + (wv[i] * 1.2))
            c1 = (kx - 0.35 * r, ky + oy * r * 0.2 - wv[1 - i])
            a = (kx, ky - 3)
            b = (kx, ky + 3)
            tails.append(path('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
                f(a[0]), f(a[1]), f(c1[0]), f(c1[1] - 4), f(ex1[0]), f(ex1[1] - 4), f(ex1[0] - 2), f(ex1[1] + 5),
                f(c1[0]), f(c1[1] + 4), f(b[0]), f(b[1])), '#e8414e', OL, 3.5))
        out = tails + out
        out.append(circle(kx, ky, 0.13 * r, '#e8414e', OL, 3.5))
    if big:
        R = r * 1.32
        hy = -0.12 * r
        ab = (-0.5 * R, hy - 0.866 * R)
        at = (ab[0] - 6, ab[1] - 8)
        out.append(line([ab, at], OL, 3.2))
        out.append(circle(at[0] - 1.5, at[1] - 2, 4, '#ff6b6b', OL, 2.5))
        out.append(circle(0, hy, R, '#bfe8ff', OL, SW, fop=0.28))
        out.append(path('M%s,%s A%s,%s 0 0 1 %s,%s' % (f(-0.55 * R), f(hy - 0.6 * R), f(R * 0.8), f(R * 0.8), f(0.1 * R), f(hy - 0.8 * R)), None, '#ffffff', 5, op=0.85))
        out.append(circle(0.62 * R, hy - 0.45 * R, 3.2, '#ffffff', op=0.9))
    t = 'translate(%s %s)' % (f(cx), f(cy)) + (' rotate(%s)' % f(tilt) if tilt else '')
    return [group(out, t)]


def collar(sk, b, head):
    if sk.get('helmet'):
        # collar ring of the space suit
        hx, hy, r = head
        return [ellipse(hx - 2, hy + r * 0.95, r * 0.95, r * 0.3, '#9aa3bf', OL, SW)]
    return []


def cat_run(sk, frame):
    bob = [0, -6, -2, -5][frame]
    ang = [-2, 2, 4, -3][frame]
    b = Body(96, 96 + bob, 50, 27, ang)
    head = (148, 60 + bob * 1.1 + [0, -1, 1, 0][frame], 30)
    out = []
    far_col = SUIT_FAR if sk.get('suit') else sk['far']
    fur_leg = '#eef1f8' if sk.get('suit') else sk['fur']
    # legs: (root in body units, phase offset, knee direction, near?)
    legs = {'ff': ((0.62, 0.35), 0.12, 1), 'fb': ((-0.56, 0.35), 0.62, -1),
            'nf': ((0.62, 0.4), 0.0, 1), 'nb': ((-0.56, 0.4), 0.5, -1)}

    def foot(root, ph, front):
        p = (frame / 4.0 + ph) % 1.0
        A = 27 if front else 25
        base = root[0] + (10 if front else -4)
        x = base + A * math.cos(2 * math.pi * p)
        y = GROUND if p < 0.5 else GROUND - 18 * math.sin(2 * math.pi * (p - 0.5))
        return (x, y)

    def leg(key, col):
        ru, ph, kd = legs[key]
        root = b.n(*ru)
        return draw_leg(root, foot(root, ph, ru[0] > 0), kd, col, sk['sock'])

    out += leg('ff', far_col) + leg('fb', far_col)
    # tail
    s = [0.0, 1.0, 0.2, -0.8][frame]
    root = b.n(-0.9, -0.25)
    tip = add(root, (-30 - 4 * s, -48 + 16 * s))
    tail = bez(root, add(root, (-22, 2)), add(root, (-28 + 10 * s, -20 + 6 * s)), tip)
    out += draw_tail(tail, sk)
    out += leg('nb', fur_leg) + leg('nf', fur_leg)
    # body over the leg tops
    inner = [ellipse(0, 0, b.rx, b.ry, body_fill(sk))] + body_patterns(sk, b.rx, b.ry) + [ellipse(0, 0, b.rx, b.ry, None, OL, SW)]
    out.append(group(inner, b.tr()))
    out += collar(sk, b, head)
    out += draw_head(sk, head[0], head[1], head[2], tilt=[0, -3, 2, 1][frame], band_phase=frame)
    return svg(W, H, out)


def cat_idle(sk, eyes='open', flick=False):
    """Sitting; the menu also blinks (eyes closed) and flicks the tail."""
    b = Body(96, 112, 46, 33, -28)
    out = []
    far_col = SUIT_FAR if sk.get('suit') else sk['far']
    fur_leg = '#eef1f8' if sk.get('suit') else sk['fur']
    # tail curling on the floor, in front of the body on the left
    root = b.n(-0.85, 0.45)
    if flick:
        tail = bez(root, (38, 150), (8, 142), (12, 104), 18)
        tail += bez((12, 104), (13, 84), (30, 80), (31, 92), 6)[1:]
    else:
        tail = bez(root, (38, 150), (14, 150), (20, 118), 18)
        tail += bez((20, 118), (23, 100), (36, 100), (34, 110), 6)[1:]
    out += draw_tail(tail, sk)
    out += draw_leg(b.n(0.55, 0.35), (122, GROUND), 1, far_col, sk['sock'], L=20)
    inner = [ellipse(0, 0, b.rx, b.ry, body_fill(sk))] + body_patterns(sk, b.rx, b.ry) + [ellipse(0, 0, b.rx, b.ry, None, OL, SW)]
    out.append(group(inner, b.tr()))
    # haunch
    hc = '#eef1f8' if sk.get('suit') else sk['fur']
    out.append(ellipse(80, 128, 26, 22, hc, OL, SW, rot=-15))
    if sk['bodyp'] and sk['bodyp'][0][0] == 'stripe':
        for a in (-60, -25):
            out.append(path(ell_region(26, 22, a - 9, a + 9, (0.25 * 26 * math.cos(math.radians(a)), 0.2 * 22 * math.sin(math.radians(a)))) , sk['bodyp'][0][2],
                            extra='transform="translate(80 128) rotate(-15)"'))
        out.append(ellipse(80, 128, 26, 22, None, OL, SW, rot=-15))
    if sk['name'] == 'calico':
        out.append(path(ell_region(26, 22, 150, 230, (-6, 2)), '#3f3a46', extra='transform="translate(80 128) rotate(-15)"'))
        out.append(ellipse(80, 128, 26, 22, None, OL, SW, rot=-15))
    # back foot
    foot_c = sk['sock'] or sk['fur']
    out.append(ellipse(98, 146, 14, 7, foot_c, OL, SW))
    out += draw_leg(b.n(0.62, 0.42), (134, GROUND), 1, fur_leg, sk['sock'], L=20)
    head = (136, 54, 31)
    out += collar(sk, b, head)
    out += draw_head(sk, head[0], head[1], head[2], tilt=-4, eyes=eyes)
    return svg(W, H, out)


def star_el(cx, cy, r, col='#ffd84a'):
    return path(round_star(cx, cy, r, r * 0.45), col, OL, 2.8)


def cat_dead(sk, frame):
    b = Body(88, 126, 52, 23, 0, flip=True)
    out = []
    far_col = SUIT_FAR if sk.get('suit') else sk['far']
    fur_leg = '#eef1f8' if sk.get('suit') else sk['fur']
    # tail lying flat to the left
    root = b.n(-0.92, 0.1)
    tail = bez(root, add(root, (-14, 4)), (16, 150), (8, 140))
    out += draw_tail(tail, sk)
    wig = [0, 3][frame]
    # legs in the air (body is upside down, so local +y is up)
    for (u, dx, col) in [(-0.5, -8, far_col), (0.38, 6, far_col)]:
        r0 = b.n(u + 0.08, 0.45)
        out += draw_leg(r0, (r0[0] + dx + 4, r0[1] - 30 + wig), 1, col, sk['sock'], L=40)
    for (u, dx, col) in [(-0.58, -12, fur_leg), (0.3, 10, fur_leg)]:
        r0 = b.n(u, 0.5)
        out += draw_leg(r0, (r0[0] + dx, r0[1] - 32 - wig), 1, col, sk['sock'], L=40)
    inner = [ellipse(0, 0, b.rx, b.ry, body_fill(sk))] + body_patterns(sk, b.rx, b.ry) + [ellipse(0, 0, b.rx, b.ry, None, OL, SW)]
    out.append(group(inner, b.tr()))
    head = (152, 116, 29)
    out += draw_head(sk, head[0], head[1], head[2], tilt=[24, 20][frame], eyes='x')
    # little stars circling over the head
    cx, cy = 150, 58 if sk.get('helmet') else 68
    orbit_rx, orbit_ry = 34, 9
    out[0:0] = dashed_ellipse(cx, cy, orbit_rx, orbit_ry, '#ffd84a', 2.2, 16, 14)
    stars = []
    for i in range(3):
        a = math.radians(frame * 60 + i * 120 + 20)
        x, y = cx + orbit_rx * math.cos(a), cy + orbit_ry * math.sin(a)
        sz = 8.5 + 3 * math.sin(a)
        stars.append((math.sin(a), star_el(x, y, sz)))
    for s, el in sorted(stars):
        out.append(el)
    # a tiny swirl
    sw_x, sw_y = [(112, 78), (186, 80)][frame]
    sp = [(sw_x + (1 + i * 0.22) * math.cos(i * 0.35 + frame * 2), sw_y + (1 + i * 0.22) * math.sin(i * 0.35 + frame * 2)) for i in range(32)]
    out.append(line(sp, '#7fa6f5', 2.6, op=0.9))
    return svg(W, H, out)


def build():
    names = []
    for name, sk in SKINS.items():
        sk['name'] = name
        for i in range(4):
            write('cat_%s_run_%d' % (name, i), cat_run(sk, i)); names.append('cat_%s_run_%d' % (name, i))
        write('cat_%s_idle' % name, cat_idle(sk)); names.append('cat_%s_idle' % name)
        write('cat_%s_idle_blink' % name, cat_idle(sk, eyes='closed')); names.append('cat_%s_idle_blink' % name)
        write('cat_%s_idle_flick' % name, cat_idle(sk, flick=True)); names.append('cat_%s_idle_flick' % name)
        for i in range(2):
            write('cat_%s_dead_%d' % (name, i), cat_dead(sk, i)); names.append('cat_%s_dead_%d' % (name, i))
    return names


if __name__ == '__main__':
    print(len(build()))
