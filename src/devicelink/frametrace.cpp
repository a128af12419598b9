#include "frametrace.h"

#include "siusbbridge.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>

namespace {

bool withTimes = false;

QElapsedTimer &sinceEnabled()
{
    static QElapsedTimer timer;
    return timer;
}

QByteArray hex(unsigned value, int digits)
{
    return QByteArray::number(value, 16).rightJustified(digits, '0');
}

void printLine(const QByteArray &text)
{
    QByteArray line = "nerio: ";
    if (withTimes)
        line += QByteArray::number(double(sinceEnabled().nsecsElapsed()) / 1e6, 'f', 3).rightJustified(10) + " ms ";
    std::fprintf(stderr, "%s\n", (line + text).constData());
}

void printFrame(FrameDirection direction, std::span<const std::uint8_t> bytes)
{
    QByteArray text = direction == FrameDirection::Sent ? "->" : "<-";
    for (const std::uint8_t byte : bytes)
        text += ' ' + hex(byte, 2);
    printLine(text);
}

QByteArray outcomeText(ControlOutcome outcome)
{
    switch (outcome) {
    case ControlOutcome::Ok:
        return "ok";
    case ControlOutcome::Stalled:
        return "stalled";
    case ControlOutcome::TimedOut:
        return "timed out";
    case ControlOutcome::Failed:
        break;
    }
    return "failed";
}

// "open 40 02 0002 ok": the stage, request type, request, value and outcome.
void printControlRequest(const ControlRequestEvent &event)
{
    printLine((event.stage == LinkStage::Open ? "open " : "close ") + hex(event.requestType, 2) + ' '
              + hex(event.request, 2) + ' ' + hex(event.value, 4) + ' ' + outcomeText(event.outcome));
}

} // namespace

void enableFrameTrace(FrameTraceTimes times)
{
    withTimes = times == FrameTraceTimes::On;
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
