/*
 * Registers a QtApplicationEnvironment with gtest as a global environment when the program starts.
 */
#include "tests/support/QtApplicationEnvironment.h"

namespace {

testing::Environment* const g_qt = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}
