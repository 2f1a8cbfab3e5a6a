# The tests of the sixty items build and render them with the generator's own
# libraries.
target_link_libraries(items_tests PRIVATE iq_mkquestions_render)
# mkquestions write is run as a program too.
iq_test_runs(items_tests mkquestions)
