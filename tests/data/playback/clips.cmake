# Clips for the player's tests and benchmarks, made by ffmpeg at build time (solid colours,
# each with a silent sound track so both streams must finish before a clip counts as ended).
#
#   orv_make_clips(<target> <folder> "<name>|<colour>|<size>|<seconds>|<codec options>" ...)
#       makes the clips in the folder and a custom target that builds them;
#   orv_playback_clips(<test target>)
#       the tests' clips, in playback-clips/ beside the test executables.
include_guard(GLOBAL)
find_program(ORV_FFMPEG ffmpeg REQUIRED)

function(orv_make_clips target folder)
  set(files "")
  foreach(clip IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${clip}")
    list(GET fields 0 name)
    list(GET fields 1 colour)
    list(GET fields 2 size)
    list(GET fields 3 seconds)
    list(GET fields 4 codecs)
    separate_arguments(codecs UNIX_COMMAND "${codecs}")
    add_custom_command(
      OUTPUT ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ORV_FFMPEG} -nostdin -hide_banner -loglevel error -y
              -f lavfi -i color=c=${colour}:s=${size}:r=25:d=${seconds}
              -f lavfi -i anullsrc=r=44100:cl=mono -t ${seconds} ${codecs}
              ${folder}/${name}
      COMMENT "Clip ${name}"
      VERBATIM)
    list(APPEND files ${folder}/${name})
  endforeach()
  add_custom_target(${target} DEPENDS ${files})
endfunction()

orv_make_clips(orv_playback_clips ${ORV_TEST_DIR}/playback-clips
  "short.mpg|red|64x64|0.5|-c:v mpeg1video -c:a mp2"
  "short.mp4|blue|64x64|0.5|-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac"
  "short.avi|yellow|64x64|0.5|-c:v mpeg4 -c:a mp3"
  "short.wmv|magenta|64x64|0.5|-c:v wmv2 -c:a wmav2"
  "long.mpg|green|64x64|30|-c:v mpeg1video -g 25 -c:a mp2 -b:a 32k")

function(orv_playback_clips target)
  add_dependencies(${target} orv_playback_clips)
endfunction()
