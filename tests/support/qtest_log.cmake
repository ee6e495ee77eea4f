# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Runs one Qt Test program with its log written to a file, then prints the log, for CTest to
# keep: under Wine a test program's own standard output does not reach CTest, and the log is
# where each skip gives its reason. The exit status is the program's.
#   cmake -DPROGRAM=test.exe [-DEMULATOR=wine] -DLOG=file.txt -P qtest_log.cmake
file(REMOVE "${LOG}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" -o "${LOG},txt" RESULT_VARIABLE status)
if(EXISTS "${LOG}")
  file(READ "${LOG}" log)
  message("${log}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: exit status ${status}")
endif()
