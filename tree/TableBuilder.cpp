/*
 * Passes level snapshots from the UI thread to one worker and finished tables back through members
 * guarded by m_mutex, with two atomics for lock-free polling. Request overwrites the pending
 * snapshot and bumps m_requested, which the worker's abandon test watches, so a running pass stops
 * when it changes.
 */
#include "tree/TableBuilder.h"

void TreeTableBuilder::Request(Levels levels, uint64_t generation)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingLevels = std::move(levels);
        // Set under the lock with the snapshot, so NextRequest always reads the generation
        // belonging to the levels it takes.
        m_requested.store(generation, std::memory_order_release);
    }
    if (!m_worker.joinable())
        m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    m_wake.notify_one();
}

std::unique_ptr<TreeIndexTables> TreeTableBuilder::TakeResult()
{
    std::lock_guard lock(m_mutex);
    m_resultReady.store(false, std::memory_order_release);
    return std::move(m_result);
}

void TreeTableBuilder::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_busy && !m_pendingLevels; });
}

void TreeTableBuilder::Stop()
{
    if (!m_worker.joinable())
        return;
    m_worker.request_stop();
    m_wake.notify_all();
    m_worker.join();
    m_worker = std::jthread();
    std::lock_guard lock(m_mutex);
    m_pendingLevels.reset();
    // Reset after the join so WaitUntilIdle waiters wake even when the worker stopped mid-pass.
    m_busy = false;
    m_idle.notify_all();
}

void TreeTableBuilder::Run(std::stop_token stop)
{
    Levels levels;
    uint64_t generation = 0;
    while (NextRequest(stop, levels, generation)) {
        auto tables = std::make_unique<TreeIndexTables>();
        tables->generation = generation;
        // A newer request or a stop makes this pass worthless.
        auto abandon = [&] { return stop.stop_requested() || m_requested.load(std::memory_order_acquire) != generation; };
        bool built = tables->Build(*levels, abandon);
        levels.reset();
        // A failed or abandoned pass publishes nothing, so an earlier unread result may still be
        // waiting.
        Publish(built ? std::move(tables) : nullptr);
    }
}

bool TreeTableBuilder::NextRequest(std::stop_token stop, Levels& levels, uint64_t& generation)
{
    std::unique_lock lock(m_mutex);
    m_busy = false;
    // Idle waiters wake only when nothing is queued; otherwise the next pass starts at once.
    if (!m_pendingLevels)
        m_idle.notify_all();
    m_wake.wait(lock, stop, [this] { return m_pendingLevels != nullptr; });
    if (stop.stop_requested())
        return false;
    levels = std::move(m_pendingLevels);
    generation = m_requested.load(std::memory_order_acquire);
    m_busy = true;
    return true;
}

void TreeTableBuilder::Publish(std::unique_ptr<TreeIndexTables> tables)
{
    if (!tables)
        return;
    std::lock_guard lock(m_mutex);
    m_result = std::move(tables);
    m_resultReady.store(true, std::memory_order_release);
}
