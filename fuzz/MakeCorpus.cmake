# Copies the project's own data, as built, into one flat folder of seeds per
# fuzz target: OUT/<target>/<folder>-<file>.
function(seed target)
  file(MAKE_DIRECTORY ${OUT}/${target})
  foreach(path IN LISTS ARGN)
    get_filename_component(name ${path} NAME)
    get_filename_component(folder ${path} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    file(COPY_FILE ${path} ${OUT}/${target}/${folder}-${name} ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

file(GLOB maps ${TALVESSA_DIR}/Data/bin/Maps/Tutorial/*.mmp)
seed(map ${maps})
seed(ini ${TALVESSA_DIR}/Data/bin/INIs/Graphics.ini ${TALVESSA_DIR}/Data/bin/INIs/MapPacks.ini)
seed(config ${SOURCE}/snakes/Config.ini)
file(GLOB_RECURSE pictures ${TALVESSA_DIR}/Data/gfx/*.png ${SNAKES_ASSETS}/gfx/*.png)
seed(png ${pictures})
# The music is left out: at 134 KB it would slow every run down.
seed(ogg ${SNAKES_ASSETS}/Sounds/Drip.ogg ${SNAKES_ASSETS}/Sounds/Ouch.ogg)
file(GLOB scripts ${SOURCE}/fuzz/seeds/script/*.txt)
seed(script ${scripts})
