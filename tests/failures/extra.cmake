# failures_tests run the real program through iqtest-replay in a scratch
# directory; they need its path and build it first.
target_sources(failures_tests PRIVATE ${dir}/replay_run.cpp)
target_compile_definitions(failures_tests PRIVATE IQTEST_REPLAY_PATH="$<TARGET_FILE:iqtest-replay>")
add_dependencies(failures_tests iqtest-replay)
