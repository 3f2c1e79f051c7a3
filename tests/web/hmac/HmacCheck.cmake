# The page's HMAC checked in the browser (tests/web/hmac.test.mjs): a small program of its own,
# beside the game in build/web/, never part of the site. Included by web/Web.cmake.
add_executable(vardo-hmac-check ${CMAKE_CURRENT_LIST_DIR}/HmacCheck.cpp)
target_compile_options(vardo-hmac-check PRIVATE ${VARDO_WARNINGS})
target_include_directories(vardo-hmac-check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(vardo-hmac-check PRIVATE vardo_util vardo_platform_web)
set_target_properties(vardo-hmac-check PROPERTIES SUFFIX ".js")
add_dependencies(vardo-hmac-check vardo-keyed-hash)
target_link_options(vardo-hmac-check PRIVATE "SHELL:--pre-js ${VARDO_KEYED_HASH_JS}")
set_property(TARGET vardo-hmac-check APPEND PROPERTY LINK_DEPENDS ${VARDO_KEYED_HASH_JS})
