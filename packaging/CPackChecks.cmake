# Read by cpack before it packages. The programs and manual pages name the
# prefix the build was configured for, so a package must be built for the
# prefix it installs into.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_CORVANE_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "This build is configured for ${CPACK_CORVANE_CONFIGURED_PREFIX}, the package installs into "
        "${CPACK_PACKAGING_INSTALL_PREFIX}: configure with -DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} "
        "(scripts/package.sh does).")
endif()
