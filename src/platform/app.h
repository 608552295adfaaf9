// The one value the toolkit's callbacks reach: the session, the windows that show it, and
// each window's renderer.
#pragma once

#include <map>
#include <string>

#include "render/gl11/gl11_renderer.h"
#include "render/view_state.h"
#include "session/session.h"

namespace weissenberg {

// One toolkit window: its view of the session (render/view_state.h) and what only the
// toolkit has, its id, its title as shown and its GL context's renderer.
struct WindowView : ViewState {
    int window = 0;              // toolkit id
    std::string shownTitle;      // what the toolkit shows now (own title, frozen note, label)
    Gl11Renderer renderer;       // this window's GL context's lists and kept picture
};

struct App {
    Session session;
    int mainWindow = 0;          // toolkit id of the main window
    int rotationWindow = 0;      // id of the newest rotation-photograph window; 0 = none (or it is gone)
    int weissenbergWindow = 0;   // id of the newest Weissenberg window; 0 = none (or it is gone)
    std::map<int, WindowView> views;  // by window id, for every window that exists
};

extern App app;

}  // namespace weissenberg
