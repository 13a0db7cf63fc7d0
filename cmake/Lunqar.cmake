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
  # No time limit of its own: a test waits for conditions with deadlines and
  # fails by them; a loaded machine makes it slower, not wrong. The run's
  # --timeout (make test, make test-asan) only catches a test that hangs.
  # The same holds for the list CTest asks of each program before a run after
  # a build: a fifth of a second on an idle machine, seconds beside a parallel
  # build (CMake's 5 s ran out at a load of 55), so its limit too only
  # catches a program that hangs.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# _lunqar_erreicht(<start> <regex> <var>)
# Walks the link dependencies of start (targets, wrapped $<LINK_ONLY:x> too)
# and sets var to the path "start -> a -> b" of the first one whose name
# matches regex, or to "" when none does.
function(_lunqar_erreicht start regex var)
  set(seen "")
  set(todo "${start}")
  set(weg_${start} "${start}")
  while(todo)
    list(POP_FRONT todo cur)
    if(cur IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${cur})
    if(NOT cur STREQUAL start AND cur MATCHES "${regex}")
      set(${var} "${weg_${cur}}" PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${cur})
      continue()
    endif()
    get_target_property(typ ${cur} TYPE)
    set(libs "")
    get_target_property(il ${cur} INTERFACE_LINK_LIBRARIES)
    if(il)
      list(APPEND libs ${il})
    endif()
    if(NOT typ STREQUAL "INTERFACE_LIBRARY")
      get_target_property(ll ${cur} LINK_LIBRARIES)
      if(ll)
        list(APPEND libs ${ll})
      endif()
    endif()
    foreach(l ${libs})
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" l "${l}")
      if(l MATCHES "^\\$<" OR l STREQUAL "")
        continue()
      endif()
      if(NOT l IN_LIST seen)
        list(APPEND todo ${l})
        if(NOT DEFINED weg_${l})
          set(weg_${l} "${weg_${cur}} -> ${l}")
        endif()
      endif()
    endforeach()
  endwhile()
  set(${var} "" PARENT_SCOPE)
endfunction()

# Fails configuring when start reaches a target matching regex, naming the
# path and what to do instead.
function(_lunqar_nicht_erreichen start regex was abhilfe)
  _lunqar_erreicht(${start} "${regex}" weg)
  if(weg)
    message(FATAL_ERROR "${start} reaches ${was}: ${weg}.\n${abhilfe}")
  endif()
endfunction()

# lunqar_check_pure(<targets...>)
# The pure library of a layer (computation, file formats, protocol framing)
# must not reach Qt Widgets through any dependency: a window library or a Qt
# module that brings Widgets along (Qt6::PrintSupport does) belongs in the
# layer's ui/ target.
function(lunqar_check_pure)
  foreach(start ${ARGN})
    _lunqar_nicht_erreichen(${start} "^Qt6::(Widgets|WidgetsPrivate)$|_ui$" "Widgets or a window library though it is pure code"
      "Move the dependency to the layer's UI_DEPS and the code that needs it to ui/.")
  endforeach()
endfunction()

# lunqar_check_apart(<target> NOT <targets...>)
# What two windows share lives in the lowest layer both can use (core/ui,
# instruments/ui), so one measuring window's library never links another's.
function(lunqar_check_apart start)
  cmake_parse_arguments(A "" "" "NOT" ${ARGN})
  foreach(ziel ${A_NOT})
    _lunqar_nicht_erreichen(${start} "^${ziel}$" "${ziel}" "Move what both use down to core/ui or instruments/ui.")
  endforeach()
endfunction()
