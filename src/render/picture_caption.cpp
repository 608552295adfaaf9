// The pictures' captions and their PNG text chunks.
#include "render/picture_caption.h"

#include <cstdio>

#include "render/frame.h"
#include "session/model_texts.h"
#include "session/user_texts.h"

namespace weissenberg {

namespace {

// Formats with up to six significant digits and no trailing zeros, so a cell edge of 5.43 prints
// as "5.43" and not as "5.430000".
std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Converts radians to degrees and keeps one decimal with the degree sign, so kPi / 2 prints as
// "90.0°".
std::string degrees(double radians) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f\u00b0", radians * 180.0 / kPi);
    return text;
}

// The caption's lines in the session's language; Greek letters as such, or spelt out for a
// Latin-1 text.
std::vector<std::string> captionLines(const Session& s, bool greek) {
    const Crystal& c = s.crystal;
    const UserTexts& t = userTexts(s.language);
    // Greek symbols go into the caption strip's lines; spelt-out names go into the description,
    // which captionTexts turns into Latin-1.
    const auto letter = [greek](const char* symbol, const char* name) { return std::string(greek ? symbol : name); };
    const std::string angstroem = " \u00c5";
    std::vector<std::string> lines;
    lines.push_back(t.captionCellPrefix + std::string("a = ") + number(c.a) + angstroem + ", b = " + number(c.b) + angstroem +
                    ", c = " + number(c.c) + angstroem + ", " + letter("\u03b1", "alpha") + " = " + number(c.alpha) +
                    "\u00b0, " + letter("\u03b2", "beta") + " = " + number(c.beta) + "\u00b0, " +
                    letter("\u03b3", "gamma") + " = " + number(c.gamma) + "\u00b0");
    const std::string name = spaceGroupName(c.group, s.language);
    // An empty group name leaves just the number prefix, with no stray space in front of it.
    const std::string group = name.empty() ? "" : name + " ";
    // The wavelength is 2 / ewaldDiameter, so a diameter of 1.3 gives lambda = 1.53846 Å.
    lines.push_back(t.captionGroupPrefix + group + t.captionNumberPrefix + std::to_string(c.spaceGroup) + "),  " +
                    letter("\u03bb", "lambda") + " = " + number(2.0 / s.ewaldDiameter) + angstroem);
    const CrossingTable& table = s.log.crossings;
    // Until the crossing table has started, the line says the films are not turned; after that it
    // gives the turn and the start angle in degrees.
    const std::string turn = table.started ? fillIn(t.captionTurnedFormat, {degrees(table.turned), degrees(table.startAngle)})
                                           : t.captionNotTurned;
    lines.push_back(turn + t.captionLayerPrefix + std::to_string(s.currentLayer) + (s.allLayers ? "" : t.captionOneLayerNote));
    return lines;
}

}  // namespace

PictureCaption pictureCaption(const Session& s, const std::string& title) {
    PictureCaption caption;
    caption.title = title;
    // captionLines is built twice: once with Greek letters for the strip, and once spelt out,
    // joined with "; ", for the single-line description.
    caption.lines = captionLines(s, true);
    for (const std::string& line : captionLines(s, false))
        caption.description += (caption.description.empty() ? "" : "; ") + line;
    return caption;
}

std::vector<PngText> captionTexts(const PictureCaption& caption) {
    return {{"Title", latin1FromUtf8(caption.title)}, {"Description", latin1FromUtf8(caption.description)}};
}

}  // namespace weissenberg
