# The content tests call the content libraries in-process and run the
# content tools and scripts; they get the tools' paths and build them first.
target_link_libraries(content_tests PRIVATE iq_question_code iq_norms iq_text_bitmap iq_toolsupport)
foreach(tool iqc obr mknorms introstrip)
  string(TOUPPER ${tool} tool_upper)
  if(TARGET ${tool})
    target_compile_definitions(content_tests PRIVATE IQTEST_${tool_upper}_PATH="$<TARGET_FILE:${tool}>")
    add_dependencies(content_tests ${tool})
  endif()
endforeach()
