// Saving files without leaving half-written ones and without overwriting earlier saves:
// atomic writes through a temporary file beside the target, sets of files that replace
// their old set all at once or not at all, and numbered save sets (weissenberg-003-haupt.png,
// weissenberg-003-log.csv, ...) whose names are taken with hard links, so two programs
// saving into one directory at once never share a number. A set is written whole or not at
// all: every file goes to a temporary first, and only when all were written do they take
// their names. Pure POSIX file calls: no GL header. Error texts are German, for the console.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace weissenberg {

// What went wrong when files were saved; the sentence is the session's (fileFailureText).
struct FileFailure {
    enum class Kind {
        none,          // nothing failed
        cannotWrite,   // path could not be written, for errorNumber
        exists,        // a file named path exists already and is kept
        noFreeNumber,  // no number of a set was free: path is the set's name up to its number
    };
    Kind kind = Kind::none;
    std::string path;
    int errorNumber = 0;  // errno, for cannotWrite

    bool happened() const { return kind != Kind::none; }
};

// Writes size bytes to path, replacing any file there: the bytes go to a temporary file in
// the same directory, are flushed to disk, and the file is renamed onto path. Afterwards path
// holds either its old content or all of the new; on failure no temporary file is left and
// *failure names the path and the reason (kind none after success).
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, FileFailure* failure);

enum class NewFileResult { written, exists, failed };

// As writeFileAtomically, but never replaces anything: the finished temporary file is
// hard-linked to path, which fails with `exists` when any file, made by anyone, has that
// name already (also between our check and our write). *failure is set unless written.
NewFileResult writeNewFile(const std::string& path, const void* data, std::size_t size, FileFailure* failure);

// Path of one file of a numbered save set: prefix, the number with at least three digits,
// suffix, in dir ("" = the working directory).
// numberedName("out", "weissenberg-", 3, "-haupt.png") == "out/weissenberg-003-haupt.png".
std::string numberedName(const std::string& dir, const std::string& prefix, int number, const std::string& suffix);

// The first number from `first` on for which no name of the set exists in dir.
int nextFreeNumber(const std::string& dir, const std::string& prefix, const std::vector<std::string>& suffixes,
                   int first = 1);

// Takes the next piece of a file's content; false when it could not be written (errno set).
using ByteSink = std::function<bool(const void* data, std::size_t size)>;

struct FileToSave {  // a file of a set: its name's end and its content
    std::string suffix;               // e.g. "-haupt.png"
    std::vector<unsigned char> bytes;  // the whole content, unless `produce` is set
    // Content written piece by piece into the sink (a large log need not be held whole in
    // memory besides the file); false when a piece could not be written.
    std::function<bool(const ByteSink& sink)> produce;

    FileToSave() = default;
    FileToSave(std::string name, std::vector<unsigned char> content) : suffix(std::move(name)), bytes(std::move(content)) {}
};

struct SavedSet {
    int number = 0;                  // the set's number, 0 when nothing was written
    std::vector<std::string> paths;  // the files written, each complete, in the order given
    FileFailure failure;             // kind none when every file was written
};

// Writes the files as one set under the first free number: all of them to temporaries,
// then each takes its name as writeNewFile does. When another program takes one of the
// names meanwhile, the names this call took under that number are given up and the next
// free number is tried. When anything fails, no file of the set is left (`number` 0,
// `paths` empty) and `failure` says what failed.
SavedSet saveNumberedSet(const std::string& dir, const std::string& prefix, const std::vector<FileToSave>& files);

// Writes the files as dir/suffix each, replacing the files of those names all at once or
// not at all: every file goes to a temporary beside its name and is flushed, and only when
// all were written are they renamed onto their names. On failure the temporaries are
// removed, every old file is left as it was, and *failure names the file and the reason.
// (A crash during the renames themselves, a moment, can leave the set part old, part new.)
bool replaceFileSet(const std::string& dir, const std::vector<FileToSave>& files, FileFailure* failure);

}  // namespace weissenberg
