# The MQTT client library and the JSON library, one imported target each on both targets:
#   orv::mosquitto      libmosquitto with TLS and threading. Linux: Debian's libmosquitto-dev
#                       (pkg-config). Windows: the static cross-build of scripts/build-mqtt-win.sh
#                       (Debian's mosquitto and openssl source packages), with the system
#                       libraries OpenSSL and Winsock need; run here at configure time, cached
#                       once for every preset under <source>/build/third_party.
#   orv::nlohmann_json  nlohmann/json, header-only, from Debian's nlohmann-json3-dev.
# Sets ORV_MOSQUITTO_VERSION (upstream release, e.g. 2.0.11) and ORV_MOSQUITTO_DEB_VERSION
# (the Debian version it comes from).

if(WIN32)
  set(ORV_THIRD_PARTY_DIR ${CMAKE_SOURCE_DIR}/build/third_party CACHE PATH
      "Cache of the Windows third-party builds, shared by every preset")
  set(ORV_MQTT_WIN_PREFIX ${ORV_THIRD_PARTY_DIR}/win64 CACHE PATH
      "Install folder of the Windows OpenSSL and libmosquitto builds")
  option(ORV_MQTT_WIN_BUILD "Run scripts/build-mqtt-win.sh at configure time (no-op when cached)" ON)

  set(_orv_mqtt_script ${CMAKE_SOURCE_DIR}/scripts/build-mqtt-win.sh)
  if(ORV_MQTT_WIN_BUILD)
    message(STATUS "MQTT library for Windows: ${ORV_MQTT_WIN_PREFIX} (a cold build takes minutes)")
    execute_process(COMMAND bash ${_orv_mqtt_script} ${ORV_MQTT_WIN_PREFIX}
                    RESULT_VARIABLE _orv_mqtt_rc)
    if(NOT _orv_mqtt_rc EQUAL 0)
      message(FATAL_ERROR "scripts/build-mqtt-win.sh failed (${_orv_mqtt_rc}); "
                          "run scripts/install-deps.sh first, logs in ${ORV_THIRD_PARTY_DIR}/logs")
    endif()
  endif()
  # A changed recipe or a removed cache configures (and so builds) again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${_orv_mqtt_script} ${CMAKE_SOURCE_DIR}/scripts/lib/debian-source.sh
               ${ORV_MQTT_WIN_PREFIX}/.stamp)

  if(NOT EXISTS ${ORV_MQTT_WIN_PREFIX}/versions.cmake)
    message(FATAL_ERROR "No MQTT library build in ${ORV_MQTT_WIN_PREFIX}: run scripts/build-mqtt-win.sh")
  endif()
  include(${ORV_MQTT_WIN_PREFIX}/versions.cmake)
  set(ORV_MOSQUITTO_VERSION ${ORV_WIN_MOSQUITTO_VERSION})
  set(ORV_MOSQUITTO_DEB_VERSION ${ORV_WIN_MOSQUITTO_DEB_VERSION})

  foreach(_lib IN ITEMS crypto ssl)
    add_library(orv::openssl_${_lib} STATIC IMPORTED GLOBAL)
    set_target_properties(orv::openssl_${_lib} PROPERTIES
      IMPORTED_LOCATION ${ORV_MQTT_WIN_PREFIX}/openssl/lib/lib${_lib}.a)
  endforeach()
  # libcrypto's own system libraries (its libcrypto.pc, Libs.private).
  set_target_properties(orv::openssl_crypto PROPERTIES INTERFACE_LINK_LIBRARIES "ws2_32;gdi32;crypt32")
  set_target_properties(orv::openssl_ssl PROPERTIES INTERFACE_LINK_LIBRARIES orv::openssl_crypto)

  add_library(orv::mosquitto STATIC IMPORTED GLOBAL)
  set_target_properties(orv::mosquitto PROPERTIES
    IMPORTED_LOCATION ${ORV_MQTT_WIN_PREFIX}/mosquitto/lib/libmosquitto.a
    INTERFACE_INCLUDE_DIRECTORIES ${ORV_MQTT_WIN_PREFIX}/mosquitto/include
    INTERFACE_COMPILE_DEFINITIONS LIBMOSQUITTO_STATIC
    # winpthreads (static under -static) carries mosquitto_loop_start's thread.
    INTERFACE_LINK_LIBRARIES "orv::openssl_ssl;ws2_32;pthread")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ORV_LIBMOSQUITTO REQUIRED IMPORTED_TARGET libmosquitto)
  add_library(orv::mosquitto INTERFACE IMPORTED GLOBAL)
  set_target_properties(orv::mosquitto PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::ORV_LIBMOSQUITTO)
  set(ORV_MOSQUITTO_VERSION ${ORV_LIBMOSQUITTO_VERSION})
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" libmosquitto-dev
                  OUTPUT_VARIABLE ORV_MOSQUITTO_DEB_VERSION ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
message(STATUS "libmosquitto ${ORV_MOSQUITTO_VERSION} (Debian ${ORV_MOSQUITTO_DEB_VERSION})")

# nlohmann/json: Debian's headers. The cross compiler must not see /usr/include, so it gets a
# folder of its own holding only a link to the nlohmann headers.
set(ORV_NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH "nlohmann/json headers (Debian nlohmann-json3-dev)")
if(NOT EXISTS ${ORV_NLOHMANN_JSON_DIR}/json.hpp)
  message(FATAL_ERROR "nlohmann/json not found at ${ORV_NLOHMANN_JSON_DIR}: run scripts/install-deps.sh")
endif()
add_library(orv::nlohmann_json INTERFACE IMPORTED GLOBAL)
if(CMAKE_CROSSCOMPILING)
  set(_orv_json_include ${CMAKE_BINARY_DIR}/third_party/include)
  file(MAKE_DIRECTORY ${_orv_json_include})
  file(CREATE_LINK ${ORV_NLOHMANN_JSON_DIR} ${_orv_json_include}/nlohmann SYMBOLIC)
  set_target_properties(orv::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_orv_json_include})
else()
  get_filename_component(_orv_json_include ${ORV_NLOHMANN_JSON_DIR} DIRECTORY)
  if(NOT _orv_json_include STREQUAL "/usr/include")
    set_target_properties(orv::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_orv_json_include})
  endif()
endif()
