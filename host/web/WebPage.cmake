# The game as a web page, in the build directory's top (build-web/):
#   davizo.html    the page (from davizo.html.in)
#   davizo.js      emscripten's loader and the page's half of the backend
#   davizo.wasm    the program
#   davizo.png     the favicon: MAINICON, drawn by the native build's tool
#   fonts/         the text fields' faces, copied from the Debian font
#                  packages, with their licences
# All static files: any web server serves them.

set(web_dir ${CMAKE_BINARY_DIR})

# The faces the text fields draw with, as fontconfig finds them on Linux,
# each cut at build time to the characters a field of the game can be given
# in practice: Latin-1, the basic Cyrillic block (Russian and its
# neighbours), the dashes, quotes, bullet and ellipsis of general
# punctuation, the euro and rouble signs and the numero sign that Russian
# keyboards type. That takes the three from about 590 KiB to about 46 KiB
# with gzip. Any other character draws as the face's missing-glyph box with
# its advance, as a desktop face that lacks a character draws it.
# The outlines and metrics of what is kept are the packages' own, so the
# fields draw the desktop's pixels. Hinting is left out (our TrueType reader
# does not use it), and so are the fonts' names: a cut font is a modified
# version, which the Liberation licence forbids to carry its reserved name,
# so the files take names of their own (fonts/README.txt says what they are).
# The list agrees with kShipped in player/fonts/FontLibraryFiles.cpp.
find_program(DAVIZO_PYFTSUBSET pyftsubset)
if(NOT DAVIZO_PYFTSUBSET)
  message(FATAL_ERROR "The web page needs pyftsubset (Debian package fonttools) to cut its fonts")
endif()
set(DAVIZO_WEB_FONT_CHARACTERS
    "U+0020-007E,U+00A0-00FF,U+0400-045F,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,U+20BD,U+2116")
set(DAVIZO_WEB_FONTS
  /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf=serif-bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf=sans-bold.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf=condensed-bold.ttf)
set(font_licences
  /usr/share/doc/fonts-liberation2/copyright=LICENSE-fonts-liberation2.txt
  /usr/share/doc/fonts-roboto-unhinted/copyright=LICENSE-fonts-roboto-unhinted.txt
  ${CMAKE_CURRENT_LIST_DIR}/fonts-README.txt=README.txt)

set(font_outputs "")
set(font_names "")
foreach(pair ${DAVIZO_WEB_FONTS})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 font)
  list(GET pair 1 name)
  list(APPEND font_outputs ${web_dir}/fonts/${name})
  list(APPEND font_names "'${name}'")
  add_custom_command(
    OUTPUT ${web_dir}/fonts/${name}
    COMMAND ${DAVIZO_PYFTSUBSET} ${font} --unicodes=${DAVIZO_WEB_FONT_CHARACTERS}
            --notdef-outline --no-hinting --layout-features= --name-IDs=0 --drop-tables+=FFTM
            --output-file=${web_dir}/fonts/${name}
    DEPENDS ${font}
    COMMENT "Cutting ${name} to the characters the fields are given"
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
