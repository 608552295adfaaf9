// The program's peak resident memory for huge cells: the built program run as a user runs
// it (one headless export picture), measured by the operating system when it has ended.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "session/commands.h"

namespace {

struct MemoryCase {
    const char* cell;  // a = b = c, Angstrom; cubic, lambda 1.5418
};
const MemoryCase kCases[] = {{"100"}, {"500"}};

constexpr long kLimitKiB = 1024L * 1024L;  // 1 GB

struct Ended {
    long peakKiB = -1;  // ru_maxrss of the ended program
    int status = -1;    // exit code; 128 + signal when a signal ended it
};

// Runs the program with the arguments, its output thrown away, and waits for it.
Ended runProgram(const std::vector<std::string>& args) {
    Ended ended;
    const pid_t pid = fork();
    if (pid < 0) return ended;
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(WEISSENBERG_EXE));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(WEISSENBERG_EXE, argv.data());
        _exit(127);
    }
    int st = 0;
    struct rusage usage {};
    if (wait4(pid, &st, 0, &usage) != pid) return ended;
    ended.peakKiB = usage.ru_maxrss;
    ended.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return ended;
}

}  // namespace

void printMemorySummary() {
    std::printf("\nPeak resident memory of the program, headless export of one picture "
                "(weissenberg --export DIR --turn 0 a a a 90 90 90 1.5418)\n");
    std::printf("  %-14s %12s %12s %8s\n", "cubic cell", "on sphere", "peak", "status");
    const std::string dir = (std::filesystem::temp_directory_path() / ("weissenberg-bench-" + std::to_string(getpid())))
                                .string();
    long largest = -1;
    bool known = true;
    for (const MemoryCase& c : kCases) {
        const double a = std::stod(c.cell);
        Session s = newSession(makeCrystal(a, a, a, 90, 90, 90, 1), 1.5418);
        scanAndLog(s);
        const Ended ended = runProgram({"--export", dir, "--turn", "0", c.cell, c.cell, c.cell, "90", "90", "90", "1.5418"});
        char peak[32] = "-";
        if (ended.peakKiB > 0) std::snprintf(peak, sizeof peak, "%ld MB", ended.peakKiB / 1024);
        std::printf("  %-14s %12zu %12s %8d\n", (std::string(c.cell) + " A").c_str(), s.lastScan.hits.size(), peak,
                    ended.status);
        if (ended.peakKiB <= 0 || ended.status != 0) known = false;
        else if (ended.peakKiB > largest) largest = ended.peakKiB;
    }
    std::filesystem::remove_all(dir);
    char measured[64];
    std::snprintf(measured, sizeof measured, "largest %ld MB", largest / 1024);
    noteTarget("peak resident memory of the 100 A and 500 A cells' export <= 1 GB, exit status 0", measured, known,
               largest <= kLimitKiB);
}
