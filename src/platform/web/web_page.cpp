// The page's side of the glue: console lines, dialogs, film panels, titles, texts, the quit
// note and downloads go to the page's script (Module.page).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/web/web_page.h"
#include "render/window_layout.h"

namespace weissenberg {

namespace {

// Each of these functions passes C strings as heap pointers, and UTF8ToString copies them into
// JavaScript strings, so the C++ buffers need to live only for the call.
EM_JS(void, jsConsole, (const char* line), { Module.page.console(UTF8ToString(line)); });

EM_JS(void, jsMessage, (const char* title, const char* text),
      { Module.page.message(UTF8ToString(title), UTF8ToString(text)); });

EM_JS(void, jsFilm, (int film, int shown, const char* title),
      { Module.page.film(film, shown !== 0, UTF8ToString(title)); });

EM_JS(void, jsQuit, (), { Module.page.quit(); });

EM_JS(void, jsTitle, (int canvas, const char* title), { Module.page.title(canvas, UTF8ToString(title)); });

// The page parses the text with JSON.parse, so pageTexts must hand over well-formed JSON.
EM_JS(void, jsTexts, (int canvas, const char* json), { Module.page.texts(canvas, JSON.parse(UTF8ToString(json))); });

EM_JS(void, jsReady, (), { Module.page.ready(); });

// The bytes are copied out of the heap before the page keeps them.
EM_JS(void, jsDownload, (const char* name, const char* mimeType, const unsigned char* bytes, int size), {
    Module.page.download(UTF8ToString(name), UTF8ToString(mimeType), HEAPU8.slice(bytes, bytes + size));
});

// Rounds a 0..1 channel to a byte by adding 0.5 before truncation; for example, 0.5 gives 127.5 +
// 0.5 = 128.
int colourByte(float c) { return static_cast<int>(c * 255.0f + 0.5f); }

}  // namespace

// Quotes text as a JSON string: a newline becomes \n, other control bytes are dropped, and a quote
// or backslash gets a leading backslash. For example, a"b gives "a\"b".
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // The cast keeps bytes from 0x80 up (UTF-8) from being read as negative, so they are not
        // dropped as control bytes.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void pageConsole(const std::string& line) { jsConsole(line.c_str()); }

void pageMessage(const std::string& title, const std::string& text) { jsMessage(title.c_str(), text.c_str()); }

void pageFilm(int film, bool shown, const std::string& title) { jsFilm(film, shown ? 1 : 0, title.c_str()); }

void pageQuit() { jsQuit(); }

void pageTitle(int canvas, const std::string& title) { jsTitle(canvas, title.c_str()); }

// Builds one JSON object per text item; every item gets the same pixel size, taken from the
// frame's width and height. The align value indexes kAlign: 0 left, 1 center, 2 right.
void pageTexts(int canvas, const Frame& frame) {
    static const char* const kAlign[] = {"left", "center", "right"};
    const int pixels = textPixelsFor(frame.width, frame.height);
    std::string json = "[";
    for (const TextItem& t : frame.texts) {
        if (json.size() > 1) json += ",";
        char place[200];
        std::snprintf(place, sizeof place,
                      "\"x\":%.6f,\"y\":%.6f,\"colour\":\"rgba(%d,%d,%d,%.3f)\",\"align\":\"%s\",\"size\":%d,\"box\":%s",
                      t.x, t.y, colourByte(t.colour.r), colourByte(t.colour.g), colourByte(t.colour.b), t.colour.a,
                      kAlign[static_cast<int>(t.align)], pixels, t.onLightBox ? "true" : "false");
        // Only the text needs escaping; the numeric fields in place are written by snprintf.
        json += "{\"text\":" + jsonString(t.text) + "," + place + "}";
    }
    jsTexts(canvas, (json + "]").c_str());
}

void pageReady() { jsReady(); }

// With an empty vector the size is 0, so the slice on the page is empty.
void pageDownload(const std::string& name, const std::string& mimeType, const std::vector<unsigned char>& bytes) {
    jsDownload(name.c_str(), mimeType.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace weissenberg
