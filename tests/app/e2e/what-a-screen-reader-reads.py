#!/usr/bin/env python3
"""What a screen reader reads of the real program over the accessibility bus.

Starts the program (its copy in a folder of its own) with accessibility
published, finds it on the AT-SPI bus and reads, as a screen reader does:
the names of the controls that show no caption, and a combo box's current
item (its text and its selected row) before and after the user turns the
mouse wheel over it, with the announcements of that change, and after the
user chooses a row with the mouse. Then the user presses Tab from the start:
every control the focus stops at is announced with its name and the role of
what it is; radio buttons are radio buttons. Shift+Tab then goes back over
the same stops, each announced again.

Usage: what-a-screen-reader-reads.py LUMASET LOG
Run inside a session bus of its own (dbus-run-session) on a display with
xdotool; the program's output goes to LOG.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Controls that show no caption, and what they must be called.
NAMED = [
    (Atspi.Role.COMBO_BOX, "按大小分割的单位"),
    (Atspi.Role.PUSH_BUTTON, "序号格式帮助"),
    (Atspi.Role.PUSH_BUTTON, "Tavenor·Lumaset"),
    (Atspi.Role.PUSH_BUTTON, "疑点说明"),
    (Atspi.Role.PUSH_BUTTON, "联系我们"),
    (Atspi.Role.PUSH_BUTTON, "软件主页"),
    (Atspi.Role.RADIO_BUTTON, "每 3 到 5 篇聚合"),
    (Atspi.Role.PUSH_BUTTON, "每篇摘取段落 设置"),
]
# The size unit starts at KB; the output encoding is the box the wheel turns.
UNITS = "按大小分割的单位"
UNITS_AT_START = "KB"
TURNED = "输出"
# The row of that box the user then clicks.
CLICKED = "Unicode"
# What a screen reader listens to; Qt announces only what someone listens to.
EVENTS = [
    "object:selection-changed",
    "object:state-changed:selected",
    "object:value-changed",
    "object:property-change:accessible-name",
    "object:property-change:accessible-value",
    "object:state-changed:focused",
]
FOCUSED = "object:state-changed:focused"
TAB_PRESSES = 30
# A focus that moves is announced at once; one that stays is not announced.
STAY_SECONDS = 5
# What a focus stop may be announced as: a control, never a nameless part of one.
CONTROL_ROLES = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON, Atspi.Role.COMBO_BOX,
    Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.LINK,
}
RADIO_BUTTONS = 25
# Generous: a sanitizer build starts slowly.
START_SECONDS = 120
EVENT_SECONDS = 30
WHEEL_TRIES = 3


class Failure(Exception):
    pass


# What the program announced, as (event, role, name, detail1) of its source.
HEARD = []


def hear(event):
    try:
        HEARD.append((event.type, event.source.get_role(), event.source.get_name(), event.detail1))
    except GLib.Error:
        pass


def pump(seconds, until=lambda: False):
    """Lets the bus deliver events for a while, or until the condition holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not until():
        while context.iteration(False):
            pass
        time.sleep(0.02)
    return until()


def children(accessible):
    try:
        count = accessible.get_child_count()
    except GLib.Error:
        return []
    found = []
    for index in range(count):
        try:
            child = accessible.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def walk(root):
    pending = [root]
    while pending:
        accessible = pending.pop()
        yield accessible
        pending.extend(reversed(children(accessible)))


def find_application(pid, program):
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise Failure(f"the program ended with status {program.returncode} before it was on the bus")
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == pid and app.get_child_count() > 0:
                    return app
            except GLib.Error:
                continue
        pump(0.5)
    raise Failure("the program never appeared on the accessibility bus")


def controls_by_role_and_name(app):
    """Every (role, name) of the program's tree, with the first object that has it."""
    deadline = time.monotonic() + START_SECONDS
    while True:
        found = {}
        for accessible in walk(app):
            try:
                found.setdefault((accessible.get_role(), accessible.get_name()), accessible)
            except GLib.Error:
                continue
        if all(key in found for key in NAMED) or time.monotonic() > deadline:
            return found
        pump(1.0)


def current_item(box):
    """The box's text, its rows and its selected rows, as read over the bus."""
    if "Text" not in box.get_interfaces():
        raise Failure(f"the combo box \"{box.get_name()}\" has no text to read")
    text = Atspi.Text.get_text(box, 0, -1)
    lists = [child for child in children(box) if child.get_role() == Atspi.Role.LIST]
    if len(lists) != 1:
        raise Failure(f"the combo box \"{box.get_name()}\" holds {len(lists)} lists of rows")
    rows = children(lists[0])
    names = [row.get_name() for row in rows]
    if not rows or not all(names):
        raise Failure(f"the rows of \"{box.get_name()}\" are not all named: {names}")
    selected = [row.get_name() for row in rows if row.get_state_set().contains(Atspi.StateType.SELECTED)]
    return text, names, selected


def expect_reads(box, what):
    text, names, selected = current_item(box)
    if not text or selected != [text]:
        raise Failure(f"{what}: the text \"{text}\" is not the one selected row of {names} (selected: {selected})")
    return text, names


def centre_on_screen(accessible):
    extents = Atspi.Component.get_extents(accessible, Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 3, extents.y + extents.height // 2


def turn_wheel_over(box, before):
    """One notch toward the user over the box; the text the box reads then."""
    x, y = centre_on_screen(box)
    # The box takes the wheel once it knows the mouse is over it, which a
    # slow start may take a while to learn: a notch it passed on goes again.
    for _ in range(WHEEL_TRIES):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        pump(0.5)
        subprocess.run(["xdotool", "click", "5"], check=True)
        deadline = time.monotonic() + EVENT_SECONDS / WHEEL_TRIES
        while time.monotonic() < deadline:
            pump(0.2)
            text = current_item(box)[0]
            if text != before:
                return text
    return before


def choose_with_the_mouse(box, rows, row):
    """Opens the box's list with a click on its face, then clicks the row."""
    closed = Atspi.Component.get_extents(box, Atspi.CoordType.SCREEN)
    x, y = centre_on_screen(box)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def opened():
        return Atspi.Component.get_extents(box, Atspi.CoordType.SCREEN).height > closed.height

    if not pump(EVENT_SECONDS, opened):
        raise Failure(f"a click on \"{box.get_name()}\" did not open its list")
    extents = Atspi.Component.get_extents(box, Atspi.CoordType.SCREEN)
    # The rows share the list's height; their middles lie well inside it.
    list_top = extents.y if extents.y < closed.y else closed.y + closed.height
    row_height = (extents.height - closed.height) / len(rows)
    row_y = int(list_top + (rows.index(row) + 0.5) * row_height)
    subprocess.run(["xdotool", "mousemove", str(x), str(row_y), "click", "1"], check=True)


def read(program):
    app = find_application(program.pid, program)
    found = controls_by_role_and_name(app)
    for role, name in NAMED:
        if (role, name) not in found:
            raise Failure(f"no {role.value_nick} named \"{name}\" on the bus")
        print(f"read over the bus: {role.value_nick} \"{name}\"")

    units, rows = expect_reads(found[(Atspi.Role.COMBO_BOX, UNITS)], UNITS)
    if units != UNITS_AT_START:
        raise Failure(f"\"{UNITS}\" reads \"{units}\", not \"{UNITS_AT_START}\"")
    print(f"read over the bus: \"{UNITS}\" reads \"{units}\" of {rows}")

    box = found.get((Atspi.Role.COMBO_BOX, TURNED))
    if box is None:
        raise Failure(f"no combo box named \"{TURNED}\" on the bus")
    before, rows = expect_reads(box, TURNED)

    def announced(after):
        box_changed = any(kind == "object:selection-changed" and role == Atspi.Role.COMBO_BOX and name == TURNED
                          for kind, role, name, _ in HEARD)
        row_selected = any(kind == "object:state-changed:selected" and role == Atspi.Role.LIST_ITEM
                           and name == after and detail for kind, role, name, detail in HEARD)
        return box_changed and row_selected

    HEARD.clear()
    if turn_wheel_over(box, before) == before:
        raise Failure(f"\"{TURNED}\" still reads \"{before}\" after the wheel")
    after, _ = expect_reads(box, f"{TURNED} after the wheel")
    if not pump(EVENT_SECONDS, lambda: announced(after)):
        raise Failure(f"the change to \"{after}\" was not announced; heard: {HEARD}")
    print(f"read over the bus: \"{TURNED}\" read \"{before}\" of {rows}, then \"{after}\" after the wheel,"
          f" announced by the box and its row")

    HEARD.clear()
    choose_with_the_mouse(box, rows, CLICKED)
    if not pump(EVENT_SECONDS, lambda: current_item(box)[0] == CLICKED):
        raise Failure(f"\"{TURNED}\" reads \"{current_item(box)[0]}\" after a click on \"{CLICKED}\"")
    expect_reads(box, f"{TURNED} after the click")
    if not pump(EVENT_SECONDS, lambda: announced(CLICKED)):
        raise Failure(f"the choice of \"{CLICKED}\" was not announced; heard: {HEARD}")
    print(f"read over the bus: \"{TURNED}\" reads \"{CLICKED}\" after a click on it, announced by the box and its row")


def focus_the_window():
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Lumaset v"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    pump(1.0)


def focus_stops(app, key, presses):
    """The control each press of the key moves the focus to, as announced."""
    stops = []
    for press in range(1, presses + 1):
        HEARD.clear()
        subprocess.run(["xdotool", "key", key], check=True)

        def gained():
            return [(role, name) for kind, role, name, detail in HEARD if kind == FOCUSED and detail]

        # A label's link takes a Tab press of its own without the focus
        # leaving the label: that stop too is announced, as the link's focus.
        if not pump(STAY_SECONDS, gained):
            raise Failure(f"{key} press {press} announced nothing; focused: {focused_objects(app)}")
        stops.append(gained()[-1])
    return stops


def focused_objects(app):
    found = []
    for accessible in walk(app):
        try:
            if accessible.get_state_set().contains(Atspi.StateType.FOCUSED):
                found.append((accessible.get_role(), accessible.get_name()))
        except GLib.Error:
            continue
    return found


def read_focus_stops(app):
    focus_the_window()
    forward = focus_stops(app, "Tab", TAB_PRESSES)
    silent = []
    for press, (role, name) in enumerate(forward, start=1):
        print(f"read over the bus: Tab {press} moves to {role.value_nick} \"{name}\"")
        if not name or role not in CONTROL_ROLES:
            silent.append((press, role.value_nick, name))
    if silent:
        raise Failure(f"focus stops that a screen reader cannot name: {silent}")
    # Back over the same stops, the last one first, never kept on one.
    backward = focus_stops(app, "shift+Tab", TAB_PRESSES - 1)
    if backward != forward[-2::-1]:
        raise Failure(f"Shift+Tab went {backward}, not back over {forward[-2::-1]}")
    print(f"read over the bus: Shift+Tab goes back over the {len(backward)} stops before, each announced")
    radios = [accessible for accessible in walk(app) if accessible.get_role() == Atspi.Role.RADIO_BUTTON]
    if len(radios) != RADIO_BUTTONS:
        raise Failure(f"{len(radios)} radio buttons on the bus, not {RADIO_BUTTONS}")
    checked = [radio.get_name() for radio in radios if radio.get_state_set().contains(Atspi.StateType.CHECKED)]
    print(f"read over the bus: {len(radios)} radio buttons, checked: {checked}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    lumaset, log_path = sys.argv[1:]
    Atspi.init()
    listener = Atspi.EventListener.new(hear)
    for kind in EVENTS:
        listener.register(kind)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    with open(log_path, "wb") as log:
        program = subprocess.Popen([lumaset], stdout=log, stderr=subprocess.STDOUT, env=environment)
    try:
        read(program)
        read_focus_stops(find_application(program.pid, program))
    except (Failure, GLib.Error, subprocess.CalledProcessError) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    finally:
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
