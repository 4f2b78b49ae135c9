#!/usr/bin/env python3
"""Starts a program and prints the milliseconds from its launch until X maps
its main window: the first top-level window of at least 400 x 300 pixels
(a splash or a message box is smaller). With --title, until that window's
title also holds TEXT (a program names the picture it opened in its title
once the picture is in). Then ends the program.

    map-timer.py [--timeout S] [--title TEXT] [--clock] -- PROGRAM [ARGS...]

With --clock it prints the launch and the map on the monotonic clock (two
numbers, milliseconds), the clock of the editor's start-up trace, and lets
the program run a moment longer before ending it.

Talks to the X server through libX11 (ctypes), so it needs no build step.
The program runs with the environment it is given; no shell is involved.
"""
import ctypes
import ctypes.util
import os
import select
import signal
import subprocess
import sys
import time

MAP_NOTIFY = 19
PROPERTY_NOTIFY = 28
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROPERTY_CHANGE_MASK = 1 << 22


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XPropertyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("xproperty", XPropertyEvent),
                ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormaps_installed", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


def main():
    args = sys.argv[1:]
    timeout = 30.0
    title = None
    clock = False
    while args[:1] in (["--timeout"], ["--title"], ["--clock"]):
        if args[0] == "--clock":
            clock = True
            args = args[1:]
            continue
        if args[0] == "--timeout":
            timeout = float(args[1])
        else:
            title = args[1].encode()
        args = args[2:]
    if args[:1] == ["--"]:
        args = args[1:]
    if not args:
        sys.exit(__doc__)

    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]

    def has_title(window):
        name = ctypes.c_char_p()
        if not x11.XFetchName(display, window, ctypes.byref(name)) or not name.value:
            return False
        found = title in name.value
        x11.XFree(ctypes.cast(name, ctypes.c_void_p))
        return found

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("map-timer: cannot open the X display")
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    fd = x11.XConnectionNumber(display)

    start = time.monotonic()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    mapped = None
    watched = set()
    event = XEvent()
    attributes = XWindowAttributes()
    while mapped is None and time.monotonic() - start < timeout:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == PROPERTY_NOTIFY and event.xproperty.window in watched:
                if has_title(event.xproperty.window):
                    mapped = time.monotonic()
                    break
                continue
            if event.type != MAP_NOTIFY or event.xmap.override_redirect:
                continue
            window = event.xmap.window
            if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
                continue
            if attributes.width >= 400 and attributes.height >= 300:
                if title is None:
                    mapped = time.monotonic()
                    break
                x11.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
                watched.add(window)
                if has_title(window):
                    mapped = time.monotonic()
                    break
        if mapped is None:
            select.select([fd], [], [], 0.05)
            if child.poll() is not None and not x11.XPending(display):
                break
    if clock and mapped is not None:
        time.sleep(0.3)  # the phases after the map are traced too
    try:
        os.killpg(child.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()
    if mapped is None:
        sys.exit("map-timer: no main window of %s was mapped" % args[0])
    if clock:
        print("%.3f %.3f" % (start * 1000.0, mapped * 1000.0))
    else:
        print("%.1f" % ((mapped - start) * 1000.0))


if __name__ == "__main__":
    main()
