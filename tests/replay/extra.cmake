# replay_tests: the script parser, the runner against a small stand-in
# program, the state fields and the command line, all in-process.
target_link_libraries(replay_tests PRIVATE iq_replay)
