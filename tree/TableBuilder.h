#pragma once

#include "tree/IndexTables.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// Builds index tables off the UI thread on a worker it owns. It works only on
// the level snapshot handed to it, never on the store, and hands back a
// finished table together with the generation it was built from. Requests
// coalesce: a newer request makes a running pass start over with it, so any
// number of requests during a pass cost one further pass. The destructor
// stops and joins the worker; nothing is ever left running detached.
class TreeTableBuilder {
public:
    using Levels = std::shared_ptr<const std::vector<int32_t>>;

    TreeTableBuilder() = default;
    ~TreeTableBuilder() { Stop(); }
    TreeTableBuilder(const TreeTableBuilder&) = delete;
    TreeTableBuilder& operator=(const TreeTableBuilder&) = delete;

    // Asks for tables of this snapshot; starts the worker on first use.
    void Request(Levels levels, uint64_t generation);
    // The generation last asked for (0 before any request).
    uint64_t RequestedGeneration() const { return m_requested.load(std::memory_order_acquire); }
    // Cheap test whether a finished table waits to be taken.
    bool HasResult() const { return m_resultReady.load(std::memory_order_acquire); }
    // The finished table, if any; the caller checks its generation.
    std::unique_ptr<TreeIndexTables> TakeResult();
    // Blocks until no request waits and no pass runs.
    void WaitUntilIdle();
    // Ends the worker (a running pass is abandoned) and joins it. Requests
    // after Stop start a new worker.
    void Stop();

private:
    void Run(std::stop_token stop);
    bool NextRequest(std::stop_token stop, Levels& levels, uint64_t& generation);
    void Publish(std::unique_ptr<TreeIndexTables> tables);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    Levels m_pendingLevels;
    bool m_busy = false;
    std::atomic<uint64_t> m_requested { 0 };
    std::unique_ptr<TreeIndexTables> m_result;
    std::atomic<bool> m_resultReady { false };
    // Last, so the worker is joined before anything it uses goes.
    std::jthread m_worker;
};
