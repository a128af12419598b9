/*
 * Prepares the process the benchmarks run in. ensureUnderUmockdev starts this program again
 * through umockdev-wrapper, with its own path and the same arguments, unless emulated units are
 * already active. keepOnOneCore pins the process to the core it is on now.
 */
#include "benchenvironment.h"

#include "usb/emulatedunits.h"

#include <QByteArray>

#include <sched.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

void ensureUnderUmockdev(char **argv)
{
    if (EmulatedUnits().active())
        return;
    // The preload has to come before the sanitizer runtime of an asan build.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const QByteArray options = QByteArray(asan ? asan : "") + ":verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", options.constData(), 1);
    std::array<char, 4096> self{};
    // One byte is held back so that the zeroed array still ends the path with a null, which
    // readlink does not write.
    if (readlink("/proc/self/exe", self.data(), self.size() - 1) < 0) {
        std::perror("cannot find this program");
        std::exit(1);
    }
    std::vector<char *> arguments{const_cast<char *>("umockdev-wrapper"), self.data()};
    for (char **argument = argv + 1; *argument; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    std::perror("cannot start umockdev-wrapper");
    std::exit(1);
}

void keepOnOneCore()
{
    const int core = sched_getcpu();
    // When sched_getcpu fails it returns -1, and the affinity is left as it was.
    if (core < 0)
        return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(core, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
}
