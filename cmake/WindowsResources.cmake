# davizo_windows_resources(TARGET FORM MOVIE ICON): an object library TARGET
# with the program's resources for windres (RCDATA "TFORM1" and "MOVIE", the
# icon group "MAINICON", the manifest) and the code that finds them again
# through FindResource. An object library, because the linker drops
# resources from a static library: no symbol refers to them.
function(davizo_windows_resources target form movie icon)
  set(manifest ${PROJECT_SOURCE_DIR}/host/davizo.manifest)
  foreach(f ${form} ${movie} ${icon})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${f} is missing: build the native tree (DAVIZO_NATIVE_BUILD) first")
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  file(WRITE ${script}
"// Written by cmake/WindowsResources.cmake.
TFORM1 RCDATA \"${form}\"
MOVIE RCDATA \"${movie}\"
MAINICON ICON \"${icon}\"
1 24 \"${manifest}\"
")
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${form};${movie};${icon};${manifest}")
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/host/ResourcesWin32.cpp ${script})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE davizo_warnings)
endfunction()
