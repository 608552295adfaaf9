// What a saved or exported picture says of itself: its title, and a caption of the crystal's
// cell and space group, the wavelength, the turn the films took since they started and the
// layer, in the session's language; as the caption strip's lines and as the PNG's text chunks
// (Title, Description).
#pragma once

#include <string>
#include <vector>

#include "model/png_image.h"
#include "session/session.h"

namespace weissenberg {

struct PictureCaption {
    std::string title;               // UTF-8: the window's own title
    std::vector<std::string> lines;  // UTF-8, Greek letters as such
    std::string description;         // the lines in one, Greek letters spelt out (alpha, lambda)
};

PictureCaption pictureCaption(const Session& s, const std::string& title);

// Title and Description as PNG text chunks, in Latin-1.
std::vector<PngText> captionTexts(const PictureCaption& caption);

}  // namespace weissenberg
