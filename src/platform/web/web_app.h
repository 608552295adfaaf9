// The web front end: the program in a web page, three canvases with a WebGL context each (the
// main view, the rotation photograph, the Weissenberg photograph).
//
// What it implements: the page's events (keys, the pop-up menu and button row, the mouse,
// the pointer over a canvas, sizes) turned into session commands; drawing at the browser's
// animation frames; titles as panel captions; saving as downloads. Everything a view decides
// (redraws, labels, effects, the step) is the shared view state's (render/view_state.h);
// this glue only does what the page must for it.
// What it cannot: a page cannot close its own tab, so quitting leaves a note on the page; film
// windows are panels, one per film, shown when the desktop would open a window and hidden when
// it would destroy one (a second rotation window takes the first one's panel); a saved set is
// downloaded, not written to a directory.
#pragma once

#include "render/view_state.h"
#include "render/webgl/webgl_renderer.h"
#include "session/session.h"

namespace weissenberg {

// One canvas: its view of the session and what only the page has.
struct CanvasView : ViewState {
    int context = 0;             // the canvas's WebGL context handle
    bool shown = false;          // films: the panel shows this film (the desktop's window exists)
    WebGlRenderer renderer;
};

struct WebApp {
    bool started = false;        // a crystal was read: the session runs
    bool quit = false;           // q or Escape ended it; the page shows its note
    Session session;
    CanvasView views[3];         // by ViewKind
    int saveNumber = 0;          // the last save set's number on this page
    Language language = Language::german;  // of the program's texts on the page (the switch)
};

extern WebApp web;

}  // namespace weissenberg
