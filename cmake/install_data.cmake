# Installs the settings file and the opening book it names into the data
# directory, the book at the same place relative to the settings file, so the
# installed engine finds both from any working directory. A tree without a
# settings file, or without the book it names, installs the rest.
#
# Set by the caller: GD_SOURCE_SETTINGS (the settings file in the source tree)
# and GD_DATA_DESTINATION (the data directory under the install prefix, or the
# build directory); GD_QUIET leaves out the lines for files already in place.

if(NOT EXISTS "${GD_SOURCE_SETTINGS}")
  message(STATUS "No settings file to install: ${GD_SOURCE_SETTINGS}")
  return()
endif()
if(GD_QUIET)
  set(CMAKE_INSTALL_MESSAGE LAZY)
endif()
file(INSTALL "${GD_SOURCE_SETTINGS}" DESTINATION "${GD_DATA_DESTINATION}")

# The engine reads "#", then a key word and a value word; the last setting wins.
file(READ "${GD_SOURCE_SETTINGS}" gd_settings)
set(gd_book "iccf10k.glw")
string(REGEX MATCHALL "#[ \t\r\n]*OPENING_BOOK_FILENAME[ \t\r\n]+[^ \t\r\n#]+" gd_entries "${gd_settings}")
foreach(gd_entry IN LISTS gd_entries)
  string(REGEX REPLACE "^#[ \t\r\n]*OPENING_BOOK_FILENAME[ \t\r\n]+" "" gd_book "${gd_entry}")
endforeach()

if(IS_ABSOLUTE "${gd_book}")
  message(STATUS "The settings name the book by an absolute path; not installed: ${gd_book}")
  return()
endif()
get_filename_component(gd_source_dir "${GD_SOURCE_SETTINGS}" DIRECTORY)
if(NOT EXISTS "${gd_source_dir}/${gd_book}")
  message(STATUS "The book the settings name is not in the source tree: ${gd_book}")
  return()
endif()
get_filename_component(gd_book_dir "${gd_book}" DIRECTORY)
file(INSTALL "${gd_source_dir}/${gd_book}" DESTINATION "${GD_DATA_DESTINATION}/${gd_book_dir}")
