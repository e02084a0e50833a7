// The legs' runner: a leg that the chain names but no test defines fails
// instead of passing with nothing run.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no leg of that name\n");
        return 1;
    }
    return failed;
}
