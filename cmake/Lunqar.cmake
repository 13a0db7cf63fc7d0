# lunqar_library(<target> <folder> DEPS <libs...>)
#
# One library per layer. Sources are picked up by glob so that a new file in a
# layer needs no edit here; the glob is re-checked at every build.
# A layer folder may hold a ui/ subfolder for its windows: that becomes a second
# target <target>_ui which links Qt Widgets; the layer itself never does.
function(lunqar_library target folder)
  cmake_parse_arguments(L "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
  file(GLOB ui_srcs CONFIGURE_DEPENDS ${folder}/ui/*.cpp ${folder}/ui/*.h ${folder}/ui/*.qrc)
  if(ui_srcs)
    add_library(${target}_ui STATIC ${ui_srcs})
    target_link_libraries(${target}_ui PUBLIC ${target} Qt6::Widgets ${L_UI_DEPS})
  else()
    add_library(${target}_ui INTERFACE)
    target_link_libraries(${target}_ui INTERFACE ${target} Qt6::Widgets ${L_UI_DEPS})
  endif()
endfunction()

# lunqar_test(<name> <folder> LIBS <libs...>)
# One GoogleTest executable per test folder; every TEST is its own CTest case.
function(lunqar_test name folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE lunqar_testmain ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    LUNQAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUNQAR_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
