# Release packages of the shipping folder, made by CPack:
#   Windows: an NSIS installer (per user, into %LOCALAPPDATA%\Programs\Orvanta) and a portable zip.
#   Linux:   a relocatable tar.gz of the folder, and a .deb that keeps the folder in
#            /usr/lib/orvanta and starts a per-user copy of it through /usr/bin/orvanta.
# Included only by release builds (see the top-level CMakeLists.txt); the release presets run it
# with `cmake --workflow --preset release-windows` / `release-linux`.

set(ORV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The shipping folder, component "app": the program, Feltrask, the default settings file and the
# two (empty) clip folders. The settings file comes from the source tree, never from the build
# folder, where a test run may have changed it.
install(TARGETS Orvanta RUNTIME DESTINATION . COMPONENT app)
install(TARGETS Feltrask RUNTIME DESTINATION . COMPONENT app LIBRARY DESTINATION . COMPONENT app)
install(FILES ${PROJECT_SOURCE_DIR}/src/config/default-config.ini
        DESTINATION Bin RENAME config.ini COMPONENT app)
install(DIRECTORY DESTINATION 待机视频 COMPONENT app)
install(DIRECTORY DESTINATION 感应视频 COMPONENT app)

set(CPACK_PACKAGE_NAME Orvanta)
set(CPACK_PACKAGE_VENDOR Orvanta)
set(CPACK_PACKAGE_CONTACT "Orvanta maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Unattended presentation player for kiosk screens")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvanta)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
# Per-generator settings (which components go where) are made when CPack runs.
set(CPACK_ORV_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/OrvantaCPackGenerators.cmake)

if(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME Orvanta-${PROJECT_VERSION}-win64)
  # Our own installer script (NSIS.template.in): a per-user install that keeps the operator's
  # settings and clips on upgrade and, unless asked, on uninstall.
  set(CPACK_MODULE_PATH ${ORV_PACKAGING_DIR}/windows)
  set(CPACK_ORV_NSIS_ICON ${PROJECT_SOURCE_DIR}/src/framework/win32/main/orvanta.ico)
  set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -V2)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME Orvanta-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})

  # In the folder as well, for the tar.gz: the desktop entry and its icon.
  install(FILES ${ORV_PACKAGING_DIR}/linux/orvanta.desktop ${ORV_PACKAGING_DIR}/linux/orvanta.png
          DESTINATION . COMPONENT app)
  # Component "desktop", the .deb only: the launcher and the menu entry under /usr.
  install(PROGRAMS ${ORV_PACKAGING_DIR}/linux/orvanta-launcher.sh
          DESTINATION bin RENAME orvanta COMPONENT desktop)
  install(FILES ${ORV_PACKAGING_DIR}/linux/orvanta.desktop
          DESTINATION share/applications COMPONENT desktop)
  install(FILES ${ORV_PACKAGING_DIR}/linux/orvanta.png
          DESTINATION share/icons/hicolor/48x48/apps COMPONENT desktop)

  set(CPACK_DEBIAN_PACKAGE_NAME orvanta)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION video)
  # Below the summary line (CPACK_PACKAGE_DESCRIPTION_SUMMARY).
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Loops standby videos, switches to sensor videos when a presence sensor (a key press)\n\
fires, obeys UDP commands of a central controller and can power the PC off at a set hour.")
  # The libraries the program and Feltrask link, as dpkg-shlibdeps finds them (libmpv2, GTK 3,
  # ...); libFeltrask.so itself lies beside the program.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ORV_SHIP_DIR})
endif()

include(CPack)
