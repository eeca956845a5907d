#pragma once
// The fresh folder of the test that runs now, named after it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driver.h"

namespace e2e {

inline std::string testFolder() {
    return freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace e2e
