# Sourced: how many jobs the builds, the tests and the other parallel steps
# run at once: EQ_JOBS, or one per processor. CMake and ctest read it from
# their own variables.
export EQ_JOBS=${EQ_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$EQ_JOBS
export CTEST_PARALLEL_LEVEL=$EQ_JOBS
