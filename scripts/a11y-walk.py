#!/usr/bin/python3
"""Walks Furwatch on the AT-SPI bus as a screen reader finds it: the main window, then its
options page shown, then the edit dialog open. Prints every control without a name and
every name two controls of one window share, and a count for each window; exits 1 when it
found any. A caption and the field it labels may share a name, as may a list and its
current item; areas that only hold other objects (fillers, panels, separators, pictures) need
none. Of a table only the column heads count, as the items of a list do not."""

import sys
import time

import pyatspi

CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_LAYERED_PANE,
              pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON}
CONTENT = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit("a11y-walk: no " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "furwatch":
            return app
    return None


def window(app, name):
    for child in app:
        if child is not None and child.name.startswith(name):
            return child
    return None


def controls(node):
    found = [node]
    table = node.getRole() == pyatspi.ROLE_TABLE
    for child in node:
        if child is None or child.getRole() in CONTENT:
            continue
        if table and child.getRole() != pyatspi.ROLE_TABLE_COLUMN_HEADER:
            continue
        found += controls(child)
    return found


def labels(label, control):
    for relation in control.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                if relation.getTarget(i) == label:
                    return True
    return False


def one_thing(a, b):
    return labels(a, b) or labels(b, a) or a.parent == b or b.parent == a


def describe(node):
    return '"%s" (%s)' % (node.name, node.getRoleName())


def check(title, top):
    nodes = controls(top)
    faults = []
    by_name = {}
    for node in nodes:
        if node.name:
            by_name.setdefault(node.name, []).append(node)
        elif node.getRole() not in CONTAINERS:
            faults.append("no name: " + describe(node))
    for same in by_name.values():
        for i, a in enumerate(same):
            for b in same[i + 1:]:
                if not one_thing(a, b):
                    faults.append("one name: %s and %s" % (describe(a), describe(b)))
    named = sum(len(same) for same in by_name.values())
    print("%s: %d objects, %d named, %d faults" % (title, len(nodes), named, len(faults)))
    for fault in faults:
        print("  " + fault)
    return len(faults)


def find(top, role, name):
    return pyatspi.findDescendant(top, lambda n: n.getRole() == role and n.name == name)


def press(node):
    action = node.queryAction()
    action.doAction(0)


def main():
    app = wait_for(application, "Furwatch on the bus")
    main_window = wait_for(lambda: window(app, "Furwatch"), "main window")
    faults = check("main window", main_window)

    press(wait_for(lambda: find(main_window, pyatspi.ROLE_PAGE_TAB, "Reminder Options"),
                   "options tab"))
    wait_for(lambda: find(main_window, pyatspi.ROLE_CHECK_BOX, "Time alarm")
             if find(main_window, pyatspi.ROLE_CHECK_BOX, "Time alarm").getState().contains(
                 pyatspi.STATE_SHOWING) else None, "options page shown")
    faults += check("options page shown", main_window)

    press(wait_for(lambda: find(main_window, pyatspi.ROLE_PAGE_TAB,
                                "Pet List"), "list tab"))
    press(wait_for(lambda: find(main_window, pyatspi.ROLE_PUSH_BUTTON, "Edit"), "Edit button"))
    dialog = wait_for(lambda: window(app, "Edit Pet"), "edit dialog")
    faults += check("edit dialog", dialog)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
