# The renderer and contact sheet of iqc, in-process and through the tool.
target_link_libraries(iqc_tests PRIVATE iq_contact_sheet iq_question_code iq_toolsupport)
if(TARGET iqc)
  target_compile_definitions(iqc_tests PRIVATE IQTEST_IQC_PATH="$<TARGET_FILE:iqc>")
  add_dependencies(iqc_tests iqc)
endif()
