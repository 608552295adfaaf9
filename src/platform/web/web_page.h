// The page's side of the web front end, as the page's script provides it (Module.page):
// console lines, dialogs, film panels, titles, the texts over a canvas, the quit note and
// downloads. It knows nothing of the session or the views: web_main.cpp calls it, never the
// other way round.
#pragma once

#include <string>
#include <vector>

#include "render/frame.h"

namespace weissenberg {

void pageConsole(const std::string& line);
void pageMessage(const std::string& title, const std::string& text);
// Canvas numbers: 0 the main view, 1 the rotation photograph, 2 the Weissenberg photograph.
void pageFilm(int film, bool shown, const std::string& title);
void pageTitle(int canvas, const std::string& title);
// The frame's lines of text, drawn by the page over the canvas.
void pageTexts(int canvas, const Frame& frame);
void pageQuit();
void pageReady();  // the canvases have their contexts: the page's script takes over
void pageDownload(const std::string& name, const std::string& mimeType, const std::vector<unsigned char>& bytes);

// The text as a JSON string for the page: quotes and backslashes escaped, a line break as
// \n, other control characters left out.
std::string jsonString(const std::string& text);

}  // namespace weissenberg
