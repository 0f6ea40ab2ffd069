# The game as a web page, in the build directory's top (build-web/):
#   davizo.html    the page (from davizo.html.in)
#   davizo.js      emscripten's loader and the page's half of the backend
#   davizo.wasm    the program
#   davizo.png     the favicon: MAINICON, drawn by the native build's tool
#   fonts/         the text fields' faces, copied from the Debian font
#                  packages, with their licences
# All static files: any web server serves them.

set(web_dir ${CMAKE_BINARY_DIR})

# The faces the text fields draw with, as fontconfig finds them on Linux.
# The list agrees with kShipped in player/fonts/FontLibraryFiles.cpp.
set(DAVIZO_WEB_FONTS
  /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf)
set(font_licences
  /usr/share/doc/fonts-liberation2/copyright=LICENSE-fonts-liberation2.txt
  /usr/share/doc/fonts-roboto-unhinted/copyright=LICENSE-fonts-roboto-unhinted.txt)

set(font_outputs "")
set(font_names "")
foreach(font ${DAVIZO_WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND font_outputs ${web_dir}/fonts/${name})
  list(APPEND font_names "'${name}'")
  add_custom_command(
    OUTPUT ${web_dir}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${web_dir}/fonts/${name}
    DEPENDS ${font}
    VERBATIM)
endforeach()
foreach(pair ${font_licences})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  list(APPEND font_outputs ${web_dir}/fonts/${to})
  add_custom_command(
    OUTPUT ${web_dir}/fonts/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${web_dir}/fonts/${to}
    DEPENDS ${from}
    VERBATIM)
endforeach()
list(JOIN font_names ", " DAVIZO_WEB_FONT_NAMES)

# The favicon: the same picture as the window's icon.
add_custom_command(
  OUTPUT ${web_dir}/davizo.png
  COMMAND ${DAVIZO_NATIVE_BUILD}/host/davizo-icon ${web_dir}/davizo.png
  DEPENDS ${DAVIZO_NATIVE_BUILD}/host/davizo-icon
  VERBATIM)

configure_file(${CMAKE_CURRENT_LIST_DIR}/davizo.html.in ${web_dir}/davizo.html @ONLY)
add_custom_target(davizo_page_files ALL DEPENDS ${font_outputs} ${web_dir}/davizo.png)

add_executable(davizo WebMain.cpp)
target_link_libraries(davizo PRIVATE davizo_host davizo_resources davizo_warnings)
set_target_properties(davizo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_dir})
add_dependencies(davizo davizo_page_files)
target_link_options(davizo PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The page writes the font files into the program's file system before main.
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
