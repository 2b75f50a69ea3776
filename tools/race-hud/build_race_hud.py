#!/usr/bin/env python3
"""Writes the race HUD, finish screen, race-flow objects, fireworks and cinematic camera into the
race-scene base (data/scenes/base/RaceBase.json). The other objects of the base are kept as they
are; every object this script owns is replaced. Run it after changing the layout, then rebuild the
track scenes (build/bin/track-builder --all, or any build).

Layout: a 1920 x 1080 reference canvas scaled by the screen height, so the HUD reads the same at
1280 x 720, 1920 x 1080 and on a 2400 x 1080 phone; a window narrower than 16:9 (a 4:3 or 5:4 window,
a portrait phone) scales it by the width instead, so the corners' panels never run into each other
(the canvases shrink to fit); every element is anchored to a corner, an edge
or the centre, 32 px (3 % of the height) from the screen's edges. One font family (DejaVu Sans),
near-black panels, white text, amber for the player, green / red for faster / slower."""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
BASE = ROOT / "data" / "scenes" / "base" / "RaceBase.json"
OWNED = {"Canvas", "FinishUI", "RaceFlow", "Fireworks", "CinematicCamera"}

FONT = "Fonts/DejaVuSans.ttf"
PANEL = [0.063, 0.075, 0.094, 0.78]   # #101318
PANEL_LIGHT = [0.063, 0.075, 0.094, 0.6]
WHITE = [1, 1, 1, 1]
GREY = [0.541, 0.576, 0.627, 1]        # #8A93A0
AMBER = [1.0, 0.69, 0.0, 1]            # #FFB000
GREEN = [0.224, 0.827, 0.325, 1]       # #39D353
BUTTON = [0.16, 0.18, 0.22, 0.92]
MARGIN = 32

UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 0, 1, 2, 3, 4, 5
BOLD = 1

TOP_LEFT, TOP, TOP_RIGHT = [0, 1], [0.5, 1], [1, 1]
LEFT, CENTER, RIGHT = [0, 0.5], [0.5, 0.5], [1, 0.5]
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = [0, 0], [0.5, 0], [1, 0]


def rect(anchor, pos, size, pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                     "sizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor,
                                                 "pivot": pivot if pivot is not None else anchor, "sizeDelta": size}}


def node(name, anchor, pos, size, components=(), children=(), pivot=None, active=True, stretch=False, scale=None):
    obj = {"name": name, "transform": {"position": [pos[0], pos[1], 0]},
           "components": [rect(anchor, pos, size, pivot, stretch)] + list(components)}
    if scale is not None:
        obj["transform"]["scale"] = scale
    if children:
        obj["children"] = list(children)
    if not active:
        obj["active"] = False
    return obj


def text(value, size, color=WHITE, align=UPPER_LEFT, bold=False):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "font": FONT}
    if bold:
        fields["fontStyle"] = BOLD
    return {"type": "Text", "fields": fields}


def image(color, filled=False, fill=1.0, enabled=True):
    fields = {"color": color}
    if filled:
        fields.update({"type": 1, "fillMethod": 0, "fillAmount": fill})
    component = {"type": "Image", "fields": fields}
    if not enabled:
        component["enabled"] = False
    return component


def label(name, anchor, pos, size, value, font_size, color=WHITE, align=UPPER_LEFT, bold=False, pivot=None, extra=()):
    return node(name, anchor, pos, size, [text(value, font_size, color, align, bold)] + list(extra), pivot=pivot)


def button(name, anchor, pos, size, caption, font_size=32, pivot=None):
    return node(name, anchor, pos, size, [image(BUTTON), {"type": "Button"}],
                [label("Label", CENTER, [0, 0], size, caption, font_size, WHITE, MIDDLE_CENTER, True)], pivot=pivot)


def ref(path):
    return {"ref": path}


# ---------------------------------------------------------------- the race HUD ("Canvas")

def position_panel():
    return node("PositionPanel", TOP_LEFT, [MARGIN, -MARGIN], [480, 128], [image(PANEL)], [
        label("Caption", LEFT, [24, 0], [110, 40], "POS", 32, GREY, MIDDLE_LEFT, True, pivot=LEFT),
        label("PositionText", LEFT, [130, 0], [330, 120], "-", 96, WHITE, MIDDLE_LEFT, True, pivot=LEFT,
              extra=[{"type": "VornUIPosition", "fields": {"useTotalDrivers": True, "totalDriversSeparator": "/"}}]),
    ])


def standings_rows(prefix, count, row_height, font, width, place_w, name_w, time_w, top):
    rows, slots = [], []
    for i in range(count):
        y = -top - i * row_height
        row = f"{prefix}{i + 1}"
        rows.append(node(row, TOP_LEFT, [0, y], [width, row_height], [], [
            label("Place", LEFT, [16, 0], [place_w, row_height], str(i + 1), font, GREY, MIDDLE_LEFT, True, pivot=LEFT),
            label("Name", LEFT, [16 + place_w, 0], [name_w, row_height], "", font, WHITE, MIDDLE_LEFT, pivot=LEFT),
            label("Time", RIGHT, [-16, 0], [time_w, row_height], "", font, WHITE, MIDDLE_RIGHT, pivot=RIGHT),
        ], pivot=[0, 1]))
        slots.append((row, i))
    return rows, slots


def standings_panel():
    rows, slots = standings_rows("Row", 8, 40, 28, 480, 44, 270, 140, 12)
    path = "Canvas/Hud/RaceHud/Standings/"
    standings = {"type": "SimpleVornRaceStandings", "fields": {
        "refreshInterval": 0.25, "lapWhileRacing": True, "currentCarColor": AMBER, "rowColor": WHITE, "hideEmptyRows": True,
        "standingSlots": [{"nameText": ref(path + r + "/Name"), "timeText": ref(path + r + "/Time"),
                           "placeText": ref(path + r + "/Place")} for r, _ in slots]}}
    return node("Standings", TOP_LEFT, [MARGIN, -MARGIN - 128 - 16], [480, 12 + 8 * 40 + 12], [image(PANEL), standings], rows)


def lap_panel():
    path = "Canvas/Hud/LapPanel/"
    lap_info = {"type": "RaceHudLapInfo", "fields": {"lapText": ref(path + "LapText"), "timeText": ref(path + "Time/Value")}}
    best = {"type": "PlayerBestTime", "fields": {"playerBestLapTime": ref(path + "Best/Value"),
                                                  "lapTimeDifferenceDisplay": ref("Canvas/Hud/LapDifference"),
                                                  "followCurrentCarLaps": True}}
    def row(name, y, caption, value, size, color=WHITE, extra=()):
        return node(name, TOP, [0, y], [500, 46], [], [
            label("Caption", LEFT, [24, 0], [180, 46], caption, 28, GREY, MIDDLE_LEFT, True, pivot=LEFT),
            label("Value", RIGHT, [-24, 0], [300, 46], value, size, color, MIDDLE_RIGHT, True, pivot=RIGHT, extra=extra),
        ], pivot=[0.5, 1])
    return node("LapPanel", TOP, [0, -MARGIN], [540, 230], [image(PANEL), lap_info, best], [
        label("LapText", TOP, [0, -8], [500, 70], "Lap 1/3", 56, WHITE, MIDDLE_CENTER, True, pivot=[0.5, 1]),
        row("Time", -82, "TIME", "00:00:00", 36),
        row("Best", -130, "BEST LAP", "--:--:--", 36),
        row("Record", -178, "RECORD", "--:--:--", 30, GREY,
            extra=[{"type": "VornUIBestTime", "fields": {"playerBestLapTime": ref(path + "Record/Value")}}]),
    ], pivot=[0.5, 1])


def lap_difference():
    # Shown for two seconds after a lap, beside the lap panel (the rear-view mirror takes the
    # place under it): green when faster than the best, red when slower.
    return node("LapDifference", TOP, [270 + 16 + 150, -MARGIN], [300, 60],
                [image(PANEL), text("+0.00 sec", 40, GREEN, MIDDLE_CENTER, True)], pivot=[0.5, 1])


MIRROR_SIZE = [480, 144]   # the mirror texture's 320 x 96 pixels, half as large again


def rear_mirror():
    # The bumper view's rear-view mirror, under the lap panel; VornRearViewMirror on the race camera
    # shows it (and draws its picture) only in that view.
    frame = [MIRROR_SIZE[0] + 16, MIRROR_SIZE[1] + 16]
    return node("RearMirror", TOP, [0, -MARGIN - 230 - 12], frame, [image(PANEL)], [
        node("Picture", CENTER, [0, 0], MIRROR_SIZE, [image(WHITE)]),
    ], pivot=[0.5, 1], active=False)


def driving_meters():
    # The four driving meters along the bottom edge, between the touch controls' columns: damage,
    # longitudinal g, the time below 30 km/h and the time with every wheel gripping.
    cell_w, cell_h, gap = 190, 100, 10
    meters = [
        ("Damage", "DAMAGE", {"type": "CarDamagePercentage", "fields": {"maxDamage": 1000, "shownDecimals": 0, "shownUnit": " %"}}),
        ("GForce", "G-FORCE", {"type": "LongitudinalGForce", "fields": {"shownDecimals": 2, "shownUnit": " g"}}),
        ("Slow", "< 30 KM/H", {"type": "TimeBellowSpeed", "fields": {"minSpd": 30, "shownDecimals": 1, "shownUnit": " s"}}),
        ("Grip", "GRIP TIME", {"type": "TimeWheelSpin", "fields": {"minWheelSpinPercentage": 1.0, "shownDecimals": 1, "shownUnit": " s"}}),
    ]
    width = len(meters) * cell_w + (len(meters) - 1) * gap
    cells = []
    for i, (name, caption, meter) in enumerate(meters):
        x = i * (cell_w + gap)
        cells.append(node(name, LEFT, [x, 0], [cell_w, cell_h], [image(PANEL)], [
            label("Caption", TOP, [0, -8], [cell_w - 16, 34], caption, 28, GREY, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            node("Value", BOTTOM, [0, 8], [cell_w - 16, 52], [text("0", 44, WHITE, MIDDLE_CENTER, True), meter], pivot=[0.5, 0]),
        ], pivot=LEFT))
    return node("Meters", BOTTOM, [0, MARGIN], [width, cell_h], [], cells, pivot=[0.5, 0])


def minimap():
    return node("MiniMap", TOP_RIGHT, [-MARGIN, -MARGIN], [300, 300], [image(PANEL_LIGHT)], [
        node("Map", CENTER, [0, 0], [276, 276], [image(WHITE), {"type": "RaceMiniMap", "fields": {"outlinePath": "Track/MiniMap"}}]),
    ])


def hud_buttons():
    size = [96, 96]
    return node("Buttons", TOP_RIGHT, [-MARGIN, -MARGIN - 300 - 12], [300, 96], [
        {"type": "InGameUIManager", "fields": {
            "mainMenuScene": "CarChooseScene",
            "cameraButton": ref("Canvas/Hud/Buttons/View"), "restartButton": ref("Canvas/Hud/Buttons/Retry"),
            "mainMenuButton": ref("Canvas/Hud/Buttons/Menu")}}], [
        button("View", LEFT, [0, 0], size, "View", 28, pivot=LEFT),
        button("Retry", CENTER, [0, 0], size, "Retry", 28),
        button("Menu", RIGHT, [0, 0], size, "Menu", 28, pivot=RIGHT),
    ])


def gauges():
    path = "Canvas/Hud/Gauges/"
    gauge = {"type": "RaceHudGauges", "fields": {
        "speedText": ref(path + "Dial/Speed"), "gearText": ref(path + "Gear"), "speedNeedle": ref(path + "Dial/Needle"),
        "revFill": ref(path + "Rev/Fill"), "boostFill": ref(path + "Boost/Fill"), "boostLabel": ref(path + "BoostCaption"),
        "topSpeed": 320, "stopAngle": 120, "topAngle": -120, "nitroCapacity": 5}}

    def bar(name, y, color):
        return node(name, TOP_RIGHT, [-24, y], [170, 18], [image([1, 1, 1, 0.15])], [
            node("Fill", LEFT, [0, 0], [170, 18], [image(color, filled=True, fill=0.0)], pivot=LEFT)], pivot=[1, 1])

    return node("Gauges", BOTTOM_RIGHT, [-MARGIN, MARGIN], [480, 300], [image(PANEL), gauge], [
        node("Dial", LEFT, [16, 0], [268, 268], [image(WHITE), {"type": "RaceHudDial", "fields": {"stopAngle": 120, "topAngle": -120}}], [
            node("Needle", CENTER, [0, 0], [12, 12], [image(AMBER), {"type": "RaceHudNeedle", "fields": {"length": 112, "segments": 20, "color": AMBER}}]),
            label("Speed", CENTER, [0, -86], [200, 80], "0", 72, WHITE, MIDDLE_CENTER, True),
            label("Unit", CENTER, [70, -36], [90, 32], "km/h", 28, GREY, MIDDLE_CENTER),
        ], pivot=LEFT),
        label("GearCaption", TOP_RIGHT, [-24, -16], [170, 36], "GEAR", 28, GREY, MIDDLE_LEFT, True, pivot=[1, 1]),
        label("Gear", TOP_RIGHT, [-24, -52], [170, 100], "N", 96, WHITE, MIDDLE_LEFT, True, pivot=[1, 1]),
        label("RevCaption", TOP_RIGHT, [-24, -158], [170, 34], "RPM", 28, GREY, MIDDLE_LEFT, True, pivot=[1, 1]),
        bar("Rev", -196, WHITE),
        label("BoostCaption", TOP_RIGHT, [-24, -222], [170, 34], "NITRO", 28, GREY, MIDDLE_LEFT, True, pivot=[1, 1]),
        bar("Boost", -260, [0.125, 0.784, 1.0, 1]),
    ], pivot=[1, 0])


def countdown():
    # A big amber number with a dark outline (near-black copies a few pixels around it) instead
    # of a box: it reads over sky and asphalt and hides as little of the cars ahead as it can.
    size, font = [420, 260], 200
    offsets = [(-5, 0), (5, 0), (0, -5), (0, 5), (-4, -4), (4, -4), (-4, 4), (4, 4)]
    outline = [node(f"Outline{i}", CENTER, [dx, dy], size, [text("", font, [0.063, 0.075, 0.094, 0.9], MIDDLE_CENTER, True)])
               for i, (dx, dy) in enumerate(offsets)]
    number = node("Number", CENTER, [0, 0], size, [
        text("", font, AMBER, MIDDLE_CENTER, True),
        {"type": "InitCounter", "fields": {"initialCounterMode": 1, "initialCounterType": 0, "counterFinalText": "Race!",
                                            "counterTime": 3,
                                            "outline": [ref(f"Canvas/Hud/Countdown/Outline{i}") for i in range(len(offsets))]}}])
    return node("Countdown", CENTER, [0, 150], size, [], outline + [number])


def last_lap_panel():
    # Time trial: the lap just driven against the best, with the difference under it.
    path = "Canvas/Hud/TimeHud/LastLap/"
    compare = {"type": "VornLapTimeComparison", "fields": {"playerBestLapTime": ref(path + "Value"),
                                                            "lapTimeDifferenceDisplay": ref(path + "Difference"),
                                                            "followCurrentCarLaps": True}}
    return node("LastLap", TOP_LEFT, [MARGIN, -MARGIN], [420, 150], [image(PANEL), compare], [
        label("Caption", TOP_LEFT, [24, -12], [380, 40], "LAST LAP", 28, GREY, MIDDLE_LEFT, True, pivot=[0, 1]),
        label("Value", TOP_LEFT, [24, -52], [380, 60], "--:--:--", 48, WHITE, MIDDLE_LEFT, True, pivot=[0, 1]),
        label("Difference", TOP_LEFT, [24, -108], [380, 36], "", 32, GREEN, MIDDLE_LEFT, True, pivot=[0, 1]),
    ])


HINT_ROW = 28   # the line pitch of 28 px text
STANDINGS_BOTTOM = MARGIN + 128 + 16 + 12 + 8 * 40 + 12   # canvas pixels from the top
METERS_TOP = MARGIN + 100                                  # canvas pixels from the bottom


def hint_panel(name, anchor, pos, width, lines, keys_width, pivot):
    # The controls' hint at the start of a race: the control in amber, what it does beside it. The
    # driver's hint fills in the lines and fades the panel out after the start.
    height = 2 * 14 + lines * HINT_ROW
    return node(name, anchor, pos, [width, height], [image(PANEL), {"type": "CanvasGroup"}], [
        label("Keys", TOP_LEFT, [20, -14], [keys_width, lines * HINT_ROW], "", 28, AMBER, UPPER_LEFT, True, pivot=[0, 1]),
        label("Actions", TOP_LEFT, [20 + keys_width + 16, -14], [width - keys_width - 56, lines * HINT_ROW], "", 28, WHITE,
              UPPER_LEFT, pivot=[0, 1]),
    ], pivot=pivot, active=False)


def drive_hints():
    # Keys: under the standings, left of the player's car in the chase view at every screen shape
    # (the touch controls that would sit there are off). Touch: between the touch controls, above
    # the driving meters and below the car. Neither comes near the countdown in the middle.
    keys = hint_panel("DriveHint", TOP_LEFT, [MARGIN, -STANDINGS_BOTTOM - 16], 480, 8, 190, [0, 1])
    touch = hint_panel("TouchHint", BOTTOM, [0, METERS_TOP + 8], 480, 4, 170, [0.5, 0])
    return [keys, touch]


def race_canvas(mobile_controls):
    hud = node("Hud", CENTER, [0, 0], [0, 0], [], [
        node("RaceHud", CENTER, [0, 0], [0, 0], [], [position_panel(), standings_panel()], stretch=True),
        node("TimeHud", CENTER, [0, 0], [0, 0], [], [last_lap_panel()], stretch=True, active=False),
        # The countdown last: over every panel and, with the canvas, over the cars' name tags.
        lap_panel(), lap_difference(), rear_mirror(), minimap(), hud_buttons(), gauges(), driving_meters(), *drive_hints(),
        countdown(),
    ], stretch=True)
    canvas = {"name": "Canvas", "components": [
        rect(None, None, None, stretch=True),
        # Over the name tags above the cars (world-space canvases), under the finish screen.
        {"type": "Canvas", "enabled": False, "fields": {"sortingOrder": 5, "referenceWidth": 1920, "referenceHeight": 1080,
                                                        "matchWidthOrHeight": 1, "shrinkToFit": True}},
        {"type": "Animator", "fields": {"defaultState": "Hiden"}},
        {"type": "VornStatsGUI", "fields": {"mainUICanvas": ref("Canvas"), "UIAnimator": ref("Canvas"), "Hud": ref("Canvas/Hud"),
                                            "FinishUI": ref("FinishUI/Finish")}},
    ], "children": [hud] + ([mobile_controls] if mobile_controls else [])}
    return canvas


# ---------------------------------------------------------------- the finish screen ("FinishUI")

# The finish screen rests in two columns inside the safe margin of a 1920 x 1080 canvas: the place
# (with the player's name and total time) over the reward and account on the left, the results
# board on the right, the buttons along the bottom. The place first appears huge at the centre;
# FinishUI moves it to PLACE_REST and slides the reward box and the board in along their rows.
LEFT_X, LEFT_W = -548, 760
RIGHT_X, RIGHT_W = 400, 1056
PLACE_REST = [LEFT_X, 296]


def place_text():
    return node("PlaceText", CENTER, [0, 40], [LEFT_W, 424], [image(PANEL)], [
        label("Place", CENTER, [-50, 70], [440, 220], "#1", 180, AMBER, MIDDLE_CENTER, True),
        label("Suffix", CENTER, [190, 100], [140, 100], "st", 72, AMBER, MIDDLE_LEFT, True),
        label("Name", CENTER, [0, -80], [700, 60], "", 44, WHITE, MIDDLE_CENTER, True),
        label("TotalTime", CENTER, [0, -148], [700, 56], "", 40, GREY, MIDDLE_CENTER, True),
    ], scale=[0.2, 0.2, 1])


def reward_box():
    # Reward and account side by side: the reward counts up, then moves into the account.
    half = LEFT_W // 2
    def column(prefix, x, caption, value, color, size):
        return node(prefix, CENTER, [x, 0], [half, 232], [], [
            label("Caption", TOP, [0, -28], [half - 24, 40], caption, 30, GREY, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            label("Value", TOP, [0, -80], [half - 24, 100], value, size, color, MIDDLE_CENTER, True, pivot=[0.5, 1]),
        ])
    return node("RewardBox", CENTER, [LEFT_X, -64], [LEFT_W, 232], [image(PANEL)], [
        column("Reward", -half // 2, "REWARD $", "0", GREEN, 72),
        node("Divider", CENTER, [0, 0], [2, 180], [image([1, 1, 1, 0.12])]),
        column("Account", half // 2, "ACCOUNT $", "", WHITE, 64),
    ])


def score_board():
    rows, slots = standings_rows("Row", 8, 66, 34, RIGHT_W, 96, 620, 300, 136)
    path = "FinishUI/Finish/ScoreBoard/"
    board = {"type": "SimpleVornRaceStandings", "fields": {
        "refreshInterval": 0.5, "lapWhileRacing": True, "currentCarColor": AMBER, "rowColor": WHITE, "hideEmptyRows": True,
        "standingSlots": [{"nameText": ref(path + r + "/Name"), "timeText": ref(path + r + "/Time"),
                           "placeText": ref(path + r + "/Place")} for r, _ in slots]}}
    title = label("ResultsText", TOP_LEFT, [24, -12], [600, 72], "RESULTS", 56, WHITE, MIDDLE_LEFT, True, pivot=[0, 1])
    header = node("Header", TOP_LEFT, [0, -88], [RIGHT_W, 44], [], [
        label("Place", LEFT, [16, 0], [80, 44], "POS", 28, GREY, MIDDLE_LEFT, True, pivot=LEFT),
        label("Name", LEFT, [112, 0], [400, 44], "DRIVER", 28, GREY, MIDDLE_LEFT, True, pivot=LEFT),
        label("Time", RIGHT, [-16, 0], [300, 44], "TIME", 28, GREY, MIDDLE_RIGHT, True, pivot=RIGHT),
    ], pivot=[0, 1])
    return node("ScoreBoard", CENTER, [RIGHT_X, 164], [RIGHT_W, 688], [image(PANEL), board], [title, header] + rows)


def finish_buttons(prefix, next_race=True):
    path = f"FinishUI/{prefix}/Buttons/"
    manager = {"type": "InGameUIManager", "fields": {"mainMenuScene": "CarChooseScene",
                                                      "restartButton": ref(path + "Restart"),
                                                      "mainMenuButton": ref(path + "MainMenu")}}
    # Touch targets of 110 px at 1080 px height (about 9 mm on a phone).
    size = [340, 110]
    children = [button("Restart", LEFT, [0, 0], size, "Restart", 40, pivot=LEFT),
                button("MainMenu", RIGHT, [0, 0], size, "Main Menu", 40, pivot=RIGHT)]
    if next_race:
        manager["fields"]["nextRaceButton"] = ref(path + "NextRace")
        children.insert(1, button("NextRace", CENTER, [0, 0], size, "Next Race", 40))
    return node("Buttons", BOTTOM, [0, MARGIN], [1100, 110], [manager, {"type": "Animator", "fields": {"defaultState": "Idle"}}],
                children, pivot=[0.5, 0])


def time_finish():
    # Total time big, the last and the best lap side by side, the track record (as saved, the laps
    # just driven included) under them.
    def column(name, x, caption):
        return node(name, TOP, [x, -262], [360, 120], [], [
            label("Caption", TOP, [0, 0], [340, 40], caption, 30, GREY, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            label("Value", TOP, [0, -44], [340, 70], "", 56, WHITE, MIDDLE_CENTER, True, pivot=[0.5, 1]),
        ], pivot=[0.5, 1])
    record = {"type": "BestTimeDisplayManager", "fields": {"bestTimeText": ref("FinishUI/TimeFinish/Stats/Record/Value"),
                                                          "showOwnSceneOnStart": True}}
    return node("TimeFinish", CENTER, [0, 0], [0, 0], [], [
        node("Dim", CENTER, [0, 0], [0, 0], [image([0, 0, 0, 0.35])], stretch=True),
        node("Stats", CENTER, [0, 70], [800, 500], [image(PANEL)], [
            label("Title", TOP, [0, -24], [740, 70], "TIME TRIAL", 56, AMBER, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            label("TotalCaption", TOP, [0, -112], [740, 40], "TOTAL TIME", 30, GREY, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            label("Total", TOP, [0, -152], [740, 90], "", 80, WHITE, MIDDLE_CENTER, True, pivot=[0.5, 1]),
            column("LastLap", -190, "LAST LAP"),
            column("BestLap", 190, "BEST LAP"),
            node("Record", TOP, [0, -408], [740, 60], [record], [
                label("Caption", LEFT, [40, 0], [300, 50], "TRACK RECORD", 30, GREY, MIDDLE_LEFT, True, pivot=LEFT),
                label("Value", RIGHT, [-40, 0], [340, 50], "", 44, AMBER, MIDDLE_RIGHT, True, pivot=RIGHT),
            ], pivot=[0.5, 1]),
        ]),
        finish_buttons("TimeFinish", next_race=False),
    ], stretch=True, active=False)


def finish_canvas():
    f = "FinishUI/Finish/"
    finish = node("Finish", CENTER, [0, 0], [0, 0], [{"type": "Animator", "fields": {"defaultState": "Idle"}}], [
        node("Dim", CENTER, [0, 0], [0, 0], [image([0, 0, 0, 0.35])], stretch=True),
        # The buttons last: drawn over everything, never covered by a panel passing by.
        reward_box(), score_board(), place_text(), finish_buttons("Finish"),
    ], stretch=True, active=False)
    ui = {"type": "FinishUI", "fields": {
        "PlaceText": ref(f + "PlaceText"), "RewardBox": ref(f + "RewardBox"), "Stats": ref("FinishUI/TimeFinish/Stats"),
        "ResultsText": ref(f + "ScoreBoard/ResultsText"), "placeRestPosition": PLACE_REST + [0], "slideDistance": 2600, "ScoreBoard": ref(f + "ScoreBoard"),
        "FinishAnimator": ref("FinishUI/Finish"), "HomeAnimator": ref(f + "Buttons"),
        "Hud": ref("Canvas/Hud"), "Finish": ref("FinishUI/Finish"), "TimeFinish": ref("FinishUI/TimeFinish"),
        "RaceHud": ref("Canvas/Hud/RaceHud"), "TimeHud": ref("Canvas/Hud/TimeHud"),
        "moneyReward": ref(f + "RewardBox/Reward/Value"), "accountMoney": ref(f + "RewardBox/Account/Value"),
        "labelText": ref(f + "PlaceText/Place"), "countText": ref(f + "PlaceText/Suffix"),
        "nameText": ref(f + "PlaceText/Name"), "TotalTimeText": ref(f + "PlaceText/TotalTime"),
        "timeTrialTotalTimeText": ref("FinishUI/TimeFinish/Stats/Total"),
        "BestLapText": ref("FinishUI/TimeFinish/Stats/LastLap/Value"),
        "timeTrialBestLapText": ref("FinishUI/TimeFinish/Stats/BestLap/Value")}}
    return {"name": "FinishUI", "components": [
        rect(None, None, None, stretch=True),
        {"type": "Canvas", "fields": {"sortingOrder": 10, "referenceWidth": 1920, "referenceHeight": 1080, "matchWidthOrHeight": 1,
                                      "shrinkToFit": True}},
        ui], "children": [finish, time_finish()]}


# ---------------------------------------------------------------- race flow, fireworks, cameras

def race_flow():
    return {"name": "RaceFlow", "components": [
        {"type": "FinishRaceEventGlobal"},
        {"type": "EndRaceForceStop", "fields": {"lapCountWidth": 20}},
        {"type": "PauseMenu", "fields": {"mainMenuSceneName": "CarChooseScene", "pauseMenuFont": "Fonts/DejaVuSans-Bold.ttf",
                                         "fontSize": 22}},
        {"type": "RestartRace"}]}


def fireworks():
    burst = {"type": "ParticleSystem", "fields": {
        "duration": 1.5, "loop": False, "playOnAwake": False, "startLifetime": 1.8, "startSpeed": 24, "startSize": 0.6,
        "startColor": [1.0, 0.75, 0.2, 1], "endColor": [1.0, 0.3, 0.3, 0], "emissionRate": 260, "maxParticles": 600,
        "gravityModifier": 0.7, "coneAngle": 35, "randomSeed": 7}}
    return {"name": "Fireworks", "components": [
        {"type": "BoxCollider", "enabled": False, "fields": {"isTrigger": True, "center": [0, 2, 0], "size": [40, 6, 3]}},
        {"type": "FireworksTrigger", "fields": {"fireworks": ref("Fireworks/Burst"), "placeAt": ref("Track/StartFinishLine"),
                                                "followPlayerLaps": True}}],
        "children": [{"name": "Burst", "transform": {"position": [0, 1, 0], "rotation": [-90, 0, 0]}, "components": [burst]}]}


def cinematic_camera():
    return {"name": "CinematicCamera", "components": [{"type": "CinematicCamera", "fields": {"orbitSpeed": 14, "distance": 9}}]}


def main():
    base = json.loads(BASE.read_text())
    objects = base["objects"]
    mobile = None
    for obj in objects:
        if obj["name"] == "Canvas":
            mobile = next((c for c in obj.get("children", []) if c["name"] == "MobileControls"), None)
        if obj["name"] == "RaceSetup":
            for child in obj.get("children", []):
                if child["name"] == "RaceCamera":
                    types = [c["type"] for c in child["components"]]
                    child["components"] = [c for c in child["components"] if c["type"] != "VehicleCamera"]
                    # Films the finish through the cinematic shot; off while racing (the race camera films
                    # then), the finish screen switches it on.
                    child["components"].append({"type": "VehicleCamera", "enabled": False})
                    for c in child["components"]:
                        if c["type"] == "DriveHint":
                            c["fields"] = {"keysPanel": ref("Canvas/Hud/DriveHint"), "touchPanel": ref("Canvas/Hud/TouchHint")}
                    child["components"] = [c for c in child["components"] if c["type"] != "VornRearViewMirror"]
                    child["components"].append({"type": "VornRearViewMirror", "fields": {
                        "mirrorPanel": ref("Canvas/Hud/RearMirror"), "mirrorImage": ref("Canvas/Hud/RearMirror/Picture"),
                        "textureWidth": 320, "textureHeight": 96}})
    kept = [o for o in objects if o["name"] not in OWNED]
    base["objects"] = kept + [race_canvas(mobile), finish_canvas(), race_flow(), fireworks(), cinematic_camera()]
    BASE.write_text(json.dumps(base, indent=1) + "\n")
    print(f"{BASE.relative_to(ROOT)}: written")


if __name__ == "__main__":
    main()
