/*
 * Turns the bridge's two observer hooks into a trace on stderr: enabling installs printFrame and
 * printControlRequest as the frame and control-request observers, and disabling clears both. Every
 * line starts with "nerio: " and, when times are on, the milliseconds since the trace was last
 * enabled.
 */
#include "frametrace.h"

#include "siusbbridge.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Set only by enableFrameTrace and read by every printLine.
bool withTimes = false;

QElapsedTimer &sinceEnabled()
{
    static QElapsedTimer timer;
    return timer;
}

void printLine(const QByteArray &text)
{
    QByteArray line = "nerio: ";
    // The timer's nanoseconds become milliseconds with three decimals, right-justified to ten
    // characters, so 1.5 ms after enabling gives "     1.500 ms ".
    if (withTimes)
        line += QByteArray::number(double(sinceEnabled().nsecsElapsed()) / 1e6, 'f', 3).rightJustified(10) + " ms ";
    std::fprintf(stderr, "%s\n", (line + text).constData());
}

void printFrame(FrameDirection direction, std::span<const std::uint8_t> bytes)
{
    QByteArray text = direction == FrameDirection::Sent ? "->" : "<-";
    // Each byte becomes two lower-case hex digits, so 3 prints as " 03" and 137 as " 89".
    for (const std::uint8_t byte : bytes)
        text += ' ' + QByteArray::number(byte, 16).rightJustified(2, '0');
    printLine(text);
}

// "open 40 02 0002 ok": the stage, request type, request, value and outcome.
void printControlRequest(const ControlRequestEvent &event)
{
    printLine((event.stage == LinkStage::Open ? "open " : "close ") + QByteArray(controlRequestText(event).c_str())
              + ' ' + controlOutcomeText(event.outcome));
}

} // namespace

void enableFrameTrace(FrameTraceTimes times)
{
    withTimes = times == FrameTraceTimes::On;
    // Restarting here makes the times count from the latest enable, also on a second call.
    sinceEnabled().start();
    setFrameObserver(printFrame);
    setControlRequestObserver(printControlRequest);
}

void disableFrameTrace()
{
    setFrameObserver(nullptr);
    setControlRequestObserver(nullptr);
}

bool enableFrameTraceFromEnvironment()
{
    const QByteArray setting = qgetenv("NERIO_TRACE");
    if (setting.isEmpty() || setting == "0")
        return false;
    enableFrameTrace(setting == "times" ? FrameTraceTimes::On : FrameTraceTimes::Off);
    return true;
}
