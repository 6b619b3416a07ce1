#pragma once

#include <cstddef>
#include <functional>

// Runs `begin`(i) and then `work`(i) for i = 0 .. count-1 on a few threads of
// its own, and `finish`(i) on the calling thread in order of i, each as soon
// as its work is done and every earlier one finished. The begins run one at
// a time in order of i, so that each may take on where the one before ended.
// At most `window` works run or wait to be finished at a time, so that what a
// work holds until it is finished stays bounded. Works must not touch what
// `finish` touches. A finish that returns false ends the jobs: none after it
// is begun or finished, and those under way are only let run to their end.
struct OrderedJobs {
    std::function<void(size_t)> begin;
    std::function<void(size_t)> work;
    std::function<bool(size_t)> finish;
};
void RunOrderedJobs(size_t count, size_t window, const OrderedJobs& jobs);
