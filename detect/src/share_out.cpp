// The thread helper's count of the cores it may use.

#include "share_out.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace romwire::search {

int UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
#endif
    return int(std::thread::hardware_concurrency());
}

} // namespace romwire::search
