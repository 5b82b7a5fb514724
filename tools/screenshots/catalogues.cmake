# cmake -DTOOL=<orvane-screenshots> -DSCRIPT=<scripts/translations> -DCATALOGUE=<a .ts> -P catalogues.cmake
# Renders the sample screens in English while collecting every text the window looks up, then
# checks that each catalogue translates all of them and the texts found in the sources, and that
# the French one sets its no-break spaces. Then checks the check: the catalogue CATALOGUE without
# its entry "Save", or with a plain space before a colon, must be refused.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "mktemp -d failed")
endif()
set(problems "")

execute_process(COMMAND ${TOOL} --lang en --collect-texts ${dir}/texts.txt ${dir}/pictures RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT EXISTS ${dir}/texts.txt)
    list(APPEND problems "orvane-screenshots --collect-texts failed (exit code ${code})")
else()
    file(STRINGS ${dir}/texts.txt collected)
    list(LENGTH collected count)
    message(STATUS "${count} texts looked up while the screens were rendered")
    execute_process(COMMAND python3 ${SCRIPT} check --collected ${dir}/texts.txt RESULT_VARIABLE lagging)
    if(NOT lagging EQUAL 0)
        list(APPEND problems "a catalogue lacks texts (above)")
    endif()
endif()

# Texts that reach TS::l through a pair, a tuple or a table of records are found in the sources.
execute_process(COMMAND python3 ${SCRIPT} texts OUTPUT_VARIABLE found)
foreach(text "Logs by database" "The role is required" "Orvane administrator" "databases")
    if(NOT found MATCHES "(^|\n)${text}\n")
        list(APPEND problems "scripts/translations texts does not find \"${text}\"")
    endif()
endforeach()

# A catalogue with one entry less must fail, naming the text.
file(READ ${CATALOGUE} text)
string(REGEX REPLACE "<message>[ \n]*<source>Save</source>[^<]*<translation>[^<]*</translation>[ \n]*</message>"
       "" gap "${text}")
if(gap STREQUAL text)
    list(APPEND problems "no entry \"Save\" in ${CATALOGUE}")
endif()
file(WRITE ${dir}/gap.ts "${gap}")
execute_process(COMMAND python3 ${SCRIPT} check --catalogue fr=${dir}/gap.ts
                RESULT_VARIABLE refused OUTPUT_VARIABLE report)
if(refused EQUAL 0 OR NOT report MATCHES "missing: Save\n")
    list(APPEND problems "the check passed a catalogue without \"Save\" (exit code ${refused}): ${report}")
endif()

# A French catalogue with a plain space before a colon must fail on its typography.
string(REPLACE " :" " :" plain "${text}") # the first is a no-break space
file(WRITE ${dir}/plain.ts "${plain}")
execute_process(COMMAND python3 ${SCRIPT} check --catalogue fr=${dir}/plain.ts
                RESULT_VARIABLE refused OUTPUT_VARIABLE report)
if(plain STREQUAL text OR refused EQUAL 0 OR NOT report MATCHES "typography: ")
    list(APPEND problems "the check passed a French colon after a plain space (exit code ${refused})")
endif()

file(REMOVE_RECURSE ${dir})
if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "catalogues: ${text}")
endif()
