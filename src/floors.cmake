# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of the program, bottom up: "folder:floor". Each folder is one
# library that links only folders on lower floors and sees only their headers
# (and its own); folders on one floor do not see each other. The include
# check (cmake/CheckFloors.cmake) reads the same list.
set(TELMARO_FLOORS
  texts:1            # message tables of the user's texts
  numbers:1          # number formatting and parsing
  files:2            # INI files, atomic writing, text encoding, folder memory, config path
  registers:3        # the register record, decoding, list lines, the table and its snapshot
  link:4             # serial driver, converter link, frames, the poll cycle and its timer
  recording:5        # the recorder and its file writer, the chart's state
  visualisation:5    # visualisation projects and widget rules
  app:6              # the core session, settings, the command line
  widgets:7          # widgets shared by every window: lamp, title bar, field colours, texts
  registers/ui:8     # the register editors and dialog
  link/ui:8          # the frame monitor
  recording/ui:8     # the chart widget, the recording preview model
  visualisation/ui:8 # the visualisation window, its widgets and editors
  app/ui:9           # the main window, its pages and the program
)
