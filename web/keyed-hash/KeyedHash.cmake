# The page's HMAC library: Debian's hash.js and its one dependency (inherits) bundled by esbuild
# into one script, which the link puts before the program's own (--pre-js). Included by
# web/Web.cmake; VARDO_KEYED_HASH_JS names the bundle.
find_program(VARDO_ESBUILD esbuild REQUIRED)
set(VARDO_NODE_MODULES /usr/share/nodejs)
if(NOT EXISTS ${VARDO_NODE_MODULES}/hash.js/lib/hash.js)
  message(FATAL_ERROR "The page's HMAC needs Debian's hash.js: apt-get install node-hash.js "
                      "(scripts/bootstrap web installs it)")
endif()
set(VARDO_KEYED_HASH_JS ${CMAKE_BINARY_DIR}/keyed-hash.js)
set(VARDO_KEYED_HASH_DIR ${CMAKE_CURRENT_LIST_DIR})
add_custom_command(
  OUTPUT ${VARDO_KEYED_HASH_JS}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${VARDO_NODE_MODULES}
          ${VARDO_ESBUILD} ${VARDO_KEYED_HASH_DIR}/keyed-hash.js --bundle --format=iife
          --platform=browser --target=es2017 --minify --log-level=warning
          --alias:assert=${VARDO_KEYED_HASH_DIR}/assert.js --outfile=${VARDO_KEYED_HASH_JS}
  DEPENDS ${VARDO_KEYED_HASH_DIR}/keyed-hash.js ${VARDO_KEYED_HASH_DIR}/assert.js
          ${VARDO_NODE_MODULES}/hash.js/lib/hash.js
  COMMENT "Bundling hash.js for the page's HMAC"
  VERBATIM)
add_custom_target(vardo-keyed-hash DEPENDS ${VARDO_KEYED_HASH_JS})
