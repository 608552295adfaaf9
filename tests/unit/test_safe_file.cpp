// Safe saving: atomic writes that leave nothing behind on failure, sets written whole or not
// at all, numbered save sets that skip taken names, several programs saving into one
// directory at once, and the reasons of failed saves in German and in English.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/safe_file.h"
#include "session/model_texts.h"

using namespace weissenberg;

namespace fs = std::filesystem;

namespace {

// A fresh directory under the system's temporary directory, removed with its content.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "weissenberg-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string(); }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(path_)) all.insert(entry.path().filename().string());
        return all;
    }

private:
    fs::path path_;
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool writeString(const std::string& path, const std::string& text, FileFailure* failure) {
    return writeFileAtomically(path, text.data(), text.size(), failure);
}

// The German console sentence of a failure, for test messages.
std::string said(const FileFailure& failure) { return fileFailureText(failure, Language::german); }

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(SafeFile, AtomicWriteCreatesAndReplacesLeavingOnlyTheFile) {
    ScratchDir dir;
    FileFailure error{FileFailure::Kind::exists, "stale", 0};
    ASSERT_TRUE(writeString(dir / "log.csv", "h,k,l\n", &error)) << said(error);
    EXPECT_FALSE(error.happened());
    ASSERT_TRUE(writeString(dir / "log.csv", "h,k,l\n1,0,0\n", &error)) << said(error);
    EXPECT_EQ(contentOf(dir / "log.csv"), "h,k,l\n1,0,0\n");
    EXPECT_EQ(dir.names(), std::set<std::string>{"log.csv"});
}

TEST(SafeFile, FailedWriteNamesPathAndReasonAndLeavesNothing) {
    // Failures that hold for root too, where directory permissions stop nothing.
    ScratchDir dir;
    writeText(dir / "plain", "a regular file, not a directory");
    fs::create_directory(dir / "plain-dir");
    struct Case {
        std::string path;
        int reason;  // errno the failure must name, if one is certain
    };
    const Case cases[] = {
        {dir / "plain/weissenberg-001.png", ENOTDIR},
        {dir / "missing/weissenberg-001.png", ENOENT},
        {dir / "plain-dir", 0},  // a directory in the way of the rename
    };
    for (const Case& c : cases) {
        FileFailure error;
        EXPECT_FALSE(writeString(c.path, "content", &error)) << c.path;
        EXPECT_EQ(error.kind, FileFailure::Kind::cannotWrite) << said(error);
        EXPECT_EQ(error.path, c.path) << said(error);
        if (c.reason) {
            EXPECT_EQ(error.errorNumber, c.reason) << said(error);
        }
        FileFailure newError;
        EXPECT_NE(writeNewFile(c.path, "x", 1, &newError), NewFileResult::written) << c.path;
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"plain", "plain-dir"}));
    EXPECT_TRUE(fs::is_empty(dir / "plain-dir"));
}

namespace {

// In a child process: with a file size limit of 1000 bytes, replacing and creating a file of
// 5000 bytes must both fail, naming the reason. Exits 0 when they do.
[[noreturn]] void writeBeyondFileSizeLimit(const std::string& existing, const std::string& fresh) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(5000, 'x');
    FileFailure error;
    const bool replaced = writeString(existing, big, &error);
    const bool named = error.errorNumber == EFBIG;
    FileFailure newError;
    const bool created = writeNewFile(fresh, big.data(), big.size(), &newError) != NewFileResult::failed;
    std::_Exit(!replaced && named && !created ? 0 : 1);
}

}  // namespace

TEST(SafeFile, WriteCutShortByAFileSizeLimitLeavesTheOldContent) {
    // A file size limit makes write() stop part way (a short write, then EFBIG), as a full
    // disk would. Run in a child process so the limit does not touch the test's own output.
    ScratchDir dir;
    const std::string path = dir / "weissenberg-001-haupt.png";
    writeText(path, "old picture");
    EXPECT_EXIT(writeBeyondFileSizeLimit(path, dir / "other.png"), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contentOf(path), "old picture");
    EXPECT_EQ(dir.names(), std::set<std::string>{"weissenberg-001-haupt.png"});
}

TEST(SafeFile, NewFileNeverReplacesAnExistingName) {
    ScratchDir dir;
    writeText(dir / "taken.png", "earlier save");
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling.png").c_str()), 0);
    for (const std::string name : {"taken.png", "dangling.png"}) {
        FileFailure error;
        EXPECT_EQ(writeNewFile(dir / name, "new", 3, &error), NewFileResult::exists) << name;
        EXPECT_EQ(error.kind, FileFailure::Kind::exists) << said(error);
        EXPECT_EQ(error.path, dir / name) << said(error);
    }
    EXPECT_EQ(contentOf(dir / "taken.png"), "earlier save");
    FileFailure error;
    EXPECT_EQ(writeNewFile(dir / "fresh.png", "new", 3, &error), NewFileResult::written) << said(error);
    EXPECT_EQ(contentOf(dir / "fresh.png"), "new");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"taken.png", "dangling.png", "fresh.png"}));
}

TEST(SafeFile, NumberedNames) {
    struct Case {
        std::string dir;
        int number;
        std::string expected;
    };
    const Case cases[] = {
        {"", 3, "weissenberg-003-haupt.png"},
        {"out", 42, "out/weissenberg-042-haupt.png"},
        {"out/", 999, "out/weissenberg-999-haupt.png"},
        {"/tmp", 1234, "/tmp/weissenberg-1234-haupt.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberedName(c.dir, "weissenberg-", c.number, "-haupt.png"), c.expected);
}

TEST(SafeFile, NextFreeNumberSkipsANumberWhenAnyNameOfTheSetIsTaken) {
    const std::vector<std::string> set = {"-haupt.png", "-dreh.png", "-log.csv"};
    struct Case {
        std::vector<std::string> existing;
        int expected;
    };
    const Case cases[] = {
        {{}, 1},
        {{"weissenberg-001-haupt.png"}, 2},
        {{"weissenberg-001-log.csv", "weissenberg-002-dreh.png"}, 3},
        {{"weissenberg-002-haupt.png"}, 1},                                  // a gap is used
        {{"weissenberg-001-other.png", "weissenberg-1-haupt.png", "x-001-log.csv"}, 1},  // not names of the set
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        for (const std::string& name : c.existing) writeText(dir / name, "");
        EXPECT_EQ(nextFreeNumber(dir.str(), "weissenberg-", set), c.expected) << c.existing.size() << " files";
    }
}

TEST(SafeFile, SavedSetsTakeConsecutiveNumbersAndReportEachFile) {
    ScratchDir dir;
    writeText(dir / "weissenberg-001-log.csv", "earlier");
    const std::vector<FileToSave> files = {{"-haupt.png", bytesOf("main")}, {"-log.csv", bytesOf("log")}};
    for (int expected : {2, 3}) {
        const SavedSet saved = saveNumberedSet(dir.str(), "weissenberg-", files);
        EXPECT_FALSE(saved.failure.happened()) << said(saved.failure);
        EXPECT_EQ(saved.number, expected);
        EXPECT_EQ(saved.paths, (std::vector<std::string>{numberedName(dir.str(), "weissenberg-", expected, "-haupt.png"),
                                                         numberedName(dir.str(), "weissenberg-", expected, "-log.csv")}));
    }
    EXPECT_EQ(contentOf(dir / "weissenberg-003-log.csv"), "log");
    EXPECT_EQ(contentOf(dir / "weissenberg-001-log.csv"), "earlier");

    const SavedSet failed = saveNumberedSet(dir / "weissenberg-001-log.csv", "weissenberg-", files);
    EXPECT_EQ(failed.number, 0);
    EXPECT_TRUE(failed.paths.empty());
    EXPECT_EQ(failed.failure.errorNumber, ENOTDIR) << said(failed.failure);
    EXPECT_EQ(dir.names().size(), 5u);
}

TEST(SafeFile, ProgramsSavingAtOnceNeverShareANumber) {
    // Several processes save sets into one directory at the same time; every set must come
    // out whole under a number of its own: all files of a number from the same writer.
    ScratchDir dir;
    const int writers = 4, savesEach = 10;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int s = 0; s < savesEach; ++s) {
                const std::string tag = "writer " + std::to_string(w) + " save " + std::to_string(s);
                const SavedSet saved = saveNumberedSet(dir.str(), "weissenberg-",
                                                       {{"-haupt.png", bytesOf(tag)}, {"-log.csv", bytesOf(tag)}});
                if (saved.failure.happened() || saved.paths.size() != 2) std::_Exit(1);
            }
            std::_Exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> tags;
    for (int number = 1; number <= writers * savesEach; ++number) {
        const std::string main = contentOf(numberedName(dir.str(), "weissenberg-", number, "-haupt.png"));
        EXPECT_EQ(main, contentOf(numberedName(dir.str(), "weissenberg-", number, "-log.csv"))) << number;
        tags.insert(main);
    }
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(writers * savesEach));
    EXPECT_EQ(dir.names().size(), static_cast<std::size_t>(2 * writers * savesEach));  // no temporary files left
}

namespace {

// The files of a set as they are on disk, by name.
std::map<std::string, std::string> contentsOf(const ScratchDir& dir) {
    std::map<std::string, std::string> all;
    for (const std::string& name : dir.names()) all[name] = contentOf(dir / name);
    return all;
}

// In a child process with a file size limit of 1000 bytes: writes the set and exits 0 when
// the call reported the failure with the reason, 1 when it claimed success.
[[noreturn]] void writeSetBeyondFileSizeLimit(const std::function<FileFailure()>& write) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const FileFailure failure = write();
    std::_Exit(failure.kind == FileFailure::Kind::cannotWrite && failure.errorNumber == EFBIG ? 0 : 1);
}

}  // namespace

TEST(SafeFile, ReplacedSetIsAllNewOrAllOld) {
    ScratchDir dir;
    const std::vector<FileToSave> oldSet = {
        {"haupt.png", bytesOf("old main")}, {"drehkristall.png", bytesOf("old film")}, {"protokoll.csv", bytesOf("old log")}};
    FileFailure error;
    ASSERT_TRUE(replaceFileSet(dir.str(), oldSet, &error)) << said(error);
    writeText(dir / "notiz.txt", "not part of the set");
    const auto before = contentsOf(dir);
    ASSERT_EQ(before.size(), 4u);

    // The second set fails at its last file, after the others were written: nothing of it
    // may replace the old files, and no temporary may stay.
    const std::string big(5000, 'x');
    const std::vector<FileToSave> newSet = {
        {"haupt.png", bytesOf("new main")}, {"drehkristall.png", bytesOf("new film")}, {"protokoll.csv", bytesOf(big)}};
    const std::string dirPath = dir.str();
    EXPECT_EXIT(writeSetBeyondFileSizeLimit([&] {
                    FileFailure e;
                    return replaceFileSet(dirPath, newSet, &e) ? FileFailure() : e;
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contentsOf(dir), before);

    // A directory in the way of a name: refused before any file is renamed.
    fs::remove(dir / "protokoll.csv");
    fs::create_directory(dir / "protokoll.csv");
    EXPECT_FALSE(replaceFileSet(dir.str(), newSet, &error));
    EXPECT_EQ(error.path, dir / "protokoll.csv") << said(error);
    EXPECT_EQ(contentOf(dir / "haupt.png"), "old main");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"haupt.png", "drehkristall.png", "protokoll.csv", "notiz.txt"}));
    fs::remove(dir / "protokoll.csv");

    ASSERT_TRUE(replaceFileSet(dir.str(), newSet, &error)) << said(error);
    EXPECT_EQ(contentOf(dir / "haupt.png"), "new main");
    EXPECT_EQ(contentOf(dir / "protokoll.csv"), big);
    EXPECT_EQ(dir.names().size(), 4u);
}

// A file written piece by piece by its producer: the pieces in order; a producer that fails
// part way leaves the old set as it was.
TEST(SafeFile, ProducedFileIsWrittenInPiecesOrNotAtAll) {
    ScratchDir dir;
    const auto produced = [](bool failAtEnd) {
        FileToSave file;
        file.suffix = "protokoll.csv";
        file.produce = [failAtEnd](const ByteSink& sink) {
            for (const char* piece : {"h,k,l\n", "1,0,0\n", "0,1,0\n"})
                if (!sink(piece, std::strlen(piece))) return false;
            errno = EIO;
            return !failAtEnd;
        };
        return file;
    };
    FileFailure error;
    ASSERT_TRUE(replaceFileSet(dir.str(), {{"haupt.png", bytesOf("main")}, produced(false)}, &error)) << said(error);
    EXPECT_EQ(contentOf(dir / "protokoll.csv"), "h,k,l\n1,0,0\n0,1,0\n");
    EXPECT_FALSE(replaceFileSet(dir.str(), {{"haupt.png", bytesOf("new main")}, produced(true)}, &error));
    EXPECT_EQ(contentOf(dir / "haupt.png"), "main");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"haupt.png", "protokoll.csv"}));
}

TEST(SafeFile, NumberedSetFailingPartWayLeavesNoFileOfIt) {
    ScratchDir dir;
    writeText(dir / "weissenberg-001-haupt.png", "earlier");
    const std::vector<FileToSave> files = {{"-haupt.png", bytesOf("main")}, {"-protokoll.csv", bytesOf(std::string(5000, 'x'))}};
    const std::string dirPath = dir.str();
    EXPECT_EXIT(writeSetBeyondFileSizeLimit([&] { return saveNumberedSet(dirPath, "weissenberg-", files).failure; }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.names(), std::set<std::string>{"weissenberg-001-haupt.png"});
    EXPECT_EQ(contentOf(dir / "weissenberg-001-haupt.png"), "earlier");
}

TEST(SafeFile, ReasonsInGermanWithTheSystemsWordsAndInEnglishTheSystemsAlone) {
    const struct {
        int errorNumber;
        const char* german;  // empty: no wording of ours, the system's text alone
    } cases[] = {
        {ENOSPC, "kein Platz mehr auf dem Datentraeger"},
        {EACCES, "keine Berechtigung"},
        {EROFS, "das Dateisystem ist nur lesbar"},
        {ENOENT, "die Datei oder das Verzeichnis gibt es nicht"},
        {EDQUOT, "das Speicherkontingent ist erschoepft"},
        {EFBIG, "die Datei waere zu gross"},
        {ECHILD, ""},
    };
    for (const auto& c : cases) {
        const std::string system = std::strerror(c.errorNumber);
        const std::string expected = *c.german ? std::string(c.german) + " (" + system + ")" : system;
        EXPECT_EQ(fileErrorText(c.errorNumber, Language::german), expected);
        EXPECT_EQ(fileErrorText(c.errorNumber, Language::english), system);
    }
}

TEST(SafeFile, FailureSentencesInEachLanguage) {
    const std::string full = std::strerror(ENOSPC);
    using Kind = FileFailure::Kind;
    struct Case {
        Kind kind;
        const char* path;
        Language language;
        std::string expected;
    };
    const Case cases[] = {
        {Kind::cannotWrite, "a/x.png", Language::german,
         "Die Datei \u201ea/x.png\u201c kann nicht geschrieben werden: kein Platz mehr auf dem Datentraeger (" + full + ")"},
        {Kind::cannotWrite, "a/x.png", Language::english, "The file \u201ca/x.png\u201d cannot be written: " + full},
        {Kind::exists, "x.png", Language::german,
         "Die Datei \u201ex.png\u201c gibt es schon; sie wird nicht \u00fcberschrieben."},
        {Kind::exists, "x.png", Language::english, "The file \u201cx.png\u201d exists already; it is not overwritten."},
        {Kind::noFreeNumber, "weissenberg-1000", Language::german,
         "Keine freie Nummer f\u00fcr \u201eweissenberg-1000\u2026\u201c gefunden."},
        {Kind::noFreeNumber, "weissenberg-1000", Language::english,
         "No free number found for \u201cweissenberg-1000\u2026\u201d."},
        {Kind::none, "", Language::english, ""},
    };
    for (const Case& c : cases) {
        FileFailure failure;
        failure.kind = c.kind;
        failure.path = c.path;
        failure.errorNumber = c.kind == Kind::cannotWrite ? ENOSPC : 0;
        EXPECT_EQ(fileFailureText(failure, c.language), c.expected);
    }
}
