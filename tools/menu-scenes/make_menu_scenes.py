#!/usr/bin/env python3
"""Writes the front end's scene files: "Logo" (the first scene), "CarChooseScene" (main menu,
garage, car shop, paint shop, race options, settings, first-launch panels) and "CarChooser" (the
immediate-mode chooser). The menu's race settings are copied from the race scenes' base file so a
race started from the menu is set up as completely as one loaded directly.

    tools/menu-scenes/make_menu_scenes.py
"""
import copy
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "data", "scenes")

PANEL = [0.063, 0.075, 0.094, 0.78]
PANEL_SOLID = [0.063, 0.075, 0.094, 0.94]
BUTTON = [0.16, 0.18, 0.22, 0.95]
AMBER = [1.0, 0.69, 0.0, 1.0]
WHITE = [1, 1, 1, 1]
GREY = [0.54, 0.58, 0.63, 1.0]
GREEN = [0.224, 0.827, 0.325, 1.0]
DARK_TEXT = [0.063, 0.075, 0.094, 1.0]
CHOSEN = [0.36, 0.25, 0.0, 0.92]  # a chosen slot: the amber accent, darkened under white text
FONT = "Fonts/DejaVuSans.ttf"
BOLD = 1
LEFT, CENTER, RIGHT = 3, 4, 5  # middle-left, middle-center, middle-right

# Showroom order of the car shop, with prices (0: owned from the start).
SHOWROOM = [("Camaro", 0), ("Tesla", 25000), ("Toyota", 15000), ("Porsche 911", 40000), ("LamboOld", 45000),
            ("Ferrari", 60000), ("McLaren", 70000), ("Porsche 918", 85000), ("Ford GT", 75000), ("Lambo", 95000)]
SHOWROOM_FIELDS = ["car1", "car3", "car4", "car5", "car6", "car7", "car9", "car10", "car11", "car12"]

RACE_TRACKS = [("RaceMountain", "Track_MoutainBeach"), ("RaceGreenLands", "Green Lands Track"),
               ("RaceModernCity", "Modern City Track"), ("RaceCountryside", "Countryside Track"),
               ("RaceIceland", "Iceland Track"), ("RaceMiami", "Miami Track"),
               ("RaceClassicCity", "Classic City Track")]
TIME_TRACKS = [("TimeGreenLands", "Green Lands Track 1"), ("TimeModernCity", "Modern City Track 1"),
               ("TimeCountryside", "Countryside Track 1"), ("TimeIceland", "Iceland Track 1"),
               ("TimeMiami", "Miami Track 1"), ("TimeClassicCity", "Classic City Track 1")]

TIPS = ["Brake before the corner, not in it: the car turns better on a light throttle.",
        "Nitro is strongest on a long straight; save it for the exit of a slow corner.",
        "Off the road the car slows down: a wide line is faster than the grass.",
        "Win races to earn money, then buy a faster car in the garage.",
        "Paint your car in the paint shop: your colour goes with you into the race."]


def track_facts():
    """Style and length (km) of every track scene, from the track descriptions."""
    facts = {}
    folder = os.path.join(ROOT, "data", "tracks")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as f:
            d = json.load(f)
        pts = [p["p"] for p in d.get("points", [])]
        length = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
        if pts and d.get("closed", True):
            length += math.dist(pts[-1], pts[0])
        facts[d["scene"]] = (d.get("style", ""), length / 1000.0)
    return facts


# ---------------------------------------------------------------- building blocks

def obj(name, components=None, children=None, active=True, transform=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return {"ref": path}


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                sizeDelta=list(size)), {"position": [pos[0], pos[1], 0]}


def ui(name, anchor_min, anchor_max, pivot, pos, size, components=None, children=None, active=True):
    r, t = rect(anchor_min, anchor_max, pivot, pos, size)
    return obj(name, [r] + (components or []), children, active, t)


def fill(name, components=None, children=None, active=True):
    """An element covering its whole parent."""
    return ui(name, (0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0), components, children, active)


def image(color, sprite=None, **extra):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = {"path": sprite[0], "width": sprite[1], "height": sprite[2]}
    fields.update(extra)
    return comp("Image", **fields)


def text(name, value, size, color=WHITE, align=LEFT, bold=False, anchor_min=(0, 0), anchor_max=(1, 1),
         pivot=(0.5, 0.5), pos=(0, 0), box=(0, 0)):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "font": FONT}
    if bold:
        fields["fontStyle"] = BOLD
    return ui(name, anchor_min, anchor_max, pivot, pos, box, [comp("Text", **fields)])


def actions(target, *pairs):
    """ButtonAction components: each (action, argument) runs on the target object."""
    out = []
    for pair in pairs:
        if isinstance(pair, tuple):
            t, action, argument = (pair if len(pair) == 3 else (target, pair[0], pair[1]))
        else:
            t, action, argument = target, pair, ""
        fields = {"target": ref(t), "action": action}
        if argument != "":
            fields["argument"] = argument
        out.append(comp("ButtonAction", **fields))
    return out


def button(name, label, anchor_min, anchor_max, pivot, pos, size, calls, color=BUTTON, label_color=WHITE,
           label_size=30, active=True, extra_children=None):
    children = [text("Label", label, label_size, label_color, CENTER, True)] if label else []
    children += extra_children or []
    return ui(name, anchor_min, anchor_max, pivot, pos, size,
              [image(color), comp("Button")] + calls, children, active)


# ---------------------------------------------------------------- the logo scene

def logo_scene():
    return {"objects": [
        obj("Logo Camera", [comp("Camera", clearFlags=2, backgroundColor=[0, 0, 0, 1])], tag="MainCamera"),
        obj("Logo", [comp("InitialSceneLoader", initialLogo={"path": "Textures/Menu/Logo.png", "width": 640,
                                                              "height": 360},
                          textureSize=[960, 540], nextSceneName="CarChooseScene")]),
    ]}


# ---------------------------------------------------------------- the main menu

MENU = "MenuManager"
SHOP = "Showroom/Shop"
GARAGE = "Showroom/Turntable"
PANELS = "Canvas/Panels"
SCREENS = "Canvas/Panels"
PAINT = "Showroom/Paint"


def level_load_variables():
    with open(os.path.join(SCENES, "base", "RaceBase.json")) as f:
        base = json.load(f)
    for o in base["objects"]:
        for c in o.get("components", []):
            if c["type"] == "VornLevelLoadVariables":
                fields = copy.deepcopy(c["fields"])
                fields["destroy"] = False  # the record goes with the player into the race
                fields["numberOfAiCars"] = 5
                return obj("LevelLoadVariables", [comp("VornLevelLoadVariables", **fields)])
    raise SystemExit("RaceBase.json has no level-load settings")


def showroom():
    shop_cars = []
    for name, price in SHOWROOM:
        shop_cars.append(obj(name, [comp("CarProperty", price=price)], active=False))
    shop_fields = {f: ref(SHOP + "/" + SHOWROOM[i][0]) for i, f in enumerate(SHOWROOM_FIELDS)}
    shop_fields.update(
        CarPrice=ref(PANELS + "/Home/CarInfo/Price"), carPriceText=ref(PANELS + "/Home/CarInfo/Price/Label"),
        selectButton=ref(PANELS + "/Home/ShopButtons/Select"), buyButton=ref(PANELS + "/Home/ShopButtons/Buy"),
        paintButton=ref(PANELS + "/Home/ShopButtons/Paint"), BuyCarAd=ref(PANELS + "/Home/ShopButtons/WatchAdvert"),
        adMobScript=ref("Adverts"), garage=ref(GARAGE), carNameText=ref(PANELS + "/Home/CarInfo/Name"),
        ownershipText=ref(PANELS + "/Home/CarInfo/Owned"))
    paint_fields = dict(
        decalTextures=[{"path": "Textures/Menu/Decals/Decal%d.png" % i, "width": 256, "height": 256} for i in range(5)],
        decalSizeSlider=ref(PANELS + "/Paint/DecalSize/Slider"),
        pearlOnButton=ref(PANELS + "/Paint/PearlOn"), pearlOffButton=ref(PANELS + "/Paint/PearlOff"),
        chosenButtonColor=AMBER, chosenLabelColor=DARK_TEXT,
        CarColorPickerToUse=ref(PANELS + "/Paint/BodyPicker"),
        DecalColorPickerToUse=ref(PANELS + "/Paint/DecalPicker"), garage=ref(GARAGE))
    return obj("Showroom", children=[
        # ShowroomFraming: on a screen narrower than 16:9 the camera still sees the car between the panels.
        obj("Main Camera", [comp("Camera", fieldOfView=38, nearClipPlane=0.1, farClipPlane=300, clearFlags=2,
                                 backgroundColor=[0.05, 0.06, 0.075, 1]), comp("ShowroomFraming")],
            transform={"position": [2.5, 2.0, -11.0], "rotation": [8.2, -6.7, 0]}, tag="MainCamera"),
        obj("Key Light", [comp("Light", type=1, intensity=1.15, shadows=2)], transform={"rotation": [45, -30, 0]}),
        obj("Fill Light", [comp("Light", type=1, intensity=0.35)], transform={"rotation": [20, 150, 0]}),
        # The showroom floor reflects the car (the platform's planar mirror).
        obj("Floor", [comp("MeshFilter", mesh="Plane"),
                      comp("MeshRenderer", material={"shader": "Vorn/Mirror Surface", "properties": {
                          "_Color": [0.32, 0.34, 0.38, 1]}}),
                      comp("MirrorReflection", m_TextureSize=1024)],
            transform={"position": [0, -0.02, 0], "scale": [8, 1, 8]}),
        obj("Turntable", [comp("ObjRotate", rotationSpeed=14),
                          comp("GarageCarSelectionManager", carInstantiatePosition=ref(GARAGE + "/CarSpot"),
                               instantiateHeight=0.02)],
            transform={"position": [0, 0, 0]},
            children=[
                obj("Disc", [comp("MeshFilter", mesh="Sphere"),
                             comp("MeshRenderer", material={"shader": "Standard", "properties": {
                                 "_Color": [0.2, 0.21, 0.24, 1], "_Glossiness": 0.7, "_Metallic": 0.3}})],
                    transform={"position": [0, -0.06, 0], "scale": [6.2, 0.14, 6.2]}),
                obj("CarSpot", transform={"position": [0, 0.01, 0], "rotation": [0, -125, 0]}),
            ]),
        obj("Shop", [comp("RGCarSelector", **shop_fields)], children=shop_cars),
        obj("Paint", [comp("ChangeColor", **paint_fields)]),
    ])


def top_bar():
    # Profile panel, top right: name and money with a coin.
    return ui("Profile", (1, 1), (1, 1), (1, 1), (-32, -32), (520, 120), [
        image(PANEL),
        comp("DataBase", input=ref(PANELS + "/Settings/Box/NameField"), profileNameText=ref(PANELS + "/Profile/Name"),
             MoneyStatsAmount=ref(PANELS + "/Profile/Money")),
    ], [
        text("Name", "", 32, WHITE, LEFT, True, (0, 0.5), (1, 1), (0, 0.5), (24, 0), (-48, 0)),
        ui("Coin", (0, 0.25), (0, 0.25), (0, 0.5), (24, 0), (40, 40), [image(WHITE, ("Textures/Menu/Coin.png", 64, 64))]),
        text("Money", "", 36, AMBER, LEFT, True, (0, 0), (1, 0.5), (0, 0.5), (76, 0), (-100, 0)),
    ])


def bar(name, label, y):
    return ui(name, (0, 1), (0, 1), (0, 1), (0, y), (560, 34), [], [
        text("Label", label, 24, GREY, LEFT, False, (0, 0), (0, 1), (0, 0.5), (0, 0), (210, 0)),
        ui("Back", (0, 0.5), (0, 0.5), (0, 0.5), (220, 0), (320, 14), [image([0.2, 0.22, 0.26, 1])]),
        ui("Fill", (0, 0.5), (0, 0.5), (0, 0.5), (220, 0), (320, 14), [image(AMBER, type=1, fillMethod=0,
                                                                               fillAmount=0.5)]),
    ])


def home_panel():
    right_column = [
        ("Race", "RACE", [(MENU, "SetToRacingMode", ""), ("Canvas/Panels/Race/Options/Laps", "SetLapsRacing", ""),
                          (SCREENS, "ShowPanel", "Race"), ("Canvas/Panels/Race/Cards", "ShowPanel", "RaceCards")]),
        ("TimeTrial", "TIME TRIAL", [(MENU, "SetToTimeTrackMode", ""),
                                     ("Canvas/Panels/Race/Options/Laps", "SetLapsTimeTo0", ""),
                                     (SCREENS, "ShowPanel", "Race"), ("Canvas/Panels/Race/Cards", "ShowPanel", "TimeCards")]),
        ("Championship", "CHAMPIONSHIP", [(SCREENS, "ShowPanel", "Championship")]),
        # The free-roaming city, behind the loading screen like the races; it drives the garage's
        # selected car ("selectedCars").
        ("Heist", "HEIST", [("LoadingScreen", "LoadScene", "Game")]),
        ("Settings", "SETTINGS", [(SCREENS, "ShowPanel", "Settings")]),
        ("Quit", "QUIT", [(SCREENS, "Quit", "")]),
    ]
    column = []
    for i, (name, label, calls) in enumerate(right_column):
        color = AMBER if i == 0 else BUTTON
        column.append(button(name, label, (1, 1), (1, 1), (1, 1), (-32, -190 - i * 132), (420, 112),
                             actions(None, *calls), color, DARK_TEXT if i == 0 else WHITE, 36))
    shop_buttons = ui("ShopButtons", (0, 0), (0, 0), (0, 0), (32, 32), (1200, 112), [], [
        button("Buy", "BUY", (0, 0), (0, 0), (0, 0), (0, 0), (260, 112), actions(SHOP, "buyCar"), AMBER, DARK_TEXT, 36),
        button("WatchAdvert", "WATCH ADVERT TO UNLOCK", (0, 0), (0, 0), (0, 0), (280, 0), (460, 112),
               actions(SHOP, "UnlockCarWithAd"), BUTTON, WHITE, 28),
        button("Select", "SELECT", (0, 0), (0, 0), (0, 0), (0, 0), (260, 112), actions(SHOP, "SelectCar"), GREEN,
               DARK_TEXT, 36),
        button("Paint", "PAINT", (0, 0), (0, 0), (0, 0), (280, 0), (260, 112),
               actions(None, (SCREENS, "ShowPanel", "Paint")), BUTTON, WHITE, 36),
    ])
    car_info = ui("CarInfo", (0, 0), (0, 0), (0, 0), (32, 170), (900, 330), [], [
        ui("Panel", (0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0), [image(PANEL)]),
        text("Name", "", 72, WHITE, LEFT, True, (0, 1), (1, 1), (0, 1), (28, -12), (-56, 96)),
        text("Class", "", 28, AMBER, LEFT, True, (0, 1), (1, 1), (0, 1), (30, -108), (-60, 40)),
        text("Owned", "", 28, GREEN, RIGHT, True, (0, 1), (1, 1), (1, 1), (-28, -108), (-60, 40)),
        ui("Price", (1, 1), (1, 1), (1, 1), (-28, -20), (300, 80), [], [
            text("Label", "", 56, AMBER, RIGHT, True)]),
        ui("Bars", (0, 1), (0, 1), (0, 1), (30, -160), (600, 150), [], [
            bar("Speed", "SPEED", 0), bar("Acceleration", "ACCELERATION", -52), bar("Handling", "HANDLING", -104)]),
    ])
    stats = comp("CarStatsDisplay", shop=ref(SHOP), speedBar=ref(PANELS + "/Home/CarInfo/Bars/Speed/Fill"),
                 accelerationBar=ref(PANELS + "/Home/CarInfo/Bars/Acceleration/Fill"),
                 handlingBar=ref(PANELS + "/Home/CarInfo/Bars/Handling/Fill"),
                 classText=ref(PANELS + "/Home/CarInfo/Class"))
    arrows = [
        button("PreviousCar", "", (0, 0.5), (0, 0.5), (0, 0.5), (32, 40), (110, 110), actions(SHOP, "ShowPreviousCar"),
               [1, 1, 1, 1], extra_children=[]),
        button("NextCar", "", (1, 0.5), (1, 0.5), (1, 0.5), (-484, 40), (110, 110), actions(SHOP, "ShowNextCar"),
               [1, 1, 1, 1]),
    ]
    arrows[0]["components"][1] = image(WHITE, ("Textures/Menu/ArrowLeft.png", 128, 128))
    arrows[1]["components"][1] = image(WHITE, ("Textures/Menu/ArrowRight.png", 128, 128))
    title = text("Title", "GARAGE", 40, GREY, LEFT, True, (0, 1), (0, 1), (0, 1), (32, -32), (600, 60))
    return fill("Home", [stats, comp("CanvasGroup")], [title, car_info, shop_buttons] + arrows + column)


def picker(name, title, x, decal):
    return ui(name, (1, 1), (1, 1), (0, 1), (x, -250), (300, 330), [
        comp("CUIColorPicker", satvalGO=ref(PANELS + "/Paint/" + name + "/SatVal"),
             satvalKnob=ref(PANELS + "/Paint/" + name + "/SatVal/Knob"), hueGO=ref(PANELS + "/Paint/" + name + "/Hue"),
             hueKnob=ref(PANELS + "/Paint/" + name + "/Hue/Knob"), changeColor=ref(PAINT), decalPicker=decal),
    ], [
        text("Title", title, 28, WHITE, LEFT, True, (0, 1), (1, 1), (0, 1), (0, 0), (0, 40)),
        ui("SatVal", (0, 1), (0, 1), (0, 1), (0, -50), (240, 240), [image(WHITE)], [
            ui("Knob", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (22, 22), [image([1, 1, 1, 0.9])])]),
        ui("Hue", (0, 1), (0, 1), (0, 1), (256, -50), (40, 240), [image(WHITE)], [
            ui("Knob", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (52, 8), [image([1, 1, 1, 0.95])])]),
    ])


def paint_panel():
    decals = []
    names = ["NONE", "STRIPES", "CHECKER", "WAVES", "WOOD"]
    for i in range(5):
        decals.append(ui("Decal%d" % i, (0, 1), (0, 1), (0, 1), (i * 124, 0), (110, 110),
                         [image([0.2, 0.22, 0.26, 1]), comp("Button")] + actions(PAINT, ("SetDecal", str(i))), [
                             ui("Picture", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 8), (80, 80),
                                [image(WHITE, ("Textures/Menu/Decals/Decal%d.png" % i, 256, 256))]),
                             text("Name", names[i], 18, GREY, CENTER, True, (0, 0), (1, 0), (0.5, 0), (0, 2), (0, 22)),
                         ]))
    panel = ui("Side", (1, 0), (1, 1), (1, 0), (-32, 32), (700, -202), [image(PANEL)])
    return fill("Paint", [comp("CanvasGroup")], [
        panel,
        text("Title", "PAINT SHOP", 48, WHITE, LEFT, True, (1, 1), (1, 1), (0, 1), (-704, -190), (600, 64)),
        picker("BodyPicker", "BODY", -700, False),
        picker("DecalPicker", "DECAL COLOUR", -360, True),
        button("PearlOn", "PEARL ON", (1, 1), (1, 1), (0, 1), (-700, -600), (300, 90),
               actions(PAINT, "IsPearl"), BUTTON, WHITE, 28),
        button("PearlOff", "PEARL OFF", (1, 1), (1, 1), (0, 1), (-360, -600), (300, 90),
               actions(PAINT, "IsNotPearl"), BUTTON, WHITE, 28),
        text("DecalTitle", "DECAL", 28, WHITE, LEFT, True, (1, 1), (1, 1), (0, 1), (-700, -706), (300, 40)),
        ui("Decals", (1, 1), (1, 1), (0, 1), (-700, -752), (640, 110), [], decals),
        ui("DecalSize", (1, 1), (1, 1), (0, 1), (-700, -880), (640, 60), [], [
            text("Label", "DECAL SIZE", 24, GREY, LEFT, True, (0, 0), (0, 1), (0, 0.5), (0, 0), (200, 0)),
            ui("Slider", (0, 0.5), (0, 0.5), (0, 0.5), (210, 0), (420, 48),
               [comp("Slider", minValue=0.5, maxValue=8, value=1)]),
        ]),
        button("Done", "DONE", (0, 0), (0, 0), (0, 0), (32, 64), (300, 112),
               actions(None, (SCREENS, "ShowPanel", "Home")), AMBER, DARK_TEXT, 36),
    ])


def selector(name, label, kind, elements, handlers, y, default=0):
    fields = dict(elements=elements, onValueChanged=handlers, defaultIndex=default, disableAtStart=True)
    path = "Canvas/Panels/Race/Options/" + name
    return ui(name, (0, 1), (0, 1), (0, 1), (0, y), (860, 84), [comp(kind, **fields)], [
        text("Caption", label, 28, GREY, LEFT, True, (0, 0), (0, 1), (0, 0.5), (0, 0), (260, 0)),
        button("Previous", "<", (0, 0.5), (0, 0.5), (0, 0.5), (270, 0), (100, 84), actions(path, "PreviousClick"),
               BUTTON, WHITE, 40),
        text("Text", elements[default], 36, WHITE, CENTER, True, (0, 0.5), (0, 0.5), (0, 0.5), (380, 0), (360, 96)),
        text("Text Helper", "", 10, [0, 0, 0, 0], CENTER, False, (0, 0.5), (0, 0.5), (0, 0.5), (380, 0), (10, 10)),
        button("Next", ">", (0, 0.5), (0, 0.5), (0, 0.5), (750, 0), (100, 84), actions(path, "ForwardClick"),
               BUTTON, WHITE, 40),
    ])


def display_name(scene):
    return "Mountain Beach" if scene == "Track_MoutainBeach" else scene.replace(" Track", "")


def track_slots(name, tracks, facts, active):
    """A track slot list: one card per track, copied from the list's card template."""
    width, gap = 250, 16
    path = "Canvas/Panels/Race/Cards/" + name
    details = []
    for scene in tracks:
        base = scene[:-2] if scene.endswith(" 1") else scene
        style, km = facts.get(scene, facts.get(base, ("", 0.0)))
        details.append({"logo": {"path": "Textures/Menu/Tracks/%s.png" % base, "width": 320, "height": 200},
                        "name": display_name(base), "sceneName": scene, "info": "%s  %.1f km" % (style.upper(), km)})
    card = ui("Card", (0, 1), (0, 1), (0, 1), (0, 0), (width, 300), [image(PANEL), comp("Button"), comp("VornSlotDetail")], [
        ui("logo", (0.5, 1), (0.5, 1), (0.5, 1), (0, -10), (230, 144), [image(WHITE)]),
        text("trackname", "", 28, WHITE, CENTER, True, (0, 0), (1, 0), (0.5, 0), (0, 86), (-10, 44)),
        text("facts", "", 22, GREY, CENTER, False, (0, 0), (1, 0), (0.5, 0), (0, 44), (-10, 34)),
    ], active=False)
    return fill(name, [comp("TrackSlotManager", slotsParent=ref(path), slotPrefab=ref(path + "/Card"), tracks=details,
                            cellSize=[width, 300], spacing=[gap, 0], chosenColor=CHOSEN, normalColor=PANEL)],
                [card], active)


def race_panel(facts):
    options = ui("Options", (0, 1), (0, 1), (0, 1), (32, -520), (880, 520), [], [
        selector("Laps", "LAPS", "RaceType", [str(n) for n in range(1, 9)], ["SetLaps"], 0, 2),
        selector("Cars", "CARS", "RaceType", [str(n) for n in range(1, 9)], ["SetPlayers"], -92, 5),
        selector("Difficulty", "DIFFICULTY", "RaceType", ["EASY", "MEDIUM", "HARD"],
                 ["SetDifficulty", "SaveRaceType"], -184, 1),
        selector("Control", "STEERING", "HorizontalSelector", ["BUTTONS", "TILT", "WHEEL"], ["SetMobileController"],
                 -276, 0),
        selector("Aids", "DRIVING AIDS", "DrivingAidsOption", ["OFF", "ASSISTED", "AUTO-DRIVE"], [], -368, 0),
    ])
    cards = ui("Cards", (0, 1), (0, 1), (0, 1), (32, -180), (1850, 300),
               [comp("MenuPanels", panels=[ref("Canvas/Panels/Race/Cards/RaceCards"),
                                           ref("Canvas/Panels/Race/Cards/TimeCards")], fadeSeconds=0)],
               [track_slots("RaceCards", [t for _, t in RACE_TRACKS], facts, True),
                track_slots("TimeCards", [t for _, t in TIME_TRACKS], facts, False)])
    mode = text("Mode", "", 40, WHITE, LEFT, True, (0, 1), (0, 1), (0, 1), (32, -40), (900, 64))
    mode["components"].append(comp("ProfileValueLabel", key="GameMode", absentText="RACE",
                                   names=["Racing=RACE: CHOOSE A TRACK", "TimeTrack=TIME TRIAL: CHOOSE A TRACK"]))
    chosen = text("Chosen", "", 32, AMBER, RIGHT, True, (1, 0), (1, 0), (1, 0), (-64, 230), (900, 60))
    chosen["components"].append(comp("ProfileValueLabel", key="RaceTrackName", prefix="TRACK: ",
                                     absentText="PICK A TRACK ABOVE"))
    return fill("Race", [comp("CanvasGroup")], [
        fill("Dim", [image([0.05, 0.06, 0.075, 0.9])]),
        mode, cards, options, chosen,
        button("Start", "START RACE", (1, 0), (1, 0), (1, 0), (-64, 64), (460, 140),
               actions("LoadingScreen", ("LoadScene", "")), AMBER, DARK_TEXT, 48),
        button("Back", "BACK", (1, 0), (1, 0), (1, 0), (-548, 64), (260, 140),
               actions(None, (SCREENS, "ShowPanel", "Home")), BUTTON, WHITE, 36),
    ])


CHAMPIONSHIP = "Canvas/Panels/Championship"


def championship_panel():
    """Cups and teams as slot lists: pick a cup, the team to drive for, and start its first race."""
    cups_path, teams_path = CHAMPIONSHIP + "/Cups", CHAMPIONSHIP + "/Teams"
    cup_card = ui("Card", (0, 1), (0, 1), (0, 1), (0, 0), (620, 240), [image(PANEL), comp("Button"),
                                                                      comp("VornSlotDetail")], [
        ui("logo", (0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (170, 170), [image(WHITE)]),
        text("cupname", "", 40, WHITE, LEFT, True, (0, 1), (1, 1), (0, 1), (210, -22), (-230, 56)),
        text("facts", "", 26, AMBER, LEFT, True, (0, 1), (1, 1), (0, 1), (210, -84), (-230, 36)),
        ui("tracks", (0, 1), (1, 1), (0, 1), (210, -122), (-230, 110),
           [comp("Text", text="", fontSize=26, color=GREY, alignment=0, font=FONT)]),
    ], active=False)
    team_card = ui("Card", (0, 1), (0, 1), (0, 1), (0, 0), (300, 230), [image(PANEL), comp("Button"),
                                                                       comp("VornSlotDetail")], [
        ui("logo", (0.5, 1), (0.5, 1), (0.5, 1), (0, -14), (140, 140), [image(WHITE)]),
        text("teamname", "", 28, WHITE, CENTER, True, (0, 0), (1, 0), (0.5, 0), (0, 14), (-12, 56)),
    ], active=False)
    chosen = text("Chosen", "", 32, AMBER, RIGHT, True, (1, 0), (1, 0), (1, 0), (-64, 230), (1300, 60))
    return fill("Championship", [comp("CanvasGroup")], [
        fill("Dim", [image([0.05, 0.06, 0.075, 0.9])]),
        text("Title", "CHAMPIONSHIP: CHOOSE A CUP AND A TEAM", 40, WHITE, LEFT, True, (0, 1), (0, 1), (0, 1), (32, -40),
             (1200, 64)),
        text("CupsCaption", "CUP", 28, GREY, LEFT, True, (0, 1), (0, 1), (0, 1), (32, -120), (300, 40)),
        ui("Cups", (0, 1), (0, 1), (0, 1), (32, -168), (1300, 240),
           [comp("ChampionshipSlotManager", slotsParent=ref(cups_path), slotPrefab=ref(cups_path + "/Card"),
                 cellSize=[620, 240], spacing=[16, 0], chosenColor=CHOSEN, normalColor=PANEL,
                 teamSlots=ref(teams_path), chosenText=ref(CHAMPIONSHIP + "/Chosen"), loadingScreen=ref("LoadingScreen"))],
           [cup_card]),
        text("TeamsCaption", "TEAM", 28, GREY, LEFT, True, (0, 1), (0, 1), (0, 1), (32, -432), (300, 40)),
        ui("Teams", (0, 1), (0, 1), (0, 1), (32, -480), (1856, 230),
           [comp("TeamSlotManager", slotsParent=ref(teams_path), slotPrefab=ref(teams_path + "/Card"),
                 cellSize=[300, 230], spacing=[8, 0], columns=6, chosenColor=CHOSEN, normalColor=PANEL,
                 showTeamCars=False)],
           [team_card]),
        chosen,
        button("Start", "START CHAMPIONSHIP", (1, 0), (1, 0), (1, 0), (-64, 64), (560, 140),
               actions(CHAMPIONSHIP + "/Cups", "StartChampionship"), AMBER, DARK_TEXT, 40),
        button("Back", "BACK", (1, 0), (1, 0), (1, 0), (-648, 64), (260, 140),
               actions(None, (SCREENS, "ShowPanel", "Home")), BUTTON, WHITE, 36),
        # The immediate-mode chooser: the same races in movable windows, driven by the keyboard.
        button("Chooser", "CLASSIC CHOOSER", (0, 0), (0, 0), (0, 0), (32, 64), (420, 140),
               actions(MENU, "GoToCarSelectionScene"), BUTTON, WHITE, 32),
    ])


def settings_panel():
    import_names = ["VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH", "ULTRA"]
    quality = selector("Quality", "GRAPHICS", "HorizontalSelector", import_names, ["SetQuality"], 0, 3)
    aa = selector("AntiAliasing", "ANTI-ALIASING", "HorizontalSelector", ["OFF", "2X", "4X", "8X"], ["SetAA"], -104, 0)
    for s in (quality, aa):  # their buttons target their own paths
        for child in s["children"]:
            for c in child.get("components", []):
                if c["type"] == "ButtonAction":
                    c["fields"]["target"] = ref("Canvas/Panels/Settings/Box/" + s["name"])
    return fill("Settings", [comp("CanvasGroup")], [
        ui("Box", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (1000, 860), [image(PANEL_SOLID)], [
            text("Title", "SETTINGS", 48, WHITE, LEFT, True, (0, 1), (1, 1), (0, 1), (40, -30), (-80, 64)),
            ui("Music", (0, 1), (0, 1), (0, 1), (40, -130), (900, 70), [], [
                text("Label", "MUSIC", 28, GREY, LEFT, True, (0, 0), (0, 1), (0, 0.5), (0, 0), (260, 0)),
                ui("Slider", (0, 0.5), (0, 0.5), (0, 0.5), (270, 0), (600, 56), [comp("Slider", value=1)])]),
            ui("Effects", (0, 1), (0, 1), (0, 1), (40, -220), (900, 70), [], [
                text("Label", "EFFECTS", 28, GREY, LEFT, True, (0, 0), (0, 1), (0, 0.5), (0, 0), (260, 0)),
                ui("Slider", (0, 0.5), (0, 0.5), (0, 0.5), (270, 0), (600, 56), [comp("Slider", value=1)])]),
            ui("Quality", (0, 1), (0, 1), (0, 1), (40, -320), (900, 96), quality["components"][1:], quality["children"]),
            ui("AntiAliasing", (0, 1), (0, 1), (0, 1), (40, -424), (900, 96), aa["components"][1:], aa["children"]),
            text("NameLabel", "DRIVER NAME", 28, GREY, LEFT, True, (0, 1), (0, 1), (0, 1), (40, -560), (260, 96)),
            ui("NameField", (0, 1), (0, 1), (0, 1), (310, -560), (420, 96),
               [image([0.2, 0.22, 0.26, 1]), comp("InputField", characterLimit=24, fontSize=34)]),
            button("SaveName", "SAVE", (0, 1), (0, 1), (0, 1), (750, -560), (190, 96),
                   actions("Canvas/Panels/Profile", "OnButtonClick"), BUTTON, WHITE, 30),
            button("Back", "BACK", (0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (300, 112),
                   actions(None, (MENU, "SaveSettings", ""), (SCREENS, "ShowPanel", "Home")), AMBER, DARK_TEXT, 36),
        ]),
    ])


def login_panel():
    return fill("Login", [image([0, 0, 0, 0.75])], [
        ui("Box", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (1000, 560), [image(PANEL_SOLID)], [
            text("Title", "WELCOME, DRIVER", 56, WHITE, CENTER, True, (0, 1), (1, 1), (0.5, 1), (0, -40), (0, 80)),
            text("Hint", "Choose the name shown on the finish screen.", 28, GREY, CENTER, False,
                 (0, 1), (1, 1), (0.5, 1), (0, -140), (0, 50)),
            ui("NameField", (0.5, 1), (0.5, 1), (0.5, 1), (0, -220), (640, 100),
               [image([0.2, 0.22, 0.26, 1]), comp("InputField", text="Driver", characterLimit=24, fontSize=40)]),
            button("Start", "LET'S RACE", (0.5, 0), (0.5, 0), (0.5, 0), (0, 48), (420, 120),
                   actions("Canvas/Login", "OnButtonClick", ("Canvas", "OnLoginSuccess", "")), AMBER, DARK_TEXT,
                   40),
        ]),
    ], active=False)


def splash_panel():
    return fill("Splash", [image([0, 0, 0, 0.82])], [
        ui("Logo", (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 120), (960, 540),
           [image(WHITE, ("Textures/Menu/Logo.png", 640, 360))]),
        button("Continue", "PRESS TO START", (0.5, 0), (0.5, 0), (0.5, 0), (0, 120), (520, 120),
               actions("Canvas", "ProceedToMainPanels"), AMBER, DARK_TEXT, 40),
    ], active=False)


def menu_scene():
    facts = track_facts()
    canvas = obj("Canvas", [
        # Scaled by the height, or on a screen narrower than 16:9 by the width: the panels laid out
        # across 1920 reference pixels never run into each other or off the screen.
        comp("Canvas", referenceWidth=1920, referenceHeight=1080, matchWidthOrHeight=1, shrinkToFit=True),
        comp("RectTransform"),
        comp("SplashScreenManager", splashScreen=ref("Canvas/Splash"), mainPanels=ref("Canvas/Panels")),
    ], [
        fill("Panels", [comp("MenuPanels", panels=[ref(PANELS + "/" + p) for p in ("Home", "Paint", "Race", "Championship",
                                                                                   "Settings")],
                             startPanel="Home"),
                        comp("MainMenuUIMAnager", FXVolSlider=ref(PANELS + "/Settings/Box/Effects/Slider"),
                             MusicVolSlider=ref(PANELS + "/Settings/Box/Music/Slider"))], [
            home_panel(),
            paint_panel(),
            race_panel(facts),
            championship_panel(),
            settings_panel(),
            top_bar(),
        ]),
        splash_panel(),
        login_panel(),
    ])
    # The login panel's name goes through a profile panel of its own.
    login = canvas["children"][2]
    login["components"] = [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1]), image([0, 0, 0, 0.75]),
                           comp("DataBase", input=ref("Canvas/Login/Box/NameField"))]
    # The first-launch gate runs on the canvas: the login panel itself starts hidden.
    canvas["components"].append(comp("SplashScreenScript", loginPanel=ref("Canvas/Login")))
    return {"objects": [
        level_load_variables(),
        obj(MENU, [comp("MenuManager", dontDestroyOnLoad=True, carChooseSceneName="CarChooser",
                                mainMenuSceneName="CarChooseScene"),
                   comp("GameType"), comp("LevelLoader"), comp("GameManager")]),
        obj("Adverts", [comp("AdMobScript", appId="local-desktop-app", rewardedId="local-rewarded-car-unlock")]),
        obj("EventSystem", [comp("EventSystem"), comp("EventSystemSaver")]),
        obj("Music", [comp("backgoundMusic", bgMusic=["Sounds/Menu/MenuTheme.wav"], volume=0.6, loopOneMusic=True)]),
        showroom(),
        canvas,
        obj("LoadingScreen", [comp("LoadingScreen", style="Race", minimumSeconds=1.5),
                              comp("LoadingScreenManager", tips=TIPS)]),
    ]}


# ---------------------------------------------------------------- the immediate-mode chooser

def chooser_skin():
    """The engine's look at 15 px (18 px once scaled to a 720 px screen)."""
    return {"fontSize": 15}


def chooser_scene():
    names = [scene for _, scene in RACE_TRACKS]
    return {"objects": [
        level_load_variables(),
        obj("Main Camera", [comp("Camera", fieldOfView=40, clearFlags=2, backgroundColor=[0.05, 0.06, 0.075, 1])],
            transform={"position": [0, 1.5, -7.5], "rotation": [8, 0, 0]}, tag="MainCamera"),
        obj("Key Light", [comp("Light", type=1, intensity=1.15, shadows=2)], transform={"rotation": [45, -30, 0]}),
        obj("Floor", [comp("MeshFilter", mesh="Plane"),
                      comp("MeshRenderer", material={"shader": "Standard", "properties": {
                          "_Color": [0.09, 0.1, 0.12, 1]}})], transform={"scale": [8, 1, 8]}),
        # The chooser is keyboard-driven and drawn in immediate mode, which takes the pointer
        # itself: the scene's retained UI (the event system kept from the menu) takes keys only.
        obj("Input", [comp("IgnoreMouseInputs")]),
        obj("Chooser", [comp("ChooseCar", myGuiSkin=chooser_skin(), offerChampionships=True,
                             buttonLeft={"path": "Textures/Menu/ArrowLeft.png", "width": 128, "height": 128},
                             buttonLeftPos=[0.36, 0.55],
                             buttonRight={"path": "Textures/Menu/ArrowRight.png", "width": 128, "height": 128},
                             trackNamesForUI=[display_name(n) for n in names],
                             trackNames=names,
                             trackImages=[{"path": "Textures/Menu/Tracks/%s.png" % n, "width": 320, "height": 200}
                                          for n in names])],
            transform={"rotation": [0, -150, 0]}),
    ]}


def write(name, scene):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    write("Logo", logo_scene())
    write("CarChooseScene", menu_scene())
    write("CarChooser", chooser_scene())
