# Builds an SQLite database afresh from SQL scripts: cmake -DSQLITE3=... -DDB=... -DSCRIPTS=a.sql|b.sql -P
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
file(RENAME "${DB}.tmp" "${DB}")
