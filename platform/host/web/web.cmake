# The web build's program: zumbel.js and zumbel.wasm, with the page's script (web_page.js) as its
# JS library, and the files `zumbel-cd web` lays beside them (index.html, the audio worklet).
# ASYNCIFY makes the program's blocking waits (web_page.h's zumbel_page_wait) give the page its
# thread back; IDBFS keeps drive C: in the browser's IndexedDB.
set(ZUMBEL_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(zumbel PRIVATE ZUMBEL_HAVE_WEB=1)
target_link_options(zumbel PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=['zumbel_page_wait','fd_read','fd_pread'] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain','addRunDependency','removeRunDependency','HEAPU8','HEAPF32']"
  --js-library ${ZUMBEL_WEB_DIR}/web_page.js)
set_property(TARGET zumbel APPEND PROPERTY LINK_DEPENDS ${ZUMBEL_WEB_DIR}/web_page.js)
set_target_properties(zumbel PROPERTIES SUFFIX ".js")
# The page's other files beside the program, where `zumbel-cd web` takes them from.
foreach(f index.html zumbel-page.js zumbel-audio.js)
  configure_file(${ZUMBEL_WEB_DIR}/${f} ${CMAKE_CURRENT_BINARY_DIR}/${f} COPYONLY)
endforeach()
