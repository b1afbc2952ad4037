"""Talking to the X server directly (libX11, libXfixes, libXtst through ctypes) for what xdotool
cannot do: ask a window to close as a window manager's close box does, tell whether the pointer
shows a cursor, act as another X client that holds or watches keys, and press a key with no
process started in between (for timing)."""

import ctypes
import os
import time

_x = ctypes.CDLL("libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_int]
_x.XCreateSimpleWindow.restype = ctypes.c_ulong
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XSetErrorHandler.restype = ctypes.c_void_p
_x.XFree.argtypes = [ctypes.c_void_p]

_fixes = ctypes.CDLL("libXfixes.so.3")
_xtst = ctypes.CDLL("libXtst.so.6")
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4

ClientMessage = 33
KeyPress = 2
MapNotify = 19
KeyPressMask = 1 << 0
StructureNotifyMask = 1 << 17
NoEventMask = 0
RevertToParent = 2
CurrentTime = 0

# A window that goes away while we look at it must not end the harness.
_ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_x.XSetErrorHandler(_ignore_errors)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _KeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("key", _KeyEvent),
                ("pad", ctypes.c_long * 24)]


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


_fixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
_fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]


class Connection:
    """One client connection of our own, closed when done."""

    def __init__(self):
        self.display = _x.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self.display:
            raise RuntimeError("cannot open display %s" % os.environ.get("DISPLAY"))
        self.root = _x.XDefaultRootWindow(self.display)

    def close(self):
        if self.display:
            _x.XCloseDisplay(self.display)
            self.display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def keycode(self, keysym):
        return _x.XKeysymToKeycode(self.display, keysym)


def request_close(window):
    """What a window manager does when its close box is clicked: WM_DELETE_WINDOW."""
    with Connection() as c:
        event = _Event()
        event.client.type = ClientMessage
        event.client.window = window
        event.client.message_type = _x.XInternAtom(c.display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = _x.XInternAtom(c.display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = CurrentTime
        _x.XSendEvent(c.display, window, 0, NoEventMask, ctypes.byref(event))
        _x.XSync(c.display, 0)


def cursor_shown():
    """True when the cursor the pointer shows now has a visible pixel (XFixes)."""
    with Connection() as c:
        image = _fixes.XFixesGetCursorImage(c.display)
        if not image:
            return None
        img = image.contents
        count = img.width * img.height
        shown = any((img.pixels[i] >> 24) & 0xFF for i in range(count))
        _x.XFree(image)
        return shown


class KeyGrabber(Connection):
    """Another program holding a key on the root window, with and without the lock modifiers."""

    def __init__(self, keysym):
        super().__init__()
        code = self.keycode(keysym)
        for mods in (0, 2, 16, 18):  # none, Lock, Mod2, both
            _x.XGrabKey(self.display, code, mods, self.root, 1, 1, 1)
        _x.XSync(self.display, 0)


class KeyWatcher(Connection):
    """Another program's small window that has the keyboard focus and records the keys it gets."""

    def __init__(self, x=0, y=0, size=64):
        super().__init__()
        self.window = _x.XCreateSimpleWindow(self.display, self.root, x, y, size, size, 0, 0, 0xFFFFFF)
        _x.XSelectInput(self.display, self.window, KeyPressMask | StructureNotifyMask)
        _x.XMapRaised(self.display, self.window)
        self.keycodes = []
        self._wait_for(lambda e: e.type == MapNotify, 5)
        _x.XSetInputFocus(self.display, self.window, RevertToParent, CurrentTime)
        _x.XSync(self.display, 0)

    def _drain(self, until=None):
        event = _Event()
        while _x.XPending(self.display):
            _x.XNextEvent(self.display, ctypes.byref(event))
            if event.type == KeyPress:
                self.keycodes.append(event.key.keycode)
            if until is not None and until(event):
                return True
        return False

    def _wait_for(self, predicate, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._drain(predicate):
                return True
            time.sleep(0.02)
        return False

    def wait_key(self, keysym, timeout=5):
        code = self.keycode(keysym)
        return code in self.keycodes or self._wait_for(lambda e: e.type == KeyPress and e.key.keycode == code,
                                                       timeout)

    def got(self, keysym):
        self._drain()
        return self.keycode(keysym) in self.keycodes


class KeyPresser(Connection):
    """One key pressed and released through XTest on a connection of its own, so the X server
    delivers it as a keyboard's press would (to a key grab, else to the focused window)."""

    def __init__(self, keysym):
        super().__init__()
        ints = [ctypes.c_int() for _ in range(4)]
        if not _xtst.XTestQueryExtension(self.display, *[ctypes.byref(i) for i in ints]):
            raise RuntimeError("the X server has no XTEST extension")
        self.code = self.keycode(keysym)
        if self.code == 0:
            raise RuntimeError("no keycode for keysym 0x%x on this display" % keysym)

    def focus(self, window):
        """Gives `window` the keyboard focus unless it has it (no window manager does it here)."""
        focused, revert = ctypes.c_ulong(), ctypes.c_int()
        _x.XGetInputFocus(self.display, ctypes.byref(focused), ctypes.byref(revert))
        if focused.value != window:
            _x.XSetInputFocus(self.display, window, RevertToParent, CurrentTime)
            _x.XSync(self.display, 0)

    def press(self):
        """Returns the monotonic time taken right before the press went out."""
        started = time.monotonic()
        _xtst.XTestFakeKeyEvent(self.display, self.code, 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, self.code, 0, 0)
        _x.XFlush(self.display)
        return started
