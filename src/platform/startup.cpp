// Start-up before the event loop: greeting, toolkit, command line (or the usage error),
// echo of the values, wavelength, space group, reciprocal basis, help box; then the main
// window "Reziprokes Gitter" with its handlers, session and pop-up menu.
#include "platform/startup.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/message_box.h"
#include "platform/windows.h"
#include "session/command_line.h"
#include "session/start.h"
#include "session/user_texts.h"

namespace weissenberg {

namespace {

// A text with the program's name in place of the format's %s.
std::string withProgramName(const char* format, const char* programName) {
    std::vector<char> text(static_cast<size_t>(std::snprintf(nullptr, 0, format, programName)) + 1);
    std::snprintf(text.data(), text.size(), format, programName);
    return text.data();
}

// Too few values: tell the user how to start the program, then end with status 0.
[[noreturn]] void failUsage(const char* programName, const UserTexts& texts) {
    showMessageBox(withProgramName(texts.usageBoxFormat, programName).c_str(), "SHUTDOWN ERROR", kMbOk | kMbIconError);
    std::printf("%s\n", withProgramName(texts.usageLineFormat, programName).c_str());
    std::exit(0);
}

}  // namespace

namespace {

// A value or file the program cannot use: the box and the same line on the console, then
// the end with status 1, before any main window exists.
[[noreturn]] void failInput(const std::string& message, bool box, const UserTexts& texts) {
    if (box) showMessageBox(message.c_str(), texts.inputErrorTitle, kMbOk | kMbIconError);
    std::printf("%s\n", message.c_str());
    std::exit(1);
}

}  // namespace

Session sessionFromRequest(const StartRequest& request) {
    StartedSession started = startSession(request);
    for (const std::string& line : started.console) std::printf("%s\n", line.c_str());
    return std::move(started.session);
}

StartRequest readArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return readStartRequest(args);
}

void startProgram(int* argc, char** argv) {
    // Each console line reaches a pipe as soon as it is written.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    const std::vector<std::string> args(argv + 1, argv + *argc);
    const UserTexts& greetingTexts = userTexts(requestedLanguage(args));
    std::printf("%s\n", greetingTexts.greeting);

    // The toolkit reads -geometry (and takes it out of the arguments): which parts it gave
    // is seen here, their values are the toolkit's.
    GeometryParts geometry;
    for (int i = 1; i + 1 < *argc; ++i)
        if (std::string(argv[i]) == "-geometry") geometry = geometryParts(argv[i + 1]);
    glutInit(argc, argv);
    RequestedGeometry requested;
    requested.size = geometry.size;
    requested.width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    requested.height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    requested.position = geometry.position;
    requested.x = glutGet(GLUT_INIT_WINDOW_X);
    requested.y = glutGet(GLUT_INIT_WINDOW_Y);
    setRequestedMainGeometry(requested);
    // Closing a window through the window manager is decided by its close callback.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);

    const StartRequest request = readArguments(*argc, argv);
    const UserTexts& texts = userTexts(request.language);
    if (request.kind == StartRequest::Kind::usage) failUsage(argv[0], texts);
    if (request.kind == StartRequest::Kind::error) failInput(request.error, true, texts);

    app.session = sessionFromRequest(request);

    showMessageBox(texts.helpText, texts.helpTitle, kMbOk | kMbIconInformation);

    openMainWindow();
}

void openMainWindow() {
    createMainWindow();
    glutCreateMenu(onMenu);
    const UserTexts& texts = userTexts(app.session.language);
    for (size_t i = 0; i < texts.menuEntryCount; ++i)
        glutAddMenuEntry(texts.menuEntries[i].caption, texts.menuEntries[i].value);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

}  // namespace weissenberg
