#pragma once

#include "engine/ArticleEngine.h"

#include "tests/support/MemoryOptions.h"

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
};
