#pragma once

// What the benchmarks need of the process they run in.

// The benchmarks drive emulated USB units, which need the umockdev preload.
// Returns when the process runs under umockdev-wrapper; otherwise starts this
// program again under it, with the same arguments, and does not return.
void ensureUnderUmockdev(char **argv);

// Keeps this process, and the threads it starts later, on the core it runs
// on. Every usbfs call to an emulated unit wakes umockdev's thread and waits
// for it; on two cores the time of that wake-up depends on where the
// scheduler put the two threads, and differs widely from run to run.
// On one core it is the same each time. Call it before any thread starts.
void keepOnOneCore();
