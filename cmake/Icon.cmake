# SPDX-License-Identifier: GPL-3.0-or-later
# The program's icon is one drawing, data/icons/telmaro.svg. The package
# installs bitmaps of it for the menus (data/), and the program carries the
# same bitmaps in its resources for when no icon is installed (src/).
set(TELMARO_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/telmaro.svg)
set(TELMARO_ICON_SIZES 16 22 24 32 48 64 128 256)

# Makes <dir>/<size>x<size>/telmaro.png for each size; their paths in `out`.
function(telmaro_icon_bitmaps dir out)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(pngs)
  foreach(size ${TELMARO_ICON_SIZES})
    set(png ${dir}/${size}x${size}/telmaro.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TELMARO_ICON_SVG}
      DEPENDS ${TELMARO_ICON_SVG}
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out} ${pngs} PARENT_SCOPE)
endfunction()
