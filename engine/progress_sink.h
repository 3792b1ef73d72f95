#pragma once

namespace romwire {

// Receives the whole percentages of a long engine pass, synchronously, from
// inside the pass. An implementation shows the value and must not call back
// into the session that reports it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Report(int percent) = 0;
};

} // namespace romwire
