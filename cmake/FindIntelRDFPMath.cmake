# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Finds Intel's decimal floating-point math library (Debian: libintelrdfpmath-dev).
#
# The library ships in several static variants; libbidgcc000.a is the one whose functions take
# their arguments by value and their rounding mode and status flags as explicit parameters,
# which is what the DECIMAL_* definitions on the imported target select.
#
# Defines IntelRDFPMath_FOUND and the imported target IntelRDFPMath::bid.

find_path(IntelRDFPMath_INCLUDE_DIR NAMES bid_functions.h bid_conf.h)
find_library(IntelRDFPMath_LIBRARY NAMES bidgcc000 libbidgcc000.a)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(IntelRDFPMath
  REQUIRED_VARS IntelRDFPMath_LIBRARY IntelRDFPMath_INCLUDE_DIR)

if(IntelRDFPMath_FOUND AND NOT TARGET IntelRDFPMath::bid)
  add_library(IntelRDFPMath::bid STATIC IMPORTED)
  set_target_properties(IntelRDFPMath::bid PROPERTIES
    IMPORTED_LOCATION "${IntelRDFPMath_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${IntelRDFPMath_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS
      "DECIMAL_CALL_BY_REFERENCE=0;DECIMAL_GLOBAL_ROUNDING=0;DECIMAL_GLOBAL_EXCEPTION_FLAGS=0")
endif()

mark_as_advanced(IntelRDFPMath_INCLUDE_DIR IntelRDFPMath_LIBRARY)
