"""Writes tests/routes/speed_1.route: the first speed course from the challenge menu to its end.
The maze is the starry sky's, so starrysky.py's pilot plays it, with dry runs that start in the
challenge menu; the approach is the level's turned round, and screen 3's top row, broken by
cloud, is crossed inside the bubble, past the moved remover, to the course's end.

Run from the repository root after building: CRYSTAL_SIM=build/crystal-sim python3
tools/route_pilot/speed_1.py"""
import os

import starrysky as ss
from pilot import Pilot, run

ss.ROOM1, ss.ROOM2 = 'room_challenge', 'room_challenge_speed_1_2'
ss.SETS = ('cl_speed=0', 'skins_choose=0')
APPROACH = 'room_challenge_speed_1_1'


def star_touches_box(e, x, y):
    # the star's own extent: 10 either side, 11 above and 9 below its centre
    l, t = e['x'], e['y']
    r, b = l + 100 * e['sx'], t + 100 * e['sy']
    return l - 10 < x < r + 10 and t - 9 < y < b + 11


ss.touches_box = star_touches_box


def approach(plan):
    """Up the column, across the bridge while it stands, over the crumbling tiles to the gate."""
    start = next(d['frame'] for d in run(plan.room1, 60, dumps=range(0, 60), room=ss.ROOM1,
                                         sets=ss.SETS) if d['room'] == APPROACH)
    menu = list(plan.room1)
    plan.room1 += [f'{start + 4} up']  # the menu's press, let go of
    plan.p = Pilot(start + 8, 620, 530)
    plan.refresh(500)
    plan.path([(660, 280), (380, 280)])
    plan.wait_go(380, 120, speed=8, slack=2)
    plan.go(350, 80, speed=6)
    plan.trail([(100, 80)])
    # short of the gate's middle, deep enough that a crystal 6 px off touches it too, and
    # still by the time the maze's crystal comes, so no drag moves it there
    plan.go(88, 86, speed=6)
    ds = run(plan.lines(), plan.p.frame + 60, dumps=range(plan.p.frame - 40, plan.p.frame + 60),
             room=ss.ROOM1, sets=ss.SETS)
    plan.entry = next((d['frame'] for d in ds if d['room'] == ss.ROOM2), None)
    if plan.entry is None:
        raise RuntimeError('the gate of the approach was not reached')
    # let go as the gate is touched, so no drag is left over to move the crystal in the maze
    gate = max(plan.entry, plan.p.frame + 1)  # the drag done, and the gate touched
    drag = [l for l in plan.p.script() if int(l.split()[0]) < gate] + [f'{gate} up']
    plan.room1 = menu + [f'@ {APPROACH}', "# the approach: the level's, turned round", '4 up']
    plan.room1 += [f'{int(l.split()[0]) - start} {l.split(None, 1)[1]}' for l in drag]
    plan.in_room2 = True


def s3_top_row_to_the_end(plan):
    """From the column's top along the row: past the opened locks, along the row's upper edge
    by the remover, which would take the bubble, then over the cloud to the end."""
    plan.path([(1160, 80), (1120, 60), (1000, 48), (900, 48), (840, 60)])
    plan.exit_at(790, 80)
    f = plan.p.frame + 2
    plan.tail = [f'{f} up']


def main():
    plan = ss.Plan()
    plan.room1 = ['#! room room_challenge', '#! set cl_speed=0', '#! set skins_choose=0',
                  '#! seed 1', "# the speed card's button", '3 move 1068 409', '5 down']
    approach(plan)
    ss.start_room2(plan)
    ss.s0_to_1(plan)
    ss.s1_down_to_the_bottom_row(plan)
    ss.s1_bubble_to_2(plan)
    ss.s2_bubble_to_5(plan)
    ss.s5_diamond(plan)
    ss.s2_key_1_and_back_to_0(plan)
    ss.s0_again_to_1(plan)
    ss.s1_down_to_the_bottom_row(plan)
    ss.s1_bubble_to_3(plan)
    ss.s3_to_4(plan)
    ss.s4_key_2_and_out(plan)
    ss.s1_with_key_2_to_3(plan)
    # screen 3 as in the level up to the column's top, still inside the bubble
    s3_climb(plan)
    s3_top_row_to_the_end(plan)
    lines = plan.lines()
    head = ['# Speed course 1 from the challenge menu to its end, as the star: the approach, then the',
            '# starry sky maze at twice its pace with key 1, the diamond on screen 5, screen 4 and',
            '# key 2 inside a bubble, and screen 3 in the bubble up to its broken top row, along it',
            "# past the remover and over the cloud to the course's end. Written by",
            '# tools/route_pilot/speed_1.py; the crosses start at random angles, so the seed is fixed.']
    expects = ['#! expect cl_speed=1', '#! expect cl_dark=0', '#! expect skins_choose=5',
               '#! expect starrysky_diamond=1', '#! expect starrysky_key2=1', '#! expect death=0',
               '#! expect steaks_starrysky=0', '#! expect starrysky=0',
               '#! expect-room room_challenge', '#! expect-file challengen speed=1',
               '#! expect-file diamond starrysky=1']
    with open(os.path.join(ss.ROUTES, 'speed_1.route'), 'w') as f:
        f.write('\n'.join(head + lines + expects) + '\n')
    print('speed_1', plan.entry, plan.p.frame)


def s3_climb(plan):
    """Over the three crosses and up the right-hand column, as the level's pilot does, without
    letting the bubble go."""
    plan.path([(470, 370), (660, 380)])
    for h in ((760, 380), (980, 380)):
        plan.wait_go(*h, speed=8)
        plan.wait_go(h[0] + 110, 380, speed=8)
    plan.path([(1160, 400)])
    plan.wait_go(1160, 270, speed=8)
    plan.wait_go(1160, 170, speed=8)


if __name__ == '__main__':
    main()
