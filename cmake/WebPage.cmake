# The browser build's program: index.html (from web/shell.html), index.js, index.wasm and
# index.data, the game's assets and the font its texts are drawn with, preloaded into the
# page's file system before the game starts.
set(NESTGUARD_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    CACHE FILEPATH "The font file the browser build draws its texts with")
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
  "SHELL:--preload-file ${NESTGUARD_WEB_FONT}@/fonts/default.ttc")
set_property(TARGET nestguard APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html
                                                  ${PROJECT_SOURCE_DIR}/web/audio.pre.js)
