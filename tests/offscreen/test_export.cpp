// Headless export with no display: the files of a 90 degree turn, their pictures and rows,
// the errors that stop it, and a second export failing part way leaving the first whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/cif_input.h"
#include "model/png_image.h"
#include "platform/export.h"
#include "session/commands.h"
#include "session/model_texts.h"

using namespace weissenberg;

namespace fs = std::filesystem;

namespace {

Session startCrystal() { return newSession(makeCrystal(5, 5, 5, 90, 90, 90, 1), 1.5418); }

std::vector<unsigned char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory of this test's own under the system's temporary directory.
fs::path freshDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("weissenberg-export-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    return dir;
}

// Pixels not white among rows [from, to) (bottom row first).
int pixelsNotWhite(const RgbaImage& image, int from = 0, int to = -1) {
    if (to < 0) to = image.height;
    int n = 0;
    const size_t w = static_cast<size_t>(image.width);
    for (size_t i = static_cast<size_t>(from) * w * 4; i < static_cast<size_t>(to) * w * 4 && i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255 || image.pixels[i + 1] != 255 || image.pixels[i + 2] != 255) ++n;
    return n;
}

// The picture above an exported picture's caption strip.
int pictureNotWhite(const RgbaImage& image) { return pixelsNotWhite(image, image.height - kExportPictureSize); }

std::string textOf(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

TEST(Export, NinetyDegreesOfTheStartCrystalWithoutDisplay) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "run with DISPLAY unset";
    const fs::path dir = freshDir("turn90") / "made";  // a directory that does not exist yet
    ExportOptions options;
    options.dir = dir.string();
    options.turnDegrees = 90;
    ASSERT_EQ(runExport(startCrystal(), options), 0);

    // Three pictures of the windows' size with a caption strip of three lines of text under
    // them; the cross alone is 1039 pixels, so a film with spots has more. Each says what it
    // shows in its text chunks too (Latin-1: Å is \xc5, ° \xb0).
    const struct {
        const char* name;
        const char* title;
    } pictures[] = {{kExportMainFile, "Reziprokes Gitter"},
                    {kExportRotationFile, "Drehkristallaufnahme"},
                    {kExportWeissenbergFile, "Weissenberg 0. Schicht"}};
    for (const auto& picture : pictures) {
        const std::vector<unsigned char> png = fileBytes(dir / picture.name);
        RgbaImage image;
        ASSERT_TRUE(decodePng(png, &image)) << picture.name;
        EXPECT_EQ(image.width, kExportPictureSize) << picture.name;
        const int strip = image.height - kExportPictureSize;
        EXPECT_EQ(strip, 2 * 6 + 3 * 17) << picture.name;
        EXPECT_GT(pictureNotWhite(image), 1100) << picture.name;
        for (int line = 0; line < 3; ++line)  // each line of the strip has its letters
            EXPECT_GT(pixelsNotWhite(image, strip - 6 - (line + 1) * 17, strip - 6 - line * 17), 200)
                << picture.name << " line " << line;
        const std::vector<PngText> texts = pngTexts(png);
        ASSERT_EQ(texts.size(), 2u) << picture.name;
        EXPECT_EQ(texts[0].keyword, "Title");
        EXPECT_EQ(texts[0].text, picture.title);
        EXPECT_EQ(texts[1].keyword, "Description");
        EXPECT_EQ(texts[1].text,
                  "Zelle a = 5 \xc5, b = 5 \xc5, c = 5 \xc5, alpha = 90\xb0, beta = 90\xb0, gamma = 90\xb0; "
                  "Raumgruppe P 1 (Nr. 1),  lambda = 1.5418 \xc5; gedreht um 90.0\xb0 ab Kristallwinkel 0.0\xb0,  "
                  "Schicht l = 0");
    }

    // The crossing table: sorted by angle, every crossing within the turn, each on the
    // Weissenberg film of layer 0 exactly when it is of that layer.
    std::istringstream table(textOf(fileBytes(dir / kExportCrossingTableFile)));
    std::string crossingRow;
    std::getline(table, crossingRow);
    EXPECT_EQ(crossingRow, "h,k,l,winkel_grad,d_angstroem,zwei_theta_grad,zeta,xi,drehkristall_x_mm,drehkristall_y_mm,"
                   "weissenberg_x_mm,weissenberg_y_mm,betrag_f");
    int crossings = 0;
    double previous = 0;
    while (std::getline(table, crossingRow)) {
        std::vector<std::string> fields;
        std::stringstream in(crossingRow);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        if (crossingRow.back() == ',') fields.push_back("");
        ASSERT_EQ(fields.size(), 13u) << crossingRow;
        const double angle = std::stod(fields[3]);
        EXPECT_TRUE(angle > 0 && angle <= 90 + 1e-9 && angle >= previous) << crossingRow;
        previous = angle;
        EXPECT_EQ(!fields[10].empty(), fields[2] == "0") << crossingRow;
        ++crossings;
    }
    EXPECT_GT(crossings, 20);

    // The log: one header, then rows logged from the start orientation (0 degrees) to the
    // end of the turn, in order, on both films (layer 0) or the rotation film only.
    std::istringstream csv(std::string(reinterpret_cast<const char*>(fileBytes(dir / kExportLogFile).data()),
                                       fileBytes(dir / kExportLogFile).size()));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "h,k,l,kristallwinkel_grad,drehkristall_x,drehkristall_y,weissenberg_x,weissenberg_y,betrag_f");
    double firstAngle = -1, lastAngle = -1;
    int rows = 0, onWeissenberg = 0;
    while (std::getline(csv, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        if (line.back() == ',') fields.push_back("");
        ASSERT_EQ(fields.size(), 9u) << line;
        EXPECT_TRUE(fields[8].empty()) << "no atoms, no |F|: " << line;
        const double angle = std::stod(fields[3]);
        EXPECT_GE(angle, lastAngle - 1e-9) << "in the order logged: " << line;
        if (rows == 0) firstAngle = angle;
        lastAngle = angle;
        EXPECT_FALSE(fields[4].empty()) << line;
        const bool layer0 = fields[2] == "0";
        EXPECT_EQ(!fields[6].empty(), layer0) << line;
        onWeissenberg += layer0;
        ++rows;
    }
    EXPECT_GT(rows, 100);
    EXPECT_GT(onWeissenberg, 0);
    EXPECT_NEAR(firstAngle, 0.0, 1e-9);
    EXPECT_NEAR(lastAngle, 90.0, 1e-6) << "300 spin steps of 0.3 degrees";
}

TEST(Export, ErrorsEndWithStatusOneAndWriteNothing) {
    const fs::path base = freshDir("errors");
    fs::create_directories(base);
    std::ofstream(base / "datei") << "kein Verzeichnis";
    ExportOptions options;
    options.dir = (base / "datei" / "unter").string();  // below a plain file: cannot be made
    options.turnDegrees = 3;
    EXPECT_EQ(runExport(startCrystal(), options), 1);
    options.dir = (base / "neu").string();
    options.turnDegrees = -1;
    EXPECT_EQ(runExport(startCrystal(), options), 1);
    EXPECT_FALSE(fs::exists(base / "neu" / kExportLogFile));
    if (getuid() != 0) {  // root writes anywhere
        fs::create_directories(base / "gesperrt");
        fs::permissions(base / "gesperrt", fs::perms::owner_read | fs::perms::owner_exec);
        options.dir = (base / "gesperrt").string();
        options.turnDegrees = 3;
        EXPECT_EQ(runExport(startCrystal(), options), 1);
        EXPECT_TRUE(fs::is_empty(base / "gesperrt")) << "nothing half-written";
        fs::permissions(base / "gesperrt", fs::perms::owner_all);
    }
    fs::remove_all(base.parent_path());
}

// In English the export's own lines are English: what is done, each file written, a failure;
// and so are the pictures' titles and captions.
TEST(Export, SpeaksEnglishWhenAskedTo) {
    const fs::path base = freshDir("english");
    Session s = startCrystal();
    s.language = Language::english;
    ExportOptions options;
    options.dir = (base / "set").string();
    options.turnDegrees = 0;
    options.exercise = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runExport(s, options), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Export to " + options.dir + ": turn of 0.000000 degrees in 0 steps, Weissenberg layer 0, "
                        "as a worksheet\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Written: " + (fs::path(options.dir) / kExportLogFile).string() + "\n"), std::string::npos) << said;
    // The pictures say of themselves in English what they show: the window's title and the caption.
    const std::vector<PngText> texts = pngTexts(fileBytes(fs::path(options.dir) / kExportWeissenbergFile));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Weissenberg layer 0");
    EXPECT_EQ(texts[1].text,
              "Cell a = 5 \xc5, b = 5 \xc5, c = 5 \xc5, alpha = 90\xb0, beta = 90\xb0, gamma = 90\xb0; "
              "Space group P 1 (No. 1),  lambda = 1.5418 \xc5; turned by 0.0\xb0 from crystal angle 0.0\xb0,  "
              "layer l = 0");
    std::ofstream(base / "file") << "no directory";
    options.dir = (base / "file" / "below").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runExport(s, options), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Export failed: the directory \u201c" + options.dir +
                                                           "\u201d cannot be made: ",
                                                           0),
              0u);
    fs::remove_all(base.parent_path());
}

// Why the off-screen OpenGL could not start, worded from what failed: the German line as the
// export has always printed it (scripts look for it), the English one with the same values.
TEST(Export, OffscreenFailuresInBothLanguages) {
    using Kind = OffscreenFailure::Kind;
    struct Case {
        OffscreenFailure failure;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {{Kind::none}, "", ""},
        {{Kind::badSize, 0, 48}, "Off-screen-OpenGL: ung\u00fcltige Bildgr\u00f6\u00dfe 0 x 48",
         "Off-screen OpenGL: invalid picture size 0 x 48"},
        {{Kind::noSurfacelessPlatform},
         "Off-screen-OpenGL: EGL kennt die Plattform ohne Bildschirm nicht (EGL_MESA_platform_surfaceless; Paket "
         "libegl-mesa0)",
         "Off-screen OpenGL: EGL does not know the platform without a screen (EGL_MESA_platform_surfaceless; "
         "package libegl-mesa0)"},
        {{Kind::cannotStart, 0, 0, 0x3001}, "Off-screen-OpenGL: EGL l\u00e4sst sich nicht starten (EGL-Fehler 0x3001)",
         "Off-screen OpenGL: EGL cannot be started (EGL error 0x3001)"},
        {{Kind::noPbuffer, 520, 520, 0x300c},
         "Off-screen-OpenGL: kein Pbuffer von 520 x 520 Pixeln (EGL-Fehler 0x300C)",
         "Off-screen OpenGL: no pbuffer of 520 x 520 pixels (EGL error 0x300C)"},
        {{Kind::notOpen}, "Off-screen-OpenGL: kein Kontext offen", "Off-screen OpenGL: no context open"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offscreenFailureText(c.failure, Language::german), c.german);
        EXPECT_EQ(offscreenFailureText(c.failure, Language::english), c.english);
    }
}

// The intensity look in the pictures: NaCl's films after the same turn, drawn with spots sized
// by |F| (its strong all-even reflections up to 8 pixels, its weak all-odd ones small), cover
// more of the film than the usual 3-pixel spots, and the main view changes too.
TEST(Export, IntensityLookChangesTheSpotSizes) {
    const CifReading reading = readCifFile(std::string(WEISSENBERG_DATA_DIR) + "/cif/nacl.cif");
    ASSERT_TRUE(reading.crystal) << cifMessageText(reading.error, Language::german);
    const CifCrystal& c = *reading.crystal;
    Crystal crystal = makeCrystal(c.a, c.b, c.c, c.alpha, c.beta, c.gamma, c.spaceGroup);
    crystal.intensities = std::make_shared<const Intensities>(c);
    int covered[2][2] = {};  // [look][film]: pixels not white
    for (int look = 0; look < 2; ++look) {
        Session session = newSession(crystal, 1.5418);
        session.intensityLook = look;
        ExportOptions options;
        options.dir = freshDir(look ? "intensity" : "usual").string();
        options.turnDegrees = 45;
        ASSERT_EQ(runExport(session, options), 0);
        int film = 0;
        for (const char* name : {"drehkristall.png", "weissenberg.png"}) {
            RgbaImage image;
            ASSERT_TRUE(decodePng(fileBytes(fs::path(options.dir) / name), &image));
            covered[look][film++] = pictureNotWhite(image);
        }
    }
    for (int film = 0; film < 2; ++film) EXPECT_GT(covered[1][film], covered[0][film] * 5 / 4) << film;
    fs::remove_all(fs::path(freshDir("usual")).parent_path());
}

// The worksheet (--uebung): both films with every spot in one colour, that of the cross and
// the rulers, and the rulers' numbers in grey levels of black; the usual look of the same turn
// has several colours. reflexe.csv is its answer key.
TEST(Export, WorksheetFilmsHaveOneSpotColour) {
    fs::path answerKey;
    for (const bool worksheet : {false, true}) {
        Session session = startCrystal();
        ExportOptions options;
        options.dir = freshDir(worksheet ? "worksheet" : "coloured").string();
        options.turnDegrees = 90;
        options.exercise = worksheet;
        ASSERT_EQ(runExport(session, options), 0);
        if (worksheet) answerKey = fs::path(options.dir) / kExportCrossingTableFile;
        for (const char* name : {kExportRotationFile, kExportWeissenbergFile}) {
            RgbaImage image;
            ASSERT_TRUE(decodePng(fileBytes(fs::path(options.dir) / name), &image)) << name;
            // The film itself: the picture's top kExportPictureSize rows, the last ones here (bottom
            // row first); anything under the film is no film.
            std::map<std::vector<unsigned char>, int> colours;  // neither white nor grey
            int black = 0, grey = 0;
            const size_t filmBytes = size_t{4} * static_cast<size_t>(image.width) * kExportPictureSize;
            ASSERT_GE(image.pixels.size(), filmBytes) << name;
            for (size_t i = image.pixels.size() - filmBytes; i < image.pixels.size(); i += 4) {
                const unsigned char r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
                if (r != g || g != b) ++colours[{r, g, b}];
                else if (r == 0) ++black;
                else if (r != 255) ++grey;
            }
            if (worksheet) {
                EXPECT_TRUE(colours.empty()) << name << ": " << colours.size() << " colours";
                EXPECT_GT(black, 1100) << name << ": the cross and the spots";
                EXPECT_GT(grey, 100) << name << ": the rulers' numbers";
            } else {
                EXPECT_GT(colours.size(), 2u) << name;
            }
        }
    }
    // The answer key beside it: the crossing table, a header and its rows.
    std::ifstream key(answerKey);
    int lines = 0;
    for (std::string line; std::getline(key, line);) ++lines;
    EXPECT_GT(lines, 10) << "reflexe.csv";
    fs::remove_all(fs::path(freshDir("worksheet")).parent_path());
}

namespace {

// `weissenberg --export dir --turn degrees 5 5 5 90 90 90 1.5418` as a user runs it, in a
// child process whose files may grow to fileSizeLimit bytes (0: no limit), as on a disk
// that fills up; the console goes to consoleFile. Returns the exit status.
int exportAsProgram(const fs::path& dir, const char* degrees, rlim_t fileSizeLimit, const fs::path& consoleFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {  // only calls that are safe between fork and exec
        if (fileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails with EFBIG
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const int out = ::open(consoleFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) ::dup2(out, 1);
        ::execl(WEISSENBERG_EXE, WEISSENBERG_EXE, "--export", dir.c_str(), "--turn", degrees, "5", "5", "5", "90", "90",
                "90", "1.5418", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::vector<unsigned char>> filesIn(const fs::path& dir) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
}

}  // namespace

TEST(Export, SecondExportFailingPartWayLeavesTheFirstSetWhole) {
    const fs::path base = freshDir("half");
    fs::create_directories(base);
    const fs::path console = base / "console.txt";
    // The full turn's files without a limit: its log is larger than any of its pictures, so a
    // limit between them lets the pictures be written and stops the log, the last file.
    ASSERT_EQ(exportAsProgram(base / "probe", "360", 0, console), 0);
    size_t largestPicture = 0;
    for (const char* name : {kExportMainFile, kExportRotationFile, kExportWeissenbergFile})
        largestPicture = std::max(largestPicture, static_cast<size_t>(fs::file_size(base / "probe" / name)));
    const size_t logSize = fs::file_size(base / "probe" / kExportLogFile);
    ASSERT_GT(logSize, largestPicture + 2);

    const fs::path dir = base / "satz";
    ASSERT_EQ(exportAsProgram(dir, "30", 0, console), 0);
    const auto firstSet = filesIn(dir);
    ASSERT_EQ(firstSet.size(), 5u);

    EXPECT_EQ(exportAsProgram(dir, "360", (largestPicture + logSize) / 2, console), 1);
    std::ifstream lines(console);
    std::string line, failure;
    while (std::getline(lines, line))
        if (line.rfind("Export fehlgeschlagen: ", 0) == 0) failure = line;
    EXPECT_NE(failure.find("die Datei waere zu gross"), std::string::npos) << failure;
    const auto afterFailure = filesIn(dir);  // byte for byte the first set, and no temporary file
    EXPECT_EQ(afterFailure.size(), 5u);
    EXPECT_TRUE(afterFailure == firstSet) << "the failed export changed the set";
    fs::remove_all(base.parent_path());
}

// A CIF file that is a pipe (`--cif /dev/stdin`) is read to its end like any file.
TEST(Export, CifFromAPipe) {
    const fs::path dir = freshDir("pipe");
    const std::vector<unsigned char> cif = fileBytes(fs::path(WEISSENBERG_DATA_DIR) / "cif" / "nacl.cif");
    ASSERT_FALSE(cif.empty());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        ::close(fds[1]);
        const int out = ::open("/dev/null", O_WRONLY);
        if (out >= 0) ::dup2(out, 1);
        ::execl(WEISSENBERG_EXE, WEISSENBERG_EXE, "--export", dir.c_str(), "--turn", "0", "--cif", "/dev/stdin",
                "1.5418", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    size_t written = 0;
    while (written < cif.size()) {
        const ssize_t n = ::write(fds[1], cif.data() + written, cif.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The log names NaCl's atoms: its |F| column is filled.
    std::ifstream log(dir / kExportLogFile);
    std::string header, row;
    std::getline(log, header);
    ASSERT_TRUE(static_cast<bool>(std::getline(log, row)));
    EXPECT_NE(row.back(), ',') << row;
    fs::remove_all(fs::path(dir).parent_path());
}
