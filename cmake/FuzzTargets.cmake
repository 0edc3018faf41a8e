# libFuzzer targets and the replay of their corpora.
#
# quintor_fuzz_target(<name> [SOURCES <file>...] LIBRARIES <lib>...) declares the target built from
# <name>.cpp (and the given sources) in the calling folder, with its seeds in corpus/<name>/ and, when
# present, its dictionary <name>.dict.
#
# - In the fuzzing build (QUINTOR_FUZZ=ON, clang) it is a libFuzzer program; the list of all targets goes
#   to <build>/fuzz-targets.txt (name, program, corpus folder, dictionary), which scripts/fuzz reads.
# - In a normal build with clang at hand, the fuzzing build is built as a sub-build in
#   QUINTOR_FUZZ_BUILD_DIR (build-fuzz/ in the source tree, the folder scripts/fuzz uses, so that the two
#   share one build), and ctest replays each target over its corpus once ("fuzz_replay.<name>"; no new
#   inputs are made), so that an input that once crashed a target keeps being tried.
# - Without clang the targets are left out, and so is the replay.

set(QUINTOR_FUZZ_REPLAY OFF)
if(NOT QUINTOR_FUZZ AND NOT QUINTOR_SANITIZE AND NOT QUINTOR_TSAN)
  find_program(QUINTOR_CLANG clang)
  find_program(QUINTOR_CLANGXX clang++)
  if(QUINTOR_CLANG AND QUINTOR_CLANGXX)
    # clang alone is not enough: libFuzzer's runtime comes in a package of its own.
    set(probe ${CMAKE_BINARY_DIR}/fuzz-probe.cpp)
    file(WRITE ${probe}
      "#include <cstddef>\n#include <cstdint>\n"
      "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
    execute_process(
      COMMAND ${QUINTOR_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe} -o ${CMAKE_BINARY_DIR}/fuzz-probe
      RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(QUINTOR_FUZZ_REPLAY ON)
    else()
      message(STATUS "Fuzz corpus replay left out: clang cannot link libFuzzer programs")
    endif()
  else()
    message(STATUS "Fuzz corpus replay left out: no clang")
  endif()
endif()

if(QUINTOR_FUZZ)
  add_custom_target(fuzz_targets)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
elseif(QUINTOR_FUZZ_REPLAY)
  set(QUINTOR_FUZZ_BUILD_DIR ${PROJECT_SOURCE_DIR}/build-fuzz CACHE PATH "Fuzzing build whose targets ctest replays")
  include(ExternalProject)
  include(ProcessorCount)
  ProcessorCount(QUINTOR_FUZZ_JOBS)
  ExternalProject_Add(fuzz_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${QUINTOR_FUZZ_BUILD_DIR}
    CMAKE_ARGS -DCMAKE_C_COMPILER=${QUINTOR_CLANG} -DCMAKE_CXX_COMPILER=${QUINTOR_CLANGXX}
               -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTOR_FUZZ=ON -DQUINTOR_NATIVE_ARCH=OFF
               -DQUINTOR_BUILD_APP=${QUINTOR_BUILD_APP}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target fuzz_targets -j ${QUINTOR_FUZZ_JOBS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
endif()

function(quintor_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(QUINTOR_FUZZ)
    add_executable(${name} ${name}.cpp ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
    set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${name}.dict)
    if(NOT EXISTS ${dict})
      set(dict "-")
    endif()
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt
      "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${corpus} ${dict}\n")
  elseif(QUINTOR_FUZZ_REPLAY)
    file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    # -runs=0: run every input of the corpus once, then stop.
    add_test(NAME fuzz_replay.${name}
      COMMAND ${QUINTOR_FUZZ_BUILD_DIR}/${folder}/${name} -runs=0 ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
