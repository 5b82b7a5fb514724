# cmake -DTOOL=<orvane-screenshots> -P smoke.cmake: renders into a temporary directory, checks that
# pictures of each group of screens are there and not empty, and removes the directory.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "mktemp -d failed")
endif()

# The tool makes the directory it is given.
execute_process(COMMAND ${TOOL} ${dir}/pictures RESULT_VARIABLE code)
set(problems "")
if(NOT code EQUAL 0)
    list(APPEND problems "exit code ${code}")
endif()
foreach(name login.png stick-form.png popup-ok.png long-form-scrolled.png company-list-searched.png
        new-customer-form.png side-menu.png sync-running.png warning-icon.png user-form-modules.png
        database-form.png)
    set(file ${dir}/pictures/${name})
    if(NOT EXISTS ${file})
        list(APPEND problems "${name} missing")
    else()
        file(SIZE ${file} size)
        if(size EQUAL 0)
            list(APPEND problems "${name} empty")
        endif()
    endif()
endforeach()
# The stick form's first grab only waits for the form; it is not one of the pictures.
if(EXISTS ${dir}/pictures/ignored.png)
    list(APPEND problems "ignored.png left behind")
endif()

# Without a directory it refuses.
execute_process(COMMAND ${TOOL} RESULT_VARIABLE refused ERROR_VARIABLE usage)
if(refused EQUAL 0 OR NOT usage MATCHES "usage: orvane-screenshots ")
    list(APPEND problems "no usage error without a directory (exit code ${refused})")
endif()

file(REMOVE_RECURSE ${dir})
if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "orvane-screenshots: ${text}")
endif()
