# Fails when a test that CTest lists has a name a person cannot read or that
# changes from run to run: a parameter's bytes (a "-byte object" dump, which
# holds memory addresses), a printed value, any character besides letters,
# digits, underscores and the separators '.' and '/', or a parameterised case
# known only by its index (its suite gives it no name).
# Checked are the names CTest lists and the names of the cases inside them
# (the executables run a process per suite; CASES_DIR holds the case lists
# their discovery writes).
# Run as: cmake -DCTEST=<ctest> -DCASES_DIR=<dir> -P check_test_names.cmake (in the build folder).
execute_process(COMMAND ${CTEST} -N OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Test +#[0-9]+: (.*)$")
    # ctest -N marks a disabled test after its name; the mark is not part of it.
    string(REGEX REPLACE " \\(Disabled\\)$" "" name "${CMAKE_MATCH_1}")
    list(APPEND names "${name}")
  endif()
endforeach()
file(GLOB case_lists "${CASES_DIR}/*.cases")
set(cases 0)
foreach(list_file IN LISTS case_lists)
  file(STRINGS "${list_file}" listed)
  list(LENGTH listed n)
  math(EXPR cases "${cases} + ${n}")
  list(APPEND names ${listed})
endforeach()
if(cases EQUAL 0)
  message(FATAL_ERROR "no case list in ${CASES_DIR}: the test executables were not built")
endif()
set(count 0)
set(bad "")
foreach(name IN LISTS names)
  math(EXPR count "${count} + 1")
  if(name MATCHES "-byte object" OR name MATCHES "[0-9A-F][0-9A-F]-[0-9A-F][0-9A-F]" OR
     NOT name MATCHES "^[A-Za-z0-9_./]+$" OR name MATCHES "/[0-9]+$")
    string(APPEND bad "\n  ${name}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no test")
endif()
if(bad)
  message(FATAL_ERROR "test names that are not readable and stable:${bad}")
endif()
message(STATUS "${count} test and case names, all readable")
