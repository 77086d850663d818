# Owned by the program: the pairview executable.
