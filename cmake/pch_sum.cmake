# cmake -DPCH=<header.gch> -DSOURCE_DIR=<checkout> -DCOMPILER=<name and version> -P pch_sum.cmake
# Writes <header.gch>.sum, the compiler cache's key for a precompiled header
# (ccache's pch_external_checksum): a checksum of what the header was made
# from (the compiler, its options, the contents of the headers it read),
# the same in every checkout. The header's own bytes differ from one compile
# to the next, so files keyed by them would miss the cache in every other
# checkout. Run in the folder the header was compiled in.
get_filename_component(dir "${PCH}" DIRECTORY)
set(text "${COMPILER}\n")
foreach(f flags.make includes_CXX.rsp)
  if(EXISTS "${dir}/${f}")
    file(READ "${dir}/${f}" content)
    string(APPEND text "${content}\n")
  endif()
endforeach()
string(REPLACE "${SOURCE_DIR}" "<checkout>" text "${text}")
file(READ "${PCH}.d" deps)
string(REPLACE "\\\n" " " deps "${deps}")
string(REGEX REPLACE "^[^:]*: " "" deps "${deps}")
separate_arguments(deps UNIX_COMMAND "${deps}")
foreach(header IN LISTS deps)
  file(SHA256 "${header}" hash)
  string(APPEND text "${hash}\n")
endforeach()
string(SHA256 sum "${text}")
file(WRITE "${PCH}.sum" "${sum}\n")
