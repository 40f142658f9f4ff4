# Runs the composer for one track through a cache of finished tracks in the user's cache folder, so a new
# build folder or a clean clone does not compose and encode the same twenty tracks again. A track is taken
# from the cache only when the composer program, the ffmpeg version and the track number are all the same.
#   cmake -DCOMPOSER=<bgm_composer> -DFFMPEG=<ffmpeg> -DTRACK=<nn> -DOUT=<out.m4a> -P compose_cached.cmake
foreach(required COMPOSER FFMPEG TRACK OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "compose_cached.cmake: ${required} is not set")
  endif()
endforeach()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(cache "$ENV{XDG_CACHE_HOME}/tavlorin-build/bgm")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(cache "$ENV{HOME}/.cache/tavlorin-build/bgm")
endif()

file(SHA1 ${COMPOSER} composer_sum)
execute_process(COMMAND ${FFMPEG} -version OUTPUT_VARIABLE ffmpeg_version ERROR_QUIET)
string(REGEX MATCH "^[^\n]*" ffmpeg_version "${ffmpeg_version}")
string(SHA1 key "${composer_sum}|${ffmpeg_version}|${TRACK}")

# The cache only saves time: a track it cannot give or take is composed, and the build goes on.
if(cache AND EXISTS ${cache}/${key}.m4a)
  file(COPY_FILE ${cache}/${key}.m4a ${OUT}.part RESULT copied)
  if(copied EQUAL 0)
    file(RENAME ${OUT}.part ${OUT} RESULT renamed)
    if(renamed EQUAL 0)
      return()
    endif()
  endif()
  file(REMOVE ${OUT}.part)
endif()

execute_process(COMMAND ${COMPOSER} ${TRACK} ${FFMPEG} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "composing track ${TRACK} failed (${result})")
endif()
if(cache)
  # Written beside and renamed, so a build running at the same time never takes half a track.
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${cache} RESULT_VARIABLE made)
  string(RANDOM LENGTH 8 nonce)
  set(part ${cache}/${key}.${nonce}.part)
  if(made EQUAL 0)
    file(COPY_FILE ${OUT} ${part} RESULT copied)
    if(copied EQUAL 0)
      file(RENAME ${part} ${cache}/${key}.m4a RESULT renamed)
    endif()
    file(REMOVE ${part})
  endif()
endif()
