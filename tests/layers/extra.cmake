# layers_tests: the folders of src/ in the order src/CMakeLists.txt links
# them, written when the build is generated.
get_property(layers GLOBAL PROPERTY iq_layers)
set(layer_table "")
foreach(layer ${layers})
  string(APPEND layer_table "    \"${layer}\",\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/layers/layers.inc CONTENT "${layer_table}")
target_include_directories(layers_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/layers)
