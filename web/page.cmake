# The web page (emcmake cmake): the WebGL back end, the page's glue and the static files,
# gathered in ${CMAKE_BINARY_DIR}/page: a folder any web server can serve as it is, with each
# file also precompressed beside it (NAME.gz, and NAME.br where Debian's brotli is installed)
# for servers that send those to browsers that take them.

add_library(weissenberg_webgl STATIC src/render/webgl/webgl_renderer.cpp)
target_link_libraries(weissenberg_webgl PUBLIC weissenberg_core)

set(WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(WEB_PAGE_FILES index.html page.js style.css)

add_executable(weissenberg_web
  src/platform/web/web_main.cpp
  src/platform/web/web_page.cpp
)
target_link_libraries(weissenberg_web PRIVATE weissenberg_webgl)
set_target_properties(weissenberg_web PROPERTIES OUTPUT_NAME weissenberg RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGE_DIR})
target_link_options(weissenberg_web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # CIF files chosen on the page are written into the in-memory file system and read by gemmi.
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
)

# The page's own files beside the program, copied whenever they change.
foreach(file ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${WEB_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${file} ${WEB_PAGE_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND WEB_PAGE_OUTPUTS ${WEB_PAGE_DIR}/${file})
endforeach()

# The precompressed copies, made again whenever their file changes. gzip -n leaves out the
# file's name and time, so that the same file gives the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
find_program(BROTLI_EXECUTABLE brotli)
set(WEB_COMPRESSED_OUTPUTS)
foreach(file ${WEB_PAGE_FILES} weissenberg.js weissenberg.wasm)
  set(source ${WEB_PAGE_DIR}/${file})
  if(file MATCHES "^weissenberg\\.")
    set(made_by weissenberg_web)
  else()
    set(made_by ${source})
  endif()
  add_custom_command(OUTPUT ${source}.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${source}
    DEPENDS ${made_by} ${source} VERBATIM)
  list(APPEND WEB_COMPRESSED_OUTPUTS ${source}.gz)
  if(BROTLI_EXECUTABLE)
    add_custom_command(OUTPUT ${source}.br
      COMMAND ${BROTLI_EXECUTABLE} -q 11 -k -f ${source}
      DEPENDS ${made_by} ${source} VERBATIM)
    list(APPEND WEB_COMPRESSED_OUTPUTS ${source}.br)
  else()
    # A brotli copy of an earlier build would no longer match its file.
    file(REMOVE ${source}.br)
  endif()
endforeach()
add_custom_target(weissenberg_page ALL DEPENDS ${WEB_PAGE_OUTPUTS} ${WEB_COMPRESSED_OUTPUTS} weissenberg_web)
