// Headless export for worksheets and scripts: no window and no display. The crystal turns
// from the session's orientation in the spin's own steps, each followed by the step that
// scans and logs, exactly as the spinning desktop program with both films open; then the
// main view, the rotation photograph and the Weissenberg photograph of the layer are drawn
// by the same frame builders and OpenGL 1.1 back end into an off-screen context (Mesa's EGL
// without a display) and written as PNG files beside the log as CSV.
#pragma once

#include <string>

#include "platform/offscreen_gl.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/user_texts.h"

namespace weissenberg {

// Picture size of every exported window, pixels: the size the desktop windows open with.
constexpr int kExportPictureSize = 520;

// The files written into options.dir: they replace the files of these names there all at
// once, or, when any cannot be written, none of them.
constexpr const char* kExportMainFile = kMainPictureFile;
constexpr const char* kExportRotationFile = kRotationPictureFile;
constexpr const char* kExportWeissenbergFile = kWeissenbergPictureFile;
constexpr const char* kExportLogFile = kLogFile;
constexpr const char* kExportCrossingTableFile = kCrossingTableFile;

// Why the off-screen OpenGL could not start, in the language's words with the failure's values
// ("Off-screen-OpenGL: EGL bietet kein Desktop-OpenGL (EGL-Fehler 0x3001)"); "" for none.
std::string offscreenFailureText(const OffscreenFailure& failure, Language language);

// Runs the export with the session as newSession made it from the command line, into
// options.dir (made, with its parents, when missing), turning options.turnDegrees (>= 0) in
// spin steps of 0.3 degrees, the Weissenberg film of options.layer; with options.exercise
// every picture in the exercise look (a worksheet: one spot colour, no colour code). Console:
// what is done, the progress in percent every few seconds, one line per file written; an
// error as a line in the session's language (and the old files left as they were). Returns the exit status: 0
// when every file was written, else 1.
int runExport(Session session, const ExportOptions& options);

}  // namespace weissenberg
