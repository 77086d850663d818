# Owned by the dialog bar: list its sources here.
