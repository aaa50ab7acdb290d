// Owner of a precompiled header: compiled for the header alone.
