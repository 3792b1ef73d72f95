// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress_sink.h"

class QProgressBar;

namespace romwire {

// Shows the engine's progress on the window's bar. The bar repaints at once
// on each value, since the engine runs without the event loop.
class ProgressBarSink : public ProgressSink {
public:
    explicit ProgressBarSink(QProgressBar& bar) : bar_(bar) {}
    void Report(int percent) override;

private:
    QProgressBar& bar_;
};

} // namespace romwire
