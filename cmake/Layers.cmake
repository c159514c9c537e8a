# The layers of the program, each one static library:
#
#   platform <- formats, settings <- domain <- windows <- gui (Qt), cli <- programs
#
# A layer's files include the headers of its own folders and of the layers
# it is given, nothing else: its target's include directory is a folder of
# the build tree that links only its own folders of src/, and the include
# directories of the layers below reach it through target_link_libraries.
# An #include of a higher layer's header therefore fails to compile
# ("No such file or directory").
#
#   corvane_layer(NAME FOLDERS folder... [EXCLUDE path...] [DEPENDS target...])
#
# FOLDERS are folders of src/ (a sub-folder may be a layer of its own, such
# as ui/qt under ui); EXCLUDE names files or sub-folders of those folders
# that belong to another layer. Sources are added to the target by the
# CMakeLists.txt of each folder with target_sources.
function(corvane_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;EXCLUDE;DEPENDS" ${ARGN})
  add_library(${name} STATIC)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${view})
  foreach(folder ${L_FOLDERS})
    _corvane_link_folder(${view} ${folder} "${L_EXCLUDE}")
  endforeach()
  target_include_directories(${name} PUBLIC ${view})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS} PRIVATE corvane_warnings)
endfunction()

# Links src/<folder> into the view whole, or entry by entry when part of it
# is excluded (then a new file in it is linked at the next configure, which
# the glob asks for).
function(_corvane_link_folder view folder exclude)
  set(src ${PROJECT_SOURCE_DIR}/src/${folder})
  set(partial FALSE)
  foreach(x ${exclude})
    string(FIND "${x}" "${folder}/" at)
    if(at EQUAL 0)
      set(partial TRUE)
    endif()
  endforeach()
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT partial)
    file(CREATE_LINK ${src} ${view}/${folder} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${view}/${folder})
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${src} ${src}/*)
  foreach(entry ${entries})
    if(NOT "${folder}/${entry}" IN_LIST exclude)
      file(CREATE_LINK ${src}/${entry} ${view}/${folder}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()
