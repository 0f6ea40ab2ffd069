# The download for Windows players: `cmake --build build-windows --target
# package` writes davizo-VERSION-win32.zip, one folder holding
#   davizo.exe          the game (it needs nothing installed beside it)
#   README.txt          how to play, how to run it under Wine, the licences
#   davizo-fonts.reg    the font replacements Wine needs (wine regedit)
#   LICENSE.txt         the game's licence
#   LICENSE-fonts-*.txt the licences of the fonts whose outlines the movie embeds
# The text files get Windows line ends, so Notepad shows them as written.

set(zip_root .)
install(TARGETS davizo RUNTIME DESTINATION ${zip_root})

set(windows_files ${CMAKE_CURRENT_BINARY_DIR}/windows)
# windows_text(FROM TO): the text of FROM, unchanged but for its line ends.
function(windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${windows_files}/${to} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endfunction()
configure_file(windows/README.txt.in ${windows_files}/README.txt @ONLY NEWLINE_STYLE CRLF)
windows_text(${CMAKE_CURRENT_SOURCE_DIR}/windows/davizo-fonts.reg davizo-fonts.reg)
windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
# The movie's glyph outlines come from these packages (see copyright): their
# licences travel with the program, as in the web page's fonts/.
foreach(package fonts-liberation2 fonts-roboto-unhinted)
  set(licence /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${licence})
    message(FATAL_ERROR "${licence} is missing: install ${package} (./play.sh does)")
  endif()
  windows_text(${licence} LICENSE-${package}.txt)
endforeach()
install(FILES ${windows_files}/README.txt ${windows_files}/davizo-fonts.reg
              ${windows_files}/LICENSE.txt ${windows_files}/LICENSE-fonts-liberation2.txt
              ${windows_files}/LICENSE-fonts-roboto-unhinted.txt
        DESTINATION ${zip_root})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME davizo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DAVIZO_MAINTAINER}")
set(CPACK_PACKAGE_FILE_NAME davizo-${PROJECT_VERSION}-win32)
# Unzipped, it is one folder of that name rather than loose files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
