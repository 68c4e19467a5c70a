# The C libraries of a browser build, built by scripts/web-deps with emscripten into a prefix
# of static libraries, under the names the engine links on the desktop.
set(NESTGUARD_WEB_DEPS "$ENV{HOME}/.cache/nestguard/web-deps/current"
    CACHE PATH "The prefix scripts/web-deps built the browser's libraries into")
if(NOT EXISTS "${NESTGUARD_WEB_DEPS}/lib/libSDL2_ttf.a")
  message(FATAL_ERROR "No browser libraries in ${NESTGUARD_WEB_DEPS}: run scripts/web-deps")
endif()

# Our include folders are searched before emscripten's own; its SDL 1 headers stay out.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
add_compile_options(-sUSE_SDL=0)

function(ng_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libraries)
  foreach(library ${ARGN})
    list(APPEND libraries "${NESTGUARD_WEB_DEPS}/lib/lib${library}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${NESTGUARD_WEB_DEPS}/include/SDL2;${NESTGUARD_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

# Each library before those it uses, for the linker.
ng_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_mixer vorbisfile vorbis ogg SDL2_image SDL2)
ng_web_library(PkgConfig::TINYXML2 tinyxml2)
ng_web_library(nlohmann_json::nlohmann_json)
