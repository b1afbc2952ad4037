"""Talking to the X server directly (python-xlib: the core protocol, XFIXES, XTEST) for what
xdotool cannot do: ask a window to close as a window manager's close box does, tell whether the
pointer shows a cursor, act as another X client that holds or watches keys, and press a key with
no process started in between (for timing)."""

import time

from Xlib import X
from Xlib.display import Display
from Xlib.ext import xtest
from Xlib.protocol import event as xevent


def ignore_errors(error, request):
    """A window that goes away while we look at it must not end the harness."""


class Connection:
    """One client connection of our own, closed when done."""

    def __init__(self):
        self.display = Display()  # DISPLAY
        self.display.set_error_handler(ignore_errors)
        self.root = self.display.screen().root

    def close(self):
        if self.display is not None:
            self.display.close()
            self.display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def keycode(self, keysym):
        return self.display.keysym_to_keycode(keysym)


def request_close(window):
    """What a window manager does when its close box is clicked: WM_DELETE_WINDOW."""
    with Connection() as c:
        d = c.display
        event = xevent.ClientMessage(window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
                                     data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        d.send_event(window, event, event_mask=X.NoEventMask)
        d.sync()


def cursor_shown():
    """True when the cursor the pointer shows now has a visible pixel (XFixes)."""
    with Connection() as c:
        d = c.display
        if not d.has_extension("XFIXES"):
            return None
        d.xfixes_query_version()  # the server answers XFIXES requests only after this
        image = d.xfixes_get_cursor_image(c.root)
        return any((pixel >> 24) & 0xFF for pixel in image.cursor_image)


class KeyGrabber(Connection):
    """Another program holding a key on the root window, with and without the lock modifiers."""

    def __init__(self, keysym):
        super().__init__()
        code = self.keycode(keysym)
        for mods in (0, X.LockMask, X.Mod2Mask, X.LockMask | X.Mod2Mask):
            self.root.grab_key(code, mods, True, X.GrabModeAsync, X.GrabModeAsync)
        self.display.sync()


class KeyWatcher(Connection):
    """Another program's small window that has the keyboard focus and records the keys it gets."""

    def __init__(self, x=0, y=0, size=64):
        super().__init__()
        self.window = self.root.create_window(x, y, size, size, 0, X.CopyFromParent,
                                              background_pixel=0xFFFFFF,
                                              event_mask=X.KeyPressMask | X.StructureNotifyMask)
        self.window.configure(stack_mode=X.Above)
        self.window.map()
        self.keycodes = []
        self._wait_for(lambda e: e.type == X.MapNotify, 5)
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def _drain(self, until=None):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.KeyPress:
                self.keycodes.append(event.detail)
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
        return code in self.keycodes or self._wait_for(lambda e: e.type == X.KeyPress and e.detail == code,
                                                       timeout)

    def got(self, keysym):
        self._drain()
        return self.keycode(keysym) in self.keycodes


class KeyPresser(Connection):
    """One key pressed and released through XTest on a connection of its own, so the X server
    delivers it as a keyboard's press would (to a key grab, else to the focused window)."""

    def __init__(self, keysym):
        super().__init__()
        if not self.display.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self.code = self.keycode(keysym)
        if self.code == 0:
            raise RuntimeError("no keycode for keysym 0x%x on this display" % keysym)

    def focus(self, window):
        """Gives `window` the keyboard focus unless it has it (no window manager does it here)."""
        focused = self.display.get_input_focus().focus
        if getattr(focused, "id", focused) != window:
            self.display.set_input_focus(window, X.RevertToParent, X.CurrentTime)
            self.display.sync()

    def press(self):
        """Returns the monotonic time taken right before the press went out."""
        started = time.monotonic()
        xtest.fake_input(self.display, X.KeyPress, self.code)
        xtest.fake_input(self.display, X.KeyRelease, self.code)
        self.display.flush()
        return started
