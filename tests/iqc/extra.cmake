# The renderer and contact sheet of iqc, in-process and through the tool.
# The contact sheet brings the question code (through the item generator).
target_link_libraries(iqc_tests PRIVATE iq_contact_sheet iq_toolsupport)
iq_test_runs(iqc_tests iqc)
