# Owned by the file commands: target_sources(pv_lists PRIVATE ...).
