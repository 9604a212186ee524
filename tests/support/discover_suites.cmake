# Lists the cases of a test executable and writes the CTest file that runs
# them one process per suite: the cases of a suite share the process start,
# the libraries' loading and the sanitizers' exit checks, while each still
# boots its own game in its own temporary folder. A suite of more than CHUNK
# cases runs in several processes (<suite>.part<k>of<n>), and the suites that
# match APART (long ones: pictures at many sizes, soaks) run a process per
# case, so that no process holds up the end of a parallel run. Every case
# name is also written to <OUT>.cases for the test-name check, and each test
# is labelled with its executable's name (LABEL: `ctest -L test_hub`).
# Run as: cmake -DEXE= -DOUT= -DWORKDIR= -DENV=<a=1|b=2> -DAPART=<regex> -DCHUNK=<n> -DLABEL= -P discover_suites.cmake
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                WORKING_DIRECTORY "${WORKDIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key} "")
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    list(APPEND cases_${key} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The whole environment is one value (a list): given as several, only the
# first would be set and the others read as names of other properties.
string(REPLACE "|" ";" ENV "${ENV}")
set(properties "WORKING_DIRECTORY [==[${WORKDIR}]==] LABELS [==[${LABEL}]==] ENVIRONMENT [==[${ENV}]==]")

set(script "")
set(names "")
macro(add_case_test name filter)
  string(APPEND script "add_test([=[${name}]=] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND script "set_tests_properties([=[${name}]=] PROPERTIES ${properties})\n")
endmacro()

foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(cases ${cases_${key}})
  list(LENGTH cases count)
  foreach(c IN LISTS cases)
    string(APPEND names "${suite}.${c}\n")
  endforeach()
  if(APART AND suite MATCHES "${APART}")
    foreach(c IN LISTS cases)
      add_case_test("${suite}.${c}" "${suite}.${c}")
    endforeach()
  elseif(count LESS_EQUAL CHUNK)
    add_case_test("${suite}" "${suite}.*")
  else()
    math(EXPR parts "(${count} + ${CHUNK} - 1) / ${CHUNK}")
    math(EXPR last "${parts} - 1")
    foreach(p RANGE 0 ${last})
      math(EXPR first "${p} * ${CHUNK}")
      list(SUBLIST cases ${first} ${CHUNK} chunk)
      list(TRANSFORM chunk PREPEND "${suite}.")
      list(JOIN chunk ":" filter)
      math(EXPR k "${p} + 1")
      add_case_test("${suite}.part${k}of${parts}" "${filter}")
    endforeach()
  endif()
endforeach()

file(WRITE "${OUT}" "${script}")
file(WRITE "${OUT}.cases" "${names}")
