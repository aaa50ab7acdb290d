# SPDX-License-Identifier: GPL-3.0-or-later
# lld links the Qt programs and test executables several times faster than
# GNU ld, most of all the sanitizer builds with their debug information.
option(TELMARO_LLD "Link with lld when it is installed" ON)
if(TELMARO_LLD)
  find_program(TELMARO_LD_LLD ld.lld)
  if(TELMARO_LD_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
