# Functions that keep the layering honest: a logic library links Qt6::Core only
# (plus what it names), and a configure-time scan refuses widget headers in it.

set(CORVANE_WIDGET_INCLUDE_REGEX "#[ \t]*include[ \t]*[<\"](QtWidgets/|QtGui/|Q(Widget|Dialog|MainWindow|MessageBox|Application|PushButton|Label|LineEdit|TextEdit|ComboBox|CheckBox|TableView|FileDialog|ProgressBar|Pixmap|Color|Palette|Font)[>\"])")

# A header of a ui library ("<subsystem>/ui/...") sits above every logic library.
set(CORVANE_UI_HEADER_INCLUDE_REGEX "#[ \t]*include[ \t]*[<\"]([^>\"]*/)?ui/[^>\"]*[>\"]")

function(_corvane_check_no_widgets target)
    foreach(src IN LISTS ARGN)
        get_filename_component(abs "${src}" ABSOLUTE)
        if(EXISTS "${abs}")
            file(STRINGS "${abs}" hits REGEX "${CORVANE_WIDGET_INCLUDE_REGEX}")
            if(hits)
                message(FATAL_ERROR "${target} is a logic library but ${src} includes interface code: ${hits}")
            endif()
            file(STRINGS "${abs}" hits REGEX "${CORVANE_UI_HEADER_INCLUDE_REGEX}")
            if(hits)
                message(FATAL_ERROR "${target} is a logic library but ${src} includes a ui library's header:\n  ${hits}")
            endif()
        endif()
    endforeach()
endfunction()

# A logic library "corvane_<folder>" includes headers of its own folder and of
# the libraries it depends on (directly or through them), never of one above it.
function(_corvane_check_layering name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    string(REGEX REPLACE "^corvane_" "" own "${name}")
    set(reachable ${own})
    foreach(dep IN LISTS ARG_DEPENDS)
        get_property(below GLOBAL PROPERTY CORVANE_REACHABLE_${dep})
        list(APPEND reachable ${below})
    endforeach()
    list(REMOVE_DUPLICATES reachable)
    set_property(GLOBAL PROPERTY CORVANE_REACHABLE_${name} ${reachable})
    # The libraries' folders sit side by side.
    get_filename_component(folders "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(abs "${src}" ABSOLUTE)
        if(NOT EXISTS "${abs}")
            continue()
        endif()
        file(STRINGS "${abs}" lines REGEX "^#[ \t]*include[ \t]*\"[a-z_]+/")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" folder "${line}")
            if(IS_DIRECTORY "${folders}/${folder}" AND NOT folder IN_LIST reachable)
                message(FATAL_ERROR "${name} does not depend on corvane_${folder}, but ${src} includes its header:\n  ${line}")
            endif()
        endforeach()
    endforeach()
endfunction()

# corvane_logic_library(<name> SOURCES ... [QT <extra Qt targets>] [DEPENDS <libs>])
function(corvane_logic_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;QT;DEPENDS" ${ARGN})
    _corvane_check_no_widgets(${name} ${ARG_SOURCES})
    _corvane_check_layering(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_QT} ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES AUTOUIC OFF)
endfunction()

# corvane_ui_library(<name> SOURCES ... [DEPENDS <libs>])
function(corvane_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_DEPENDS})
endfunction()

# corvane_test(<name> SOURCES ... DEPENDS <libs> [GUI] [SERIAL] [SLOW] [TIMEOUT s])
# Every test gets the offscreen platform and a timeout, so a hang fails instead of blocking.
# The keywords become ctest labels, so that "ctest -L serial" or "ctest -LE slow" runs a part:
#   GUI     shows windows (on the offscreen platform)
#   SERIAL  talks to the virtual phone over a pseudo-terminal
#   SLOW    takes more than about five seconds under the sanitizers
function(corvane_test name)
    cmake_parse_arguments(ARG "GUI;SERIAL;SLOW" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPENDS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen")
    if(CORVANE_SANITIZE)
        list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set(labels)
    foreach(kind GUI SERIAL SLOW)
        if(ARG_${kind})
            string(TOLOWER ${kind} label)
            list(APPEND labels ${label})
        endif()
    endforeach()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" LABELS "${labels}")
endfunction()
