#pragma once

#include "engine/ArticleEngine.h"

#include "tests/support/MemoryOptions.h"

#include <vector>

namespace detail {
struct OptionsHolder {
    MemoryOptions options;
};
}

// The article engine with its option controls in memory, as a test drives it:
// set options, install a HeadlessHost, call the run methods, compare files.
class TestEngine : private detail::OptionsHolder, public ArticleEngine {
public:
    TestEngine() : ArticleEngine(detail::OptionsHolder::options) { }

    using detail::OptionsHolder::options;
    // The modes BindSettings was called with.
    std::vector<int32_t> settingsBindings;

protected:
    void BindSettings(int32_t mode) override { settingsBindings.push_back(mode); }
};
