# host_tests: what the window and web hosts share (presenter, damage tracker,
# geometry, scaling, the pointer image) and the window host's key translation
# and input (needs SDL2).
get_target_property(host_test_sources host_tests SOURCES)
if(TARGET iq_sdl)
  target_link_libraries(host_tests PRIVATE iq_sdl)
else()
  list(FILTER host_test_sources EXCLUDE REGEX "sdl_[a-z_]*_test\\.cpp$")
endif()
# After the window host, which links both, so that neither comes twice.
target_link_libraries(host_tests PRIVATE iq_host_common iq_end_signals)
# The window binary itself, run in a scratch folder.
if(TARGET iqtest)
  iq_test_runs(host_tests iqtest)
else()
  list(FILTER host_test_sources EXCLUDE REGEX "window_binary_test\\.cpp$")
endif()
set_target_properties(host_tests PROPERTIES SOURCES "${host_test_sources}")

# The icons (desktop, web) regenerate to the committed bytes; the installed
# launcher starts the program in its data folder and signals end it cleanly.
if(TARGET mkicon)
  add_test(NAME DesktopIconRegenerates
    COMMAND sh -c "out=$(mktemp -d) && mkdir \"$out/desktop\" \"$out/web\" && \"$1\" \"$2\" \"$out\" && cmp \"$out/desktop/iqtest.png\" \"$3/desktop/iqtest.png\" && cmp \"$out/web/icon-192.png\" \"$3/web/icon-192.png\" && cmp \"$out/web/icon-512.png\" \"$3/web/icon-512.png\"; s=$?; rm -rf \"$out\"; exit $s"
      check ${CMAKE_SOURCE_DIR}/tools/mkicon/make-icon $<TARGET_FILE:mkicon> ${CMAKE_SOURCE_DIR})
endif()
if(TARGET iqtest)
  add_test(NAME InstalledLauncherRunsInDataFolder
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/installed_launcher.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
endif()
