# The data tests run the kernel data tools: pass their paths and build them
# first. A tool that was not built (mkdriver without FreeType) leaves its path
# undefined and its tests skip.
foreach(tool mkdriver mktrip)
  string(TOUPPER ${tool} tool_upper)
  if(TARGET ${tool})
    target_compile_definitions(data_tests PRIVATE IQTEST_${tool_upper}_PATH="$<TARGET_FILE:${tool}>")
    add_dependencies(data_tests ${tool})
  endif()
endforeach()
