// The close request a window manager sends when the user closes a window (WM_DELETE_WINDOW
// through WM_PROTOCOLS), for the in-window and the end-to-end tests alike. Include after
// gtest: Xlib defines macros (None, Bool, Status) that collide with gtest's names.
#pragma once

#include <X11/Xlib.h>

#include <cstring>

// Sends the request to `window` and waits until the server has it; false where it could not
// be sent (the window is gone).
inline bool sendWindowManagerClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0;
}
