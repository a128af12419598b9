#pragma once

// How every step of nerio-cli reports a failure. A step takes a CliFailure by
// reference, as the tool's other layers take an Errortype, and records the
// first failure there; a step that gives a value returns it as a
// std::optional (or an empty pointer), empty after a failure. The failure
// also tells which exit status it ends the command with.

#include "common/errortype.h"

#include <QString>

class CliFailure
{
public:
    // What the layers below record their failures in: a unit's or a file's
    // failure, exit status 1.
    Errortype record;

    bool failed() const { return record.status; }
    const QString &message() const { return record.message; }
    // True when the command line asked for what cannot be done, found before
    // anything was written: bad usage or a value out of range, exit status 2.
    bool refused() const { return m_refused; }

    // A unit's or a file's failure, unless one is recorded.
    void fail(const QString &message) { record.fail(message); }
    // A refusal, unless a failure is recorded.
    void refuse(const QString &message)
    {
        m_refused = m_refused || !record.status;
        record.fail(message);
    }
    // Puts where the failure happened before its message: "pack7.bpack: ...".
    void locate(const QString &where)
    {
        if (record.status)
            record.message = where + QStringLiteral(": ") + record.message;
    }

private:
    bool m_refused = false;
};
