// The headless export: spin, scan and log, draw off screen, write the files.
#include "platform/export.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "model/caption_strip.h"
#include "model/png_image.h"
#include "model/safe_file.h"
#include "platform/offscreen_gl.h"
#include "render/film_frame.h"
#include "render/film_legend.h"
#include "render/gl11/gl11_renderer.h"
#include "render/log_table.h"
#include "render/main_frame.h"
#include "render/picture_caption.h"
#include "render/window_layout.h"
#include "session/commands.h"
#include "session/model_texts.h"

namespace weissenberg {

namespace {

constexpr double kProgressSeconds = 2.0;  // between two progress lines

void fail(const UserTexts& t, const std::string& text) {
    std::printf("%s%s\n", t.exportFailedPrefix, text.c_str());
    std::fflush(stdout);
}

// The frame's texts (labels, the legend's words, the rulers' numbers) as pixels of the picture:
// the windows draw them with the toolkit's bitmap fonts, which the headless export lacks.
std::vector<PictureText> pictureTexts(const Frame& frame) {
    std::vector<PictureText> out;
    for (const TextItem& t : frame.texts) {
        PictureText p;
        p.text = t.text;
        p.x = (t.x + 1.0) / 2.0 * frame.width;
        p.y = (1.0 - t.y) / 2.0 * frame.height;
        const auto level = [](float c) { return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
        p.r = level(t.colour.r);
        p.g = level(t.colour.g);
        p.b = level(t.colour.b);
        p.align = t.align == TextAlign::left ? -1 : t.align == TextAlign::centre ? 0 : 1;
        p.lightBox = t.onLightBox;
        p.boxR = level(kTextBoxColour.r);
        p.boxG = level(kTextBoxColour.g);
        p.boxB = level(kTextBoxColour.b);
        out.push_back(std::move(p));
    }
    return out;
}

// The picture the renderer just drew from `frame`, its texts painted in, as PNG bytes with
// its caption under it and in its text chunks. Without the font the texts are left out and
// the strip stays blank, which one console line says.
std::vector<unsigned char> drawnPng(const OffscreenGl& gl, const Session& s, const std::string& title, const Frame& frame) {
    RgbaImage image;
    image.width = gl.width();
    image.height = gl.height();
    image.pixels = gl.readRgba();
    paintTexts(image, pictureTexts(frame), textPixelsFor(frame.width, frame.height));
    const PictureCaption caption = pictureCaption(s, title);
    RgbaImage captioned;
    static bool fontMissingSaid = false;
    if (!withCaptionStrip(image, caption.lines, &captioned) && !fontMissingSaid) {
        std::printf("%s\n", fillIn(userTexts(s.language).captionFontMissingFormat, {kCaptionFontFile}).c_str());
        fontMissingSaid = true;
    }
    return withPngTexts(encodePng(captioned), captionTexts(caption));
}

}  // namespace

static_assert(std::size(kOffscreenFailureFormats) == static_cast<std::size_t>(OffscreenFailure::Kind::notOpen) + 1,
              "one wording per kind of off-screen failure");

std::string offscreenFailureText(const OffscreenFailure& failure, Language language) {
    std::vector<std::string> values;
    if (failure.kind == OffscreenFailure::Kind::badSize || failure.kind == OffscreenFailure::Kind::noPbuffer)
        values = {std::to_string(failure.width), std::to_string(failure.height)};
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", failure.eglError);
    values.push_back(code);
    return fillIn(userTexts(language).offscreenFailureFormats[static_cast<std::size_t>(failure.kind)], values, "");
}

int runExport(Session session, const ExportOptions& options) {
    Session& s = session;
    const UserTexts& t = userTexts(s.language);
    if (!std::isfinite(options.turnDegrees) || options.turnDegrees < 0) {
        fail(t, t.exportBadTurn);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dir, ec);
    if (ec || !std::filesystem::is_directory(options.dir, ec)) {
        const int reason = ec ? ec.value() : ENOTDIR;
        fail(t, fillIn(t.exportNoDirectoryFormat, {options.dir, fileErrorText(reason, s.language)}));
        return 1;
    }
    OffscreenGl gl;
    OffscreenFailure glFailure;
    if (!gl.open(kExportPictureSize, kExportPictureSize, &glFailure)) {
        fail(t, offscreenFailureText(glFailure, s.language));
        return 1;
    }

    // Both films open, as after F7 and the layer's digit: an empty log, both films
    // following the main window (the rotation film latches its radius when it draws).
    clearReflectionLog(s.log);
    s.currentLayer = options.layer;
    s.rotationOpen = true;
    s.weissenbergOpen = true;
    // A worksheet: spots in one colour, no colour code, the films with their mm rulers (the
    // legend without its colour code); reflexe.csv below is its answer key.
    if (options.exercise) {
        setExerciseMode(s.exercise, true);
        s.showLegend = true;
    }

    const long steps = std::lround(options.turnDegrees / kSpinDegrees);
    std::printf(t.exportStartFormat, options.dir.c_str(), static_cast<double>(steps) * kSpinDegrees, steps,
                options.layer, options.exercise ? t.exportWorksheetNote : "");
    // The main window's picture at the start, then one spin step and one picture after another.
    const auto scanLogAndSay = [&s] {
        const std::string text = scanAndLog(s);
        if (!text.empty()) std::printf("%s\n", text.c_str());
    };
    scanLogAndSay();
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport = Clock::now();
    for (long i = 1; i <= steps; ++i) {
        spinStep(s);
        scanLogAndSay();
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - lastReport).count() >= kProgressSeconds) {
            std::printf("Export: %ld %%\n", 100 * i / steps);
            lastReport = now;
        }
    }

    // The three pictures as the windows would draw them now, each by a renderer of its own.
    const int size = kExportPictureSize;
    std::vector<FileToSave> files;
    Gl11Renderer mainRenderer;
    MainSceneGeometry scene;
    updateMainSceneGeometry(s, scene);
    const Frame mainPicture = mainFrame(s, scene, size, size);
    mainRenderer.draw(mainPicture);
    files.push_back({kExportMainFile, drawnPng(gl, s, t.mainWindowTitle, mainPicture)});

    Gl11Renderer rotationRenderer;
    FilmPoints rotationPoints;
    const bool keepTraces = beginRotationFilmRedraw(s, true);
    const Film rotationFilm = Film::rotation;
    const Frame rotationPicture =
        decoratedFrame(s, &rotationFilm, rotationFilmFrame(s, size, size, keepTraces, true, rotationPoints), "", 0, 0);
    rotationRenderer.draw(rotationPicture);
    files.push_back({kExportRotationFile, drawnPng(gl, s, t.rotationWindowTitle, rotationPicture)});

    Gl11Renderer weissenbergRenderer;
    FilmPoints weissenbergPoints;
    beginWeissenbergFilmRedraw(s, true);
    const Film weissenbergFilm = Film::weissenberg;
    const Frame weissenbergPicture =
        decoratedFrame(s, &weissenbergFilm, weissenbergFilmFrame(s, size, size, weissenbergPoints), "", 0, 0);
    weissenbergRenderer.draw(weissenbergPicture);
    files.push_back(
        {kExportWeissenbergFile, drawnPng(gl, s, weissenbergWindowTitle(s.currentLayer, s.language), weissenbergPicture)});

    // The log goes into its file piece by piece: at a full log its text alone is some 200 MB.
    FileToSave logFile;
    logFile.suffix = kExportLogFile;
    logFile.produce = [&s](const ByteSink& sink) { return writeReflectionLogCsv(s, sink); };

    // The set replaces the old one in DIR all at once or not at all.
    for (const FileToSave& file : files)
        if (file.bytes.empty()) {
            fail(t, fillIn(t.exportEmptyPictureFormat, {(std::filesystem::path(options.dir) / file.suffix).string()}));
            return 1;
        }
    files.push_back(std::move(logFile));
    FileToSave crossingFile;
    crossingFile.suffix = kExportCrossingTableFile;
    crossingFile.produce = [&s](const ByteSink& sink) {
        return writeCrossingTableCsv(s.log.crossings, s.crystal, filmCamera(s), sink);
    };
    files.push_back(std::move(crossingFile));
    FileFailure failure;
    if (!replaceFileSet(options.dir, files, &failure)) {
        fail(t, fileFailureText(failure, s.language));
        return 1;
    }
    for (const FileToSave& file : files)
        std::printf("%s%s\n", t.exportWrittenPrefix, (std::filesystem::path(options.dir) / file.suffix).string().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace weissenberg
