# davizo_embed_texts(OUT NAMESPACE ns FILES a.as b.as ...)
# Writes OUT, a C++ source defining ns::embedded_texts(): each file's stem
# and its text (UTF-8, byte for byte).
# The files are configure dependencies, so an edit re-runs the step.
function(davizo_embed_texts out)
  cmake_parse_arguments(E "" "NAMESPACE" "FILES" ${ARGN})
  set(body "")
  foreach(f ${E_FILES})
    get_filename_component(stem ${f} NAME_WE)
    file(READ ${f} text)
    string(FIND "${text}" ")davizo_text\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${f} contains the raw-string delimiter")
    endif()
    string(APPEND body "    EmbeddedText{\"${stem}\", R\"davizo_text(${text})davizo_text\"},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Generated from the files listed in the build; do not edit.
#include \"${E_NAMESPACE}/EmbeddedText.h\"
namespace ${E_NAMESPACE} {
namespace {
const EmbeddedText kTexts[] = {
${body}};
} // namespace
std::span<const EmbeddedText> embedded_texts() { return kTexts; }
} // namespace ${E_NAMESPACE}
" @ONLY)
endfunction()
