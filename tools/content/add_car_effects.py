#!/usr/bin/env python3
"""Gives every car template its sounds and particle effects.

    tools/content/add_car_effects.py            (rewrites data/resources/Cars/*.json, PoliceCars/*.json)

Per car: VornCarSounds on the root (engine, squeal, thump, nitro, shift); an "Effects" child with
the exhaust, one tyre-smoke emitter per rear wheel (VornCarEffects ties them to the wheels) and the
nitro: SG_Nitro with two flame emitters (NosEffect) at the tail. Platform cars (VehicleController)
also get BrakeLights on their brake-lamp objects. Positions come from each car's own lamps and
wheels, so a changed car is placed right when the script runs again. Running it twice changes
nothing.
"""

import glob
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "resources")


def find(obj, name):
    if obj.get("name") == name:
        return obj
    for child in obj.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


def position(obj):
    return obj.get("transform", {}).get("position", [0.0, 0.0, 0.0])


def has_component(obj, kind):
    return any(c["type"] == kind for c in obj.get("components", []))


def particle(seed, puff="Textures/SmokePuff.png", **fields):
    # Soft round puffs (drawn by tools/content/make_icons.py) rather than hard squares.
    base = {"playOnAwake": True, "loop": True, "randomSeed": seed,
            "material": {"shader": "Unlit/Transparent", "properties": {"_MainTex": puff}}}
    base.update(fields)
    return {"type": "ParticleSystem", "fields": base}


def effects_for(root):
    name = root["name"]
    lamp = find(root, "BrakeLightL")
    tail_z = position(lamp)[2] - 0.1 if lamp else -2.2
    tail_y = 0.4
    # Smoke follows the racing runtime's wheels (VornWheel); platform cars keep only the exhaust.
    rear = [w for w in ("WheelRL", "WheelRR") if find(root, w) and has_component(find(root, w), "VornWheel")]
    children = [
        {
            "name": "Exhaust",
            "transform": {"position": [0.45, tail_y, tail_z], "rotation": [-5, 180, 0]},
            "components": [particle(3, startLifetime=0.6, startSpeed=1.5, startSize=0.2, coneAngle=12,
                                    emissionRate=6, maxParticles=60, gravityModifier=-0.05,
                                    startColor=[0.55, 0.55, 0.58, 0.25], endColor=[0.7, 0.7, 0.72, 0.0])],
        }
    ]
    smoke_refs = []
    wheel_refs = []
    for index, wheel in enumerate(rear):
        wp = position(find(root, wheel))
        children.append({
            "name": "TyreSmoke" + wheel[-2:],
            "transform": {"position": [wp[0], max(wp[1] - 0.3, 0.1), wp[2] - 0.2], "rotation": [-35, 180, 0]},
            "components": [particle(5 + index, playOnAwake=False, startLifetime=1.6, startSpeed=2.0, startSize=0.9,
                                    coneAngle=35, emissionRate=45, maxParticles=120, gravityModifier=-0.08,
                                    startColor=[0.85, 0.85, 0.85, 0.55], endColor=[0.9, 0.9, 0.9, 0.0])],
        })
        smoke_refs.append({"ref": f"{name}/Effects/TyreSmoke{wheel[-2:]}"})
        wheel_refs.append({"ref": f"{name}/Wheels/{wheel}"})
    flames = []
    for side, x in (("L", -0.35), ("R", 0.35)):
        flames.append({
            "name": "Flame" + side,
            "transform": {"position": [x, tail_y - 0.05, tail_z - 0.05], "rotation": [0, 180, 0]},
            "components": [
                particle(9 if side == "L" else 10, puff="Textures/FlamePuff.png", startLifetime=0.25, startSpeed=7, startSize=0.35, coneAngle=6,
                         emissionRate=120, maxParticles=80, startColor=[0.35, 0.6, 1.0, 0.95],
                         endColor=[1.0, 0.45, 0.1, 0.0]),
                {"type": "NosEffect"},
            ],
        })
    children.append({
        "name": "Nitro",
        # SG_Nitro pushes along its object's forward direction: the car's.
        "components": [{"type": "SG_Nitro"}],
        "children": flames,
    })
    effects = {
        "name": "Effects",
        "components": [{"type": "VornCarEffects", "fields": {
            "exhaust": [{"ref": f"{name}/Effects/Exhaust"}], "tyreSmoke": smoke_refs, "wheels": wheel_refs}}],
        "children": children,
    }
    return effects


def brake_lights(root):
    name = root["name"]
    refs = []
    for lamp in ("BrakeLightL", "BrakeLightR"):
        if find(root, lamp):
            path = find_path(root, lamp)
            refs.append({"ref": name + "/" + "/".join(path)})
    return {"type": "BrakeLights", "fields": {"brakeLightObjects": refs}}


def find_path(obj, name, trail=None):
    trail = trail or []
    for child in obj.get("children", []):
        if child.get("name") == name:
            return trail + [name]
        hit = find_path(child, name, trail + [child["name"]])
        if hit:
            return hit
    return None


def update(path):
    with open(path) as f:
        data = json.load(f)
    root = data["objects"][0]
    root["children"] = [c for c in root.get("children", []) if c.get("name") != "Effects"]
    root["children"].append(effects_for(root))
    comps = [c for c in root["components"] if c["type"] not in ("VornCarSounds", "BrakeLights")]
    comps.append({"type": "VornCarSounds"})
    if has_component(root, "VehicleController"):
        comps.append(brake_lights(root))
    root["components"] = comps
    text = json.dumps(data, indent=1) + "\n"
    with open(path) as f:
        old = f.read()
    if text != old:
        with open(path, "w") as f:
            f.write(text)
        print("updated", os.path.normpath(path))


def main():
    for folder in ("Cars", "PoliceCars"):
        for path in sorted(glob.glob(os.path.join(ROOT, folder, "*.json"))):
            update(path)


if __name__ == "__main__":
    main()
