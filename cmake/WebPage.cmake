# The browser build's program: index.js, index.wasm and index.data, the game's assets and the
# font its texts are drawn with, preloaded into the page's file system before the game starts;
# then the page that plays it, in a folder of its own (web/finish_page.py): web/shell.html as
# index.html, the program, the web app's manifest, icons and service worker, each file that
# compresses also as .br and .gz.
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

set_target_properties(nestguard PROPERTIES OUTPUT_NAME index SUFFIX ".js")
target_link_options(nestguard PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/audio.pre.js"
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${NG_WEB_FONT_SUBSET}@/fonts/default.ttf")
set_property(TARGET nestguard APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/audio.pre.js
                                                  ${NG_WEB_FONT_SUBSET})

set(NG_WEB_PAGE ${PROJECT_BINARY_DIR}/page)
add_custom_command(
  OUTPUT ${NG_WEB_PAGE}/index.html ${NG_WEB_PAGE}/sw.js
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/finish_page.py ${PROJECT_BINARY_DIR}
          ${PROJECT_SOURCE_DIR} ${NG_WEB_PAGE}
  DEPENDS nestguard $<TARGET_FILE:nestguard> ${PROJECT_SOURCE_DIR}/web/finish_page.py
          ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/sw.js
          ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/tools/gen_icon.py
  COMMENT "Laying out the page, its service worker and its compressed copies")
add_custom_target(ng_web_page ALL DEPENDS ${NG_WEB_PAGE}/index.html)
