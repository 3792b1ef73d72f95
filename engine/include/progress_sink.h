// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the engine's long passes report how far they are.

namespace romwire {

// Receives the whole percentages of a long engine pass, synchronously, from
// inside the pass. An implementation shows the value and must not call back
// into the session that reports it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Report(int percent) = 0;
};

// The sink of a caller that shows no progress.
class NoProgress final : public ProgressSink {
public:
    void Report(int) override {}
};

} // namespace romwire
