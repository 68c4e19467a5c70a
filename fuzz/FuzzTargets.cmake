# The fuzz targets, one source each (fuzz/<name>_fuzz.cpp), and the code they share. Both the
# libFuzzer build (fuzz/CMakeLists.txt, the `fuzz` preset) and the regression program of the
# normal build (tests/CMakeLists.txt) take them from here.
set(NG_FUZZ_TARGETS
  ArmatureFileReader
  BitmapFont
  DesktopHost
  EffectReader
  GUIReader
  GameTables
  HttpClient
  LevelScripts
  Options
  SceneReader
  SettingsStore
  TouchReplayer
  TouchScript)

set(NG_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

function(ng_fuzz_support_library)
  if(TARGET ng_fuzz_support)
    return()
  endif()
  add_library(ng_fuzz_support STATIC
    ${NG_FUZZ_DIR}/FuzzEngine.cpp
    ${NG_FUZZ_DIR}/FuzzTarget.cpp
    ${NG_FUZZ_DIR}/LoopbackAnswerer.cpp
    ${NG_FUZZ_DIR}/NodeShape.cpp)
  target_link_libraries(ng_fuzz_support PUBLIC ng_app)
  target_compile_definitions(ng_fuzz_support PRIVATE NG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
