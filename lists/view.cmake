# Owned by the list view: pv_lists and its sources.
