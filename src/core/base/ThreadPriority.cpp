#include "ThreadPriority.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

void ThreadPriority::lowerForBackground() {
#ifdef __linux__
    // Linux keeps a nice value per thread: PRIO_PROCESS with a thread id sets that thread's only.
    // Raising it needs no right; a failure leaves the thread as it was, which is harmless.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}
