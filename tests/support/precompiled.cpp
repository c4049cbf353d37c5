// Anchors the precompiled headers every test of one kind shares.
