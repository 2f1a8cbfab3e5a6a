# tools_tests: the tools' shared code, in-process: PNG files and screenshots
# (tools/common) and window photographs (tools/shotcompare).
target_link_libraries(tools_tests PRIVATE iq_shotcompare iq_toolsupport)
