/*
 * Forwards the SI_ functions to the process-wide backend after checking their pointer arguments,
 * and hands frames to the trace observer. Most functions clear their outputs before anything can
 * fail, so a failed call leaves zero or an empty text. SI_Write shows a frame to the observer
 * before the backend gets it, while SI_Read shows only what a successful read delivered. Each call
 * copies the backend's shared_ptr, so a backend replaced meanwhile stays alive until that call
 * returns.
 */
#include "siusbbridge.h"

#include <cstdio>
#include <utility>

namespace {

std::shared_ptr<BridgeBackend> &installedBackend()
{
    // A function-local static, created on first use. installBridgeBackend swaps it and
    // bridgeBackend returns a copy.
    static std::shared_ptr<BridgeBackend> backend;
    return backend;
}

// Null means no observer; setFrameObserver and setControlRequestObserver replace these.
FrameObserver frameObserver = nullptr;
ControlRequestObserver controlRequestObserver = nullptr;

void observe(FrameDirection direction, const std::uint8_t *bytes, std::uint32_t count)
{
    if (frameObserver && bytes)
        frameObserver(direction, {bytes, count});
}

// Backends are handed only the options they know.
bool isProductStringOption(std::uint32_t option)
{
    // Casting first lets an unknown number, such as 2 or 3, fall through to false instead of
    // reaching a backend's switch.
    switch (ProductStringOption(option)) {
    case ProductStringOption::SerialNumber:
    case ProductStringOption::Description:
    case ProductStringOption::ProductId:
        return true;
    }
    return false;
}

} // namespace

std::shared_ptr<BridgeBackend> installBridgeBackend(std::shared_ptr<BridgeBackend> backend)
{
    // std::exchange returns the old backend, so the caller can put it back later.
    return std::exchange(installedBackend(), std::move(backend));
}

std::shared_ptr<BridgeBackend> bridgeBackend()
{
    return installedBackend();
}

FrameObserver setFrameObserver(FrameObserver observer)
{
    return std::exchange(frameObserver, observer);
}

ControlRequestObserver setControlRequestObserver(ControlRequestObserver observer)
{
    return std::exchange(controlRequestObserver, observer);
}

void reportControlRequest(const ControlRequestEvent &event)
{
    if (controlRequestObserver)
        controlRequestObserver(event);
}

std::string controlRequestText(const ControlRequestEvent &event)
{
    // The longest text, "ff ff ffff", needs 10 characters plus the terminator, so 16 bytes always
    // suffice; type 0x40, request 2, value 2 gives "40 02 0002".
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %04x", unsigned(event.requestType), unsigned(event.request),
                  unsigned(event.value));
    return text;
}

const char *controlOutcomeText(ControlOutcome outcome)
{
    switch (outcome) {
    case ControlOutcome::Ok:
        return "ok";
    case ControlOutcome::Stalled:
        return "stalled";
    case ControlOutcome::TimedOut:
        return "timed out";
    case ControlOutcome::Failed:
        // Failed, and any value outside the enum, both end in "failed".
        break;
    }
    return "failed";
}

SiStatus SI_GetNumDevices(std::uint32_t *numDevices)
{
    if (!numDevices)
        return kBridgeFailure;
    *numDevices = 0;
    const auto backend = bridgeBackend();
    if (!backend)
        return kBridgeFailure;
    const SiStatus status = backend->getNumDevices(*numDevices);
    // A backend that failed may have written a count, so it is reset to 0.
    if (status != kBridgeSuccess)
        *numDevices = 0;
    return status;
}

SiStatus SI_GetProductString(std::uint32_t device, char *buffer, std::uint32_t option)
{
    if (!buffer)
        return kBridgeFailure;
    // The buffer is terminated before any check, so the caller gets an empty text even when the
    // call fails early.
    buffer[0] = '\0';
    const auto backend = bridgeBackend();
    if (!backend)
        return kBridgeFailure;
    if (!isProductStringOption(option))
        return kBridgeFailure;
    // The fixed-extent span promises the backend kProductStringSize bytes, so callers must pass a
    // buffer at least that large.
    const std::span<char, kProductStringSize> span(buffer, kProductStringSize);
    const SiStatus status = backend->getProductString(device, span, ProductStringOption(option));
    // Whatever the backend did, the caller gets a terminated text.
    buffer[kProductStringSize - 1] = '\0';
    return status;
}

SiStatus SI_Open(std::uint32_t device, SiHandle *handle)
{
    if (!handle)
        return kBridgeFailure;
    const auto backend = bridgeBackend();
    if (!backend)
        return kBridgeFailure;
    const SiStatus status = backend->open(device, *handle);
    // Only a refused open writes kInvalidHandle; with a null pointer or no backend the caller's
    // value stays as it was.
    if (status != kBridgeSuccess)
        *handle = kInvalidHandle;
    return status;
}

SiStatus SI_Close(SiHandle handle)
{
    const auto backend = bridgeBackend();
    // kInvalidHandle is turned away here, so backends never receive it.
    if (!backend || handle == kInvalidHandle)
        return kBridgeFailure;
    return backend->close(handle);
}

SiStatus SI_Write(SiHandle handle, const std::uint8_t *frame, std::uint32_t length, std::uint32_t *written)
{
    if (!frame || !written)
        return kBridgeFailure;
    *written = 0;
    const auto backend = bridgeBackend();
    if (!backend || handle == kInvalidHandle)
        return kBridgeFailure;
    // The frame is traced before the write, so it shows even when the backend then fails.
    observe(FrameDirection::Sent, frame, length);
    return backend->write(handle, {frame, length}, *written);
}

SiStatus SI_Read(SiHandle handle, std::uint8_t *buffer, std::uint32_t bytesToRead, std::uint32_t *bytesRead)
{
    if (!buffer || !bytesRead)
        return kBridgeFailure;
    *bytesRead = 0;
    const auto backend = bridgeBackend();
    if (!backend || handle == kInvalidHandle || bytesToRead == 0)
        return kBridgeFailure;
    const SiStatus status = backend->read(handle, {buffer, bytesToRead}, *bytesRead);
    // A count above the request is clamped, so neither the observer nor the caller reads past the
    // buffer.
    if (*bytesRead > bytesToRead)
        *bytesRead = bytesToRead;
    // Failed reads are not traced, even when they reported bytes.
    if (status == kBridgeSuccess)
        observe(FrameDirection::Received, buffer, *bytesRead);
    return status;
}

SiStatus SI_CheckRXQueue(SiHandle handle, std::uint32_t *queued, std::uint32_t *queueStatus)
{
    if (!queued || !queueStatus)
        return kBridgeFailure;
    *queued = 0;
    *queueStatus = 0;
    const auto backend = bridgeBackend();
    if (!backend || handle == kInvalidHandle)
        return kBridgeFailure;
    return backend->checkRxQueue(handle, *queued, *queueStatus);
}
