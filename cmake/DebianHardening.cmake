# Debian's hardening flags (fortified functions, stack protector, read-only
# relocations bound at start) for the optimised builds, read from
# dpkg-buildflags so they follow the distribution. Only the hardening flags
# are taken: the build type keeps its own optimisation and debug settings.
# Fortification needs optimisation, so Debug builds go without.

option(CORVANE_HARDENING "Use dpkg-buildflags' hardening flags in optimised builds" ON)
find_program(CORVANE_DPKG_BUILDFLAGS dpkg-buildflags)

function(_corvane_hardening_flags variable out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${CORVANE_DPKG_BUILDFLAGS} --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    set(kept)
    if(status EQUAL 0)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag IN LISTS flags)
            if(flag MATCHES "^(-D_FORTIFY_SOURCE=.*|-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|-Wformat.*|-Werror=format-security|-Wl,-z,.*)$")
                list(APPEND kept ${flag})
            endif()
        endforeach()
    endif()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

if(CORVANE_HARDENING AND CORVANE_DPKG_BUILDFLAGS)
    _corvane_hardening_flags(CPPFLAGS cppflags)
    _corvane_hardening_flags(CXXFLAGS cxxflags)
    _corvane_hardening_flags(LDFLAGS ldflags)
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    foreach(flag IN LISTS cppflags cxxflags)
        add_compile_options("$<${optimised}:${flag}>")
    endforeach()
    foreach(flag IN LISTS ldflags)
        add_link_options("$<${optimised}:${flag}>")
    endforeach()
    message(STATUS "Hardening flags for optimised builds: ${cppflags} ${cxxflags} ${ldflags}")
elseif(CORVANE_HARDENING)
    message(STATUS "dpkg-buildflags not found: no hardening flags (scripts/ensure-deps.sh installs dpkg-dev)")
endif()
