# The browser build's program: index.html (from web/shell.html), index.js, index.wasm and
# index.data, the game's assets and the font its texts are drawn with, preloaded into the
# page's file system before the game starts.
set(NESTGUARD_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    CACHE FILEPATH "The font file the browser build draws its texts with")

# The font cut down to the characters the game can show (web/font_subset.py): tens of
# kilobytes instead of megabytes in the page's download.
set(NG_WEB_FONT_SUBSET ${PROJECT_BINARY_DIR}/web-font/default.ttf)
file(GLOB_RECURSE NG_SHOWN_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.xml
     ${PROJECT_SOURCE_DIR}/assets/*.json)
add_custom_command(
  OUTPUT ${NG_WEB_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/web-font
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/font_subset.py ${NESTGUARD_WEB_FONT}
          ${NG_WEB_FONT_SUBSET} ${PROJECT_SOURCE_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/font_subset.py ${PROJECT_SOURCE_DIR}/tools/messages.txt
          ${NG_SHOWN_TEXTS} ${NESTGUARD_WEB_FONT}
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(ng_web_font DEPENDS ${NG_WEB_FONT_SUBSET})
add_dependencies(nestguard ng_web_font)

set_target_properties(nestguard PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(nestguard PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  # The page is small and written to be read; emcc would minify it with a tool Debian lacks.
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/audio.pre.js"
  -lidbfs.js
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${NG_WEB_FONT_SUBSET}@/fonts/default.ttf")
set_property(TARGET nestguard APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html
                                                  ${PROJECT_SOURCE_DIR}/web/audio.pre.js
                                                  ${NG_WEB_FONT_SUBSET})
