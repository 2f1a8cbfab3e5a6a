# replay_tests: the script parser, the runner against a small stand-in
# program, the state fields and the command line, all in-process.
target_link_libraries(replay_tests PRIVATE iq_replay)

# The README's screenshots are regenerated into a scratch folder and must be
# the committed bytes.
if(TARGET iqtest-replay)
add_test(NAME ReadmeScreenshotsRegenerate
  COMMAND sh -c "out=$(mktemp -d) && \"$1\" \"$2\" \"$out\" && cmp \"$out/title.png\" \"$3/title.png\" && cmp \"$out/intro.png\" \"$3/intro.png\"; s=$?; rm -rf \"$out\"; exit $s"
    check ${CMAKE_SOURCE_DIR}/tools/make-screenshots $<TARGET_FILE:iqtest-replay>
    ${CMAKE_SOURCE_DIR}/docs/screens)
endif()
