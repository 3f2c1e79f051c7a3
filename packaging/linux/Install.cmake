# Installing and packaging the game for a Linux desktop, following the freedesktop layout:
#   bin/vardo-siege                         the game
#   share/vardo-siege/resources/            its settings assets (found from bin/ at run time)
#   share/applications/APP_ID.desktop       the menu entry
#   share/metainfo/APP_ID.metainfo.xml      the software centre's description
#   share/icons/hicolor/SIZE/apps/APP_ID.*  the icon, as the drawing and as bitmaps
# `cpack -G DEB` in a build tree makes the Debian package of it.

set(VARDO_APP_ID org.vardosiege.VardoSiege)
# Kept in step with engine::AssetFolder: the assets are share/vardo-siege beside bin/.
set(VARDO_INSTALL_BINDIR bin)
set(VARDO_INSTALL_ASSETDIR share/vardo-siege)
set(VARDO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

install(TARGETS vardo-siege RUNTIME DESTINATION ${VARDO_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/resources DESTINATION ${VARDO_INSTALL_ASSETDIR}
        PATTERN ".gitkeep" EXCLUDE)

# The bitmaps are rendered from the drawing at build time by a small tool of ours.
add_executable(vardo-icon ${VARDO_PACKAGING_DIR}/RenderIcon.cpp)
target_compile_options(vardo-icon PRIVATE ${VARDO_WARNINGS})
target_link_libraries(vardo-icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(VARDO_ICON_SVG ${VARDO_PACKAGING_DIR}/vardo-siege.svg)
set(VARDO_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${VARDO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND vardo-icon ${VARDO_ICON_SVG} ${size} ${png}
    DEPENDS vardo-icon ${VARDO_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND VARDO_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vardo-icons ALL DEPENDS ${VARDO_ICON_PNGS})
install(FILES ${VARDO_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${VARDO_APP_ID}.svg)

configure_file(${VARDO_PACKAGING_DIR}/${VARDO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VARDO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${VARDO_PACKAGING_DIR}/${VARDO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/${VARDO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The Debian package. Its dependencies are the libraries the game links and the font it draws
# with, one a line: a library the game starts linking adds its line here.
set(VARDO_DEB_DEPENDS
  "libc6 (>= 2.36)"
  "libstdc++6 (>= 12)"
  "libgcc-s1"
  "libsdl2-2.0-0 (>= 2.26)"
  "libsdl2-ttf-2.0-0 (>= 2.20)"
  "libsdl2-image-2.0-0 (>= 2.6)"
  "libsqlite3-0 (>= 3.40)"
  "libssl3 (>= 3.0)"
  "libdate-tz3"
  "libdbus-1-3"
  "libcpp-httplib0.11"
  "fonts-dejavu-core"
)
list(JOIN VARDO_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The install test checks every library the binary needs comes from a package listed here.
list(JOIN VARDO_DEB_DEPENDS "," VARDO_DEB_DEPENDS_FOR_TEST)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardo-siege)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vardo Siege")
set(CPACK_PACKAGE_CONTACT "Vardo Siege developers <developers@vardosiege.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual three-lane tank action game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Three tanks stand at the near end of a three-lane track; coloured walls come down the lanes. "
    "Fire a tank to break the wall of its tower's colour, swap the towers round, and win the boss "
    "fight after every level. Plays with the mouse, the keyboard or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
include(CPack)
