# Test clips for the player backends, made by ffmpeg at build time into the test folder
# (playback-clips/ beside the test executables): 64x64 solid colours, each with a silent
# sound track so both streams must finish before a clip counts as ended.
#   orv_playback_clips(<test target>)   builds the clips before the target.
find_program(ORV_FFMPEG ffmpeg REQUIRED)
set(ORV_PLAYBACK_CLIP_DIR ${ORV_TEST_DIR}/playback-clips)

# name | colour | seconds | ffmpeg codec options
set(ORV_PLAYBACK_CLIPS
  "short.mpg|red|0.5|-c:v mpeg1video -c:a mp2"
  "short.mp4|blue|0.5|-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac"
  "short.avi|yellow|0.5|-c:v mpeg4 -c:a mp3"
  "short.wmv|magenta|0.5|-c:v wmv2 -c:a wmav2"
  "long.mpg|green|30|-c:v mpeg1video -g 25 -c:a mp2 -b:a 32k")

set(ORV_PLAYBACK_CLIP_FILES "")
foreach(clip IN LISTS ORV_PLAYBACK_CLIPS)
  string(REPLACE "|" ";" fields "${clip}")
  list(GET fields 0 name)
  list(GET fields 1 colour)
  list(GET fields 2 seconds)
  list(GET fields 3 codecs)
  separate_arguments(codecs UNIX_COMMAND "${codecs}")
  add_custom_command(
    OUTPUT ${ORV_PLAYBACK_CLIP_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORV_PLAYBACK_CLIP_DIR}
    COMMAND ${ORV_FFMPEG} -nostdin -hide_banner -loglevel error -y
            -f lavfi -i color=c=${colour}:s=64x64:r=25:d=${seconds}
            -f lavfi -i anullsrc=r=44100:cl=mono -t ${seconds} ${codecs}
            ${ORV_PLAYBACK_CLIP_DIR}/${name}
    COMMENT "Test clip ${name}"
    VERBATIM)
  list(APPEND ORV_PLAYBACK_CLIP_FILES ${ORV_PLAYBACK_CLIP_DIR}/${name})
endforeach()
add_custom_target(orv_playback_clips DEPENDS ${ORV_PLAYBACK_CLIP_FILES})

function(orv_playback_clips target)
  add_dependencies(${target} orv_playback_clips)
endfunction()
