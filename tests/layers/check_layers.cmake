# Checks that the libraries of src/ form layers: no file includes a header of
# a layer above its own, and no library names a library above it among its
# dependencies. Run as
#   cmake -DSRC=<folder holding the sources> -P check_layers.cmake
# The layers, lowest first, as the README's "Source layout" describes them.
# A file belongs to the layer of the longest folder that holds it; each
# subsystem's ui/ folder is a window layer above every subsystem.
cmake_minimum_required(VERSION 3.25)

set(LAYERS
  core gateway refdata properties sources equations solver history
  taskfile exchange analysis reports scenarios desktop startup
  editing
  ui/equations/selection ui/main ui/editors ui/equations
  properties/ui reports/ui solver/ui sources/ui exchange/ui analysis/ui refdata/ui history/ui scenarios/ui
  ui/main/window)

if(NOT SRC)
  message(FATAL_ERROR "Give the source folder: -DSRC=<folder>")
endif()

# The layer (index into LAYERS) of a path below SRC, or -1.
function(layer_of path out)
  set(best -1)
  set(bestlen 0)
  set(i 0)
  foreach(layer IN LISTS LAYERS)
    string(LENGTH "${layer}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${layer}/" AND len GREATER bestlen)
      set(best ${i})
      set(bestlen ${len})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(faults 0)
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file IN LISTS files)
  layer_of("${file}" own)
  if(own LESS 0)
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT EXISTS "${SRC}/${header}")
      continue()
    endif()
    layer_of("${header}" theirs)
    if(theirs GREATER own)
      list(GET LAYERS ${own} ownName)
      list(GET LAYERS ${theirs} theirName)
      message("${file} includes ${header}: layer ${theirName} is above layer ${ownName}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

# The libraries' dependencies: voran_library(<target> <folder> ... DEPS ...).
if(EXISTS "${SRC}/CMakeLists.txt")
  file(READ "${SRC}/CMakeLists.txt" text)
  string(REGEX MATCHALL "voran_library\\([^)]*\\)" calls "${text}")
  set(targets)
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "[ \t\r\n()]+" ";" words "${call}")
    list(GET words 1 target)
    list(GET words 2 folder)
    set(folder_${target} "${folder}")
    list(APPEND targets ${target})
  endforeach()
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "[ \t\r\n()]+" ";" words "${call}")
    list(GET words 1 target)
    layer_of("${folder_${target}}/" own)
    foreach(word IN LISTS words)
      if(DEFINED folder_${word} AND NOT word STREQUAL target)
        layer_of("${folder_${word}}/" theirs)
        if(theirs GREATER own)
          message("${target} links ${word}, a library of a layer above its own")
          math(EXPR faults "${faults} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
  if(text MATCHES "LINK_INTERFACE_MULTIPLICITY")
    message("src/CMakeLists.txt repeats a link interface (LINK_INTERFACE_MULTIPLICITY)")
    math(EXPR faults "${faults} + 1")
  endif()
endif()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} climbing dependencies")
endif()
message("Every include and every library stays within its layer or below.")
