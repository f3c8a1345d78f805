# Fails when the program's binary holds a symbol of the paper reference: the
# reference is for the tests only, and the program must never link it.
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(DigitSymbol|ConvertOnPaper|StripZeros|AddDigits|SubtractDigits|MultiplyDigits|PowerDigits|DivideDigits)[^\n]*" found "${symbols}")
if(found)
  message(FATAL_ERROR "the program links the paper reference:\n${found}")
endif()
