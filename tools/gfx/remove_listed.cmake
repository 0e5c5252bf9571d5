# Removes the files a previous run of wendrath_gfx wrote (as listed in its
# output LISTING, one "<folder>/<name> ..." per line) from ROOT, so that a
# picture renamed or dropped in the generator does not linger in the tree.
if(EXISTS "${LISTING}")
  file(STRINGS "${LISTING}" lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " .*" "" relative "${line}")
    if(relative MATCHES "^(gfx|base|anims)/[^/]+$")
      file(REMOVE "${ROOT}/${relative}")
    endif()
  endforeach()
endif()
