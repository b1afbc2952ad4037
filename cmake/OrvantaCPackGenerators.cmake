# Read by CPack once per generator (CPACK_PROJECT_CONFIG_FILE): where each install component
# goes in that package.
if(CPACK_GENERATOR STREQUAL "DEB")
  # The shipping folder in /usr/lib/orvanta, the launcher and the menu entry under /usr.
  # (The last field of each entry is the folder the component goes to in the package.)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${CPACK_ORV_BUILD_DIR};Orvanta;app;/usr/lib/orvanta"
      "${CPACK_ORV_BUILD_DIR};Orvanta;desktop;/usr")
else()
  # Archives and the installer hold the shipping folder alone.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ORV_BUILD_DIR};Orvanta;app;/")
endif()
