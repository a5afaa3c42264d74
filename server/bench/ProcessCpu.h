#pragma once
// CPU time spent by processes, from /proc: what the load benchmark accounts per request.

#include <sys/types.h>

#include <vector>

namespace lb {

// User and system time of `pid` (all its threads) in seconds; 0 once it is gone.
double CpuSeconds(pid_t pid);
// `pid` and its children (nginx's master and its workers).
std::vector<pid_t> WithChildren(pid_t pid);
// This process' own user and system time.
double OwnCpuSeconds();

}  // namespace lb
