// SPDX-License-Identifier: GPL-3.0-or-later
// Owner of a precompiled header: compiled for the header alone.
