#!/usr/bin/env python3
"""Writes the body shape of every car template (the VornCarBody component), and gives every car
its skid marks and sparks (VornSkidMarks, VornCarSparks).

The game builds each car's body, glass, trim, lights and wheels from these numbers when the car
is created (src/visual/CarBodyGenerator.cpp). Length and width follow the template's body
collider; wheel positions and radius are read from its wheel colliders at run time.

Run from the repository root after changing a shape:

    tools/cars/car_bodies.py

Heights are metres above the ground; z positions are metres from the body's centre, forward
positive (windscreen base > windscreen top > roof rear > rear window base).
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "data" / "resources"

# class, height, belt, nose height, nose curve, tail height, tail curve, nose taper, tail taper,
# windscreen base, windscreen top, roof rear, rear window base, roof width, spoiler, ride height
SHAPES = {
    "Cars/Camaro": ("muscle car", 1.36, 0.93, 0.80, 3.0, 0.90, 4.0, 0.06, 0.05, 0.45, -0.2, -0.85, -1.3, 0.7, 0.05, 0.2),
    "Cars/Toyota": ("saloon", 1.45, 0.95, 0.76, 2.2, 0.92, 3.5, 0.14, 0.08, 0.62, -0.08, -0.85, -1.3, 0.74, 0.0, 0.2),
    "Cars/Tesla": ("electric saloon", 1.44, 0.96, 0.68, 1.6, 0.92, 2.5, 0.2, 0.1, 0.8, -0.1, -1.0, -1.95, 0.74, 0.0, 0.18),
    "Cars/Porsche 911": ("rear-engined coupe", 1.3, 0.86, 0.62, 2.4, 0.76, 1.3, 0.22, 0.22, 0.48, -0.2, -0.7, -1.85, 0.7, 0.04, 0.17),
    "Cars/Lambo": ("wedge supercar", 1.14, 0.82, 0.46, 1.0, 0.84, 2.0, 0.3, 0.1, 1.05, -0.05, -0.6, -1.55, 0.62, 0.0, 0.15),
    "Cars/LamboOld": ("wedge supercar", 1.07, 0.8, 0.45, 1.0, 0.82, 3.0, 0.16, 0.05, 1.0, -0.1, -0.55, -1.1, 0.64, 0.22, 0.16),
    "Cars/Ferrari": ("mid-engined supercar", 1.2, 0.86, 0.55, 1.6, 0.86, 2.0, 0.25, 0.12, 0.85, 0.05, -0.55, -1.45, 0.66, 0.0, 0.16),
    "Cars/Ford GT": ("mid-engined supercar", 1.12, 0.84, 0.52, 1.4, 0.86, 2.0, 0.26, 0.1, 0.95, 0.1, -0.6, -1.6, 0.62, 0.18, 0.15),
    "Cars/McLaren": ("mid-engined supercar", 1.19, 0.84, 0.5, 1.3, 0.84, 2.0, 0.3, 0.14, 0.8, 0.02, -0.6, -1.5, 0.64, 0.06, 0.15),
    "Cars/Porsche 918": ("mid-engined supercar", 1.16, 0.84, 0.5, 1.5, 0.86, 2.0, 0.28, 0.12, 0.85, 0.05, -0.55, -1.4, 0.64, 0.1, 0.15),
    "PoliceCars/PoliceCruiser": ("police cruiser", 1.48, 0.98, 0.82, 2.5, 0.95, 4.0, 0.08, 0.05, 0.55, -0.15, -0.95, -1.45, 0.76, 0.0, 0.22),
    "PoliceCars/PoliceInterceptor": ("police interceptor", 1.42, 0.98, 0.84, 2.6, 0.95, 3.5, 0.08, 0.06, 0.5, -0.2, -0.9, -1.4, 0.72, 0.06, 0.21),
}


def body_box(root):
    for child in root.get("children", []):
        if child["name"] == "Body":
            for component in child.get("components", []):
                if component["type"] == "BoxCollider":
                    return component["fields"]
    raise SystemExit(f"{root['name']}: no Body box collider")


def shape_fields(root, values):
    (klass, height, belt, nose, nose_curve, tail, tail_curve, nose_taper, tail_taper,
     ws_base, ws_top, roof_rear, rw_base, roof_width, spoiler, ride) = values
    box = body_box(root)
    return klass, {
        "length": round(box["size"][2], 3),
        "width": round(box["size"][0], 3),
        "height": height,
        "rideHeight": ride,
        "beltHeight": belt,
        "noseHeight": nose,
        "tailHeight": tail,
        "noseCurve": nose_curve,
        "tailCurve": tail_curve,
        "noseTaper": nose_taper,
        "tailTaper": tail_taper,
        "windscreenBase": ws_base,
        "windscreenTop": ws_top,
        "roofRear": roof_rear,
        "rearWindowBase": rw_base,
        "roofWidth": roof_width,
        "spoilerHeight": spoiler,
        "lightBar": klass.startswith("police"),
        "centreZ": round(box["center"][2], 3),
        "tyreWidth": 0.26,
    }


def main():
    for path, values in SHAPES.items():
        file = ROOT / (path + ".json")
        data = json.loads(file.read_text())
        root = data["objects"][0]
        klass, fields = shape_fields(root, values)
        component = {"type": "VornCarBody", "fields": {"shape": fields, "bodyClass": klass}}
        # The body, and the skid marks and sparks that go with every car.
        made = ("VornCarBody", "VornSkidMarks", "VornCarSparks")
        components = [c for c in root["components"] if c["type"] not in made]
        components += [component, {"type": "VornSkidMarks"}, {"type": "VornCarSparks"}]
        root["components"] = components
        file.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")
        print(f"{path}: {klass}")


if __name__ == "__main__":
    main()
