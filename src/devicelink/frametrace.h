#pragma once

// For support: prints every frame sent to and every reply read from a unit in
// hex to stderr, e.g. "nerio: -> 03 52 34 00 89", and each control request
// that the backend sends on opening and closing a unit with how the unit took
// it, e.g. "nerio: open 40 00 ffff stalled".
enum class FrameTraceTimes { Off, On };
void enableFrameTrace(FrameTraceTimes times = FrameTraceTimes::Off);
void disableFrameTrace();

// The support switch of the real tool: NERIO_TRACE=1 (any value but 0)
// turns the trace on, NERIO_TRACE=times adds the milliseconds since start to
// each line. Returns whether it turned the trace on.
bool enableFrameTraceFromEnvironment();
