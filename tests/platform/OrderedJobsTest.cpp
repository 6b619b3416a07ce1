/*
 * Tests RunOrderedJobs, which runs a count of jobs, each through a begin, a work and a finish
 * callback whose false result stops the run. The first test checks that begins and finishes come
 * in index order, each work runs once between them, and at most the window (at least one) of works
 * run at once; the second checks that a refusing finish ends the run early.
 */
#include "platform/OrderedJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

TEST(OrderedJobs, BeginsAndFinishesEveryJobInOrderWithFewUnderWayAtATime)
{
    struct Case {
        size_t count;
        size_t window;
    };
    for (const Case c : { Case { 0, 4 }, Case { 1, 4 }, Case { 50, 1 }, Case { 50, 3 }, Case { 200, 6 } }) {
        // Where in the order of begins each job was begun.
        std::vector<size_t> begunAt(c.count, c.count);
        size_t begins = 0;
        std::vector<int> worked(c.count, 0);
        std::vector<size_t> finishedOrder;
        std::atomic<size_t> underWay { 0 };
        std::atomic<size_t> mostUnderWay { 0 };
        RunOrderedJobs(c.count, c.window,
            { [&](size_t i) { begunAt[i] = begins++; },
            [&](size_t i) {
                EXPECT_EQ(begunAt[i], i) << "a work is begun in order before it runs";
                const size_t now = ++underWay;
                size_t most = mostUnderWay.load();
                // Raises mostUnderWay to now unless a higher value is already stored; a failed
                // compare_exchange_weak reloads most, so the loop retries until the stored value
                // is at least now.
                while (now > most && !mostUnderWay.compare_exchange_weak(most, now)) { }
                // Works that end out of order.
                std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 13 * 50));
                ++worked[i];
                --underWay;
            },
            [&](size_t i) {
                EXPECT_EQ(worked[i], 1) << "a work is done before it is finished";
                finishedOrder.push_back(i);
                return true;
            } });
        std::vector<size_t> expected(c.count);
        for (size_t i = 0; i < c.count; ++i)
            expected[i] = i;
        EXPECT_EQ(finishedOrder, expected) << c.count << " jobs";
        EXPECT_EQ(begins, c.count) << c.count << " jobs";
        EXPECT_LE(mostUnderWay.load(), std::max<size_t>(c.window, 1)) << c.count << " jobs";
        for (int times : worked)
            EXPECT_EQ(times, 1);
    }
}

TEST(OrderedJobs, AFinishThatRefusesEndsTheJobs)
{
    for (const size_t window : { size_t { 1 }, size_t { 6 } }) {
        std::atomic<size_t> begins { 0 };
        std::vector<size_t> finished;
        RunOrderedJobs(100000, window,
            { [&](size_t) { ++begins; }, [](size_t) { },
                [&](size_t i) {
                    finished.push_back(i);
                    return i < 4;
                } });
        EXPECT_EQ(finished, (std::vector<size_t> { 0, 1, 2, 3, 4 })) << "window " << window;
        // For window 6 the bound is 11: the five finished jobs plus up to six begun ahead of them.
        EXPECT_LE(begins.load(), 5 + window) << "only those under way when it refused";
    }
}
