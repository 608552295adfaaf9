// Atomic writes, replaced sets and numbered save sets over POSIX open/write/fsync/rename/link.
#include "model/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace weissenberg {

namespace {

FileFailure cannotWrite(const std::string& path, int errorNumber) {
    return {FileFailure::Kind::cannotWrite, path, errorNumber};
}

FileFailure alreadyThere(const std::string& path) { return {FileFailure::Kind::exists, path, 0}; }

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all bytes, resuming after short writes and signals; false with errno set on failure.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // no progress and no reason given: call it a full disk
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a directory's entries to disk after a rename or link; best effort, as some file
// systems cannot open or sync a directory.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A hidden name beside path for a file of ours on the way: ".name.PID.N.ending".
std::string hiddenNameBeside(const std::string& path, int attempt, const char* ending) {
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return directoryOf(path) + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) +
           ending;
}

// Writes content (given the open file) to a fresh hidden temporary file beside path,
// flushed and closed. Returns its path, or "" with errno set (and nothing left behind).
std::string writeTemporaryWith(const std::string& path, const std::function<bool(int fd)>& content) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = hiddenNameBeside(path, attempt, ".tmp");
        // 0666 less the umask: the final file gets the permissions any new file would.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // left by a crashed run of the same process id
            return "";
        }
        const bool ok = content(fd) && ::fsync(fd) == 0;
        const int writeErrno = errno;
        const bool closed = ::close(fd) == 0;  // NFS may report a failed write only here
        if (ok && closed) return temp;
        const int reason = ok ? errno : writeErrno;
        ::unlink(temp.c_str());
        errno = reason;
        return "";
    }
    errno = EEXIST;
    return "";
}

std::string writeTemporaryBeside(const std::string& path, const void* data, std::size_t size) {
    return writeTemporaryWith(path, [&](int fd) { return writeAll(fd, data, size); });
}

// A file of a set: its bytes, or the pieces its producer writes.
std::string writeTemporaryBeside(const std::string& path, const FileToSave& file) {
    if (!file.produce) return writeTemporaryBeside(path, file.bytes.data(), file.bytes.size());
    return writeTemporaryWith(path, [&](int fd) {
        return file.produce([fd](const void* data, std::size_t size) { return writeAll(fd, data, size); });
    });
}

bool existsEntry(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// How a finished temporary took its final name.
enum class Claim { linked, moved };

// Gives the finished temporary file the name path unless any file has that name: a hard link
// (the temporary stays and is the caller's to remove). On a file system without hard links
// (a FAT stick) the name is claimed with an exclusive create and the temporary renamed onto
// the empty claim (the temporary is gone). `exists` when the name is taken; `failed` with
// *reason set otherwise.
NewFileResult claimName(const std::string& temp, const std::string& path, Claim* how, int* reason) {
    *how = Claim::linked;
    if (::link(temp.c_str(), path.c_str()) == 0) return NewFileResult::written;
    *reason = errno;
    if (*reason == EEXIST) return NewFileResult::exists;
    if (*reason != EPERM && *reason != EOPNOTSUPP && *reason != ENOSYS) return NewFileResult::failed;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = errno;
        return *reason == EEXIST ? NewFileResult::exists : NewFileResult::failed;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        *reason = errno;
        ::unlink(path.c_str());
        return NewFileResult::failed;
    }
    *how = Claim::moved;
    return NewFileResult::written;
}

// Gives a claimed name up again: the content goes back to its temporary (so it can claim
// another name) or, linked, the name is simply removed.
void releaseName(const std::string& temp, const std::string& path, Claim how) {
    if (how == Claim::moved && ::rename(path.c_str(), temp.c_str()) == 0) return;
    ::unlink(path.c_str());
}

void removeAll(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (!path.empty()) ::unlink(path.c_str());
}

std::string pathIn(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, FileFailure* failure) {
    const std::string temp = writeTemporaryBeside(path, data, size);
    if (temp.empty()) {
        *failure = cannotWrite(path, errno);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temp.c_str());
        *failure = cannotWrite(path, reason);
        return false;
    }
    syncDirectory(directoryOf(path));
    *failure = FileFailure();
    return true;
}

NewFileResult writeNewFile(const std::string& path, const void* data, std::size_t size, FileFailure* failure) {
    if (existsEntry(path)) {  // spares the write; the link below is what decides
        *failure = alreadyThere(path);
        return NewFileResult::exists;
    }
    const std::string temp = writeTemporaryBeside(path, data, size);
    if (temp.empty()) {
        *failure = cannotWrite(path, errno);
        return NewFileResult::failed;
    }
    Claim how;
    int reason = 0;
    const NewFileResult result = claimName(temp, path, &how, &reason);
    ::unlink(temp.c_str());  // after a link the final name keeps the content; after a rename it is gone
    switch (result) {
        case NewFileResult::written:
            syncDirectory(directoryOf(path));
            *failure = FileFailure();
            break;
        case NewFileResult::exists:
            *failure = alreadyThere(path);
            break;
        case NewFileResult::failed:
            *failure = cannotWrite(path, reason);
            break;
    }
    return result;
}

std::string numberedName(const std::string& dir, const std::string& prefix, int number, const std::string& suffix) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return pathIn(dir, prefix + digits + suffix);
}

int nextFreeNumber(const std::string& dir, const std::string& prefix, const std::vector<std::string>& suffixes,
                   int first) {
    for (int number = first;; ++number) {
        bool free = true;
        for (const std::string& suffix : suffixes)
            if (existsEntry(numberedName(dir, prefix, number, suffix))) {
                free = false;
                break;
            }
        if (free) return number;
    }
}

SavedSet saveNumberedSet(const std::string& dir, const std::string& prefix, const std::vector<FileToSave>& files) {
    std::vector<std::string> suffixes;
    for (const FileToSave& file : files) suffixes.push_back(file.suffix);

    SavedSet saved;
    int number = nextFreeNumber(dir, prefix, suffixes);
    // Every file of the set is written before any takes its name.
    std::vector<std::string> temps;
    for (const FileToSave& file : files) {
        const std::string path = numberedName(dir, prefix, number, file.suffix);
        temps.push_back(writeTemporaryBeside(path, file));
        if (temps.back().empty()) {
            saved.failure = cannotWrite(path, errno);
            removeAll(temps);
            return saved;
        }
    }
    // Each lost race moves on by at least one number; the bound only guards against a file
    // system that reports every name as taken.
    for (int tries = 0; tries < 1000; ++tries) {
        std::vector<Claim> claims;
        NewFileResult result = NewFileResult::written;
        int reason = 0;
        for (size_t i = 0; i < files.size() && result == NewFileResult::written; ++i) {
            const std::string path = numberedName(dir, prefix, number, files[i].suffix);
            Claim how;
            result = claimName(temps[i], path, &how, &reason);
            if (result != NewFileResult::written) {
                if (result == NewFileResult::failed) saved.failure = cannotWrite(path, reason);
                break;
            }
            claims.push_back(how);
            saved.paths.push_back(path);
        }
        if (result == NewFileResult::written) {
            removeAll(temps);  // the linked names keep the content
            syncDirectory(dir.empty() ? "." : dir);
            saved.number = number;
            return saved;
        }
        for (size_t i = 0; i < claims.size(); ++i) releaseName(temps[i], saved.paths[i], claims[i]);
        saved.paths.clear();
        if (result == NewFileResult::failed) {
            removeAll(temps);
            return saved;
        }
        number = nextFreeNumber(dir, prefix, suffixes, number + 1);  // another program took this number
    }
    removeAll(temps);
    saved.failure = {FileFailure::Kind::noFreeNumber, numberedName(dir, prefix, number, ""), 0};
    return saved;
}

bool replaceFileSet(const std::string& dir, const std::vector<FileToSave>& files, FileFailure* failure) {
    std::vector<std::string> paths, temps, keptOld;
    std::vector<bool> existed;
    for (const FileToSave& file : files) paths.push_back(pathIn(dir, file.suffix));
    const auto giveUp = [&](const std::string& path, int reason) {
        removeAll(temps);
        removeAll(keptOld);
        *failure = cannotWrite(path, reason);
        return false;
    };
    for (size_t i = 0; i < files.size(); ++i) {
        temps.push_back(writeTemporaryBeside(paths[i], files[i]));
        if (temps.back().empty()) return giveUp(paths[i], errno);
    }
    // All written. Before any rename, a second name for each old file (a hard link, which
    // costs no space), so that a rename failing part way can put the old set back.
    for (size_t i = 0; i < files.size(); ++i) {
        struct stat info;
        keptOld.emplace_back();
        existed.push_back(::lstat(paths[i].c_str(), &info) == 0);
        if (!existed[i]) continue;
        if (S_ISDIR(info.st_mode)) return giveUp(paths[i], EISDIR);
        for (int attempt = 0; attempt < 100 && keptOld[i].empty(); ++attempt) {
            const std::string old = hiddenNameBeside(paths[i], attempt, ".old");
            if (::link(paths[i].c_str(), old.c_str()) == 0) keptOld[i] = old;
            else if (errno != EEXIST) break;  // no hard links here: this file cannot be put back
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(temps[i].c_str(), paths[i].c_str()) == 0) {
            temps[i].clear();
            continue;
        }
        const int reason = errno;
        for (size_t j = 0; j < i; ++j) {  // put back what was replaced, remove what was new
            if (!keptOld[j].empty()) {
                if (::rename(keptOld[j].c_str(), paths[j].c_str()) == 0) keptOld[j].clear();
            } else if (!existed[j]) {
                ::unlink(paths[j].c_str());
            }
        }
        return giveUp(paths[i], reason);
    }
    removeAll(keptOld);
    syncDirectory(dir.empty() ? "." : dir);
    *failure = FileFailure();
    return true;
}

}  // namespace weissenberg
