# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets (not for moc output of third parties).
function(telmaro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
