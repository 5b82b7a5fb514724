# cmake -DTOOL=<orvane-screenshots> -DSCRIPT=<scripts/translations> -P english.cmake
# Renders every sample screen in French and in Dutch and fails on any English word a picture shows
# that is not a name, a code or a value (scripts/translations english, its ALLOWED_ENGLISH). Then
# checks the check: a picture showing "Servers" must be refused in French.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "mktemp -d failed")
endif()
set(problems "")

foreach(language fr nl)
    execute_process(COMMAND ${TOOL} --lang ${language} --shown-texts ${dir}/${language}.txt ${dir}/${language}
                    RESULT_VARIABLE code)
    if(NOT code EQUAL 0 OR NOT EXISTS ${dir}/${language}.txt)
        list(APPEND problems "orvane-screenshots --lang ${language} failed (exit code ${code})")
        continue()
    endif()
    file(STRINGS ${dir}/${language}.txt shown)
    list(LENGTH shown count)
    message(STATUS "${count} texts shown on the ${language} pictures")
    execute_process(COMMAND python3 ${SCRIPT} english --shown ${dir}/${language}.txt --language ${language}
                    RESULT_VARIABLE left)
    if(NOT left EQUAL 0)
        list(APPEND problems "English words left in ${language} (above)")
    endif()
endforeach()

file(WRITE ${dir}/english.txt "side-menu.png\tServers\n")
execute_process(COMMAND python3 ${SCRIPT} english --shown ${dir}/english.txt --language fr
                RESULT_VARIABLE refused OUTPUT_VARIABLE report)
if(refused EQUAL 0 OR NOT report MATCHES "side-menu.png: \"servers\"")
    list(APPEND problems "the check passed \"Servers\" in French (exit code ${refused}): ${report}")
endif()

file(REMOVE_RECURSE ${dir})
if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "translations/english-left: ${text}")
endif()
