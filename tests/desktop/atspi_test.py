#!/usr/bin/python3
# The program as a screen reader meets it on the accessibility bus (AT-SPI), on a virtual X
# display, read as Orca reads it: after each key, the focused object's role, name, description,
# text and states, and the events fired. The main window's menu bar and buttons; then one path
# through every view from the keyboard: open it (its name told), read its figures line by line,
# change a setting (the change told in a notification), pick with the keys where the view takes
# them, save in the entry, leave; a help dialog's texts and OK, the About box read whole. Runs
# inside a private D-Bus session (tests/desktop/atspi_run).
# Usage: atspi_test.py PROGRAM

import json
import os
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
    subprocess.run([PROGRAM, "--history", os.path.join(scratch, "headless.csv"), "--seed", "1", "--play", path,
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
    heard = []

    def note(event):
        try:
            heard.append((event.type, event.source.name, event.source.getRoleName(), str(event.any_data),
                          event.detail1))
        except Exception:
            pass
    pyatspi.Registry.registerEventListener(
        note, "object:text-changed:insert", "object:text-caret-moved", "object:property-change:accessible-name",
        "object:state-changed:showing", "window:activate", "window:deactivate")
    program = subprocess.Popen([PROGRAM, "--history", os.path.join(scratch, "history.csv"), "--seed", "1"],
                               env=environment)
    try:
        run(program, scratch, display, heard)
    finally:
        if program.poll() is None:
            program.kill()
        server.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        sys.exit("%d checks failed" % len(failures))


def focused_object(app):
    for node in descendants(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and showing(node):
            return node


def lines_of(text):
    return text.split("\n")


# Each view on one path, with the events that its steps are for a run without a display: the
# board button that opens it, its caption, a button whose press changes what it shows (for the
# bonus buttons: the one not pressed), and the keys that pick on its surface, if any.
BUTTON_EVENTS = {"Frequency Analyses": "button 1000", "Regression Analyses": "button 1001",
                 "Conjunction Analyses": "button 1002", "'OVERDUE' Chart": "button 1003",
                 "Frequency Chart": "button 1004", "Patterns": "button 1005", "Enter New or Change Old Data":
                 "button 1006", "Archives and Trend Analyses": "button 1007", "Skipping Habit Table": "button 1008",
                 "Random Generator": "button 1009", "Number DN": "button 1015", "Number UP": "button 1016",
                 "Generate New Random Numbers": "button 1019", "1 Draw Back": "button 1021",
                 "1 Draw Ahead": "button 1022", "View Chart": "button 1020", "View Graph": "button 1020",
                 "Enter/Change Data": "button 1020", "Save New Data and Exit": "button 1000"}
VIEWS = [
    ("Frequency Analyses", "Frequency Analyzer", "Bonus", None),
    ("Regression Analyses", "Regression Analyzer", "Number UP", None),
    ("Conjunction Analyses", "Conjunction Analyzer", "Bonus", ["Right", "Right"]),
    ("'OVERDUE' Chart", "'OVERDUE' Chart", "Bonus", None),
    ("Patterns", "Patterns", "Bonus", ["Down", "Down", "Down"]),
    ("Skipping Habit Table", "Skipping Habit Table", "Number DN", None),
    ("Random Generator", "Random Numbers Generator", "Generate New Random Numbers", None),
]
# The date views, each with its second-level view.
DATE_VIEWS = [
    ("Frequency Chart", "Frequency Chart - Select Date", "1 Draw Back", "View Chart", "Frequency Chart", "Bonus"),
    ("Archives and Trend Analyses", "Archives - Trend Graph Select Date", "1 Draw Ahead", "View Graph",
     "Trend Graph", "Number UP"),
]


def run(program, scratch, display, heard):
    on_display = dict(os.environ, DISPLAY=display)

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True, env=on_display)

    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == program.pid:
                return app
    app = wait_for("the program on the bus", application)

    # The main window: a frame named by its caption, the menu bar with About and Help at its
    # ends and their items, the buttons; its picture, which says nothing, is no stop for Tab.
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
    check(not [node for node in descendants(app) if node.getRoleName() in ("text", "label")
               and node.getState().contains(pyatspi.STATE_FOCUSABLE) and showing(node)],
          "the main window's picture takes no focus")
    focus_frame(display, "Tallyhex Analyzer")

    played = []  # the path so far, as events of a run without a display

    def state_text():
        return headless_state(scratch, "".join(event + "\n" for event in played))["windows"][-1]["accessible_text"]

    def open_from(button_name, caption):
        """Opens a view with Space on the focused button; the frame tells the view's name."""
        played.append(BUTTON_EVENTS[button_name])
        button = wait_for(button_name, lambda: shown(app, "push button", button_name))[0]
        button.queryComponent().grabFocus()
        wait_for("the focus on " + button_name, lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        del heard[:]
        keys("space")
        wait_for(caption + " told by name", lambda: any(
            kind == "window:activate" and name == caption for kind, name, _, _, _ in heard))
        check(any(kind == "object:property-change:accessible-name" and role == "frame" and name == caption
                  for kind, name, role, _, _ in heard), caption + ": the frame's new name is told")
        check(app[0].name == caption, caption + ": the frame is named by the view")

    def surface_of(caption):
        """Tab goes from the view's buttons to its figures: a read-only text named by the view."""
        for _ in range(12):
            focused = focused_object(app)
            if focused is not None and focused.getRoleName() == "text":
                break
            keys("Tab")
            time.sleep(0.1)
        surface = wait_for(caption + "'s text focused", lambda: (lambda f: f if f is not None
                           and f.getRoleName() == "text" else None)(focused_object(app)))
        check(surface.name == caption, caption + ": the figures are named by the view")
        state = surface.getState()
        check(state.contains(pyatspi.STATE_MULTI_LINE) and not state.contains(pyatspi.STATE_EDITABLE),
              caption + ": the figures are a read-only text of many lines")
        check("Escape" in surface.description, caption + ": the description gives the keys")
        return surface

    def told(what, expected):
        """The change is told in a phrase (or one that begins so, given with "..."): a notification,
        shown as the change is made."""
        def matches(name):
            return name.startswith(expected[:-3]) if expected.endswith("...") else name == expected
        wait_for(what + ": " + expected, lambda: any(
            kind == "object:state-changed:showing" and role == "notification" and detail == 1 and matches(name)
            for kind, name, role, _, detail in heard))

    def change_with(caption, surface, button_name):
        if button_name == "Bonus":
            button = [radio for radio in shown(app, "radio button")
                      if not radio.getState().contains(pyatspi.STATE_CHECKED)]
            button_name = button[0].name if button else "Bonus"
            played.append("button 1011" if "INC" in button_name else "button 1012")
        else:
            button = shown(app, "push button", button_name)
            played.append(BUTTON_EVENTS[button_name])
        if not check(button, caption + ": the button " + button_name):
            return
        button[0].queryComponent().grabFocus()
        wait_for("the focus on " + button_name, lambda: button[0].getState().contains(pyatspi.STATE_FOCUSED))
        before = text_of(surface)
        del heard[:]
        keys("space")
        wait_for(caption + ": the new figures", lambda: text_of(surface) != before)
        told(caption + ": " + button_name + " tells the new first line", lines_of(text_of(surface))[0])
        check(text_of(surface) == state_text(), caption + ": after " + button_name + ", the state's accessible text")
        if button_name.startswith("Bonus"):
            radios = {radio.name: radio.getState().contains(pyatspi.STATE_CHECKED)
                      for radio in shown(app, "radio button")}
            check(len(radios) == 2 and list(radios.values()).count(True) == 1 and radios.get(button_name),
                  caption + ": the bonus buttons tell which is pressed")

    def read_lines(caption, surface, arrows_read):
        """The caret goes down the lines: by Down where the arrows are not the view's, else by Page Down."""
        if "\n" not in text_of(surface):
            return
        del heard[:]
        keys("Down" if arrows_read else "Next")
        first = lines_of(text_of(surface))[0]
        wait_for(caption + ": the caret on the second line",
                 lambda: surface.queryText().caretOffset == len(first) + 1)
        check(any(kind == "object:text-caret-moved" and detail == len(first) + 1
                  for kind, _, _, _, detail in heard), caption + ": the caret's move is told")
        keys("Prior")
        wait_for(caption + ": the caret back on the first line", lambda: surface.queryText().caretOffset == 0)

    def leave(caption, back_to):
        played.append("button 1013" if back_to == "Tallyhex Analyzer" else "button 1017")
        del heard[:]
        keys("Escape")
        wait_for(caption + " left for " + back_to, lambda: app[0].name == back_to)
        check(any(kind == "window:activate" and name == back_to for kind, name, _, _, _ in heard),
              caption + ": leaving tells " + back_to)

    def period_items():
        return {item.name: item.getState().contains(pyatspi.STATE_CHECKED) for item in descendants(app)
                if item.getRoleName() == "menu item" and item.name.startswith("Past ")}

    for board_button, caption, changing, picking in VIEWS:
        open_from(board_button, caption)
        surface = surface_of(caption)
        check(text_of(surface) == state_text(), caption + ": the figures read as the state's accessible text")
        if caption == "Frequency Analyzer":
            # The period in force is the checked item of "Time Period"; choosing another moves the check.
            check(period_items().get("Past 2 Years") is True and list(period_items().values()).count(True) == 1,
                  "the period in force is checked")
            weeks = [item for item in descendants(app) if item.getRoleName() == "menu item"
                     and item.name == "Past 6 Weeks"][0]
            keys("Down")
            wait_for("the caret on the second line", lambda: surface.queryText().caretOffset > 0)
            weeks.queryAction().doAction(0)
            played.append("menu 105")
            wait_for("the check on Past 6 Weeks", lambda: period_items().get("Past 6 Weeks") is True)
            check(list(period_items().values()).count(True) == 1, "one period checked")
            told("the period", "Past 6 Weeks (12 Draws), ...")
            check(surface.queryText().caretOffset == len(lines_of(text_of(surface))[0]) + 1,
                  "the caret stays on its line, at its start, as the text changes")
            keys("Up")
        read_lines(caption, surface, picking is None)
        if picking:
            del heard[:]
            keys(*picking)
            told(caption + ": the candidate", "candidate number ...")
            before = text_of(surface)
            keys("space")
            played.extend(["key " + key for key in picking] + ["key Space"])
            wait_for(caption + ": the pick redraws", lambda: text_of(surface) != before)
            told(caption + ": the pick tells the new first line", lines_of(text_of(surface))[0])
        change_with(caption, surface, changing)
        leave(caption, "Tallyhex Analyzer")
        check(shown(app, "push button", board_button)[0].getState().contains(pyatspi.STATE_FOCUSED),
              caption + ": the focus is back on " + board_button)

    for board_button, caption, moving, opening, sub_caption, changing in DATE_VIEWS:
        open_from(board_button, caption)
        surface = surface_of(caption)
        check(lines_of(text_of(surface))[0].startswith("selected: "), caption + ": the selected draw comes first")
        change_with(caption, surface, moving)
        open_from(opening, sub_caption)
        surface = surface_of(sub_caption)
        read_lines(sub_caption, surface, True)
        change_with(sub_caption, surface, changing)
        leave(sub_caption, caption)
        leave(caption, "Tallyhex Analyzer")

    # The entry: the keys pick and drop numbers, each pick told, and the save told by the date view.
    open_from("Enter New or Change Old Data", "Enter New or Change Old Data - Select Date")
    open_from("Enter/Change Data", "Enter New Data")
    surface = surface_of("Enter New Data")
    check(lines_of(text_of(surface))[1] == "regular numbers: 15 28 38 39 40 48", "the entry's numbers")
    del heard[:]
    keys("Down", "Right", "Right")
    told("the entry's candidate", "candidate number 15")
    keys("space")
    told("the drop", "dropped 15, 5 of 6")
    keys("Left", "Left", "space")
    told("the pick", "picked 1, 6 of 6, the entry can be saved")
    played.extend(["key Down", "key Right", "key Right", "key Space", "key Left", "key Left", "key Space"])
    check(text_of(surface) == state_text(), "the entry: the state's accessible text after the picks")
    save = shown(app, "push button", "Save New Data and Exit")[0]
    save.queryComponent().grabFocus()
    wait_for("the focus on the save", lambda: save.getState().contains(pyatspi.STATE_FOCUSED))
    del heard[:]
    keys("space")
    wait_for("back on the date view", lambda: app[0].name == "Enter New or Change Old Data - Select Date")
    told("the save", "saved Wednesday February 19, 1997")
    leave("Enter New or Change Old Data - Select Date", "Tallyhex Analyzer")

    # F1 opens the main window's Help popup, and its first item: the help dialog, its texts as
    # labels, its OK as a button.
    keys("F1", "Down", "Return")
    dialog = wait_for("the help dialog", lambda: shown(app, "dialog"))[0]
    expected_dialog = headless_state(scratch, "menu 109\n")["dialog"]
    check(dialog.name == expected_dialog["caption"], "the dialog is named by its caption")
    labels = [label.name for label in descendants(dialog) if label.getRoleName() == "label"]
    check(" ".join(labels).split() == " ".join(expected_dialog["texts"]).split(),
          "the dialog's labels read its texts whole")
    ok = [button for button in descendants(dialog) if button.getRoleName() == "push button"]
    check([button.name for button in ok] == ["OK"], "the dialog's OK is a button")
    press(ok[0])
    wait_for("the dialog to close", lambda: not shown(app, "dialog"))

    # The About box read whole: the program's name and version are one label, which a screen
    # reader does not pass over as it does labels of one or two words.
    about = [item for item in descendants(app) if item.getRoleName() == "menu item"
             and item.name == "About Tallyhex Analyzer"][0]
    about.queryAction().doAction(0)
    dialog = wait_for("the About box", lambda: shown(app, "dialog"))[0]
    labels = [label.name for label in descendants(dialog) if label.getRoleName() == "label"]
    version = subprocess.run([PROGRAM, "--version"], capture_output=True, text=True).stdout.split()[-1]
    check(labels and labels[0] == "Tallyhex Analyzer Version " + version, "the About box names the program first")
    check(all(len(label.split()) >= 3 for label in labels), "no label of the About box is passed over")
    keys("Escape")
    wait_for("the About box to close", lambda: not shown(app, "dialog"))

    press(shown(app, "push button", "Exit Program")[0])
    check(program.wait(TIME_LIMIT) == 0, "Exit Program ends the program with status 0")


if __name__ == "__main__":
    main()
