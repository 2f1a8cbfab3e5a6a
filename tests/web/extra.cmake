# web_tests: the web host's pacing and damage rectangles, which are plain C++
# and run natively.
target_sources(web_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/hosts/web_pacing.cpp
                                 ${CMAKE_SOURCE_DIR}/src/platform/hosts/web_damage.cpp)
