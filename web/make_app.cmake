# The installable app: the page as index.html with its manifest, the icons, and a service worker
# that knows the SHA-256 of everything it caches.
# cmake -DPAGE=veltrano.html -DICONS=dir -DTEMPLATES=web/app -DOUT=dir -P make_app.cmake
foreach(input PAGE ICONS TEMPLATES OUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "make_app.cmake needs -D${input}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(READ ${PAGE} page)
string(FIND "${page}" "<!-- app head -->" head)
if(head EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no <!-- app head --> to put the manifest at")
endif()
string(REPLACE "<!-- app head -->" "<link rel=\"manifest\" href=\"manifest.webmanifest\">"
       page "${page}")
file(WRITE ${OUT}/index.html "${page}")
file(COPY ${TEMPLATES}/manifest.webmanifest DESTINATION ${OUT})
set(files index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
foreach(icon icon-192.png icon-512.png icon-maskable-512.png)
  file(COPY ${ICONS}/${icon} DESTINATION ${OUT})
endforeach()

# The worker checks each file it caches against its SHA-256 here, so its cache holds only files of
# its own build; the cache is named by a hash of them all.
set(hashes "")
set(APP_FILES "")
foreach(file ${files})
  file(SHA256 ${OUT}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(file STREQUAL "index.html")
    string(APPEND APP_FILES "\n  './': '${hash}',")
  endif()
  string(APPEND APP_FILES "\n  '${file}': '${hash}',")
endforeach()
string(SHA256 APP_HASH "${hashes}")
string(SUBSTRING ${APP_HASH} 0 16 APP_HASH)
configure_file(${TEMPLATES}/service_worker.js.in ${OUT}/sw.js @ONLY)
