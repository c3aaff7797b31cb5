# What `cmake --install` puts where, by component:
#
#   runtime      lib/libpelorin.so.<major> (and its links), bin/pelorin,
#                share/man/man1/pelorin.1
#   development  include/pelorin.h, lib/pkgconfig/pelorin.pc,
#                lib/cmake/Pelorin/ (find_package(Pelorin) gives Pelorin::pelorin)
#   data         share/pelorin/, the built data folder (when it has been built)
#   speechd      the speech-dispatcher module and its configuration
#                (desktop/speechd/CMakeLists.txt)
#
# The pkg-config file and the package configuration find the prefix from
# where they lie, so an installation may be moved (or installed with
# --prefix) as a whole.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS pelorin EXPORT PelorinTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/speech/pelorin.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# Installed programs find the library from where they lie, wherever the
# installation is: bin/pelorin looks in ../lib.
function(pelorin_install_rpath target destination)
  if(IS_ABSOLUTE "${destination}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${CMAKE_INSTALL_FULL_LIBDIR}")
  else()
    file(RELATIVE_PATH to_lib "/prefix/${destination}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
  endif()
endfunction()
pelorin_install_rpath(pelorin_cli ${CMAKE_INSTALL_BINDIR})
install(TARGETS pelorin_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/cli/pelorin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

# The data folder is built by scripts/build-data after the build; it is
# installed when it is there, as a copy of the folder that build/data is or
# links to.
install(CODE "
  file(REAL_PATH \"${CMAKE_BINARY_DIR}/data\" data_folder)
  if(IS_DIRECTORY \"\${data_folder}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pelorin\" TYPE DIRECTORY
         FILES \"\${data_folder}/\")
  else()
    message(STATUS \"No data folder in ${CMAKE_BINARY_DIR}/data (scripts/build-data builds it): not installed\")
  endif()
" COMPONENT data)

# pkg-config
file(RELATIVE_PATH PELORIN_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" PELORIN_PC_TO_PREFIX "${PELORIN_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pelorin.pc.in ${CMAKE_BINARY_DIR}/pelorin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pelorin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# find_package(Pelorin)
set(PELORIN_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pelorin)
install(EXPORT PelorinTargets NAMESPACE Pelorin:: DESTINATION ${PELORIN_CONFIG_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PelorinConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/PelorinConfig.cmake
                              INSTALL_DESTINATION ${PELORIN_CONFIG_DIR}
                              PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/PelorinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/PelorinConfig.cmake ${CMAKE_BINARY_DIR}/PelorinConfigVersion.cmake
        DESTINATION ${PELORIN_CONFIG_DIR} COMPONENT development)
