// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_bar_sink.h"

#include <QProgressBar>

namespace romwire {

void ProgressBarSink::Report(int percent)
{
    // setValue repaints synchronously once the bar is shown.
    bar_.setValue(percent);
}

} // namespace romwire
