#!/usr/bin/python3
# The program as a screen reader meets it on the accessibility bus (AT-SPI), on a virtual X
# display: the main window's menu bar and buttons, a view opened through the Action interface
# and read through the Text interface, told anew after a redraw, closed from the keyboard, a
# help dialog's texts and OK, and a number tested with the keys of a view's surface. Runs inside a private D-Bus session (tests/desktop/atspi_run).
# Usage: atspi_test.py PROGRAM

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
TIME_LIMIT = 20  # seconds for the program to answer, never a measure of speed
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)
    return condition


def wait_for(what, condition):
    """Runs the bus's events while waiting; the tree may change under a walk, which is tried again."""
    end = time.monotonic() + TIME_LIMIT
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            result = condition()
            if result:
                return result
        except Exception:
            pass
        time.sleep(0.05)
    sys.exit("timed out waiting for " + what + "; failed before: " + "; ".join(failures))


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def shown(root, role, name=None):
    return [node for node in descendants(root)
            if node.getRoleName() == role and (name is None or node.name == name) and showing(node)]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def focus_frame(display, caption):
    """Gives the X input focus to the frame that shows the window of that caption."""
    on_display = dict(os.environ, DISPLAY=display)
    frames = subprocess.run(["xdotool", "search", "--name", "^" + caption + "$"], capture_output=True, text=True,
                            env=on_display).stdout.split()
    if check(len(frames) == 1, "one frame shows " + caption):
        subprocess.run(["xdotool", "windowfocus", "--sync", frames[0]], check=True, env=on_display)


def headless_state(scratch, events):
    """The state the program gives for the same events without a display."""
    path = os.path.join(scratch, "events")
    with open(path, "w") as file:
        file.write(events)
    state = os.path.join(scratch, "state.json")
    subprocess.run([PROGRAM, "--history", os.path.join(scratch, "headless.csv"), "--play", path,
                    "--state", state], check=True, stderr=subprocess.DEVNULL)
    with open(state) as file:
        return json.load(file)


def start_display(scratch):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            c = pipe.read(1)
            if not c:
                sys.exit("Xvfb did not start")
            number += c
    return server, ":" + number.decode().strip()


def main():
    scratch = tempfile.mkdtemp(prefix="tallyhex-atspi-")
    os.chmod(scratch, 0o700)
    server, display = start_display(scratch)
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=scratch,
                       HOME=scratch, XDG_DATA_HOME=os.path.join(scratch, "data"), WAYLAND_DISPLAY="")
    environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    # As a screen reader does: the bus tells programs that assistive technologies listen.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
    text_changes = []
    pyatspi.Registry.registerEventListener(
        lambda event: text_changes.append((event.source.name, event.any_data)), "object:text-changed:insert")
    program = subprocess.Popen([PROGRAM, "--history", os.path.join(scratch, "history.csv")], env=environment)
    try:
        run(program, scratch, display, text_changes)
    finally:
        if program.poll() is None:
            program.kill()
        server.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        sys.exit("%d checks failed" % len(failures))


def run(program, scratch, display, text_changes):
    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == program.pid:
                return app
    app = wait_for("the program on the bus", application)

    # The main window: a frame named by its caption, the menu bar with About and Help at its
    # ends and their items, the buttons.
    check([(frame.getRoleName(), frame.name) for frame in app] == [("frame", "Tallyhex Analyzer")],
          "one frame, named by the main window's caption")
    menu_bar = wait_for("the menu bar", lambda: shown(app, "menu bar"))[0]
    popups = [item for item in menu_bar if item.getRoleName() == "menu item"]
    check([popup.name for popup in popups] == ["About", "Help"], "the popups are About and Help")
    items = {popup.name: [(item.name, enabled(item)) for item in descendants(popup)
                          if item.getRoleName() == "menu item"] for popup in popups}
    check(items.get("About") == [("About Tallyhex Analyzer", True)], "About holds its one item")
    help_items = items.get("Help", [])
    check(len(help_items) == 10 and all(on for _, on in help_items)
          and help_items[0][0] == "Frequency Analyzer Help", "Help holds the ten help items, enabled")
    board = ["Frequency Analyses", "Regression Analyses", "Conjunction Analyses", "'OVERDUE' Chart",
             "Frequency Chart", "Patterns", "Skipping Habit Table", "Archives and Trend Analyses",
             "Enter New or Change Old Data", "Random Generator", "Exit Program"]
    check([button.name for button in shown(app, "push button")] == board, "the board's buttons by caption")

    # The view opened through the Action interface: its surface is one object, named after the
    # view, whose text is what the program's state gives as the window's accessible text.
    press(shown(app, "push button", "Frequency Analyses")[0])
    surface = wait_for("the view's surface", lambda: shown(app, "label", "Frequency Analyzer"))[0]
    expected = headless_state(scratch, "button 1000\n")["windows"][-1]["accessible_text"]
    text = text_of(surface)
    check(text == expected, "the surface reads as the state's accessible text")
    lines = text.split("\n")
    check("Past 2 Years (208 Draws)" in lines[0] and "Included" in lines[0], "the period and the bonus mode")
    counts = [int(m.group(1)) for m in (re.fullmatch(r"number (\d+): \d+ times?", line) for line in lines) if m]
    check(counts == list(range(1, 55)), "the 54 counts")
    check(surface.getState().contains(pyatspi.STATE_FOCUSABLE), "the surface takes the focus")
    check([button.name for button in shown(app, "push button")]
          == ["Bonus  Numbers  INCLUDED", "Bonus  Numbers  EXCLUDED", "Exit"], "the view's buttons replace the board")
    check(app[0].name == "Frequency Analyzer", "the frame is named by the view's caption")
    view_popups = [item.name for item in shown(app, "menu bar")[0] if item.getRoleName() == "menu item"]
    check(len(view_popups) > 1 and view_popups[-1] == "Help" and "About" not in view_popups,
          "the menu bar shows the view's popups, Help last")

    # A redraw is told with its new text.
    press(shown(app, "push button", "Bonus  Numbers  EXCLUDED")[0])
    wait_for("the text-changed event of the redraw",
             lambda: any(name == "Frequency Analyzer" and "Excluded" in str(data) for name, data in text_changes))
    check(text_of(surface).startswith("Bonus Numbers: Excluded"), "the surface reads the new bonus mode")

    # The view closed from the keyboard, its surface focused: Escape, and the focus is back on
    # the button that opened it. Then F1 opens the main window's Help popup, and its first item.
    focus_frame(display, "Frequency Analyzer")
    surface.queryComponent().grabFocus()
    wait_for("the focus on the surface", lambda: surface.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "Escape"], check=True, env=dict(os.environ, DISPLAY=display))
    wait_for("the board again", lambda: [b.name for b in shown(app, "push button")] == board)
    check(not shown(app, "label", "Frequency Analyzer"), "the view's surface has left the tree")
    check(shown(app, "push button", "Frequency Analyses")[0].getState().contains(pyatspi.STATE_FOCUSED),
          "the focus is back on Frequency Analyses")
    subprocess.run(["xdotool", "key", "F1", "Down", "Return"], check=True, env=dict(os.environ, DISPLAY=display))

    # The help dialog: its texts as labels, its OK as a button.
    dialog = wait_for("the help dialog", lambda: shown(app, "dialog"))[0]
    expected_dialog = headless_state(scratch, "menu 109\n")["dialog"]
    check(dialog.name == expected_dialog["caption"], "the dialog is named by its caption")
    check([label.name for label in descendants(dialog) if label.getRoleName() == "label"] == expected_dialog["texts"],
          "the dialog's texts are its labels, in order")
    ok = [button for button in descendants(dialog) if button.getRoleName() == "push button"]
    check([button.name for button in ok] == ["OK"], "the dialog's OK is a button")
    press(ok[0])
    wait_for("the dialog to close", lambda: not shown(app, "dialog"))

    # Keys on a focused surface: the arrows show and move the candidate, Space tests it.
    press(shown(app, "push button", "Conjunction Analyses")[0])
    surface = wait_for("the Conjunction Analyzer", lambda: shown(app, "label", "Conjunction Analyzer"))[0]
    focus_frame(display, "Conjunction Analyzer")
    surface.queryComponent().grabFocus()
    wait_for("the focus on the surface", lambda: surface.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "Right", "Right", "Right", "space"], check=True,
                   env=dict(os.environ, DISPLAY=display))
    wait_for("the third number tested", lambda: "Number: 3 " in text_of(surface).split("\n")[0])
    check(text_of(surface).endswith("\ncandidate: number 3"), "the candidate is read last")
    subprocess.run(["xdotool", "key", "Escape"], check=True, env=dict(os.environ, DISPLAY=display))
    wait_for("the board again", lambda: [b.name for b in shown(app, "push button")] == board)

    press(shown(app, "push button", "Exit Program")[0])
    check(program.wait(TIME_LIMIT) == 0, "Exit Program ends the program with status 0")


if __name__ == "__main__":
    main()
