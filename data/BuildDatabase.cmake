# Builds an SQLite database afresh from SQL scripts: cmake -DSQLITE3=... -DDB=... -DSCRIPTS=a.sql|b.sql
#   [-DVERIFIER=<password verifier tool> -DSETTINGS=<tessaro-user.conf>] -P
# With VERIFIER, the database also gets the verifier of the settings' password.
string(REPLACE "|" ";" scripts "${SCRIPTS}")
get_filename_component(dir "${DB}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(REMOVE "${DB}.tmp")
foreach(script IN LISTS scripts)
  execute_process(COMMAND "${SQLITE3}" -bail "${DB}.tmp" INPUT_FILE "${script}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${DB}.tmp")
    message(FATAL_ERROR "${script}: ${err}")
  endif()
endforeach()
if(VERIFIER)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 "${VERIFIER}" "${SETTINGS}"
                  OUTPUT_FILE "${DB}.verifier.sql" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    execute_process(COMMAND "${SQLITE3}" -bail "${DB}.tmp" INPUT_FILE "${DB}.verifier.sql"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
  endif()
  file(REMOVE "${DB}.verifier.sql")
  if(NOT rc EQUAL 0)
    file(REMOVE "${DB}.tmp")
    message(FATAL_ERROR "password verifier: ${err}")
  endif()
endif()
file(RENAME "${DB}.tmp" "${DB}")
