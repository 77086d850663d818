# Owned by the pages: list their sources here.
