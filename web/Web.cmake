# The browser build's program: vardo-siege.js, its .wasm, and one .data file holding the assets
# and the fonts, which the page (web/index.html) loads. scripts/web assembles the site around it.
set(VARDO_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
include(${CMAKE_CURRENT_LIST_DIR}/keyed-hash/KeyedHash.cmake)
add_executable(vardo-siege ${CMAKE_SOURCE_DIR}/src/app/web/main.cpp)
target_compile_options(vardo-siege PRIVATE ${VARDO_WARNINGS})
target_link_libraries(vardo-siege PRIVATE vardo)
set_target_properties(vardo-siege PROPERTIES SUFFIX ".js")
target_link_options(vardo-siege PRIVATE
  -sUSE_WEBGL2=1
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  -lopenal
  -sFETCH=1
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/store.js"
  "SHELL:--pre-js ${VARDO_KEYED_HASH_JS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/resources@/assets/resources"
  "SHELL:--preload-file ${VARDO_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${VARDO_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
# A changed asset packs again.
file(GLOB_RECURSE VARDO_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/resources/*)
set_property(TARGET vardo-siege APPEND PROPERTY LINK_DEPENDS ${VARDO_WEB_ASSETS}
  ${CMAKE_SOURCE_DIR}/web/store.js ${VARDO_KEYED_HASH_JS})
add_dependencies(vardo-siege vardo-keyed-hash)
include(${CMAKE_SOURCE_DIR}/tests/web/hmac/HmacCheck.cmake)
